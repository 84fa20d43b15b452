/*
 * Renders the app_icon symbol into a transparent square bitmap and hands that to the window, or
 * logs why it cannot.
 */
#include "app/WindowIcon.h"

#include "runtime/ArtLibrary.h"
#include "runtime/BitmapData.h"
#include "runtime/Compositor.h"
#include "runtime/Clip.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/backend/WindowBackend.h"

namespace {
constexpr float kViewSize = 256;  // the symbol is drawn for a 256 x 256 view centred on its origin
}

bool WindowIcon::apply(rt::Runtime& runtime, rt::WindowBackend& window) {
    auto icon = runtime.art().create("app_icon");
    if (!icon) {
        rt::Log::print("window: no app_icon symbol; the window has no icon");
        return false;
    }
    constexpr float s = SIZE / kViewSize;
    rt::BitmapData bmp(SIZE, SIZE, 0x00000000);
    // The scale is 128 / 256 = 0.5 and the shift 64, so the symbol's corner (-128, -128) lands on
    // pixel (0, 0) and its origin in the middle.
    if (!rt::Compositor::drawToBitmap(bmp, *icon, rt::Matrix{s, 0, 0, s, SIZE / 2.0f, SIZE / 2.0f})) {
        rt::Log::print("window: cannot draw the icon; the window has no icon");
        return false;
    }
    window.setIcon(bmp);
    return true;
}
