#pragma once

#include <QRect>
#include <QSize>

namespace q4 {

// Window places and sizes are given in twips; 15 twips make one pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
constexpr int Twips(int twips) {
    return twips / kTwipsPerPixel;
}
inline QSize TwipsSize(int w, int h) {
    return {Twips(w), Twips(h)};
}
inline QRect TwipsRect(int left, int top, int w, int h) {
    return {Twips(left), Twips(top), Twips(w), Twips(h)};
}

}  // namespace q4
