// The player's settings file (settings.json in app storage), read as the app reads it at start.
// Whatever it holds, the switches come out as plain values, and writing them back and reading the
// file again gives the same values.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "FuzzInput.h"
#include "core/UserSettings.h"
#include "runtime/FileStore.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace {

rt::Runtime& runtime() {
    static std::unique_ptr<rt::Runtime> run = [] {
        rt::Log::setQuiet(true);
        const auto dir = std::filesystem::temp_directory_path() / ("kv_fuzz_settings_" + std::to_string(::getpid()));
        rt::Runtime::Options o;
        o.storageDir = (dir / "storage").string();
        o.documentsDir = (dir / "documents").string();
        return std::make_unique<rt::Runtime>(o);
    }();
    return *run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& files = runtime().files();
    if (!files.write(rt::FileStore::Dir::Storage, core::UserSettings::FILE_NAME, kvfuzz::text(data, size))) return 0;
    core::UserSettings read;
    read.load();
    const bool music = read.music(), effects = read.effects();
    const auto window = read.fullScreen();
    // Written back as they are, then read by a fresh reader.
    read.setMusic(music);
    if (window) read.setFullScreen(*window);
    core::UserSettings again;
    again.load();
    if (again.music() != music || again.effects() != effects || again.fullScreen() != window) kvfuzz::broken();
    return 0;
}
