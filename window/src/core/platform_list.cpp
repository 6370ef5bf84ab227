// The platforms this build of zyr has, in the order a session tries them: Wayland before X11.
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
