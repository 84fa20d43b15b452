#include "shell/util/GC.h"

#include "runtime/Log.h"

#if defined(__GLIBC__) || defined(__ANDROID__)
#include <malloc.h>
#endif

namespace shell {

bool GC::gc() {
    bool ok = false;
#if defined(__GLIBC__)
    malloc_trim(0);  // returns 0 when nothing could be given back, which is not a failure
    ok = true;
#elif defined(__ANDROID__) && defined(M_PURGE)
    ok = mallopt(M_PURGE, 0) == 1;
#endif
    if (!ok) rt::Log::print("gc失败");
    return ok;
}

}  // namespace shell
