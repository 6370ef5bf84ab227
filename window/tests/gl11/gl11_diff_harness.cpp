// Both sides of the differential test: an EGL context of Mesa's surfaceless platform for each
// case (GLES 2 under the subset, or desktop OpenGL), a pbuffer of the case's size, and the
// picture read back. The subset's process starts the reference's, which writes each case's
// picture and values into a folder, and compares them.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gl11_diff.h"
#ifdef GL11_DIFF_SUBSET
#include "gl11/gl11.h"
#else
// The call to runSubset in diffMain is compiled on both sides, so the macro must exist here too.
// In this build diffIsSubset gives 0 and that call is not reached.
#define GL11_DIFF_REFERENCE "" // this is the reference
#endif

namespace {

// What one case leaves behind: runCase fills the pixels, while diffNote and diffCheck add the rest
// through recording. The reference writes out pixels and values but not failures, so a failed
// diffCheck counts just on the subset's side.
struct Result {
    std::vector<unsigned char> pixels; // RGBA rows, bottom first
    std::vector<double> values;
    std::vector<std::string> failures;
};

// Points at the caller's Result while a case's draw function runs and is null otherwise. Notes and
// checks made outside a case are dropped.
Result* recording = nullptr;

struct Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
};

bool openDisplay(Egl* egl) {
    auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (getPlatformDisplay == nullptr) {
        fprintf(stderr, "no eglGetPlatformDisplayEXT\n");
        return false;
    }
    egl->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (egl->display == EGL_NO_DISPLAY || !eglInitialize(egl->display, nullptr, nullptr)) {
        fprintf(stderr, "Mesa's surfaceless EGL display did not open (0x%x)\n", eglGetError());
        return false;
    }
    // The config must support the API that eglBindAPI selects below, as eglCreateContext later
    // makes a context of the bound API from this config.
    EGLint renderable = diffIsSubset() ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT;
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 renderable,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 24,
                                 EGL_STENCIL_SIZE,
                                 8,
                                 EGL_NONE};
    EGLint found = 0;
    // eglChooseConfig also succeeds when nothing matches, so the number found has to be tested as
    // well.
    if (!eglChooseConfig(egl->display, attributes, &egl->config, 1, &found) || found != 1) {
        fprintf(stderr, "no EGL pbuffer config with RGBA 8888, depth 24 and stencil 8\n");
        return false;
    }
    if (!eglBindAPI(diffIsSubset() ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        fprintf(stderr, "eglBindAPI failed\n");
        return false;
    }
    return true;
}

// One case in a fresh context, so that no state of an earlier case reaches it.
bool runCase(const Egl& egl, const DiffCase& c, Result* result) {
    const EGLint surfaceAttributes[] = {EGL_WIDTH, c.width, EGL_HEIGHT, c.height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(egl.display, egl.config, surfaceAttributes);
    const EGLint es2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // For OpenGL ES the version must be asked for, since EGL's default is version 1. Desktop
    // OpenGL takes the default attributes.
    EGLContext context = eglCreateContext(egl.display, egl.config, EGL_NO_CONTEXT, diffIsSubset() ? es2 : nullptr);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(egl.display, surface, surface, context)) {
        fprintf(stderr, "%s: no EGL context (0x%x)\n", c.name, eglGetError());
        return false;
    }
#ifdef GL11_DIFF_SUBSET
    // Display lists of the subset outlive their context, so a fresh context alone does not
    // separate the cases. Both calls come after eglMakeCurrent and before any drawing.
    zyrGl11Forget();
    zyrWebGlContextReady();
#endif
    glViewport(0, 0, c.width, c.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); // a pbuffer starts undefined
    recording = result;
    c.draw();
    recording = nullptr;
    // The cast makes the whole product size_t, so a large picture does not overflow int.
    result->pixels.assign((size_t)c.width * c.height * 4, 0);
    // The case may have left another alignment. With 8, a picture 3 wide and 2 high would take 16
    // + 12 = 28 bytes, more than the 24 allotted.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, result->pixels.data());
    glFinish();
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl.display, context);
    eglDestroySurface(egl.display, surface);
    return true;
}

std::string casePath(const std::string& folder, const DiffCase& c, const char* suffix) {
    return folder + "/" + c.name + suffix;
}

// Creates the file even for size 0, so a case that notes no values still leaves one for readFile
// to open. The result of fclose counts too, because buffered data may fail to reach the disk only
// then.
bool writeFile(const std::string& path, const void* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    bool ok = file != nullptr && (size == 0 || fwrite(data, 1, size, file) == size);
    if (file != nullptr) {
        ok = fclose(file) == 0 && ok;
    }
    return ok;
}

