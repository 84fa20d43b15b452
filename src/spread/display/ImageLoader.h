#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/Clock.h"
#include "runtime/Container.h"
#include "runtime/HttpClient.h"

namespace spread {

// Loads a picture by URL into itself; every loaded bitmap is kept in a process-wide cache by URL,
// so a picture seen once shows again without a request. A load that fails or takes longer than
// TIMEOUT_MS reports "close"; a picture over the picture limits is a failed load.
class ImageLoader : public rt::Container {
public:
    static constexpr double TIMEOUT_MS = 5000;
    explicit ImageLoader(float width = 0, float height = 0);
    ~ImageLoader() override;
    std::string className() const override { return "ImageLoader"; }

    bool center = true;     // the bitmap's centre at the origin; false: its top-left corner
    bool autoSize = false;  // stretch to the size given at construction
    int bitmapWidth = 0, bitmapHeight = 0;
    std::function<void()> onComplete, onClose;

    void load(const std::string& url);
    static std::map<std::string, std::shared_ptr<rt::BitmapData>>& cache();
    int requests = 0;  // network loads started

private:
    float w0_, h0_;
    rt::HttpClient::TransferHandle transfer_;
    rt::TimerScope timers_;
    rt::TimerHandle timeout_;
    void place(const std::shared_ptr<rt::BitmapData>& data);
    void fail();
};

}  // namespace spread
