#pragma once
#include <memory>
#include <string>

#include "core/Single.h"
#include "runtime/FileStore.h"

namespace rt { class BitmapData; }

namespace shell {

// Turns a finished game's picture into a JPEG in the documents directory and hands it, the app's
// name and a boasting text to the native share sheet. Where there is no sheet (the desktop), the
// JPEG goes to the user's pictures folder instead and a tip says where.
class ShareManager : public core::Single<ShareManager> {
public:
    static constexpr int JPEG_QUALITY = 70;

    // The last picture turned into a file (not kept alive here) and that file (relative to the
    // documents directory).
    std::weak_ptr<rt::BitmapData> lastBmd;
    std::string lastFile;
    // The last picture saved without a sheet, absolute.
    std::string lastSaved;

    // gameType and gameID are not consulted: the text names the current game of GameVO.
    void share(int gameType, int gameID, int score, const std::shared_ptr<rt::BitmapData>& bmd);

    // The boasting text for a score (-1: a won game), with the developer link when one is set.
    static std::string shareText(int score);

    // Where pictures go without a sheet: the user's pictures folder, else their documents folder,
    // else the app's documents directory.
    static std::string picturesFolder();

private:
    static std::string newFileName(const rt::FileStore& files, rt::FileStore::Dir dir, const std::string& prefix);
    void saveToPictures(const std::shared_ptr<rt::BitmapData>& bmd);
    static void tip(const std::string& text);
};

}  // namespace shell
