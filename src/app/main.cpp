// kelvanto: the command line, the device profile and the backends wired around one runtime.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/AppEntry.h"
#include "app/ArtSheet.h"
#include "app/InstallDir.h"
#include "app/WindowIcon.h"
#include "app/WindowMode.h"
#include "core/KelvantoConf.h"
#include "core/WallClock.h"
#include "runtime/Device.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/ScriptRunner.h"
#include "runtime/Stage.h"
#include "runtime/backend/FrameLoop.h"
#include "runtime/backend/HeadlessBackend.h"
#include "runtime/backend/InstanceLock.h"
#include "runtime/backend/Platform.h"
#include "runtime/backend/ProcessMemory.h"
#include "runtime/backend/WindowBackend.h"

namespace {

const char* const USAGE = R"(usage: kelvanto [options]
  --screen WxH          device screen in pixels (default: the device profile's, 1024x768)
  --device NAME         device profile: android-tablet (default), android-phone, pc, browser
  --seed N              seed of the one random source (default 1)
  --storage DIR         app storage directory (default: $XDG_DATA_HOME/kelvanto/storage)
  --documents DIR       documents directory (default: $XDG_DATA_HOME/kelvanto/documents)
  --assets DIR          installed assets: art/, sound/, lib1/ (default: ../share/kelvanto
                        beside the program when it is installed, else the build's)
  --date YYYY-MM-DDTHH:MM
                        the wall clock's start (local time), counting on by the app's clock; headless
                        runs keep their records deterministic with it (default: the system's time)
  --headless            no window: virtual clock, as fast as the machine allows
  --fullscreen, --windowed
                        open full screen or in a window (default: as last time, full screen
                        the first time); F11 switches while the app runs
  --script FILE         run a script (docs/script.md), then exit with its status
  --screenshot DIR      where the script's screenshots go
  --frames N            headless: run N frames (after the script, if any), then exit
  --draw-every-frame    headless: draw every frame (as a window does), so drawing can be measured
  --stats               at exit, print draw calls, pixels, rasterisations and frame-time percentiles
  --art-sheet MODULE FILE.png
                        draw every symbol of an art module with all its frames, then exit
  --rank-url URL        the leaderboard server's endpoint, e.g. https://rank.example.org/api/Test.php
  --params-url URL      the online parameter file, e.g. https://rank.example.org/static/params.json
  --ads-url URL         the house-ad folder, e.g. https://rank.example.org/static/ads
                        (each wins over rank_url, params_url, ads_url in kelvanto.conf: the user's
                        $XDG_CONFIG_HOME/kelvanto/kelvanto.conf over /etc/kelvanto/kelvanto.conf;
                        with no leaderboard address the app has no leaderboard)
  --help                this text
)";

// The exit status of a second start on storage that a running app holds.
constexpr int ALREADY_RUNNING = 4;

// The command line as typed, before any default is filled in. A zero size, an empty text, frames
// of -1 and an unset fullScreen all mean "not given"; main replaces them from the platform, the
// device profile or its own fallbacks. The urls map has an entry just for those address options
// that were used.
struct Args {
    int width = 0, height = 0;
    std::string device = "android-tablet";
    std::uint32_t seed = 1;
    std::string storage, documents, assets;
    bool headless = false;
    std::optional<bool> fullScreen;
    std::string script, screenshotDir;
    std::string date;
    long frames = -1;
    std::string sheetModule, sheetFile;
    bool drawEveryFrame = false, stats = false;
    std::map<core::KelvantoConf::Key, std::string> urls;
};

// Splits at the first x or X, so "1024x768" gives 1024 and 768. Both parts must be numbers to
// their last character; an empty part reads as 0 and fails the lower limit. The range is tested
// while the values are still long, before they are narrowed to int, and w and h are left untouched
// on failure.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    char* e1 = nullptr;
    char* e2 = nullptr;
    // The parts must outlive the end pointers that strtol leaves in them.
    const std::string ws = s.substr(0, x), hs = s.substr(x + 1);
    long a = std::strtol(ws.c_str(), &e1, 10), b = std::strtol(hs.c_str(), &e2, 10);
    if (*e1 || *e2 || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = int(a);
    h = int(b);
    return true;
}

// 0 to go on, otherwise the exit status (+1) of a bad or finished command line.
int parseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string o = argv[i];
        // Takes the next argument as it stands, even one that begins with dashes, and moves i past
        // it so that the loop does not read it again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "kelvanto: " << o << " needs a value\n" << USAGE;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (o == "--help" || o == "-h") {
            std::cout << USAGE;
            // main exits with one less than this result, so help ends with status 0, while the 3
            // returned for a bad option ends with 2, the same status as a failed checkArgs.
            return 1;
        } else if (o == "--headless") {
            a.headless = true;
        } else if (o == "--fullscreen" || o == "--windowed") {
            // When both options are given, the later one wins.
            a.fullScreen = o == "--fullscreen";
        } else if (o == "--screen") {
            if (!value(v)) return 3;
            if (!parseSize(v, a.width, a.height)) {
                std::cerr << "kelvanto: --screen wants WxH, each 64 to 8192 pixels, e.g. 1024x768\n";
                return 3;
            }
        } else if (o == "--device") {
            if (!value(a.device)) return 3;
        } else if (o == "--seed") {
            if (!value(v)) return 3;
            char* e = nullptr;
            unsigned long s = std::strtoul(v.c_str(), &e, 10);
            // An empty text needs its own test: strtoul stops at once on the terminator, which
            // looks the same as a number read to its end.
            if (*e || v.empty()) {
                std::cerr << "kelvanto: --seed wants a number\n";
                return 3;
            }
            a.seed = std::uint32_t(s);
        } else if (o == "--storage") {
            if (!value(a.storage)) return 3;
        } else if (o == "--documents") {
            if (!value(a.documents)) return 3;
        } else if (o == "--assets") {
            if (!value(a.assets)) return 3;
        } else if (o == "--date") {
            if (!value(a.date)) return 3;
            // Only a check here; the parsed time is dropped. main parses the same text again later
            // and dereferences the result without a test, so an unreadable date must be refused at
            // this point.
            if (!core::WallClock::parse(a.date)) {
                std::cerr << "kelvanto: --date wants YYYY-MM-DDTHH:MM, e.g. 2027-01-04T09:00\n";
                return 3;
            }
        } else if (o == "--script") {
            if (!value(a.script)) return 3;
        } else if (o == "--screenshot") {
            if (!value(a.screenshotDir)) return 3;
        } else if (o == "--frames") {
            if (!value(v)) return 3;
            char* e = nullptr;
            a.frames = std::strtol(v.c_str(), &e, 10);
            // Negative counts are refused, which leaves -1 to mean that the option was not given.
            // A count of 0 is accepted and runs no frames.
            if (*e || v.empty() || a.frames < 0) {
                std::cerr << "kelvanto: --frames wants a count\n";
                return 3;
            }
        } else if (o == "--draw-every-frame") {
            a.drawEveryFrame = true;
        } else if (o == "--stats") {
            a.stats = true;
        } else if (o == "--art-sheet") {
            if (!value(a.sheetModule) || !value(a.sheetFile)) return 3;
        } else if (o == "--rank-url" || o == "--params-url" || o == "--ads-url") {
            using Key = core::KelvantoConf::Key;
            const Key k = o == "--rank-url" ? Key::RankUrl : o == "--params-url" ? Key::ParamsUrl : Key::AdsUrl;
            // Indexing the map creates the entry. An empty value skips the URL check below but
            // keeps its entry, so main still passes it to the configuration as a command-line
            // setting.
            if (!value(a.urls[k])) return 3;
            if (!a.urls[k].empty() && !core::KelvantoConf::validUrl(a.urls[k])) {
                std::cerr << "kelvanto: " << o << " wants an http or https URL\n";
                return 3;
            }
        } else {
            std::cerr << "kelvanto: unknown option " << o << "\n" << USAGE;
            return 3;
        }
    }
    return 0;
}