// Replaces what data held. An empty file is a success with no bytes; a picture of the wrong length
// is caught by the size check in compare.
bool readFile(const std::string& path, std::vector<unsigned char>* data) {
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    data->clear();
    unsigned char block[65536];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0) {
        data->insert(data->end(), block, block + got);
    }
    fclose(file);
    return true;
}

// A picture as a binary PPM, top row first, for a look at a failing case.
void savePpm(const std::string& path, const DiffCase& c, const std::vector<unsigned char>& pixels) {
    std::string text = "P6\n" + std::to_string(c.width) + " " + std::to_string(c.height) + "\n255\n";
    // OpenGL's first row is the bottom one and a PPM's is the top one, so the rows are walked
    // backwards. Three of the four bytes are copied, which leaves out alpha.
    for (int y = c.height - 1; y >= 0; y--) {
        for (int x = 0; x < c.width; x++) {
            text.append((const char*)&pixels[((size_t)y * c.width + x) * 4], 3);
        }
    }
    writeFile(path, text.data(), text.size());
}

bool selected(const DiffCase& c, const char* only) { return only == nullptr || strcmp(only, c.name) == 0; }

// Stops at the first case it cannot draw or write. Any status other than 0 makes runSubset give up
// before comparing, so a partial set of files is not used.
int runReference(const char* folder, const DiffCase* cases, int count, const char* only) {
    Egl egl;
    if (!openDisplay(&egl)) {
        return 2;
    }
    for (int i = 0; i < count; i++) {
        if (!selected(cases[i], only)) {
            continue;
        }
        Result result;
        if (!runCase(egl, cases[i], &result)) {
            return 2;
        }
        // Values are written as raw doubles, which works because both processes run on the same
        // machine and the files last for one run.
        if (!writeFile(casePath(folder, cases[i], ".rgba"), result.pixels.data(), result.pixels.size()) ||
            !writeFile(casePath(folder, cases[i], ".values"), result.values.data(),
                       result.values.size() * sizeof(double))) {
            fprintf(stderr, "%s: cannot write into %s\n", cases[i].name, folder);
            return 2;
        }
    }
    return 0;
}

// Compares one case; prints its row and returns whether it is within what it allows.
bool compare(const DiffCase& c, const Result& subset, const std::vector<unsigned char>& reference,
             const std::vector<double>& referenceValues, const char* saveFolder) {
    bool ok = true;
    std::string notes;
    // Must come before the loop, which indexes both pictures by the reference's size.
    if (reference.size() != subset.pixels.size()) {
        printf("FAIL %-28s the reference's picture has %zu bytes, not %zu\n", c.name, reference.size(),
               subset.pixels.size());
        return false;
    }
    int drawn = 0, differing = 0, largest = 0;
    for (size_t p = 0; p < reference.size(); p += 4) {
        bool blank = true, same = true;
        // Looks at red, green and blue; a difference in alpha alone is not counted. A pixel is
        // blank when it is black on both sides, so one drawn by a single side counts as drawn.
        for (int k = 0; k < 3; k++) {
            int delta = abs((int)subset.pixels[p + k] - (int)reference[p + k]);
            largest = delta > largest ? delta : largest;
            same = same && delta == 0;
            blank = blank && subset.pixels[p + k] == 0 && reference[p + k] == 0;
        }
        drawn += blank ? 0 : 1;
        differing += same ? 0 : 1;
    }
    // Both limits must hold. With 10 pixels and a delta of 2 allowed, 12 pixels off by 1 fail, and
    // so does a single pixel off by 3.
    if (differing > c.maxPixels || largest > c.maxDelta) {
        ok = false;
        notes += " (allows " + std::to_string(c.maxPixels) + " pixels, " + std::to_string(c.maxDelta) + ")";
    }
    // Works both ways: a case that should draw fails on two black pictures, which would otherwise
    // match, and a case with drawsNothing set fails once a pixel is coloured.
    if ((drawn == 0) != (c.drawsNothing != 0)) {
        ok = false;
        notes += c.drawsNothing ? " but should draw nothing" : " but nothing was drawn";
    }
    if (referenceValues.size() != subset.values.size()) {
        ok = false;
        notes += " values: " + std::to_string(subset.values.size()) + " noted, the reference " +
                 std::to_string(referenceValues.size());
    } else {
        for (size_t i = 0; i < referenceValues.size(); i++) {
            double a = subset.values[i], b = referenceValues[i];
            // The tolerance is absolute near zero and relative for large values: 0.00001 for a
            // reference of 0, about 0.01 for 1000. Error codes are whole numbers around 1280, so
            // different ones still fail.
            if (fabs(a - b) > 1e-5 * (1.0 + fabs(b))) {
                ok = false;
                char line[160];
                snprintf(line, sizeof line, " value %zu: %.9g, the reference %.9g", i, a, b);
                notes += line;
            }
        }
    }
    for (const std::string& failure : subset.failures) {
        ok = false;
        notes += " " + failure;
    }
    printf("%s %-28s %6d of %6d drawn pixels differ, largest %3d; %zu values%s\n", ok ? "ok  " : "FAIL", c.name,
           differing, drawn, largest, subset.values.size(), notes.c_str());
    // A failing case is saved even without a folder, into the current directory. With a folder,
    // passing cases are saved too.
    if (!ok || saveFolder != nullptr) {
        std::string folder = saveFolder != nullptr ? saveFolder : ".";
        savePpm(folder + "/" + c.name + ".subset.ppm", c, subset.pixels);
        savePpm(folder + "/" + c.name + ".reference.ppm", c, reference);
    }
    return ok;
}

