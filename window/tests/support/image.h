// RGB images for the drawing tests: PNG files, window captures and what is drawn in them.
#ifndef ZYR_TEST_IMAGE_H
#define ZYR_TEST_IMAGE_H

#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // rows from the top, three bytes a pixel
};

bool readPng(const std::string& path, Image* image);
bool writePng(const std::string& path, const Image& image);

// Binary PPM (P6, 255): what a program without libpng (the Windows one) can write. In ppm.cpp.
bool readPpm(const std::string& path, Image* image);
bool writePpm(const std::string& path, const Image& image);

// Captures an X window's contents with xwd.
bool captureWindow(const std::string& window, Image* image);

// The centre of the pixels whose colour is mostly red, green or blue (channel 0, 1 or 2).
struct Centroid {
    double x = 0.0;
    double y = 0.0;
    long pixels = 0;
};
Centroid centroidOf(const Image& image, int channel);

// Share of pixels that differ by more than tolerance in any channel.
double differingShare(const Image& a, const Image& b, int tolerance);

#endif
