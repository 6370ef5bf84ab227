#include "scene.h"

#include <math.h>
#include <stdio.h>

#include <GL/gl.h>

#include "app/app_state.h"
#include "geometry/gear.h"
#include "timing/timer.h"
#include "window/zyr.h"

namespace {

const GLfloat lightPosition[4] = {5.0f, 5.0f, 10.0f, 0.0f}; // w = 0: a directional light
const GLfloat redMaterial[4] = {0.8f, 0.1f, 0.0f, 1.0f};
const GLfloat greenMaterial[4] = {0.0f, 0.8f, 0.2f, 1.0f};
const GLfloat blueMaterial[4] = {0.2f, 0.2f, 1.0f, 1.0f};

const GearParams gear1 = {1.0f, 4.0f, 1.0f, 20, 0.7f};
const GearParams gear2 = {0.5f, 2.0f, 2.0f, 10, 0.7f};
const GearParams gear3 = {1.3f, 2.0f, 0.5f, 10, 0.7f};

GLuint compileGear(const GearParams& gear, const GLfloat* material) {
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
    buildGear(gear.inner, gear.outer, gear.width, gear.teeth, gear.toothDepth);
    glEndList();
    return list;
}

void drawGear(GLuint list, float x, float y, double angle) {
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glRotatef((float)angle, 0.0f, 0.0f, 1.0f);
    glCallList(list);
    glPopMatrix();
}

// Sums frame times; once the sum passes one second the next frame reports and starts over.
// The reporting frame's own time is counted into the next second.
void updateMeter() {
    if (appState.secondsAccum > 1.0) {
        if (appState.showFps != 0) {
            printf("Frames per second: %d\n", appState.framesSinceReport);
            fflush(stdout);
        }
        appState.framesSinceReport = 0;
        appState.secondsAccum = 0.0;
        return;
    }
    appState.secondsAccum += timerElapsed() - appState.lastElapsed;
    appState.lastElapsed = timerElapsed();
}

} // namespace

void onInit() {
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    appState.gearList1 = compileGear(gear1, redMaterial);
    appState.gearList2 = compileGear(gear2, greenMaterial);
    appState.gearList3 = compileGear(gear3, blueMaterial);
    glEnable(GL_NORMALIZE);
    if (!timerInit()) {
        const char* message = timerErrorMessage(timerLastError());
        if (message != nullptr) {
            printf("%s", message);
            fflush(stdout);
        }
    }
}

void onResize(int width, int height) {
    GLfloat h = (GLfloat)((double)height / (double)width);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -h, h, 5.0, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -40.0f);
}

void onUpdate() {
    if (!timerSample()) {
        return;
    }
    // Kept in [0, 360): a growing float would stop changing after 2^24 frames.
    appState.gearAngle = (float)fmod(appState.gearAngle + 2.0, 360.0);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(appState.viewPosX, appState.viewPosY, appState.viewPosZ);
    glRotatef(appState.viewRotX, 1.0f, 0.0f, 0.0f);
    glRotatef(appState.viewRotY, 0.0f, 1.0f, 0.0f);
    glRotatef(appState.viewRotZ, 0.0f, 0.0f, 1.0f);
    double angle = appState.gearAngle;
    drawGear(appState.gearList1, -3.0f, -2.0f, angle);
    drawGear(appState.gearList2, 3.1f, -2.0f, -2.0 * angle - 9.0);
    drawGear(appState.gearList3, -3.1f, 4.2f, -2.0 * angle - 25.0);
    glPopMatrix();

    appState.frameCount++;
    if (appState.frameCount == (uint32_t)appState.frameLimit) {
        zyrExit(0); // this frame is still finished and presented
    }
    appState.framesSinceReport++;

    if (!timerSample()) {
        return;
    }
    updateMeter();
}
