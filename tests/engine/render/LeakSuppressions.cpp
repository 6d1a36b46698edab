// The GL driver (Mesa) and SDL keep allocations for the life of the process. When SDL unloads the driver
// at shutdown, those allocations lose their owner and the sanitizer build's leak checker reports them
// from an "unknown module" that no suppression can name. So the driver libraries are pinned here (never
// unloaded), and what they keep is suppressed by name; our own code gets no such pass.
#include <dlfcn.h>

namespace {

struct PinGlDriver {
    PinGlDriver() {
        const char* libs[] = {
            "libGL.so.1",         "libEGL.so.1",    "libEGL_mesa.so.0", "libGLX_mesa.so.0",
            "libGLdispatch.so.0", "libdbus-1.so.3", "libLLVM-15.so.1",  "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        for (const char* lib : libs) dlopen(lib, RTLD_LAZY | RTLD_NODELETE);  // missing ones are fine
    }
} pinGlDriver;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libglapi\n"
           "leak:libGLdispatch\n"
           "leak:libEGL.so\n";
}
