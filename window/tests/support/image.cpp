/*
 * Moves RGB pixels between memory and PNG files through libpng's simplified interface, and
 * measures them. A window capture passes through a temporary PNG that the shell tools write and
 * readPng loads. The measures only read their images, and nothing is kept between calls.
 */
#include "image.h"

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include "process.h"

bool readPng(const std::string& path, Image* image) {
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return false;
    }
    // Set between the two read calls, so that libpng converts any PNG to three bytes a pixel and
    // PNG_IMAGE_SIZE counts them so.
    png.format = PNG_FORMAT_RGB;
    image->width = (int)png.width;
    image->height = (int)png.height;
    image->rgb.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr) != 0;
}

bool writePng(const std::string& path, const Image& image) {
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32)image.width;
    png.height = (png_uint_32)image.height;
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

bool captureWindow(const std::string& window, Image* image) {
    const std::string path = makeTemporaryFile("velmo-capture", ".png");
    if (path.empty()) {
        return false;
    }
    int status = -1;
    runShell("xwd -id " + window + " -silent | convert xwd:- png:" + path, &status);
    bool ok = status == 0 && readPng(path, image);
    // Runs whether or not the capture succeeded, so no temporary file stays behind.
    remove(path.c_str());
    return ok;
}

Centroid centroidOf(const Image& image, int channel) {
    Centroid centre;
    double sumX = 0.0, sumY = 0.0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const unsigned char* p = &image.rgb[(size_t)(y * image.width + x) * 3];
            int own = p[channel];
            int others = p[(channel + 1) % 3] + p[(channel + 2) % 3];
            // The channel must exceed 40, which leaves out near-black, and 1.5 times the other two
            // together: 100 against 30 + 30 counts, 90 against 60 does not.
            if (own > 40 && own * 2 > others * 3) {
                sumX += x;
                sumY += y;
                centre.pixels++;
            }
        }
    }
    // With no match the centre stays 0, 0, so callers tell it by pixels being 0.
    if (centre.pixels > 0) {
        centre.x = sumX / centre.pixels;
        centre.y = sumY / centre.pixels;
    }
    return centre;
}

double differingShare(const Image& a, const Image& b, int tolerance) {
    // Images of unequal size count as wholly different, as do empty ones, which would otherwise
    // divide by zero below.
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) {
        return 1.0;
    }
    long differing = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        for (int c = 0; c < 3; c++) {
            if (abs(a.rgb[i + c] - b.rgb[i + c]) > tolerance) {
                differing++;
                // One channel is enough; stopping here counts the pixel once.
                break;
            }
        }
    }
    return (double)differing / (double)(a.rgb.size() / 3);
}
