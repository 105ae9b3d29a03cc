#pragma once
// Window positions and sizes are kept in twips, the unit the application's layouts
// were drawn in: 15 twips to a pixel at 96 DPI. Qt's device-independent pixels keep
// that ratio on high-DPI screens too.
#include <QRect>

class QWidget;

namespace platform {

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, to the nearest pixel.
constexpr int twips(int t) {
    return t >= 0 ? (t + kTwipsPerPixel / 2) / kTwipsPerPixel : -((-t + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int pixelsToTwips(int px) {
    return px * kTwipsPerPixel;
}

// Left, top, width and height in twips as a pixel rectangle; each value is converted
// on its own, as the forms toolkit did.
QRect twipsRect(int left, int top, int width, int height);

// Places a control relative to its parent's top left corner.
void placeTwips(QWidget* w, int left, int top, int width, int height);

} // namespace platform
