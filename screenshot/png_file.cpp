// What png_file.h asks the same way on every system.
#include "screenshot/png_file.h"

#include <stdio.h>

bool screenshotTargetAccepted(const char* path, char* reason, size_t reasonSize) {
    if (!pngSupported()) {
        snprintf(reason, reasonSize, "this build cannot save screenshots (it has no PNG support)");
        return false;
    }
    return checkPngTarget(path, reason, reasonSize);
}
