#pragma once
#include <string>

namespace rt {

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
    std::string orientation() const { return orientation_; }  // "default" landscape, "rotatedLeft", ...
    void setOrientationInternal(const std::string& o) { orientation_ = o; }
    const std::string& lastOpenedURL() const { return lastURL_; }
    bool openerEnabled = true;  // headless runs record the URL without starting the opener

private:
    Profile profile_;
    bool fullScreen_ = false;
    std::string orientation_ = "default";
    std::string lastURL_;
};

}  // namespace rt
