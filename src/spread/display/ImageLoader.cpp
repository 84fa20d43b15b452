/*
 * Shows the picture at a URL as this container's child. load drops the previous picture, transfer
 * and timer, then answers from the shared cache at once or starts a request with a timeout.
 * Success ends in place and onComplete, failure in onClose.
 */
#include "spread/display/ImageLoader.h"

#include "core/PictureLimits.h"
#include "runtime/Bitmap.h"
#include "runtime/ImageLoader.h"
#include "runtime/Runtime.h"

namespace spread {

ImageLoader::ImageLoader(float width, float height) : w0_(width), h0_(height) { name = "ImageLoader"; }

ImageLoader::~ImageLoader() { transfer_.reset(); }

std::map<std::string, std::shared_ptr<rt::BitmapData>>& ImageLoader::cache() {
    // Never deleted, so no static destructor releases the bitmaps at exit.
    static auto* c = new std::map<std::string, std::shared_ptr<rt::BitmapData>>();
    return *c;
}

void ImageLoader::place(const std::shared_ptr<rt::BitmapData>& data) {
    auto bmp = std::make_shared<rt::Bitmap>(data);
    bmp->smoothing = true;
    bitmapWidth = data->width();
    bitmapHeight = data->height();
    float w = static_cast<float>(bitmapWidth), h = static_cast<float>(bitmapHeight);
    // Each axis gets its own scale, so the shape can change: 400 by 400 into 200 by 100 gives 0.5
    // and 0.25.
    if (autoSize && w0_ > 0 && h0_ > 0) {
        bmp->scaleX = w0_ / w;
        bmp->scaleY = h0_ / h;
        w = w0_;
        h = h0_;
    }
    if (center) {
        bmp->x = -w / 2;
        bmp->y = -h / 2;
    }
    addChild(bmp);
}

void ImageLoader::load(const std::string& url) {
    removeChildren();
    // Without this, an earlier request could still finish and place its picture beside the new
    // one.
    transfer_.reset();
    timers_.clear(timeout_);
    auto& c = cache();
    if (auto it = c.find(url); it != c.end()) {
        place(it->second);
        // Called through a copy, so the callback may replace or clear onComplete while it runs.
        if (auto done = onComplete) done();
        return;
    }
    if (!rt::Runtime::exists()) return fail();
    ++requests;
    timeout_ = timers_.setTimeout(TIMEOUT_MS, [this] {
        timeout_ = {};
        transfer_.reset();  // stop listening to the load
        fail();
    });
    // The transfer's own limit is 6000, a second beyond the timer, so a slow load is normally
    // ended by the timer.
    transfer_ = rt::ImageLoader::loadURL(
        rt::Runtime::current().http(), url,
        [this, url](std::shared_ptr<rt::BitmapData> data) {
            timers_.clear(timeout_);
            cache()[url] = data;
            place(data);
            if (auto done = onComplete) done();
        },
        [this](const std::string&) {
            timers_.clear(timeout_);
            fail();
        },
        static_cast<long>(TIMEOUT_MS) + 1000, core::PictureLimits::current());
    if (!transfer_) {
        timers_.clear(timeout_);
        timers_.setTimeout(0, [this] { fail(); });  // reported from the frame loop, as a network failure is
    }
}

void ImageLoader::fail() {
    if (auto closed = onClose) closed();
}

}  // namespace spread
