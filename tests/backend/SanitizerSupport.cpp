// Under AddressSanitizer: Mesa and D-Bus keep a few allocations for good
// whenever a GL context comes and goes (a bare SDL window leaks the same),
// and Mesa's driver is unloaded before the leak check, leaving stacks with
// no names. Keep the drivers loaded so the stacks name them, and leave
// their leaks out of the report; ours are still reported.

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libdbus-1.so\n";
}

namespace {
const bool kDriversPinned = [] {
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                            "libglapi.so.0", "libdbus-1.so.3"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    return true;
}();
} // namespace
#endif
