#pragma once
#include <string>

namespace rt {

class Runtime;

// What the platform decides around the app: its default places and device profile before the
// runtime exists, and what it sets up on a runtime once made. On the desktop the command line's
// defaults hold and nothing is set up. In the browser the page's file system holds the asset package
// at /assets and IndexedDB-backed storage at /kv; fonts come from the package, and each change to
// storage is carried to IndexedDB (a write counts as done only once that has finished).
class Platform {
public:
    struct Defaults {
        std::string device, storageDir, documentsDir, assetDir;  // empty: the command line's default
        bool windowed = false;  // the window's mode is not the player's choice (a page's canvas)
        bool deferArt = false;  // read a game's art when it starts: the page's first frame comes sooner
    };
    static Defaults defaults();
    static void attach(Runtime& rt);
};

}  // namespace rt
