#pragma once

#include <QByteArray>
#include <QString>

namespace sim {

// A pseudo-terminal whose slave side a program opens as its serial port while the
// emulator reads and writes the master side. The slave stays open here as well, so the
// pty survives the program closing and reopening its port between transfers.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isOpen() const { return master_ >= 0; }
    QString slaveName() const { return slaveName_; }
    int masterFd() const { return master_; }

    // Reads what is available within timeoutMs (at most maxBytes); empty on time-out.
    QByteArray read(int timeoutMs, int maxBytes = 4096);
    // Reads exactly n bytes unless timeoutMs passes between two arrivals.
    QByteArray readExactly(int n, int timeoutMs);
    bool write(const QByteArray& bytes);
    // Discards whatever the program has sent and nobody read yet.
    void drain();
    // Closes this side for good, as a pulled cable or an unplugged adapter: the program's open
    // port then reports an error at its next read or write. Only the thread that reads and
    // writes this side may call it.
    void hangUp();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slaveName_;
};

}  // namespace sim
