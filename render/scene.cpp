#include "scene.h"

#include <math.h>

#include <GL/gl.h>

#include "geometry/gear.h"

namespace {

const GLfloat lightPosition[4] = {5.0f, 5.0f, 10.0f, 0.0f}; // w = 0: a directional light

// One gear of the scene: its shape, its colour, where it sits and how it turns. Its angle is
// turnRatio x the scene's gear angle + phase, in degrees.
struct SceneGear {
    GearParams params;
    GLfloat material[4]; // ambient and diffuse
    float x, y;
    double turnRatio;
    double phase;
};

// Gears 2 and 3 turn twice as fast as gear 1 and the other way, offset so that the teeth mesh.
const SceneGear sceneGears[] = {
    {{1.0f, 4.0f, 1.0f, 20, 0.7f}, {0.8f, 0.1f, 0.0f, 1.0f}, -3.0f, -2.0f, 1.0, 0.0},   // red
    {{0.5f, 2.0f, 2.0f, 10, 0.7f}, {0.0f, 0.8f, 0.2f, 1.0f}, 3.1f, -2.0f, -2.0, -9.0},  // green
    {{1.3f, 2.0f, 0.5f, 10, 0.7f}, {0.2f, 0.2f, 1.0f, 1.0f}, -3.1f, 4.2f, -2.0, -25.0}, // blue
};

static_assert(sizeof sceneGears / sizeof sceneGears[0] == kGearCount, "a display list for every gear");

} // namespace

const GearParams& sceneGearParams(int index) { return sceneGears[index].params; }

void sceneSetUp(uint32_t lists[kGearCount]) {
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < kGearCount; i++) {
        const SceneGear& gear = sceneGears[i];
        lists[i] = glGenLists(1);
        glNewList(lists[i], GL_COMPILE);
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, gear.material); // the list sets its own colour
        buildGear(gear.params);
        glEndList();
    }
    glEnable(GL_NORMALIZE);
}

void sceneProject(int width, int height) {
    GLfloat h = (GLfloat)((double)height / (double)width);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -h, h, 5.0, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -40.0f);
}

void sceneDraw(const ViewState& view, float gearAngle, const uint32_t lists[kGearCount]) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(view.posX, view.posY, view.posZ);
    glRotatef(view.rotX, 1.0f, 0.0f, 0.0f);
    glRotatef(view.rotY, 0.0f, 1.0f, 0.0f);
    glRotatef(view.rotZ, 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < kGearCount; i++) {
        const SceneGear& gear = sceneGears[i];
        glPushMatrix();
        glTranslatef(gear.x, gear.y, 0.0f);
        glRotatef((float)(gear.turnRatio * gearAngle + gear.phase), 0.0f, 0.0f, 1.0f);
        glCallList(lists[i]);
        glPopMatrix();
    }
    glPopMatrix();
}

// Kept in [0, 360): a growing float would stop changing after 2^24 frames.
float sceneTurn(float gearAngle) { return (float)fmod(gearAngle + 2.0, 360.0); }
