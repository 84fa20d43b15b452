// The headless script language, and path matching over a display tree.
#include <cstdlib>
#include <memory>

#include "FuzzInput.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/ScriptRunner.h"
#include "runtime/Stage.h"

namespace {
// Drives one headless runtime, on SDL's dummy video and audio drivers, with each input in two
// roles: as a whole script, and, when shorter than 512 bytes, as a path to look up in a small
// prepared tree. The runtime, its tree and the runner are built once at start and shared by all
// inputs; nothing here resets them in between.
std::unique_ptr<rt::Runtime> runtime;
std::unique_ptr<rt::ScriptRunner> runner;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::Log::setQuiet(true);
    rt::Runtime::Options o;
    o.storageDir = "/tmp/kv_fuzz_script/storage";
    o.documentsDir = "/tmp/kv_fuzz_script/documents";
    runtime = std::make_unique<rt::Runtime>(o);
    // A small tree for paths to walk: a chain with branches.
    std::shared_ptr<rt::Container> at = std::make_shared<rt::Container>();
    at->name = "top";
    runtime->stage().addChild(at);
    // Each round adds a container and a leaf under the current node, then steps into the
    // container. Names run m, n, n, m, so one name occurs at several depths.
    for (int i = 0; i < 12; ++i) {
        auto c = std::make_shared<rt::Container>();
        c->name = i % 3 ? "n" : "m";
        at->addChild(c);
        auto leaf = std::make_shared<rt::Container>();
        leaf->name = "leaf";
        at->addChild(leaf);
        at = c;
    }
    runner = std::make_unique<rt::ScriptRunner>(*runtime);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    (void)runner->loadString(in, "fuzz.kvs");
    if (in.size() < 512) (void)runner->findAll(in);
    return 0;
}
