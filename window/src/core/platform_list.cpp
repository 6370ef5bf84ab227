// The platforms of this build of zyr, in the order a session tries them (Wayland before X11), and
// the names of those it lacks.
#include "zyr_internal.h"

const ZyrPlatform* const zyrPlatforms[] = {
#ifdef ZYR_HAVE_WAYLAND
    &zyrWaylandPlatform,
#endif
#ifdef ZYR_HAVE_X11
    &zyrX11Platform,
#endif
#ifdef ZYR_HAVE_WIN32
    &zyrWin32Platform,
#endif
#ifdef ZYR_HAVE_WEB
    &zyrWebPlatform,
#endif
    nullptr,
};

const ZyrLackedPlatform zyrLackedPlatforms[] = {
#ifndef ZYR_HAVE_WAYLAND
    {"wayland", "Wayland"},
#endif
#ifndef ZYR_HAVE_X11
    {"x11", "X11"},
#endif
#ifndef ZYR_HAVE_WIN32
    {"win32", "Win32"},
#endif
#ifndef ZYR_HAVE_WEB
    {"web", "the browser platform"},
#endif
    {nullptr, nullptr},
};