// Options whose values name things that must exist or be one of a list: one clear line each.
bool checkArgs(const Args& a) {
    // The profile itself is ignored here and just the flag is used; main looks the profile up
    // again once the platform has had its say on the device.
    bool known = true;
    rt::Device::profileNamed(a.device, &known);
    if (!known) {
        std::cerr << "kelvanto: unknown device \"" << a.device << "\"; choose android-tablet, android-phone, pc or browser\n";
        return false;
    }
    std::error_code ec;
    // A missing directory passes, because main creates these three later; only an existing path of
    // another kind is refused. The error_code overloads keep a failing file query from throwing.
    for (auto [opt, dir] : {std::pair<const char*, const std::string*>{"--storage", &a.storage},
                            {"--documents", &a.documents}, {"--screenshot", &a.screenshotDir}}) {
        if (!dir->empty() && std::filesystem::exists(*dir, ec) && !std::filesystem::is_directory(*dir, ec)) {
            std::cerr << "kelvanto: " << opt << " " << *dir << " is a file, not a directory\n";
            return false;
        }
    }
    // Unlike the directories above, this one must exist already, since nothing here creates it.
    if (!a.assets.empty() && !std::filesystem::is_directory(a.assets, ec)) {
        std::cerr << "kelvanto: --assets " << a.assets << " is not a directory\n";
        return false;
    }
    return true;
}

