// The cases of zyr's OpenGL 1.1 differential test (gl11_diff.h).
#include <GL/gl.h>

#include "gl11_diff.h"

namespace {

void litTriangle() {
    const GLfloat position[4] = {5.0f, 5.0f, 10.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat red[4] = {0.8f, 0.1f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, red);
    glBegin(GL_TRIANGLES);
    glNormal3f(0.3f, 0.2f, 0.9f);
    glVertex3f(-0.8f, -0.8f, 0.0f);
    glVertex3f(0.8f, -0.6f, 0.0f);
    glVertex3f(0.0f, 0.9f, 0.0f);
    glEnd();
}

void litRotated() {
    glRotatef(30.0f, 1.0f, 0.5f, 0.2f);
    litTriangle();
}

void litNormalized() {
    glEnable(GL_NORMALIZE);
    glScalef(0.7f, 0.9f, 1.1f);
    litRotated();
}

void flatNormals() {
    glShadeModel(GL_FLAT);
    const GLfloat position[4] = {5.0f, 5.0f, 10.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 6; i++) {
        float x = -0.9f + 0.3f * (float)i;
        glNormal3f(x, 0.3f, 1.0f);
        glVertex3f(x, -0.8f, 0.0f);
        glVertex3f(x, 0.8f, 0.0f);
    }
    glEnd();
}

void flatInList() {
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    flatNormals();
    glEndList();
    glLoadIdentity();
    glRotatef(20.0f, 0.0f, 1.0f, 0.0f);
    glCallList(list);
}

const DiffCase cases[] = {
    {"flat_normals", 64, 64, flatNormals, 0, 0, "x", 0},
    {"flat_in_list", 64, 64, flatInList, 0, 0, "x", 0},
    {"lit_triangle", 64, 64, litTriangle, 0, 0, "one lit triangle", 0},
    {"lit_rotated", 64, 64, litRotated, 0, 0, "one lit triangle", 0},
    {"lit_normalized", 64, 64, litNormalized, 0, 0, "one lit triangle", 0},
};

} // namespace

int main(int argc, char** argv) { return diffMain(argc, argv, cases, (int)(sizeof cases / sizeof cases[0])); }
