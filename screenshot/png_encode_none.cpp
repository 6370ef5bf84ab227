// A build without a PNG encoder: --screenshot is refused before the run.
#include "screenshot/png_encode.h"
#include "screenshot/png_file.h"

#include <stdio.h>

bool pngSupported() { return false; }

bool encodePng(int, int, const unsigned char*, unsigned char**, size_t*, char* error, size_t errorSize) {
    snprintf(error, errorSize, "this velmo was built without PNG support");
    return false;
}
