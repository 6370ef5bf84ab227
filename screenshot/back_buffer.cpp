/*
 * Sizes the picture by the current viewport and reads that many pixels starting at 0, 0.
 */
#include "screenshot/back_buffer.h"

#include <stddef.h>
#include <stdlib.h>

#include <GL/gl.h>

BackBufferPicture readBackBuffer() {
    BackBufferPicture picture;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        return picture;
    }
    size_t bytes = (size_t)viewport[2] * (size_t)viewport[3] * 3;
    picture.rgb = (unsigned char*)malloc(bytes);
    if (picture.rgb == nullptr) {
        picture.noMemory = true;
        return picture;
    }
    glReadBuffer(GL_BACK);
    // With the default alignment of 4, a width of 5 would take 16 bytes a row instead of 15 and
    // overrun the block.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, picture.rgb);
    picture.width = viewport[2];
    picture.height = viewport[3];
    return picture;
}