// An empty variable counts as unset. With XDG_DATA_HOME=/data the result is /data/kelvanto; with
// only HOME=/home/me it is /home/me/.local/share/kelvanto; with neither it is a folder relative to
// the working directory.
std::string dataHome() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/kelvanto";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/kelvanto";
    return "kelvanto-data";
}

}  // namespace

// Settles the options, takes the storage lock, builds the runtime, gives it a backend and starts
// the app. After that a script, a count of headless frames or the window's loop drives it. Status
// 1 means that the art sheet, window or script failed, 2 a bad command line and 4 storage already
// in use; otherwise the runtime's exit code counts once a quit was requested.
int main(int argc, char** argv) {
    rt::ProcessMemory::mapLargeBlocksApart();
    Args a;
    if (int r = parseArgs(argc, argv, a)) return r - 1;
    if (!checkArgs(a)) return 2;

    const rt::Platform::Defaults platform = rt::Platform::defaults();
    // The platform's device steps in only while the name still equals the default, so another
    // device named on the command line wins.
    if (!platform.device.empty() && a.device == Args().device) a.device = platform.device;
    if (a.storage.empty()) a.storage = platform.storageDir;
    if (a.documents.empty()) a.documents = platform.documentsDir;
    if (a.assets.empty()) a.assets = platform.assetDir;
    // Overrides even --fullscreen, and the remembered mode too, because WindowMode::choose returns
    // a value that is set without looking further.
    if (platform.windowed) a.fullScreen = false;
    rt::Device::Profile profile = rt::Device::profileNamed(a.device);
    bool sheet = !a.sheetModule.empty();
    // Drawing an art sheet needs no window, so it implies a headless run, which also switches on
    // rendering below.
    bool headless = a.headless || sheet;

    // Before anything reads an address: the files, then the command line over them.
    auto& conf = core::KelvantoConf::I();
    conf.loadFiles(core::KelvantoConf::standardFiles());
    for (const auto& [key, url] : a.urls) {
        std::string error;
        conf.setFromCommandLine(key, url, error);  // checked while parsing
    }

    rt::Runtime::Options o;
    // Each side falls back to the profile by itself; 0 can stand for "not given" because parseSize
    // accepts nothing under 64.
    o.screenWidth = a.width ? a.width : profile.screenWidth;
    o.screenHeight = a.height ? a.height : profile.screenHeight;
    o.headless = headless;
    o.render = headless;  // screenshots and bitmap draws need the offscreen compositor
    o.seed = a.seed;
    o.assetDir = a.assets.empty() ? InstallDir::assets() : a.assets;
    o.device = profile.name;
    // By now a.storage holds the command line's folder or else the platform's, so dataHome is the
    // last resort. The documents folder is chosen the same way.
    o.storageDir = a.storage.empty() ? dataHome() + "/storage" : a.storage;
    o.documentsDir = a.documents.empty() ? dataHome() + "/documents" : a.documents;
    std::error_code ec;
    // The folder has to be there before the lock is taken on it.
    std::filesystem::create_directories(o.storageDir, ec);
    std::filesystem::create_directories(o.documentsDir, ec);
    if (!a.screenshotDir.empty()) std::filesystem::create_directories(a.screenshotDir, ec);

    // Two apps on one storage folder would overwrite each other's saves: the second one stops.
    std::optional<rt::InstanceLock> lock;
    // An art sheet takes no lock, so it can be drawn while the app is running. The lock is
    // declared before the runtime and therefore destroyed after it when main still owns both,
    // which keeps the storage held until the runtime is gone.
    if (!sheet) {
        lock.emplace(o.storageDir);
        if (!lock->acquired()) {
            std::cerr << "kelvanto: the app is already running (its storage folder " << o.storageDir << " is in use)\n";
            if (!headless)
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Kelvanto", "Kelvanto 已经在运行了。", nullptr);
            return ALREADY_RUNNING;
        }
    }

    // Held on the heap: in a browser the frame loop outlives main() and owns them then.
    auto runtimeOwned = std::make_unique<rt::Runtime>(o);
    rt::Runtime& runtime = *runtimeOwned;
    rt::Platform::attach(runtime);
    // Leaves before a backend is set or the app is started; the sheet needs only the runtime with
    // its platform attached.
    if (sheet) return ArtSheet::render(runtime, a.sheetModule, a.sheetFile) ? 0 : 1;

    std::unique_ptr<rt::Backend> backend;
    if (!headless) {
        // The window's class is the desktop entry's StartupWMClass, so task bars know it for the app.
        auto window = rt::WindowBackend::create(runtime, "Kelvanto", WindowMode::choose(a.fullScreen), KV_APP_ID);
        if (!window) {
            rt::Log::print("kelvanto: no window can open here; run with --headless");
            return 1;
        }
        // The result is ignored on purpose of the flow: a window without an icon still runs.
        WindowIcon::apply(runtime, *window);
        // This writes the window's actual mode into the settings, so it must come after choose has
        // read the remembered one.
        WindowMode::follow(*window);
        backend = std::move(window);
    } else {
        auto hb = std::make_unique<rt::HeadlessBackend>();
        hb->drawEveryFrame = a.drawEveryFrame;
        backend = std::move(hb);
    }
    // The runtime gets a plain pointer and main keeps the ownership, which is why each way out
    // after a run clears the pointer before the backend is destroyed.
    runtime.setBackend(backend.get());

    // Set before the app starts, so its first look at the clock already sees the chosen date.
    if (!a.date.empty()) core::WallClock::I().set(*core::WallClock::parse(a.date));

    std::unique_ptr<rt::ScriptRunner> runner;
    if (!a.script.empty()) {
        runner = std::make_unique<rt::ScriptRunner>(runtime);
        runner->setScreenshotDir(a.screenshotDir);
    }
    // The runner must exist by now, so that the app can add its commands to it; without --script
    // the app is passed a null pointer.
    kvAppStart(runtime, runner.get());

    int status = 0;
    if (runner) {
        // The app has added its commands by now; the script is checked against them all.
        if (!runner->load(a.script) || !runner->run()) status = 1;
    }
    // Frames follow only a script that succeeded, or no script at all.
    if (status == 0 && headless && a.frames > 0) runtime.runFrames(int(a.frames));
    // A windowed run with a script skips this loop: the script has already driven the app, and
    // control goes on to the shutdown below.
    if (status == 0 && !headless && !runner) {
        // The runtime paces a window's frames to the wall clock itself (a browser calls them when due).
        // The loop takes the runtime and its backend, and lets them go after the last frame.
        struct Running {
            std::unique_ptr<rt::Runtime> runtime;
            std::unique_ptr<rt::Backend> backend;
            // Detaches the backend first and destroys it next; the runtime member goes last, after
            // this body. The runtime is thus never left pointing at a destroyed backend.
            ~Running() {
                if (runtime) runtime->setBackend(nullptr);
                backend.reset();
            }
        };
        auto running = std::make_shared<Running>();
        running->runtime = std::move(runtimeOwned);
        running->backend = std::move(backend);
        auto loopStatus = std::make_shared<int>(0);
        // Each callback shares ownership of Running, so the runtime and backend last as long as a
        // callback does, even past main's return. The last callback copies the exit code out;
        // until it has run, loopStatus stays 0.
        rt::FrameLoop::run([running] { running->runtime->step(); }, [running] { return running->runtime->quitRequested(); },
                           [running, loopStatus] { *loopStatus = running->runtime->exitCode(); });
        return *loopStatus;  // in a browser the loop has not ended yet: the page keeps the app running
    }
    // A quit's exit code replaces only a status of 0, so a failed script keeps its 1.
    if (status == 0 && runtime.quitRequested()) status = runtime.exitCode();
    // The report comes from the headless backend alone; with a window the cast gives null and
    // nothing is printed. It has to be made before the backend is released.
    if (a.stats)
        if (auto* hb = dynamic_cast<rt::HeadlessBackend*>(backend.get())) std::cout << hb->statsReport(runtime);
    runtime.setBackend(nullptr);
    backend.reset();
    return status;
}
