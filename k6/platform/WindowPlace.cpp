#include "k6/platform/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace k6 {
namespace {

// Room a window manager's frame takes around the client area before the window was first shown
// (Qt reports the frame only afterwards); a guess on the large side keeps the frame on screen.
constexpr int kFrameGuessSide = 8;
constexpr int kFrameGuessTitle = 32;

QScreen* ScreenOf(const QWidget* w) {
    QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

QMargins FrameOf(const QWidget& w) {
    const QRect frame = w.frameGeometry(), inner = w.geometry();
    const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    if (w.isVisible() || !m.isNull()) return m;
    return {kFrameGuessSide, kFrameGuessTitle, kFrameGuessSide, kFrameGuessSide};
}

}  // namespace

void CentreOnOwner(QWidget& window, const QWidget* owner) {
    // A window never given a size takes its layout's when first shown; centre that size.
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    const QScreen* screen = ScreenOf(owner ? owner : &window);
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    const QMargins frame = FrameOf(window);
    const QSize outer = window.size().grownBy(frame);
    const QPoint centre = owner && owner->isVisible() ? owner->frameGeometry().center() : avail.center();
    QPoint topLeft(centre.x() - outer.width() / 2, centre.y() - outer.height() / 2);
    if (avail.isValid()) {
        topLeft.setX(
            std::clamp(topLeft.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - outer.width())));
        topLeft.setY(
            std::clamp(topLeft.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - outer.height())));
    }
    window.move(topLeft);
}

void FitIntoScreen(QWidget& window) {
    const QScreen* screen = ScreenOf(&window);
    if (!screen) return;
    const QSize room = screen->availableGeometry().size().shrunkBy(FrameOf(window));
    const QSize fitted = window.size().boundedTo(room).expandedTo(window.minimumSize());
    if (fitted != window.size()) window.resize(fitted);
}

}  // namespace k6
