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
    // The page's script (web/pre.js) queues one IndexedDB sync at a time and says when all is stored.
    rt.files().setChangedHook([] { EM_ASM({ if (Module.kvPersist) Module.kvPersist(); }); });
}
#else
Platform::Defaults Platform::defaults() { return {}; }
void Platform::attach(Runtime&) {}
#endif

}  // namespace rt
