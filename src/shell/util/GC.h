#pragma once

namespace shell {

// Asks for memory no longer referenced to be given back at once. Nothing is collected in C++, but a
// game launch frees a whole screen cache: the allocator's free pages go back to the system here.
// A failed request prints "gc失败" on the debug console.
class GC {
public:
    static bool gc();
};

}  // namespace shell
