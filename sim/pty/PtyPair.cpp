/*
 * Opens a pseudo-terminal pair, sets it to raw mode and moves bytes through the master end, with
 * readExactly() and drain() built as loops over read(). A master of -1, after a failed open or
 * hangUp(), makes read() return nothing and write() return false.
 */
#include "sim/pty/PtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace sim {

PtyPair::PtyPair() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    // Without raw mode the terminal layer would echo bytes, translate line ends and act on control
    // bytes such as 0x03, which would damage binary frames.
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    tcgetattr(master_, &raw);
    cfmakeraw(&raw);
    tcsetattr(master_, TCSANOW, &raw);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slaveName_ = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

QByteArray PtyPair::read(int timeoutMs, int maxBytes) {
    if (master_ < 0) return {};
    pollfd p{master_, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0 || !(p.revents & POLLIN)) return {};
    QByteArray buf(maxBytes, Qt::Uninitialized);
    ssize_t n = ::read(master_, buf.data(), static_cast<size_t>(maxBytes));
    if (n <= 0) return {};
    buf.resize(static_cast<int>(n));
    return buf;
}

QByteArray PtyPair::readExactly(int n, int timeoutMs) {
    QByteArray out;
    while (out.size() < n) {
        QByteArray part = read(timeoutMs, n - static_cast<int>(out.size()));
        // A time-out returns the bytes that did come, so the caller has to compare the size with
        // n.
        if (part.isEmpty()) break;
        out += part;
    }
    return out;
}

bool PtyPair::write(const QByteArray& bytes) {
    if (master_ < 0) return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // One write may take only part of the bytes; the next goes on from `done`.
        ssize_t n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        done += n;
    }
    return true;
}

void PtyPair::hangUp() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void PtyPair::drain() {
    while (!read(0).isEmpty()) {
    }
}

}  // namespace sim
