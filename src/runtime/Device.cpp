#include "runtime/Device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

extern char** environ;

namespace rt {

Device::Profile Device::profileNamed(const std::string& name, bool* known) {
    Profile p;  // android-tablet
    bool found = true;
    if (name == "android-tablet" || name.empty()) {
        p.name = "android-tablet";
    } else if (name == "android-phone") {
        p.name = name;
        p.screenWidth = 1136;
        p.screenHeight = 640;
    } else if (name == "browser") {
        // A tablet's design sizes and features; the page's size decides the screen, and touch arrives
        // as the pointer wherever the browser sends it.
        p.name = name;
    } else if (name == "pc") {
        p.name = name;
        p.ANDROID = false;
        p.IS_PC = true;
        p.supportsOrientationChange = false;
        p.screenWidth = 1024;
        p.screenHeight = 768;
    } else {
        found = false;
        Log::print("Device: unknown profile " + name + ", using android-tablet");
    }
    if (known) *known = found;
    return p;
}

namespace {

// Scheme check only; the opener gets the URL as one argument, so nothing in it is ever interpreted
// by a shell. Control characters and spaces are refused, as no well-formed URL has them.
bool openableURL(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

#ifndef __EMSCRIPTEN__
// The browser opens links itself; elsewhere xdg-open runs as a child to reap.
std::vector<pid_t>& openers() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapOpeners() {
    std::erase_if(openers(), [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });
}
#endif

}  // namespace

bool Device::openURL(const std::string& url) {
    if (!openableURL(url)) {
        Log::print("Device: not opening " + url + " (only http and https)");
        return false;
    }
    lastURL_ = url;
    // Headless runs (tests, scripted runs) record the URL but never start a browser.
    if (!openerEnabled || (Runtime::exists() && Runtime::current().options().headless)) return true;
#ifdef __EMSCRIPTEN__
    // A new tab, with no handle back to this page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
#else
    // The opener is not waited for; earlier openers that have ended are reaped here.
    reapOpeners();
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    int rc = posix_spawnp(&pid, "xdg-open", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        Log::print("Device: cannot start xdg-open for " + url);
        return false;
    }
    openers().push_back(pid);
    return true;
#endif
}

bool Device::turnTo(Stage& stage, const std::string& after) {
    if (!profile_.supportsOrientationChange || after == orientation_) return false;
    const std::string before = orientation_;
    OrientationEvent changing(OrientationEvent::ORIENTATION_CHANGING, before, after);
    // Sent while orientation_ still has its old value; a false result cancels the turn.
    if (!stage.dispatchEvent(changing)) return false;
    orientation_ = after;
    OrientationEvent changed(OrientationEvent::ORIENTATION_CHANGE, before, after);
    stage.dispatchEvent(changed);
    return true;
}

void Device::screenResized(Stage& stage, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const bool portrait = height > width;
    // A square screen counts as landscape. Going from 1024x768 to 800x600 while in landscape sends
    // no event.
    if (portrait == isPortrait(orientation_)) return;
    turnTo(stage, portrait ? "default" : "rotatedLeft");
}

}  // namespace rt
