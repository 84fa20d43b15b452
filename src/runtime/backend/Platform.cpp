#include "runtime/backend/Platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "runtime/FileStore.h"
#include "runtime/FontCache.h"
#include "runtime/Runtime.h"
#endif

namespace rt {

#ifdef __EMSCRIPTEN__
Platform::Defaults Platform::defaults() {
    Defaults d;
    d.device = "browser";
    d.storageDir = "/kv/storage";
    d.documentsDir = "/kv/documents";
    d.assetDir = "/assets";
    d.windowed = true;
    return d;
}

void Platform::attach(Runtime& rt) {
    // The font subset to the app's own characters (scripts/web); one face, regular and bold alike.
    FontCache::shared().setFontFiles("/assets/font/kelvanto-cjk.otf", "/assets/font/kelvanto-cjk-bold.otf", 0);
    // The full range players' names may use is a file of its own, fetched by the page's script when a
    // box of the board first opens; kv_names_font() answers when it is in the file system.
    FontCache::shared().setNamesLoader([] { EM_ASM({ Module.kvFetchNames(); }); });
    // The page's script (web/pre.js) queues one IndexedDB sync at a time and says when all is stored.
    rt.files().setChangedHook([] { EM_ASM({ if (Module.kvPersist) Module.kvPersist(); }); });
}
#else
Platform::Defaults Platform::defaults() { return {}; }
void Platform::attach(Runtime&) {}
#endif

}  // namespace rt

#ifdef __EMSCRIPTEN__
// The page's script: the names font is in the file system (1), or could not be fetched (0).
extern "C" EMSCRIPTEN_KEEPALIVE void kv_names_font(int ok) {
    if (ok) rt::FontCache::shared().setNamesFiles("/fonts/kelvanto-names.otf", "");
    else rt::FontCache::shared().namesFailed();
}
#endif
