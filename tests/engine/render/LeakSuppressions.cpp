// The GL driver (Mesa) and SDL keep allocations for the life of the process; the leak checker of the
// sanitizer build is told to ignore those, not our code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libglapi\n";
}
