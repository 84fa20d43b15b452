#pragma once
#include <string>

namespace rt {

// The user's own folders as the desktop names them (xdg-user-dirs: XDG_<KEY>_DIR lines of
// $XDG_CONFIG_HOME/user-dirs.dirs, ~/.config when unset), such as "PICTURES" or "DOCUMENTS".
class UserDirs {
public:
    // The folder configured for `key`, created when missing; "" when the key is not configured,
    // names the home folder itself (the desktop's way of turning it off) or cannot be made.
    static std::string find(const std::string& key, const std::string& home, const std::string& configHome);
    // The same from the environment (HOME, XDG_CONFIG_HOME).
    static std::string find(const std::string& key);
};

}  // namespace rt
