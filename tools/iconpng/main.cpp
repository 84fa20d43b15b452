// iconpng: draws the app's icon symbol (`app_icon`, assets/art/icon.svg) with the app's own renderer
// into the PNG sizes of the hicolor theme: OUT/<n>x<n>/apps/<NAME>.png.
//   iconpng ASSET_DIR OUT NAME SIZE...
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

#include "runtime/ArtLibrary.h"
#include "runtime/BitmapData.h"
#include "runtime/Clip.h"
#include "runtime/Compositor.h"
#include "runtime/DisplayObject.h"
#include "runtime/ImageCodec.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace {
constexpr float kViewSize = 256;  // the symbol is drawn for a 256 x 256 view centred on its origin
}

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: iconpng ASSET_DIR OUT NAME SIZE...\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[2];
    const std::string name = argv[3];
    // The process id in the scratch directory's name keeps runs that overlap from sharing or
    // deleting each other's storage.
    const auto tmp = fs::temp_directory_path() / ("kv_iconpng_" + std::to_string(::getpid()));
    rt::Log::setQuiet(true);
    int status = 0;
    {
        rt::Runtime::Options o;
        o.headless = true;
        o.render = true;
        o.assetDir = argv[1];
        o.storageDir = (tmp / "storage").string();
        o.documentsDir = (tmp / "documents").string();
        // The runtime lives in this inner block so that it is destroyed before the scratch
        // directories it was given are removed at the end.
        rt::Runtime runtime(o);
        auto icon = runtime.art().create("app_icon");
        if (!icon) {
            std::cerr << "iconpng: no symbol app_icon in " << argv[1] << "/art\n";
            status = 1;
        }
        // A missing symbol skips every size through this condition instead of returning, so the
        // cleanup below still runs.
        for (int i = 4; icon && i < argc; ++i) {
            const int n = std::atoi(argv[i]);
            // Text that is not a number comes out of atoi as 0 and is refused here too. Sizes are
            // checked one at a time, so PNGs already written for earlier sizes stay in place.
            if (n < 8 || n > 1024) {
                std::cerr << "iconpng: size " << argv[i] << " is not 8 to 1024\n";
                status = 2;
                break;
            }
            const float s = static_cast<float>(n) / kViewSize;
            rt::BitmapData bmp(n, n, 0x00000000);
            const fs::path dir = out / (std::to_string(n) + "x" + std::to_string(n)) / "apps";
            std::error_code ec;
            fs::create_directories(dir, ec);
            // The matrix scales about the symbol's origin, then moves that origin to the bitmap's
            // centre. For n = 64, s is 0.25: the view's -128..128 becomes -32..32, and adding 32
            // gives 0..64.
            if (!rt::Compositor::drawToBitmap(bmp, *icon, rt::Matrix{s, 0, 0, s, n / 2.0f, n / 2.0f}) ||
                !rt::ImageCodec::savePng(bmp, (dir / (name + ".png")).string())) {
                std::cerr << "iconpng: cannot draw or write the " << n << " px icon in " << dir << "\n";
                status = 1;
                break;
            }
        }
    }
    std::error_code ec;
    fs::remove_all(tmp, ec);
    return status;
}
