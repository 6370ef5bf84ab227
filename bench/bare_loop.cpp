// A bare GLFW loop for comparison with velmo: the same drawing from the same starting view (or,
// without DRAW_GEARS, only a clear) with no window layer, no timer and no meter, vertical sync off.
//   bare_gears FRAMES    empty_frame FRAMES
#include <stdio.h>
#include <stdlib.h>

#include <GLFW/glfw3.h>

#if DRAW_GEARS
#include "app/app_state.h"
#include "render/scene.h"
#endif

int main(int argc, char** argv) {
    int frames = argc > 1 ? atoi(argv[1]) : 1000;
    if (!glfwInit()) {
        fprintf(stderr, "bare loop: cannot start GLFW\n");
        return 1;
    }
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* window = glfwCreateWindow(640, 480, "bare loop", nullptr, nullptr);
    if (window == nullptr) {
        fprintf(stderr, "bare loop: cannot create the window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
#if DRAW_GEARS
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    const AppState start = initialAppState();
    uint32_t lists[kGearCount] = {};
    float angle = start.gears.angle;
    sceneSetUp(lists);
    sceneProject(width, height);
#endif
    for (int frame = 0; frame < frames && !glfwWindowShouldClose(window); frame++) {
#if DRAW_GEARS
        angle = sceneTurn(angle);
        sceneDraw(start.view, angle, lists);
#else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
#endif
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
