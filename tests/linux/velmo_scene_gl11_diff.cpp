// velmo's scene as a case of zyr's OpenGL 1.1 differential test: its three gear lists, drawn at
// the start view and at a later angle, must come out of the subset exactly as out of Mesa's OpenGL.
#include <GL/gl.h>
#include <stdint.h>

#include "app/app_state.h"
#include "gl11_diff.h"
#include "render/scene.h"

namespace {

void drawScene(const ViewState& view, float gearAngle) {
    uint32_t lists[kGearCount];
    sceneSetUp(lists);
    sceneProject(300, 300);
    sceneDraw(view, gearAngle, lists);
}

void startView() { drawScene(ViewState(), 0.0f); }

void turnedView() {
    ViewState view;
    view.rotX = -35.0f;
    view.rotY = 140.0f;
    view.rotZ = 12.0f;
    view.posZ = 8.0f;
    drawScene(view, 97.0f);
}

const DiffCase cases[] = {
    {"velmo_start_view", 300, 300, startView, 0, 0, "the same triangles, flat-lit per face: exact", 0},
    {"velmo_turned_view", 300, 300, turnedView, 0, 0, "the back faces culled, the hole's smooth side seen: exact", 0},
};

} // namespace

int main(int argc, char** argv) { return diffMain(argc, argv, cases, (int)(sizeof cases / sizeof cases[0])); }
