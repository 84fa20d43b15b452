/*
 * Turns a result picture into a JPEG and passes it on in one of two ways, chosen by AppVO::IS_PC.
 * On a PC the file goes to the user's pictures folder and a tip reports the outcome; elsewhere it
 * goes to the app's documents directory and on to the native share sheet with a text. Both ways
 * share lastBmd, which lets a picture shared twice in a row be recognised and not encoded again.
 */
#include "shell/manager/ShareManager.h"

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "remote/manager/RemoteParamsManager.h"
#include "runtime/BitmapData.h"
#include "runtime/FileStore.h"
#include "runtime/ImageCodec.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/UserDirs.h"
#include "shell/display/effect/EffectTips.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowEffectEventVO.h"
#include "shell/GameConst.h"
#include "shell/mobileTool/share/NativeShare.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/util/LangUtil.h"
#include "shell/vo/GameVO.h"

namespace shell {

std::string ShareManager::shareText(int score) {
    // With no current game the name is passed as none, not as an empty string.
    const PlayVO* play = GameVO::I().playVO();
    const std::optional<std::string> name = play ? std::optional<std::string>(play->name) : std::nullopt;
    // A score of -1 selects the sentence without a number; 250 would be put into the other one as
    // "250".
    std::string text =
        score == -1 ? LangUtil::getString(LangUtil::SHARE2, {GameConst::APP_NAME, name})
                    : LangUtil::getString(LangUtil::SHARE, {GameConst::APP_NAME, name, std::to_string(score)});
    const std::string& url = remote::RemoteParamsManager::I().itunesDeveloperUrl;
    // The text "null" is the mark for a link that is not set, so it is compared as a string.
    if (url != "null") text += " " + url;
    return text;
}

std::string ShareManager::newFileName(const rt::FileStore& files, rt::FileStore::Dir dir, const std::string& prefix) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // Files are never deleted or replaced: two pictures within one millisecond take the next number.
    std::string name;
    // If img1000.jpg is there, the next try is img1001.jpg. The counter moves on after each name
    // is built, so the loop ends at the first free one.
    do {
        name = prefix + std::to_string(static_cast<std::int64_t>(ms++)) + ".jpg";
    } while (files.exists(dir, name));
    return name;
}

std::string ShareManager::picturesFolder() {
    for (const char* key : {"PICTURES", "DOCUMENTS"}) {
        std::string d = rt::UserDirs::find(key);
        if (!d.empty()) return d;
    }
    // This last resort needs a running runtime; the two lookups before it do not go through one.
    return rt::Runtime::current().files().directory(rt::FileStore::Dir::Documents);
}

void ShareManager::tip(const std::string& text) {
    MyEventDispatcher::I().dispatchEvent(
        MyEvent::SHOW_EFFECT, ShowEffectEventVO::of<EffectTips>("EffectTips", text, AppVO::CENTER_POINT(), false, 3));
}

void ShareManager::saveToPictures(const std::shared_ptr<rt::BitmapData>& bmd) {
    // Compares the object, not its pixels. The weak pointer does not keep the bitmap alive, and
    // once that is gone a new bitmap at the same address does not match.
    const bool same = bmd && !lastBmd.expired() && lastBmd.lock() == bmd;
    if (!same) {
        lastSaved.clear();
        if (!bmd) {
            tip(LangUtil::TIPS_PICTURE_NOT_SAVED);
            return;
        }
        const std::string folder = picturesFolder();
        auto jpeg = rt::ImageCodec::encodeJpeg(*bmd, JPEG_QUALITY);
        // A store on that folder alone, for its atomic write and its check that names stay inside.
        rt::FileStore store("", "", folder);
        // Dir::Documents means the pictures folder here, because the local store was built with
        // that folder as its documents directory.
        const std::string name = newFileName(store, rt::FileStore::Dir::Documents, "kelvanto-");
        std::string error;
        // A failed encoding skips the write and leaves `error` empty, hence the separate wording
        // in the log.
        if (!jpeg || !store.write(rt::FileStore::Dir::Documents, name, *jpeg, &error)) {
            rt::Log::print("ShareManager: picture not saved in " + folder + ": " + (jpeg ? error : "encoding failed"));
            tip(LangUtil::TIPS_PICTURE_NOT_SAVED);
            return;
        }
        // Noted after the write has succeeded, so a picture that failed is encoded and written
        // anew on the next call.
        lastBmd = bmd;
        lastSaved = store.resolve(rt::FileStore::Dir::Documents, name);
        rt::Log::print("ShareManager: picture saved as " + lastSaved);
    }
    // The tip names the folder, not the file: /home/a/Pictures/kelvanto-5.jpg is shown as
    // /home/a/Pictures.
    tip(LangUtil::getString(LangUtil::TIPS_PICTURE_SAVED,
                            std::optional<std::string>(std::filesystem::path(lastSaved).parent_path().string())));
}

void ShareManager::share(int, int, int score, const std::shared_ptr<rt::BitmapData>& bmd) {
    // Leaves before the text is built, so the score plays no part on a PC.
    if (AppVO::IS_PC) {
        saveToPictures(bmd);
        return;
    }
    const std::string text = shareText(score);
    auto& files = rt::Runtime::current().files();
    const bool same = bmd && !lastBmd.expired() && lastBmd.lock() == bmd;
    if (bmd && !same) {
        const std::string name = newFileName(files, rt::FileStore::Dir::Documents, "img");
        std::string error;
        auto jpeg = rt::ImageCodec::encodeJpeg(*bmd, JPEG_QUALITY);
        if (!jpeg) rt::Log::print("分享图片编码失败：" + name);
        else if (!files.write(rt::FileStore::Dir::Documents, name, *jpeg, &error)) rt::Log::print(error);
        lastBmd = bmd;
        lastFile = name;
    }
    NativeShare::I().shareImage(lastFile.empty() ? "" : files.resolve(rt::FileStore::Dir::Documents, lastFile),
                                GameConst::APP_NAME, text);
}

}  // namespace shell
