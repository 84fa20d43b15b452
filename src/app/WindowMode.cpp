#include "app/WindowMode.h"

#include "core/UserSettings.h"
#include "runtime/backend/WindowBackend.h"

bool WindowMode::choose(std::optional<bool> commandLine) {
    if (commandLine) return *commandLine;
    return core::UserSettings::I().fullScreen().value_or(true);
}

void WindowMode::follow(rt::WindowBackend& window) {
    core::UserSettings::I().setFullScreen(window.fullScreen());
    // The settings go with the shell at the very end; a switch after that is not kept.
    window.onModeChange = [](bool on) {
        if (auto s = core::UserSettings::peek()) s->setFullScreen(on);
    };
}