int runSubset(const char* referenceProgram, const DiffCase* cases, int count, const char* only,
              const char* saveFolder) {
    // mkdtemp writes the final name over the X's, so this must be a writable array. The unique
    // name keeps runs at the same time apart.
    char folder[] = "/tmp/gl11_diff_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        perror("mkdtemp");
        return 2;
    }
    std::string command = std::string("'") + referenceProgram + "' --reference " + folder;
    if (only != nullptr) {
        command += std::string(" --case '") + only + "'";
    }
    // Waits for the reference to exit, so its files are complete before the first one is read.
    int status = system(command.c_str());
    Egl egl;
    int failed = 0, run = 0;
    if (status != 0) {
        fprintf(stderr, "the reference (%s) failed: status %d\n", command.c_str(), status);
        failed = 1;
    } else if (!openDisplay(&egl)) {
        failed = 1;
    } else {
        for (int i = 0; i < count; i++) {
            if (!selected(cases[i], only)) {
                continue;
            }
            run++;
            Result result;
            std::vector<unsigned char> reference, values;
            // A case that cannot be drawn or read counts as failed and the loop goes on, so the
            // others are still compared.
            if (!runCase(egl, cases[i], &result) || !readFile(casePath(folder, cases[i], ".rgba"), &reference) ||
                !readFile(casePath(folder, cases[i], ".values"), &values)) {
                printf("FAIL %s: not drawn on both sides\n", cases[i].name);
                failed++;
                continue;
            }
            std::vector<double> referenceValues(values.size() / sizeof(double));
            // An empty vector's data may be null, which memcpy must not be given even for 0 bytes.
            if (!referenceValues.empty()) {
                memcpy(referenceValues.data(), values.data(), referenceValues.size() * sizeof(double));
            }
            failed += compare(cases[i], result, reference, referenceValues, saveFolder) ? 0 : 1;
        }
        // A misspelt --case would otherwise compare nothing and end as a success.
        if (run == 0) {
            fprintf(stderr, "no case is named %s\n", only != nullptr ? only : "");
            failed = 1;
        }
    }
    // A folder left behind gives a message but does not change the result.
    std::string remove = std::string("rm -rf '") + folder + "'";
    if (system(remove.c_str()) != 0) {
        fprintf(stderr, "could not remove %s\n", folder);
    }
    printf("%d of %d cases within what they allow\n", run - failed, run);
    return failed == 0 ? 0 : 1;
}

} // namespace

void diffNote(double value) {
    if (recording != nullptr) {
        recording->values.push_back(value);
    }
}

// glGetError also clears the error it returns. Values are matched by position, so both sides must
// note the same number in the same order.
void diffNoteError() { diffNote((double)glGetError()); }

int diffIsSubset() {
#ifdef GL11_DIFF_SUBSET
    return 1;
#else
    return 0;
#endif
}

void diffCheck(int ok, const char* what) {
    if (!ok && recording != nullptr) {
        recording->failures.push_back(std::string("check failed: ") + what);
    }
}

// The subset's process: [--case NAME] [--save FOLDER]; the reference's: --reference FOLDER [--case NAME].
int diffMain(int argc, char** argv, const DiffCase* cases, int count) {
    const char* only = nullptr;
    const char* referenceFolder = nullptr;
    const char* saveFolder = nullptr;
    // Options are read in pairs. A last option without its value is ignored, as is a pair with an
    // unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--case") == 0) {
            only = argv[i + 1];
        } else if (strcmp(argv[i], "--reference") == 0) {
            referenceFolder = argv[i + 1];
        } else if (strcmp(argv[i], "--save") == 0) {
            saveFolder = argv[i + 1];
        }
    }
    if (diffIsSubset()) {
        return runSubset(GL11_DIFF_REFERENCE, cases, count, only, saveFolder);
    }
    if (referenceFolder == nullptr) {
        fprintf(stderr, "usage: %s --reference FOLDER [--case NAME]\n", argv[0]);
        return 2;
    }
    return runReference(referenceFolder, cases, count, only);
}
