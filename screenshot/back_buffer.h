// The picture a screenshot saves, read from the back buffer of the current OpenGL context.
#ifndef VELMO_BACK_BUFFER_H
#define VELMO_BACK_BUFFER_H

// height rows of width pixels, three bytes each, the bottom row first: as writePngFile takes them.
struct BackBufferPicture {
    unsigned char* rgb = nullptr; // allocated with malloc for the caller to free; null when nothing was read
    int width = 0;
    int height = 0;
    bool noMemory = false; // the room for the picture could not be had
};

// Reads the viewport's pixels of the back buffer, into which the caller has just drawn the frame
// (after the swap the front buffer cannot be read back reliably). Nothing for an empty viewport.
BackBufferPicture readBackBuffer();

#endif
