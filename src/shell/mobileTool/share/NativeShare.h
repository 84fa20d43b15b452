#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Single.h"

namespace shell {

class ShareSheet;

// The native image-sharing facility. This build has no platform share extension, so this layer is
// the sheet itself: it opens a share sheet over the whole app (the picture, the title, the text and
// a close button) and records each share on the debug console. Nothing comes back to the app.
class NativeShare : public core::Single<NativeShare> {
public:
    struct Request {
        std::string file;  // absolute path of the image
        std::string title;
        std::string text;
    };
    ~NativeShare();

    void shareImage(const std::string& file, const std::string& title, const std::string& text);

    const std::vector<Request>& history() const { return history_; }
    std::shared_ptr<ShareSheet> sheet() const { return sheet_; }
    void closeSheet();

private:
    std::vector<Request> history_;
    std::shared_ptr<ShareSheet> sheet_;
};

}  // namespace shell
