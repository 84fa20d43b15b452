/*
 * Shares a score text and, when given, a picture through the platform's share function. The
 * picture is encoded as JPEG into the documents directory, and its resolved path is passed on. The
 * last bitmap and file name are remembered, so sharing the same bitmap again reuses its file.
 */
#include "shell/manager/ShareManager.h"

#include <chrono>
#include <cstdint>

#include "remote/manager/RemoteParamsManager.h"
#include "runtime/BitmapData.h"
#include "runtime/FileStore.h"
#include "runtime/ImageCodec.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "shell/GameConst.h"
#include "shell/mobileTool/share/NativeShare.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/util/LangUtil.h"
#include "shell/vo/GameVO.h"

namespace shell {

std::string ShareManager::shareText(int score) {
    const PlayVO* play = GameVO::I().playVO();
    // With no current game the name is passed as none, and LangUtil has to cope with that.
    const std::optional<std::string> name = play ? std::optional<std::string>(play->name) : std::nullopt;
    std::string text =
        score == -1 ? LangUtil::getString(LangUtil::SHARE2, {GameConst::APP_NAME, name})
                    : LangUtil::getString(LangUtil::SHARE, {GameConst::APP_NAME, name, std::to_string(score)});
    const std::string& url = remote::RemoteParamsManager::I().itunesDeveloperUrl;
    // The literal string "null" stands for no address, so nothing is appended then.
    if (url != "null") text += " " + url;
    return text;
}

std::string ShareManager::newFileName() const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // Files are never deleted or replaced: two pictures within one millisecond take the next number.
    auto& files = rt::Runtime::current().files();
    std::string name;
    do {
        // The number grows after each try: if img1000.jpg exists, img1001.jpg is tested next. The
        // name is not reserved, so the caller has to write the file before asking for another.
        name = "img" + std::to_string(static_cast<std::int64_t>(ms++)) + ".jpg";
    } while (files.exists(rt::FileStore::Dir::Documents, name));
    return name;
}

void ShareManager::share(int, int, int score, const std::shared_ptr<rt::BitmapData>& bmd) {
    if (AppVO::IS_PC) return;
    const std::string text = shareText(score);
    auto& files = rt::Runtime::current().files();
    // Compares the object and not its pixels. The weak pointer does not keep the old bitmap alive,
    // and a new bitmap at a freed one's address is not mistaken for it.
    const bool same = bmd && !lastBmd.expired() && lastBmd.lock() == bmd;
    if (bmd && !same) {
        const std::string name = newFileName();
        std::string error;
        auto jpeg = rt::ImageCodec::encodeJpeg(*bmd, JPEG_QUALITY);
        if (!jpeg) rt::Log::print("分享图片编码失败：" + name);
        else if (!files.write(rt::FileStore::Dir::Documents, name, *jpeg, &error)) rt::Log::print(error);
        lastBmd = bmd;
        lastFile = name;
    }
    // The path stays empty until a first picture has been given, so such a share carries the text
    // alone.
    NativeShare::I().shareImage(lastFile.empty() ? "" : files.resolve(rt::FileStore::Dir::Documents, lastFile),
                                GameConst::APP_NAME, text);
}

}  // namespace shell
