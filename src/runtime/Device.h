#pragma once
#include <string>

namespace rt {

class Stage;

// The device profile (--device) and device services. Profiles: "android-tablet" (default, 1024x768),
// "android-phone" (1280x800... see docs/devices.md), "pc" (IS_PC). Platform flags are read by the app.
class Device {
public:
    struct Profile {
        std::string name = "android-tablet";
        bool ANDROID = true;
        bool IS_PC = false;
        bool supportsOrientationChange = true;
        int screenWidth = 1024;
        int screenHeight = 768;
    };
    explicit Device(Profile p) : profile_(std::move(p)) {}
    static Profile profileNamed(const std::string& name, bool* known = nullptr);
    const Profile& profile() const { return profile_; }

    // http and https only, started without a shell; returns false (and logs) otherwise.
    bool openURL(const std::string& url);
    void requestFullScreen(bool on) { fullScreen_ = on; }
    bool fullScreen() const { return fullScreen_; }
    // Named as on a phone: "default" and "upsideDown" are portrait, "rotatedLeft" and "rotatedRight"
    // landscape. The runtime starts it from its screen's shape.
    std::string orientation() const { return orientation_; }
    void setOrientationInternal(const std::string& o) { orientation_ = o; }
    static bool isPortrait(const std::string& orientation) { return orientation == "default" || orientation == "upsideDown"; }
    // Sends ORIENTATION_CHANGING (cancelable) on the stage; unless a listener cancels it, takes the
    // new orientation and sends ORIENTATION_CHANGE. Returns whether the device turned.
    bool turnTo(Stage& stage, const std::string& after);
    // The screen took a new size: taller than wide is portrait ("default"), otherwise landscape
    // ("rotatedLeft"). Only a change between the two turns the device; a cancelled turn keeps the
    // orientation while the stage keeps the screen's size.
    void screenResized(Stage& stage, int width, int height);
    const std::string& lastOpenedURL() const { return lastURL_; }
    bool openerEnabled = true;  // headless runs record the URL without starting the opener

private:
    Profile profile_;
    bool fullScreen_ = false;
    std::string orientation_ = "default";
    std::string lastURL_;
};

}  // namespace rt
