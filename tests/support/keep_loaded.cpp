// Preloaded into the sanitizer test runs only: dlclose does nothing, so the OpenGL driver that
// GLFW loads stays mapped until the process ends, and LeakSanitizer can still name the frames of
// whatever it reports instead of showing an unknown module.
extern "C" int dlclose(void*) { return 0; }
