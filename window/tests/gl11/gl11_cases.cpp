// The cases of zyr's OpenGL 1.1 differential test (gl11_diff.h): a table of a few calls each,
// grouped by what they exercise. Unless a row says otherwise it allows no difference at all:
// the subset draws through the same Mesa rasteriser as the reference, so the same triangles,
// lines and points with the same colours give the same pixels.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "gl11_diff.h"

namespace {

// Pixel coordinates: one unit is one pixel of a 64 x 64 picture, the origin bottom left.
void pixels(double width = 64.0, double height = 64.0) {
    // Both matrices are replaced, so nothing set before the call matters, and GL_MODELVIEW is left
    // current: the glTranslatef and glRotatef calls that scenes make afterwards move the model,
    // not the projection. Only z from -1 to 1 survives clipping.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The w of 0 makes light 0 directional, shining from (5, 5, 10) at any distance. glLightfv turns
// that direction by the model-view matrix of the moment, so where a scene calls this matters:
// after pixels() it is taken as written, while litNormalized and userProgram call it under a
// rotation and the light turns with the scene.
void lightUp() {
    const GLfloat position[4] = {5.0f, 5.0f, 10.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

// Six vertices of distinct colours round a hexagon of radius r about (x, y).
void hexagon(GLenum mode, double x, double y, double r) {
    // The corners run counter-clockwise, starting at the right. There is no centre vertex, so
    // GL_TRIANGLE_FAN pivots on corner 0 and covers the same hexagon as GL_POLYGON. With r = 10
    // about (14, 40), corner 1 lands at (19, 48.7).
    static const double corners[6][2] = {{1.0, 0.0},  {0.5, 0.87},   {-0.5, 0.87},
                                         {-1.0, 0.0}, {-0.5, -0.87}, {0.5, -0.87}};
    static const GLubyte colours[6][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                          {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    glBegin(mode);
    for (int i = 0; i < 6; i++) {
        // A colour is sent before each vertex, so smooth shading shows the interpolation and flat
        // shading shows which vertex a face takes its colour from. The last one, magenta, stays
        // current after glEnd and colours whatever the caller draws next without a colour.
        glColor3ubv(colours[i]);
        glVertex2d(x + r * corners[i][0], y + r * corners[i][1]);
    }
    glEnd();
}

// A strip's worth of vertices in a zigzag, coloured each its own way.
void zigzag(GLenum mode, double x, double y) {
    // Eight vertices give a different count in each mode: 4 separate lines, 7 strip segments, 6
    // strip triangles, 2 quads or 3 strip quads. GL_TRIANGLES makes 2 triangles and drops the two
    // vertices left over.
    glBegin(mode);
    for (int i = 0; i < 8; i++) {
        // Red cycles through 0, 0.5 and 1, green alternates and blue climbs, so no two vertices
        // share a colour. For i = 4 the colour is (0.5, 0, 4/7) and the vertex (x + 12, y + 1.2);
        // i = 5 sits on the upper row at (x + 15, y + 13.5). The 0.3 * i keeps the rows from being
        // exactly horizontal.
        glColor3f((float)(i % 3) * 0.5f, (float)(i % 2), (float)i / 7.0f);
        glVertex2d(x + 3.0 * i, y + (i % 2 ? 12.0 : 0.0) + 0.3 * i);
    }
    glEnd();
}

// --- Primitives ---

void everyMode(int flat) {
    // The shapes stand in columns 32 units apart. A zigzag is 21 wide and about 14 high, so
    // neighbours do not overlap and a difference can be traced to one mode.
    pixels(96.0, 96.0);
    // GL_FLAT is set for the flat picture alone; the smooth one relies on OpenGL's initial
    // GL_SMOOTH.
    if (flat) {
        glShadeModel(GL_FLAT);
    }
    glPointSize(3.0f);
    zigzag(GL_POINTS, 4.0, 4.0);
    zigzag(GL_LINES, 36.0, 4.0);
    zigzag(GL_LINE_STRIP, 68.0, 4.0);
    hexagon(GL_LINE_LOOP, 14.0, 40.0, 10.0);
    zigzag(GL_TRIANGLES, 36.0, 28.0);
    zigzag(GL_TRIANGLE_STRIP, 68.0, 28.0);
    hexagon(GL_TRIANGLE_FAN, 14.0, 72.0, 12.0);
    zigzag(GL_QUADS, 36.0, 52.0);
    zigzag(GL_QUAD_STRIP, 68.0, 52.0);
    hexagon(GL_POLYGON, 46.0, 82.0, 12.0);
    hexagon(GL_POLYGON, 78.0, 82.0, -12.0); // the other way round: a back face, drawn as culling is off
}

// The case table takes functions without arguments, so each shading has a wrapper of its own.
void smoothModes() { everyMode(0); }
void flatModes() { everyMode(1); }

void vertexForms() {
    pixels();
    glPointSize(2.0f);
    glBegin(GL_POINTS);
    // Four components let one array serve the 2- and the 3-component vector forms, which read just
    // its beginning. Both therefore draw the row at y = 4, on the same pixels; a form that read
    // the wrong type or count would put an extra point elsewhere.
    const GLdouble d[4] = {4.0, 4.0, 0.0, 1.0};
    const GLfloat f[4] = {8.0f, 4.0f, 0.0f, 1.0f};
    const GLint i[4] = {12, 4, 0, 1};
    const GLshort s[4] = {16, 4, 0, 1};
    glVertex2d(4.0, 8.0);
    glVertex2f(8.0f, 8.0f);
    glVertex2i(12, 8);
    glVertex2s(16, 8);
    glVertex2dv(d);
    glVertex2fv(f);
    glVertex2iv(i);
    glVertex2sv(s);
    // The z of 0.5 lies within the -1 to 1 that pixels() leaves visible, and no depth test is on,
    // so it must make no difference to the picture.
    glVertex3d(4.0, 12.0, 0.5);
    glVertex3f(8.0f, 12.0f, 0.5f);
    glVertex3i(12, 12, 0);
    glVertex3s(16, 12, 0);
    glVertex3dv(d);
    glVertex3fv(f);
    glVertex3iv(i);
    glVertex3sv(s);
    glVertex4d(8.0, 32.0, 0.0, 2.0); // (4, 16) once divided by w
    glVertex4f(16.0f, 32.0f, 0.0f, 2.0f);
    glVertex4i(24, 32, 0, 2);
    glVertex4s(32, 32, 0, 2);
    // With w = 2 these come out at half their coordinates, in a row at y = 20: (8, 40) lands on
    // (4, 20) and (32, 40) on (16, 20). A form that dropped w would draw in another place
    // altogether.
    const GLdouble d4[4] = {8.0, 40.0, 0.0, 2.0};
    const GLfloat f4[4] = {16.0f, 40.0f, 0.0f, 2.0f};
    const GLint i4[4] = {24, 40, 0, 2};
    const GLshort s4[4] = {32, 40, 0, 2};
    glVertex4dv(d4);
    glVertex4fv(f4);
    glVertex4iv(i4);
    glVertex4sv(s4);
    glEnd();
}

// Each form of glColor on a square of its own, the components chosen to round differently.
void colourForms() {
    pixels();
    int n = 0;
    // n is captured by reference and advances with each call, filling rows of seven from the
    // bottom left: n = 0 is at (2, 2), n = 8 at (10, 10), and the last of the 32 squares, n = 31,
    // at (26, 34). A wrong square thus names the form that drew it.
    auto square = [&n]() {
        double x = 2.0 + 8.0 * (n % 7), y = 2.0 + 8.0 * (n / 7);
        glRectd(x, y, x + 6.0, y + 6.0);
        n++;
    };
    // The comma ties one colour to one square. OpenGL 1.1 maps a signed byte c to (2c + 1) / 255,
    // so 100 becomes 201/255, about 0.79, and -5 a slightly negative value that is clamped to 0
    // when drawn. Unsigned types are simply divided by their largest value.
    glColor3b(100, 20, -5), square();
    glColor4b(127, 60, 30, 90), square();
    glColor3ub(200, 17, 90), square();
    glColor4ub(3, 250, 128, 40), square();
    glColor3s(20000, 7000, 300), square();
    glColor4s(32767, 100, 16000, 9), square();
    glColor3us(40000, 65535, 1000), square();
    glColor4us(12345, 54321, 33333, 1), square();
    glColor3i(2000000000, 700000000, 5), square();
    glColor4i(1000000000, 2147483647, 300000000, 0), square();
    glColor3ui(4000000000u, 1000000000u, 3000000000u), square();
    glColor4ui(123456789u, 2345678901u, 4294967295u, 7u), square();
    glColor3f(0.25f, 0.5f, 0.75f), square();
    glColor4f(0.9f, 0.1f, 0.33f, 0.5f), square();
    glColor3d(0.123, 0.456, 0.789), square();
    glColor4d(0.999, 0.001, 0.5, 0.25), square();
    const GLbyte b[4] = {10, 90, 126, 1};
    const GLubyte ub[4] = {128, 64, 32, 16};
    const GLshort s[4] = {1000, 20000, 30000, 5};
    const GLushort us[4] = {65535, 32768, 1, 2};
    // These sit near the full, half and quarter points of the integer range, about 1, 0.5 and 0.25
    // once converted. Such large values show up a conversion that overflows when it doubles the
    // integer.
    const GLint i[4] = {2147483647, 1073741823, 536870911, 3};
    const GLuint ui[4] = {4294967295u, 2147483648u, 1073741824u, 4u};
    const GLfloat f[4] = {0.6f, 0.7f, 0.8f, 0.9f};
    const GLdouble d[4] = {0.3, 0.2, 0.1, 0.0};
    glColor3bv(b), square();
    glColor4bv(b), square();
    glColor3ubv(ub), square();
    glColor4ubv(ub), square();
    glColor3sv(s), square();
    glColor4sv(s), square();
    glColor3usv(us), square();
    glColor4usv(us), square();
    glColor3iv(i), square();
    glColor4iv(i), square();
    glColor3uiv(ui), square();
    glColor4uiv(ui), square();
    glColor3fv(f), square();
    glColor4fv(f), square();
    glColor3dv(d), square();
    glColor4dv(d), square();
    // The current colour is now the one glColor4dv(d) left: 0.3, 0.2, 0.1 and alpha 0. Noting the
    // numbers also covers alpha, which has no effect on these unblended squares.
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    for (float c : current) {
        diffNote(c);
    }
}

void rectForms() {
    pixels();
    glColor3f(1.0f, 0.5f, 0.0f);
    // A top edge at 12.5 runs exactly through the centres of a row of pixels, so the rasteriser's
    // tie rule decides whether that row is filled.
    glRectd(2.0, 2.0, 20.0, 12.5);
    glRectf(22.0f, 2.0f, 40.0f, 12.5f);
    glRecti(42, 2, 60, 12);
    glRects(2, 16, 20, 28);
    const GLdouble d[4] = {22.0, 16.0, 40.0, 28.0};
    const GLfloat f[4] = {42.0f, 16.0f, 60.0f, 28.0f};
    const GLint i[4] = {2, 32, 20, 44};
    const GLshort s[4] = {22, 32, 40, 44};
    // The vector forms take two pointers, one to each corner; both corners lie in one array, so d
    // + 2 is the opposite one.
    glRectdv(d, d + 2);
    glRectfv(f, f + 2);
    glRectiv(i, i + 2);
    glRectsv(s, s + 2);
    glColor3f(0.0f, 0.4f, 1.0f);
    glRecti(60, 62, 44, 48); // corners the other way round: a back face
}

// glNormal's forms under lighting: each square lit by its own normal.
void normalForms() {
    pixels();
    lightUp();
    // Normals of these forms are not of unit length: (0.5, 0.5, 0.5) has length 0.87 and would
    // light its square too darkly if taken as it is. GL_NORMALIZE has them scaled to 1 before
    // lighting.
    glEnable(GL_NORMALIZE);
    int n = 0;
    auto square = [&n]() {
        // Five squares to a row, so the ten forms fill two rows: the scalar forms below, the
        // vector forms above.
        double x = 2.0 + 12.0 * (n % 5), y = 2.0 + 12.0 * (n / 5);
        glRectd(x, y, x + 10.0, y + 10.0);
        n++;
    };
    // Integer normals are converted as signed colours are: bytes (20, 60, 100) become (41, 121,
    // 201) / 255. A plain cast to float would point the same way to within a degree or so, but the
    // larger types keep the proportions to test the scale.
    glNormal3b(20, 60, 100), square();
    glNormal3s(-3000, 9000, 30000), square();
    glNormal3i(500000000, -200000000, 2000000000), square();
    glNormal3f(0.1f, -0.4f, 0.9f), square();
    glNormal3d(-0.3, 0.3, 0.8), square();
    const GLbyte b[3] = {-50, 10, 120};
    const GLshort s[3] = {10000, 10000, 20000};
    const GLint i[3] = {-1000000000, 0, 2000000000};
    const GLfloat f[3] = {0.5f, 0.5f, 0.5f};
    const GLdouble d[3] = {0.0, -0.9, 0.4};
    glNormal3bv(b), square();
    glNormal3sv(s), square();
    glNormal3iv(i), square();
    glNormal3fv(f), square();
    glNormal3dv(d), square();
    GLfloat normal[3];
    // The query gives back the normal as it was set, here (0, -0.9, 0.4): GL_NORMALIZE works on
    // the copy used for lighting and leaves the current normal alone.
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    for (float c : normal) {
        diffNote(c);
    }
}

// --- Matrices ---

void projections() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The volume is lopsided on purpose in both axes, 1.0 against 1.2 and 0.9 against 1.1, so that
    // the off-centre terms of the projection matrix are not zero and take part in the picture.
    glFrustum(-1.0, 1.2, -0.9, 1.1, 2.0, 30.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Each call multiplies on the right, so a vertex is scaled first, then rotated, then moved 6
    // units away, which keeps it between the near plane at 2 and the far plane at 30.
    glTranslated(0.2, -0.1, -6.0);
    glRotated(35.0, 0.3, 1.0, 0.1);
    glScaled(1.2, 0.8, 1.0);
    hexagon(GL_POLYGON, 0.0, 0.0, 2.0);
    // Starting again from the identity keeps the float forms below apart from the double forms
    // above: an error in one hexagon does not carry into the other.
    glLoadIdentity();
    glTranslatef(-1.5f, 1.2f, -5.0f);
    glRotatef(-50.0f, 0.0f, 0.0f, 1.0f);
    glScalef(0.5f, 0.5f, 0.5f);
    hexagon(GL_TRIANGLE_FAN, 0.0, 0.0, 1.5);
    GLdouble modelView[16], projection[16];
    GLfloat modelViewF[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelViewF);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The model-view matrix is noted twice, read as doubles and as floats, together with the
    // projection: 48 numbers. They show small differences in the matrix that the rounding to
    // pixels would hide.
    for (int k = 0; k < 16; k++) {
        diffNote(modelView[k]);
        diffNote(modelViewF[k]);
        diffNote(projection[k]);
    }
}

void loadAndMultiply() {
    // Matrices are stored by columns, so the last four numbers are the translation. This one maps
    // x to 0.03x - 0.9: 20 goes to -0.3 and 60 to 0.9, which makes a unit just under one pixel of
    // a 64-wide picture.
    const GLfloat ortho[16] = {0.03f, 0.0f, 0.0f,  0.0f, 0.0f,  0.03f, 0.0f, 0.0f,
                               0.0f,  0.0f, -1.0f, 0.0f, -0.9f, -0.9f, 0.0f, 1.0f};
    // By columns again: x' = x + 0.3y + 2 and y' = 0.2x + y + 3, so the first hexagon's centre
    // (20, 20) is drawn at (28, 27). The two unequal shears would show a matrix read by rows.
    const GLdouble shear[16] = {1.0, 0.2, 0.0, 0.0, 0.3, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 2.0, 3.0, 0.0, 1.0};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(ortho);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(shear);
    hexagon(GL_POLYGON, 20.0, 20.0, 12.0);
    // A quarter turn and a move: x' = 50 - y and y' = x + 5.
    const GLfloat turn[16] = {0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f,
                              0.0f, 0.0f, 1.0f, 0.0f, 50.0f, 5.0f, 0.0f, 1.0f};
    // The matrix becomes shear * turn * shear and a vertex meets the rightmost first. The centre
    // (10, 10) goes to (15, 15), then by the turn to (35, 20), then to (43, 30). Multiplying on
    // the other side would give another place.
    glMultMatrixf(turn);
    glMultMatrixd(shear);
    hexagon(GL_TRIANGLE_FAN, 10.0, 10.0, 8.0);
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    for (double v : m) {
        diffNote(v);
    }
    // glOrtho multiplies whichever matrix is current, here the model-view one. Nothing is drawn
    // after it; the product is compared as numbers alone.
    glOrtho(0.0, 2.0, 0.0, 2.0, -1.0, 1.0);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    for (double v : m) {
        diffNote(v);
    }
}

// Pushes to the limit and one more, pops to the bottom and one more, on both stacks.
void matrixStacks() {
    for (GLenum mode : {GL_MODELVIEW, GL_PROJECTION}) {
        glMatrixMode(mode);
        GLint most = 0, depth = 0;
        glGetIntegerv(mode == GL_MODELVIEW ? GL_MAX_MODELVIEW_STACK_DEPTH : GL_MAX_PROJECTION_STACK_DEPTH, &most);
        diffNote(most);
        // A stack starts at depth 1, so most - 1 pushes fill it without an error: with a limit of
        // 32 the loop runs 31 times.
        for (int i = 1; i < most; i++) {
            glPushMatrix();
        }
        diffNoteError();
        glGetIntegerv(mode == GL_MODELVIEW ? GL_MODELVIEW_STACK_DEPTH : GL_PROJECTION_STACK_DEPTH, &depth);
        diffNote(depth);
        // The push too many is refused and leaves the stack as it was, so the most - 1 pops below
        // come out exactly at the bottom, depth 1, and the one after them is the underflow.
        glPushMatrix();
        diffNoteError(); // GL_STACK_OVERFLOW
        for (int i = 1; i < most; i++) {
            glPopMatrix();
        }
        glPopMatrix();
        diffNoteError(); // GL_STACK_UNDERFLOW
        glGetIntegerv(mode == GL_MODELVIEW ? GL_MODELVIEW_STACK_DEPTH : GL_PROJECTION_STACK_DEPTH, &depth);
        diffNote(depth);
    }
    GLint mode;
    // The loop ends with the projection stack, so GL_PROJECTION is the mode noted here.
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    diffNote(mode);
    // What a push keeps: the scene drawn inside it, and the matrix after the pop.
    pixels();
    glPushMatrix();
    glTranslatef(20.0f, 20.0f, 0.0f);
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    hexagon(GL_POLYGON, 0.0, 0.0, 10.0);
    // Without the pop the second hexagon would be turned and shifted as well: (48, 48) would land
    // near (38, 86), outside the picture.
    glPopMatrix();
    hexagon(GL_POLYGON, 48.0, 48.0, 10.0);
}

// --- Display lists ---

// The next four rows are the faults of the subset's first version, and use only the calls it
// had (a perspective, lit quads of glVertex3f), so that they can be run against it too.

// A lit square of side 2 about the origin, its normal leaning by lean.
void litSquare(float lean) {
    // The lower two corners share one normal and the upper two another, so the light varies over
    // the square. The normals are longer than 1: the callers rely on GL_NORMALIZE from faultScene.
    glBegin(GL_QUADS);
    glNormal3f(lean, 0.2f, 1.0f);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glNormal3f(-lean, 0.4f, 1.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
}

// Sets the camera and light for the list scenes that follow. The view is 2 wide at distance 5, so
// 8 wide at the distance 20 where the scenes draw, and litSquare's 2 units cover 16 of 64 pixels.
// The light has w = 0, so the translation made before it does not change its direction.
void faultScene() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -1.0, 1.0, 5.0, 50.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -20.0f);
    const GLfloat position[4] = {5.0f, 5.0f, 10.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
}

// A list with no material of its own draws with the material current when it runs.
void listWithoutMaterial() {
    faultScene();
    GLuint list = glGenLists(1);
    const GLfloat red[4] = {0.9f, 0.1f, 0.1f, 1.0f};
    const GLfloat blue[4] = {0.1f, 0.2f, 0.9f, 1.0f};
    const GLfloat green[4] = {0.1f, 0.8f, 0.2f, 1.0f};
    // Had the list kept the material of compile time, both squares would come out red; they must
    // be blue on the left and green on the right.
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, red); // current while compiling, not after
    glNewList(list, GL_COMPILE);
    litSquare(0.3f);
    glEndList();
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, blue);
    glTranslatef(-2.0f, 0.0f, 0.0f);
    glCallList(list);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, green);
    // The translations add up: -2 for the first square, then -2 + 4 = 2 for the second.
    glTranslatef(4.0f, 0.0f, 0.0f);
    glCallList(list);
}

// Matrix calls inside a list are recorded, not made while compiling.
void listMatrixCalls() {
    faultScene();
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    // The push and pop confine the 20 degree turn to the square, while the translation after them
    // stays.
    glPushMatrix();
    glRotatef(20.0f, 0.0f, 0.0f, 1.0f);
    litSquare(0.0f);
    glPopMatrix();
    glTranslatef(2.5f, 0.0f, 0.0f); // left in force after the list, for the next call
    glEndList();
    // The three squares climb to the right: (-4, -3), then (-1.5, -0.5), then (1, 2), with 2.5 in
    // x coming from the list and 2.5 in y from the loop. If the list's translation had also been
    // made while compiling, the first would already stand at (-1.5, -3).
    glTranslatef(-4.0f, -3.0f, 0.0f);
    for (int i = 0; i < 3; i++) {
        glCallList(list);
        glTranslatef(0.0f, 2.5f, 0.0f);
    }
}

// A list calling lists, two deep, one of them recorded before the list it calls is defined.
void nestedLists() {
    faultScene();
    // The names must exist before any list is recorded, since four refers to pair and pair to
    // square.
    GLuint square = glGenLists(1), pair = glGenLists(1), four = glGenLists(1);
    glNewList(four, GL_COMPILE);
    glCallList(pair); // not yet defined: looked up when the list runs
    glTranslatef(0.0f, 2.5f, 0.0f);
    glCallList(pair);
    glEndList();
    glNewList(square, GL_COMPILE);
    litSquare(-0.2f);
    glEndList();
    glNewList(pair, GL_COMPILE);
    glCallList(square);
    glTranslatef(2.5f, 0.0f, 0.0f);
    glCallList(square);
    glEndList();
    // Running four from here draws squares at (-2.5, -1.5), (0, -1.5), (0, 1) and (2.5, 1). The
    // step in x that pair makes is not undone, so the second pair starts where the first one
    // ended.
    glTranslatef(-2.5f, -1.5f, 0.0f);
    glCallList(four);
}

// The shade model in force when a list runs decides, not the one when it was compiled; a list
// that sets its own keeps it.
void shadeModelAtDraw() {
    faultScene();
    GLuint list = glGenLists(1), flatList = glGenLists(1);
    glShadeModel(GL_SMOOTH);
    glNewList(list, GL_COMPILE);
    // Five pairs of vertices make four quads, and the normals lean from -0.8 to 0.8 in x. Smooth
    // shading gives a gradient across them, flat shading four plain steps.
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 4; i++) {
        glNormal3f(-0.8f + 0.4f * (float)i, 0.2f, 1.0f);
        glVertex3f(-2.0f + (float)i, -1.0f, 0.0f);
        glVertex3f(-2.0f + (float)i, 1.0f, 0.0f);
    }
    glEnd();
    glEndList();
    glNewList(flatList, GL_COMPILE);
    // flatList draws the same geometry by calling list, so its row tests that a state change
    // recorded in one list reaches the list it calls.
    glShadeModel(GL_FLAT);
    glCallList(list);
    glEndList();
    // Three rows come out of one strip: flat at the top, smooth in the middle and flat at the
    // bottom.
    glShadeModel(GL_FLAT);
    glTranslatef(0.0f, 2.5f, 0.0f);
    glCallList(list);
    glShadeModel(GL_SMOOTH);
    glTranslatef(0.0f, -2.5f, 0.0f);
    glCallList(list);
    // Smooth shading is in force when flatList starts, so the bottom row can only be flat through
    // the list's own glShadeModel.
    glShadeModel(GL_SMOOTH);
    glTranslatef(0.0f, -2.5f, 0.0f);
    glCallList(flatList);
}

void compileAndExecute() {
    pixels();
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE_AND_EXECUTE); // drawn now, and again below
    glColor3f(0.3f, 0.9f, 0.6f);
    glTranslatef(10.0f, 10.0f, 0.0f);
    hexagon(GL_TRIANGLE_FAN, 0.0, 0.0, 7.0);
    glEndList();
    // No list is being compiled any more, so the queries must not name the one just ended. The -1
    // would remain in place if a query wrote nothing.
    GLint index = -1, mode = -1;
    glGetIntegerv(GL_LIST_INDEX, &index);
    glGetIntegerv(GL_LIST_MODE, &mode);
    diffNote(index);
    diffNote(mode);
    // The list's translation took effect while it was compiled, so the matrix already stands at
    // (10, 10). This moves it to (30, 30) and the list adds its own 10 again: the second hexagon
    // is centred on (40, 40).
    glTranslatef(20.0f, 20.0f, 0.0f);
    glCallList(list);
}

// Names: glGenLists, glIsList, glDeleteLists, and glCallLists through glListBase.
void listNames() {
    pixels();
    GLuint first = glGenLists(4);
    // glGenLists reserves names as empty lists, so first + 3 is a list before anything is recorded
    // in it and first + 4 is not.
    diffNote(first);
    diffNote(glIsList(first + 3));
    diffNote(glIsList(first + 4));
    for (GLuint i = 0; i < 4; i++) {
        glNewList(first + i, GL_COMPILE);
        // Each list has a colour of its own, from (0.25, 0.4, 1) to (1, 0.4, 0.25), and steps 8 to
        // the right when done. A glCallLists therefore draws a row whose colours spell out the
        // order in which the lists ran.
        glColor3f(0.25f * (float)(i + 1), 0.4f, 1.0f - 0.25f * (float)i);
        glRecti(0, 0, 6, 6);
        glTranslatef(8.0f, 0.0f, 0.0f);
        glEndList();
    }
    // The numbers in the arrays are offsets: glCallLists adds the base to each, so a 2 runs list
    // first + 2.
    glListBase(first);
    const GLubyte bytes[] = {0, 1, 2, 3, 2, 1};
    const GLshort shorts[] = {3, 3, 0};
    const GLuint ints[] = {1, 0, 1};
    const GLfloat floats[] = {2.0f, 0.0f};
    // GL_2_BYTES takes two bytes as one number, the high byte first: these four bytes are the
    // offsets 3 and 1.
    const GLubyte twoBytes[] = {0, 3, 0, 1};
    glTranslatef(2.0f, 2.0f, 0.0f);
    glCallLists(6, GL_UNSIGNED_BYTE, bytes);
    glLoadIdentity();
    glTranslatef(2.0f, 12.0f, 0.0f);
    // The second call goes on where the first stopped, since the lists' steps stay in the matrix:
    // six squares in one row from two types of offset.
    glCallLists(3, GL_SHORT, shorts);
    glCallLists(3, GL_UNSIGNED_INT, ints);
    glLoadIdentity();
    glTranslatef(2.0f, 22.0f, 0.0f);
    glCallLists(2, GL_FLOAT, floats);
    glCallLists(2, GL_2_BYTES, twoBytes);
    glDeleteLists(first + 1, 2);
    diffNote(glIsList(first + 1));
    diffNote(glIsList(first));
    glLoadIdentity();
    glTranslatef(2.0f, 32.0f, 0.0f);
    // Offsets 0 to 3 are asked for and the middle two lists are gone. They do not step to the
    // right either, so the last square stands directly beside the first, at x = 10.
    glCallLists(4, GL_UNSIGNED_BYTE, bytes); // the deleted ones draw nothing
    GLint base;
    glGetIntegerv(GL_LIST_BASE, &base);
    // The base is noted relative to first, so it must come out as 0.
    diffNote(base - (GLint)first);
    // A list recording glCallLists takes the base in force when it runs.
    GLuint outer = glGenLists(1);
    glNewList(outer, GL_COMPILE);
    glCallLists(1, GL_UNSIGNED_BYTE, bytes);
    glEndList();
    // The recorded offset is 0. With this base it runs list first + 3; had the base been fixed
    // when outer was compiled, list first would run and the square would have the other colour.
    glListBase(first + 3);
    glLoadIdentity();
    glTranslatef(2.0f, 44.0f, 0.0f);
    glCallList(outer);
    diffNoteError();
}

// A list of 300 materials and 600 faces: nothing is cut short.
void largeList() {
    pixels();
    lightUp();
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (int i = 0; i < 300; i++) {
        // The units, tens and hundreds digits of i become red, green and blue, so no two of the
        // 300 materials are alike: 257 gives (7/9, 5/9, 1).
        const GLfloat colour[4] = {(float)(i % 10) / 9.0f, (float)(i / 10 % 10) / 9.0f, (float)(i / 100) / 2.0f, 1.0f};
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
        // Cells of 3 by 4 in 20 columns and 15 rows; the last, i = 299, ends at (62, 62) and so
        // still fits the picture. A list cut short would leave the upper rows empty.
        double x = 2.0 + 3.0 * (i % 20), y = 2.0 + 4.0 * (i / 20);
        glBegin(GL_TRIANGLES);
        glVertex2d(x, y);
        glVertex2d(x + 3.0, y);
        glVertex2d(x, y + 4.0);
        glVertex2d(x + 3.0, y);
        glVertex2d(x + 3.0, y + 4.0);
        glVertex2d(x, y + 4.0);
        glEnd();
    }
    glEndList();
    glCallList(list);
    diffNoteError();
}

// A grid of one-pixel quads, more corners than lists first have room for together.
void quadGrid(int size, float blue) {
    // A size of 40 makes 1600 quads, 6400 corners, in a single glBegin. Each quad has one colour
    // that depends on its place, so corners fetched from the wrong spot show.
    glBegin(GL_QUADS);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            glColor3f((float)x / (float)size, (float)y / (float)size, blue);
            glVertex2i(x, y);
            glVertex2i(x + 1, y);
            glVertex2i(x + 1, y + 1);
            glVertex2i(x, y + 1);
        }
    }
    glEnd();
}

// Lists made, remade, deleted and drawn in turn while their corners outgrow the room they
// share and are gathered again: each draws its own corners, a list that runs another which
// moves them included.
void listsOutgrowTheirRoom() {
    pixels();
    // glGenLists hands out consecutive names, so one call gives all three.
    GLuint small = glGenLists(3), grid = small + 1, around = small + 2;
    glNewList(small, GL_COMPILE);
    glColor3f(0.9f, 0.3f, 0.1f);
    glRecti(0, 0, 6, 6);
    glEndList();
    glCallList(small);
    // around records names, not contents. When it runs it uses whatever small and grid hold by
    // then, which is what the rest of the scene changes under it.
    glNewList(around, GL_COMPILE);
    glCallList(small);
    glTranslatef(8.0f, 0.0f, 0.0f);
    glCallList(grid); // made after this list, larger than all before it
    glTranslatef(0.0f, 50.0f, 0.0f);
    glCallList(small);
    glEndList();
    glNewList(grid, GL_COMPILE);
    quadGrid(40, 0.5f);
    glEndList();
    glTranslatef(0.0f, 8.0f, 0.0f);
    // From (0, 8) this draws small there, the 40 by 40 grid from (8, 8) to (48, 48) and small once
    // more at (8, 58).
    glCallList(around);
    for (int i = 0; i < 3; i++) {
        glNewList(grid, GL_COMPILE); // the old corners given up each time
        // The grid is remade with 20, 30 and then 40 quads a side, so it is first smaller than the
        // one it replaces and later as large. small is drawn after each change to show that its
        // corners are still its own.
        quadGrid(20 + 10 * i, 0.3f * (float)i);
        glEndList();
        glLoadIdentity();
        glTranslatef(20.0f + 4.0f * (float)i, 4.0f * (float)i, 0.0f);
        glCallList(grid);
        glTranslatef(-12.0f, 0.0f, 0.0f);
        glCallList(small);
    }
    glDeleteLists(grid, 1);
    // Remaking small under the same name changes what around draws too: from here its squares are
    // 4 wide and cyan.
    glNewList(small, GL_COMPILE);
    glColor3f(0.2f, 0.9f, 0.9f);
    glRecti(0, 0, 4, 4);
    glEndList();
    glLoadIdentity();
    glTranslatef(58.0f, 58.0f, 0.0f);
    glCallList(around); // the grid gone: the small list twice
    diffNoteError();
}

// Vertices before a list's own glColor take the colour current when it runs.
void listColours() {
    pixels();
    GLuint lists = glGenLists(2);
    glNewList(lists, GL_COMPILE);
    // No colour is recorded, so the same list draws the square red at the first call and blue at
    // the second.
    glRecti(0, 0, 12, 12);
    glEndList();
    glNewList(lists + 1, GL_COMPILE); // its first corners inherit, the rest are its own
    glBegin(GL_TRIANGLE_FAN);
    glVertex2i(0, 0);
    glVertex2i(16, 0);
    glColor3f(0.0f, 1.0f, 0.5f);
    glVertex2i(16, 16);
    glVertex2i(0, 16);
    glEnd();
    glEndList();
    glColor3f(1.0f, 0.2f, 0.2f);
    glTranslatef(4.0f, 4.0f, 0.0f);
    glCallList(lists);
    glColor3f(0.2f, 0.3f, 1.0f);
    glTranslatef(20.0f, 0.0f, 0.0f);
    glCallList(lists);
    // At the first call the two lower corners are yellow and the upper two green, which the list
    // sets itself. The green stays current afterwards, so at the second call the inherited corners
    // are green as well and that square is plain.
    glColor3f(1.0f, 1.0f, 0.0f);
    glTranslatef(-20.0f, 24.0f, 0.0f);
    glCallList(lists + 1);
    glTranslatef(24.0f, 0.0f, 0.0f);
    glCallList(lists + 1); // now the colour the list left
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Red 0 and green 1: the colour the list set, not the yellow given before it.
    diffNote(colour[0]);
    diffNote(colour[1]);
}

// A list that opens a primitive another call closes, and a list of bare vertices.
void listSplitPrimitive() {
    pixels();
    GLuint lists = glGenLists(2);
    glNewList(lists, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    glColor3f(1.0f, 0.5f, 0.0f);
    glVertex2i(4, 4);
    glVertex2i(40, 8);
    glEndList();
    glNewList(lists + 1, GL_COMPILE);
    glColor3f(0.0f, 0.5f, 1.0f);
    glVertex2i(20, 40);
    glEndList();
    // This leaves a GL_TRIANGLES open with two corners in it. The next list supplies the third,
    // (20, 40), and the glEnd comes from outside either list: the primitive must carry over from
    // call to call.
    glCallList(lists);
    glCallList(lists + 1);
    glEnd();
    // Here the list is called between the first and third corners of a triangle; glCallList is one
    // of the few calls allowed between glBegin and glEnd. The (60, 60) corner still has the blue
    // the list set before.
    glBegin(GL_TRIANGLES);
    glVertex2i(60, 60);
    glCallList(lists + 1);
    glVertex2i(60, 30);
    glEnd();
    diffNoteError();
}

void listErrors() {
    glNewList(0, GL_COMPILE);
    diffNoteError(); // GL_INVALID_VALUE
    glNewList(1, GL_COMPILE_AND_EXECUTE + 7);
    diffNoteError(); // GL_INVALID_ENUM
    // Both glNewList calls above were refused, so no list is open and there is nothing to end.
    glEndList();
    diffNoteError(); // GL_INVALID_OPERATION
    glNewList(5, GL_COMPILE);
    // List 5 is still open, so this is refused and the glEndList below ends list 5. That is why 5
    // exists afterwards and 6 does not. The error can be read in between, as glGetError runs at
    // once even while a list is compiled.
    glNewList(6, GL_COMPILE);
    diffNoteError(); // GL_INVALID_OPERATION
    glEndList();
    diffNote(glIsList(5));
    diffNote(glIsList(6));
    // The value noted is 0, the answer of glGenLists when it reserves nothing.
    diffNote(glGenLists(-1));
    diffNoteError(); // GL_INVALID_VALUE
    glDeleteLists(1, -1);
    diffNoteError();   // GL_INVALID_VALUE
    glCallList(12345); // nothing there: no error
    diffNoteError();
    GLint nesting;
    glGetIntegerv(GL_MAX_LIST_NESTING, &nesting);
    diffNote(nesting);
}

// --- Lighting ---

void litTriangle() {
    // No matrix is set here: with OpenGL's initial identity matrices the coordinates are those of
    // the view itself, -1 to 1, while litNormalized puts a scale and a rotation in front.
    lightUp();
    const GLfloat red[4] = {0.8f, 0.1f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, red);
    glBegin(GL_TRIANGLES);
    glNormal3f(0.3f, 0.2f, 0.9f);
    glVertex3f(-0.8f, -0.8f, 0.0f);
    glNormal3f(-0.3f, 0.1f, 0.9f);
    glVertex3f(0.8f, -0.6f, 0.0f);
    glNormal3f(0.0f, 0.5f, 0.7f);
    glVertex3f(0.0f, 0.9f, 0.0f);
    glEnd();
}

// The uneven scale stretches the normals, which go through the inverse transpose of the model-view
// matrix, and GL_NORMALIZE has to bring them back to length 1. litTriangle sets its light under
// the same matrix.
void litNormalized() {
    glEnable(GL_NORMALIZE);
    glScalef(0.7f, 0.9f, 1.1f);
    glRotatef(30.0f, 1.0f, 0.5f, 0.2f);
    litTriangle();
}

// Under GL_FLAT each quad of a strip takes the lit colour of its last vertex.
void flatNormals() {
    glShadeModel(GL_FLAT);
    lightUp();
    glEnable(GL_NORMALIZE);
    glBegin(GL_QUAD_STRIP);
    // Seven pairs of vertices make six quads. The normal's x equals the vertex's x, so the first
    // quad, from -0.9 to -0.6, is lit throughout by the normal of -0.6.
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
    // Everything flatNormals does is recorded, the shade model and the light included. The light's
    // direction therefore goes through the matrix in force at glCallList, after the 20 degree
    // turn, and not through that of compile time.
    flatNormals();
    glEndList();
    glLoadIdentity();
    glRotatef(20.0f, 0.0f, 1.0f, 0.0f);
    glCallList(list);
}

// Sets the terms a light acts on and leaves emission as it was. The arrays are four floats each;
// shininess must lie between 0 and 128.
void material(GLenum face, const GLfloat ambient[4], const GLfloat diffuse[4], const GLfloat specular[4],
              GLfloat shininess) {
    glMaterialfv(face, GL_AMBIENT, ambient);
    glMaterialfv(face, GL_DIFFUSE, diffuse);
    glMaterialfv(face, GL_SPECULAR, specular);
    glMaterialf(face, GL_SHININESS, shininess);
}

// A sphere-like fan of normals, so that every light's terms show.
void litDisc(double x, double y, double r) {
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0.0, 0.0, 1.0);
    glVertex2d(x, y);
    // Steps of 15 degrees; i = 24 repeats the first rim vertex, without which the last wedge would
    // be missing.
    for (int i = 0; i <= 24; i++) {
        double a = i * 6.2831853 / 24.0;
        double c = r * cos(a), s = r * sin(a);
        // Dividing by r leaves the cosine and sine, so the rim normals do not depend on the disc's
        // size; r must not be 0. Their length is about 1.006, close enough to 1 for callers that
        // do not enable GL_NORMALIZE.
        glNormal3d(c / r * 0.9, s / r * 0.9, 0.45);
        glVertex2d(x + c, y + s);
    }
    glEnd();
}

void eightLights() {
    pixels();
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    const GLfloat colours[8][4] = {{0.6f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.6f, 0.1f, 1.0f}, {0.1f, 0.1f, 0.6f, 1.0f},
                                   {0.3f, 0.3f, 0.0f, 1.0f}, {0.0f, 0.3f, 0.3f, 1.0f}, {0.3f, 0.0f, 0.3f, 1.0f},
                                   {0.2f, 0.2f, 0.2f, 1.0f}, {0.1f, 0.05f, 0.0f, 1.0f}};
    const GLfloat directions[8][4] = {{1.0f, 0.0f, 1.0f, 0.0f},  {-1.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 0.0f},
                                      {0.0f, -1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 0.0f},  {-1.0f, -1.0f, 2.0f, 0.0f},
                                      {0.0f, 0.0f, 1.0f, 0.0f},  {2.0f, -1.0f, 1.0f, 0.0f}};
    for (int i = 0; i < 8; i++) {
        // OpenGL numbers the lights consecutively, so GL_LIGHT0 + i names light i. Each takes its
        // three colours from different rows: light 0 uses rows 0, 3 and 5, light 6 rows 6, 1 and
        // 3. A term taken from the wrong light or slot changes the picture.
        glEnable(GL_LIGHT0 + i);
        glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, colours[i]);
        glLightfv(GL_LIGHT0 + i, GL_SPECULAR, colours[(i + 3) % 8]);
        glLightfv(GL_LIGHT0 + i, GL_AMBIENT, colours[(i + 5) % 8]);
        glLightfv(GL_LIGHT0 + i, GL_POSITION, directions[i]);
    }
    const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f}, diffuse[4] = {0.8f, 0.7f, 0.6f, 1.0f},
                  specular[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    material(GL_FRONT, ambient, diffuse, specular, 20.0f);
    litDisc(20.0, 20.0, 16.0);
    // The second disc has six lights left, with gaps in their numbering, and ambient and diffuse
    // swapped. Code that took the first six lights instead of the enabled ones would draw it
    // differently.
    glDisable(GL_LIGHT3);
    glDisable(GL_LIGHT6);
    material(GL_FRONT, diffuse, ambient, specular, 90.0f);
    litDisc(44.0, 44.0, 16.0);
    GLint lights;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    diffNote(lights);
    diffNote(glIsEnabled(GL_LIGHT3));
    diffNote(glIsEnabled(GL_LIGHT4));
}

// Positional lights: their position through the model-view matrix of the moment, and the
// direction to each vertex; a local viewer's half vector.
void positionalLights() {
    pixels();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glTranslatef(10.0f, 0.0f, 0.0f);
    const GLfloat near[4] = {20.0f, 30.0f, 12.0f, 1.0f};
    // Set under the translation, this light stands at (30, 30, 12) and stays there when the matrix
    // is reset on the next line. The discs are drawn without the shift.
    glLightfv(GL_LIGHT0, GL_POSITION, near);
    glLoadIdentity();
    // A w of 2 halves the position: the light is at (-20, 40, 30).
    const GLfloat far[4] = {-40.0f, 80.0f, 60.0f, 2.0f};
    const GLfloat orange[4] = {1.0f, 0.6f, 0.2f, 1.0f};
    glLightfv(GL_LIGHT1, GL_POSITION, far);
    // Lights other than light 0 start with black diffuse and specular colours, so without these
    // lines light 1 would add nothing.
    glLightfv(GL_LIGHT1, GL_DIFFUSE, orange);
    glLightfv(GL_LIGHT1, GL_SPECULAR, orange);
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f}, diffuse[4] = {0.5f, 0.6f, 0.7f, 1.0f},
                  specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    material(GL_FRONT_AND_BACK, ambient, diffuse, specular, 12.0f);
    litDisc(18.0, 20.0, 15.0);
    // The first disc was lit as if the viewer were infinitely far along z; from here the direction
    // to the eye is worked out for each vertex, which moves the highlight of the second disc.
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    litDisc(46.0, 44.0, 15.0);
}

// The scene's ambient, and two-sided lighting of faces turned away with a back material.
void lightModel() {
    pixels();
    lightUp();
    const GLfloat sceneAmbient[4] = {0.5f, 0.2f, 0.3f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
    const GLfloat front[4] = {0.2f, 0.7f, 0.3f, 1.0f}, back[4] = {0.8f, 0.3f, 0.6f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, front);
    glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, back);
    const GLfloat glow[4] = {0.1f, 0.0f, 0.2f, 1.0f};
    // The glow belongs to the back material alone, so it shows just where two-sided lighting
    // chooses that material.
    glMaterialfv(GL_BACK, GL_EMISSION, glow);
    glNormal3f(0.2f, 0.1f, 0.9f);
    glRecti(4, 4, 28, 28);
    glRecti(60, 4, 36, 28); // a back face, lit as a front one without two-sided lighting
    // The upper row repeats the lower one with two-sided lighting. The right square now takes the
    // back material and the reversed normal, which points away from the light, so only scene
    // ambient and glow remain: (0.8 * 0.5 + 0.1, 0.3 * 0.2, 0.6 * 0.3 + 0.2) = (0.5, 0.06, 0.38).
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glRecti(4, 36, 28, 60);
    glRecti(60, 36, 36, 60);
    GLfloat values[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, values);
    diffNote(values[0]);
    GLint twoSide;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    diffNote(twoSide);
}

// glColorMaterial in each of its modes, with per-vertex colours.
void colourMaterial() {
    pixels();
    lightUp();
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    const GLfloat grey[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    // Light 0 starts with a black ambient colour; the grey makes the material's ambient term stand
    // out in the bars that track it.
    glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
    glMaterialf(GL_FRONT, GL_SHININESS, 10.0f);
    glEnable(GL_COLOR_MATERIAL);
    const GLenum modes[5] = {GL_AMBIENT_AND_DIFFUSE, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};
    for (int m = 0; m < 5; m++) {
        // A change of mode leaves the terms tracked before at their last colour. After the first
        // bar ambient and diffuse stay at (1, 0.5, 0), and the GL_AMBIENT bar is drawn with that
        // diffuse. The order of the modes is thus part of the picture.
        glColorMaterial(GL_FRONT, modes[m]);
        double y = 2.0 + 12.0 * m;
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= 6; i++) {
            glColor3f((float)i / 6.0f, 0.5f, 1.0f - (float)i / 6.0f);
            glNormal3f(-0.6f + 0.2f * (float)i, 0.3f, 1.0f);
            glVertex2d(2.0 + 10.0 * i, y);
            glVertex2d(2.0 + 10.0 * i, y + 10.0);
        }
        glEnd();
    }
    // The material keeps the last colour once colour material is off.
    glDisable(GL_COLOR_MATERIAL);
    // Black reaches the current colour but no longer the material, so the thin strip at the top
    // must still show the tracked colours.
    glColor3f(0.0f, 0.0f, 0.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glRecti(2, 62, 62, 63);
    GLint face, mode;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &mode);
    // Noted are the face and mode of the last glColorMaterial call, GL_FRONT and GL_EMISSION;
    // switching the capability off does not reset them.
    diffNote(face);
    diffNote(mode);
}

// Spot lights and attenuation: their cut-off edge rounds by a level where the two sides
// compute the falloff in a different order.
void spotLight() {
    pixels();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat position[4] = {32.0f, 32.0f, 30.0f, 1.0f};
    // The axis leans down: from 30 above the picture it meets the plane 9 below the light's own
    // place, at (32, 23). With the distance of about 31.3 the attenuation there is 1 / (1 + 0.31 +
    // 0.20), about 0.66.
    const GLfloat direction[3] = {0.0f, -0.3f, -1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 40.0f);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 8.0f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.01f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0002f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    // Lighting is worked out at the vertices, so the surface is cut into cells of 4 by 4. On one
    // large square the corners alone would be lit and the spot would not appear.
    for (int y = 0; y < 64; y += 4) {
        glBegin(GL_QUAD_STRIP);
        for (int x = 0; x <= 64; x += 4) {
            glVertex2i(x, y);
            glVertex2i(x, y + 4);
        }
        glEnd();
    }
}

// Material calls between glBegin and glEnd, and the material errors.
void materialCalls() {
    pixels();
    lightUp();
    const GLfloat gold[4] = {0.8f, 0.6f, 0.1f, 1.0f};
    // Integer colours are scaled from the full range of the type: 1500000000 is about 0.70 and
    // 1300000000 about 0.61.
    const GLint teal[4] = {0, 1500000000, 1300000000, 2147483647};
    glMaterialiv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, teal);
    glRecti(4, 4, 28, 28);
    // Only the front diffuse term changes; the ambient stays teal in the second square.
    glMaterialfv(GL_FRONT, GL_DIFFUSE, gold);
    // Shininess is not a colour, so the integer 30 means 30 and is not scaled.
    glMateriali(GL_FRONT, GL_SHININESS, 30);
    glRecti(36, 4, 60, 28);
    // The largest shininess is 128. The refused value leaves the 30 in force.
    glMaterialf(GL_FRONT, GL_SHININESS, 200.0f);
    diffNoteError(); // GL_INVALID_VALUE
    glMaterialf(GL_FRONT, GL_DIFFUSE, 1.0f);
    // The error is read on both sides, though only one checks it: left unread, it would turn up in
    // the next diffNoteError and be taken for the bad face's.
    GLenum scalar = glGetError(); // Mesa takes it; OpenGL 1.1 does not
    if (diffIsSubset()) {
        diffCheck(scalar == GL_INVALID_ENUM, "glMaterialf of GL_DIFFUSE gives GL_INVALID_ENUM");
    }
    glMaterialfv(GL_FRONT + 100, GL_DIFFUSE, gold);
    diffNoteError(); // GL_INVALID_ENUM
    // A cut-off angle is 0 to 90 degrees or exactly 180, so 100 is refused as a value, whereas
    // light 8 below is refused as a name.
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 100.0f);
    diffNoteError(); // GL_INVALID_VALUE
    glLightf(GL_LIGHT0 + 8, GL_SPOT_CUTOFF, 10.0f);
    diffNoteError(); // GL_INVALID_ENUM
}

// --- Vertex arrays ---

void vertexArrays() {
    pixels();
    const GLfloat square[8] = {4.0f, 4.0f, 28.0f, 4.0f, 28.0f, 28.0f, 4.0f, 28.0f};
    const GLubyte colours[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // A stride of 0 means tightly packed. OpenGL keeps the address and reads the array at the
    // draw, so the data must live until then.
    glVertexPointer(2, GL_FLOAT, 0, square);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    glDrawArrays(GL_QUADS, 0, 4);
    // Interleaved doubles with a stride, drawn by indices of each type.
    struct Corner {
        GLdouble position[3];
        GLfloat colour[3];
    };
    const Corner corners[6] = {{{36.0, 4.0, 0.0}, {1.0f, 0.5f, 0.0f}},  {{60.0, 4.0, 0.0}, {0.0f, 0.5f, 1.0f}},
                               {{60.0, 28.0, 0.0}, {0.5f, 1.0f, 0.0f}}, {{36.0, 28.0, 0.0}, {1.0f, 1.0f, 1.0f}},
                               {{48.0, 16.0, 0.0}, {0.2f, 0.2f, 0.2f}}, {{48.0, 30.0, 0.0}, {0.9f, 0.0f, 0.9f}}};
    // The stride is the size of the whole struct, and each pointer starts at its own member of the
    // first corner. Both arrays have to be set again, since type and size change as well as the
    // address.
    glVertexPointer(3, GL_DOUBLE, sizeof(Corner), corners[0].position);
    glColorPointer(3, GL_FLOAT, sizeof(Corner), corners[0].colour);
    // Corner 4 is the middle one, so these are the lower and upper triangles of the square, with
    // its left and right quarters left empty.
    const GLubyte byteIndices[6] = {4, 0, 1, 4, 2, 3};
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, byteIndices);
    glTranslatef(-32.0f, 32.0f, 0.0f);
    // A strip zigzags, so the corners go in the order 0, 1, 3, 2 to fill the square; 0, 1, 2, 3
    // would fold it.
    const GLushort shortIndices[4] = {0, 1, 3, 2};
    glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, shortIndices);
    glTranslatef(32.0f, 0.0f, 0.0f);
    const GLuint intIndices[5] = {4, 0, 1, 2, 3};
    glDrawElements(GL_LINE_LOOP, 5, GL_UNSIGNED_INT, intIndices);
    // glArrayElement between glBegin and glEnd, the colour array off: the current colour.
    glDisableClientState(GL_COLOR_ARRAY);
    glColor3f(0.6f, 0.6f, 1.0f);
    // The translations add up to (-16, 22), so corners 4, 5 and 1 appear at (32, 38), (32, 52) and
    // (44, 26).
    glTranslatef(-16.0f, -10.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    glArrayElement(4);
    glArrayElement(5);
    glArrayElement(1);
    glEnd();
    diffNote(glIsEnabled(GL_VERTEX_ARRAY));
    diffNote(glIsEnabled(GL_COLOR_ARRAY));
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    // The address differs from program to program, so what is noted is whether it is the one
    // given.
    diffNote(pointer == corners[0].position);
}

// Normal and texture-coordinate arrays, lit and textured.
void litTexturedArrays() {
    pixels();
    lightUp();
    const GLubyte checks[4 * 4 * 3] = {255, 255, 255, 40, 40, 40,  255, 255, 255, 40,  40,  40, 40, 40,  40,  255,
                                       200, 0,   40,  40, 40, 255, 200, 0,   255, 255, 255, 40, 40, 40,  255, 255,
                                       255, 40,  40,  40, 40, 40,  40,  255, 200, 0,   40,  40, 40, 255, 200, 0};
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, checks);
    // The default minifying filter needs mipmaps. With level 0 alone the texture would be
    // incomplete and the square would be drawn untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    const GLshort positions[8] = {4, 4, 60, 4, 60, 60, 4, 60};
    const GLbyte normals[12] = {-40, -40, 100, 40, -40, 100, 40, 40, 100, -40, 40, 100};
    // Coordinates up to 2 repeat the texture twice each way, as GL_REPEAT is the initial wrap
    // mode.
    const GLfloat texCoords[8] = {0.0f, 0.0f, 2.0f, 0.0f, 2.0f, 2.0f, 0.0f, 2.0f};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, positions);
    glNormalPointer(GL_BYTE, 0, normals);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glEnable(GL_NORMALIZE);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

// Arrays in a list are read when it is compiled: changing them later changes nothing.
void arraysInList() {
    pixels();
    GLfloat triangle[6] = {4.0f, 4.0f, 40.0f, 10.0f, 10.0f, 40.0f};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, triangle);
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor3f(0.9f, 0.3f, 0.6f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEndList();
    // The third corner moves from (10, 40) to (60, 60) after compiling; both calls must still draw
    // the old triangle.
    triangle[4] = 60.0f;
    triangle[5] = 60.0f;
    glCallList(list);
    glDisableClientState(GL_VERTEX_ARRAY);
    glTranslatef(20.0f, 20.0f, 0.0f);
    glCallList(list); // the arrays' state then does not matter either
}

// glInterleavedArrays in three of its formats, drawn by glDrawArrays.
void interleavedArrays() {
    pixels();
    const GLfloat colourFirst[] = {1.0f,  0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f,  1.0f,  0.0f,
                                   28.0f, 4.0f, 0.0f, 0.0f, 0.0f, 1.0f, 16.0f, 28.0f, 0.0f};
    // glInterleavedArrays sets the pointers and also switches arrays on and off to fit the format,
    // so no glEnableClientState is needed here.
    glInterleavedArrays(GL_C3F_V3F, 0, colourFirst);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Four colour bytes and three floats follow each other without padding, 16 bytes, which is
    // exactly the layout GL_C4UB_V3F prescribes. A member added in between would break it.
    struct Packed {
        GLubyte colour[4];
        GLfloat position[3];
    };
    const Packed packed[4] = {{{255, 200, 0, 255}, {36.0f, 4.0f, 0.0f}},
                              {{0, 200, 255, 255}, {60.0f, 4.0f, 0.0f}},
                              {{255, 0, 200, 255}, {60.0f, 28.0f, 0.0f}},
                              {{40, 40, 40, 255}, {36.0f, 28.0f, 0.0f}}};
    glInterleavedArrays(GL_C4UB_V3F, sizeof(Packed), packed);
    glDrawArrays(GL_QUADS, 0, 4);
    lightUp();
    const GLfloat lit[] = {0.0f,  0.0f,  1.0f, 4.0f, 36.0f, 0.0f, 0.5f,  0.0f,  1.0f,
                           60.0f, 36.0f, 0.0f, 0.0f, 0.5f,  1.0f, 32.0f, 60.0f, 0.0f};
    glInterleavedArrays(GL_N3F_V3F, 0, lit);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The last format has normals and no colours, so the colour array that the two before it
    // switched on must now be off, and the normal array on.
    diffNote(glIsEnabled(GL_COLOR_ARRAY));
    diffNote(glIsEnabled(GL_NORMAL_ARRAY));
    glInterleavedArrays(GL_V2F + 100, 0, lit);
    diffNoteError(); // GL_INVALID_ENUM
}

// What glGetLight, glGetMaterial and glGetTexEnv give back.
void lightAndMaterialGets() {
    // The position goes through this translation and is stored as (2, 3, 4, 1), which is what the
    // query gives. The spot's direction is a direction, so the translation leaves it at (0, 1,
    // -1).
    glTranslatef(1.0f, 2.0f, 3.0f);
    const GLfloat position[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT2, GL_POSITION, position);
    const GLfloat direction[3] = {0.0f, 1.0f, -1.0f};
    glLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, direction);
    glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 30.0f);
    const GLfloat pink[4] = {1.0f, 0.5f, 0.5f, 1.0f};
    glLightfv(GL_LIGHT2, GL_DIFFUSE, pink);
    glMaterialfv(GL_BACK, GL_SPECULAR, pink);
    glMaterialf(GL_FRONT, GL_SHININESS, 64.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    GLfloat v[4];
    GLint i[4];
    for (GLenum name : {GL_POSITION, GL_DIFFUSE, GL_SPECULAR}) {
        glGetLightfv(GL_LIGHT2, name, v);
        for (float x : v) {
            diffNote(x);
        }
    }
    glGetLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, v);
    diffNote(v[0]), diffNote(v[1]), diffNote(v[2]);
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, v);
    diffNote(v[0]);
    glGetLightiv(GL_LIGHT2, GL_POSITION, i);
    // Positions are rounded to integers and not scaled as colours are: the values are 2 and 1.
    diffNote(i[0]), diffNote(i[3]);
    glGetMaterialfv(GL_BACK, GL_SPECULAR, v);
    diffNote(v[1]);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
    diffNote(v[0]);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, v);
    diffNote(v[0]);
    glGetMaterialiv(GL_FRONT, GL_DIFFUSE, i);
    // Colours read as integers are scaled to the full range, so dividing by the largest integer
    // brings back the initial diffuse value, 0.8.
    diffNote(i[0] / 2147483647.0);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, i);
    diffNote(i[0]);
    glGetLightfv(GL_LIGHT0 + 9, GL_DIFFUSE, v);
    diffNoteError(); // GL_INVALID_ENUM
}

// Each call breaks a single rule and its error is read before the next call: the flag holds the
// first error until it is read, so two in a row would show as one.
void arrayErrors() {
    GLfloat data[8] = {};
    glVertexPointer(1, GL_FLOAT, 0, data);
    diffNoteError(); // GL_INVALID_VALUE
    // Unsigned bytes are allowed for colours but not for positions.
    glVertexPointer(2, GL_UNSIGNED_BYTE, 0, data);
    diffNoteError(); // GL_INVALID_ENUM
    glColorPointer(3, GL_FLOAT, -4, data);
    diffNoteError(); // GL_INVALID_VALUE
    glDrawArrays(GL_TRIANGLES, 0, -1);
    diffNoteError(); // GL_INVALID_VALUE
    glDrawArrays(0x7777, 0, 3);
    diffNoteError(); // GL_INVALID_ENUM
    glDrawElements(GL_TRIANGLES, 3, GL_FLOAT, data);
    diffNoteError(); // GL_INVALID_ENUM
    glEnableClientState(GL_LIGHTING);
    diffNoteError(); // GL_INVALID_ENUM
}

// --- Textures ---

GLuint texture(GLint internal, GLsizei width, GLsizei height, GLenum format, const GLubyte* texels, GLint filter,
               GLint wrap) {
    // The new texture is left bound, so callers can draw with it at once. Rows are read with the
    // unpack alignment in force. The filter must be one without mipmaps, as level 0 is the only
    // level loaded.
    GLuint name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return name;
}

// Each corner uses another form of glTexCoord. Two of them cast repeat to an integer type, so it
// must be a whole number: 1.5 would give 1.5 at one corner and 1 at the next, and skew the
// texture.
void texturedSquare(double x, double y, double size, double repeat) {
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(x, y);
    glTexCoord2f((float)repeat, 0.0f);
    glVertex2d(x + size, y);
    glTexCoord2i((int)repeat, (int)repeat);
    glVertex2d(x + size, y + size);
    glTexCoord2s(0, (short)repeat);
    glVertex2d(x, y + size);
    glEnd();
}

// Every format under every environment mode, over smoothly coloured squares.
void textureFormats() {
    pixels(80.0, 100.0);
    // 2 x 2 rows of RGB are 6 bytes: the default alignment of 4 pads them to 8.
    const GLubyte rgb[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0};
    const GLubyte rgba[16] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 60, 255, 255, 255, 0};
    // The one array serves as luminance and as alpha. Six bytes are enough, because the last row
    // needs no padding after it.
    const GLubyte grey[6] = {255, 30, 0, 0, 128, 200}; // rows of 2 bytes, each padded to 4
    const GLubyte pairs[8] = {255, 255, 30, 100, 128, 0, 200, 200};
    const GLuint textures[5] = {texture(GL_RGB, 2, 2, GL_RGB, rgb, GL_NEAREST, GL_REPEAT),
                                texture(GL_RGBA, 2, 2, GL_RGBA, rgba, GL_NEAREST, GL_REPEAT),
                                texture(GL_LUMINANCE, 2, 2, GL_LUMINANCE, grey, GL_NEAREST, GL_REPEAT),
                                texture(GL_ALPHA, 2, 2, GL_ALPHA, grey, GL_NEAREST, GL_REPEAT),
                                texture(GL_LUMINANCE_ALPHA, 2, 2, GL_LUMINANCE_ALPHA, pairs, GL_NEAREST, GL_REPEAT)};
    const GLint modes[4] = {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND};
    const GLfloat envColour[4] = {0.2f, 0.9f, 0.4f, 0.5f};
    // The environment colour takes part under GL_BLEND alone.
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColour);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Blending makes the alpha that each combination produces visible in the picture, and not just
    // its colour.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int m = 0; m < 4; m++) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modes[m]);
        for (int t = 0; t < 5; t++) {
            if (modes[m] == GL_DECAL && (t == 2 || t == 3 || t == 4)) {
                continue; // undefined in OpenGL 1.1 for these formats
            }
            glBindTexture(GL_TEXTURE_2D, textures[t]);
            glColor4f(0.8f, 0.5f + 0.1f * (float)t, 0.3f, 0.7f);
            // One column for each format and one row for each mode, 17 squares in all as three are
            // left out of the GL_DECAL row. A texel covers 3.5 pixels, so texel edges fall both on
            // and between pixel edges.
            texturedSquare(2.0 + 16.0 * t, 2.0 + 24.0 * m, 14.0, 2.0);
        }
    }
    GLint bound;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The last square drawn uses textures[4], so that is the texture that must still be bound.
    diffNote(bound == (GLint)textures[4]);
}

// Internal formats other than the data's, a sub-image, texture coordinate forms, GL_LINEAR.
void textureUploads() {
    pixels();
    // The patch below has rows of 6 bytes with nothing between them. With the default alignment of
    // 4 its second row would be read from byte 8 instead of byte 6.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLubyte rgba[4 * 4 * 4] = {255, 0,   0,   255, 0,   255, 0,   255, 0,   0,   255, 255, 255, 255, 0,   255,
                                     0,   255, 255, 255, 255, 0,   255, 255, 128, 128, 128, 255, 10,  20,  30,  255,
                                     200, 100, 50,  255, 50,  100, 200, 255, 100, 200, 50,  255, 250, 250, 250, 255,
                                     0,   0,   0,   255, 60,  0,   120, 255, 120, 60,  0,   255, 0,   120, 60,  255};
    // The internal format 3 is the old way of writing GL_RGB, as a number of components.
    GLuint rgb = texture(3, 4, 4, GL_RGBA, rgba, GL_NEAREST, GL_REPEAT); // RGBA data kept as RGB
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    texturedSquare(2.0, 2.0, 28.0, 1.0);
    const GLubyte patch[2 * 2 * 3] = {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255};
    // Replaces the middle 2 by 2 texels of the 4 by 4 texture. The square already drawn keeps the
    // old ones, so the pair shows the texture before and after.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, patch);
    texturedSquare(34.0, 2.0, 28.0, 1.0);
    GLuint luminance = texture(GL_LUMINANCE, 4, 4, GL_RGBA, rgba, GL_LINEAR, GL_REPEAT); // red kept as luminance
    glColor3f(1.0f, 0.5f, 0.2f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    texturedSquare(2.0, 34.0, 28.0, 1.0);
    // The call of texture() for the luminance one left that bound, so the first has to be bound
    // again.
    glBindTexture(GL_TEXTURE_2D, rgb);
    glBegin(GL_TRIANGLE_STRIP); // the 1-, 3- and 4-component forms of glTexCoord
    glTexCoord1f(0.25f);
    glVertex2i(34, 34);
    glTexCoord3d(1.0, 0.25, 0.0);
    glVertex2i(62, 34);
    // The fourth component divides the others, as w does a vertex: this is (0.25, 1). The
    // one-component form above leaves t at 0.
    const GLfloat q[4] = {0.5f, 2.0f, 0.0f, 2.0f};
    glTexCoord4fv(q);
    glVertex2i(34, 62);
    const GLint st[2] = {1, 1};
    glTexCoord2iv(st);
    glVertex2i(62, 62);
    glEnd();
    diffNote(glIsTexture(luminance));
    glDeleteTextures(1, &luminance);
    diffNote(glIsTexture(luminance));
    diffNoteError();
}

// Textures named without glGenTextures, the default texture, and a texture made in a list.
void textureNames() {
    pixels();
    const GLubyte red[4] = {255, 40, 40, 255};
    const GLubyte blue[4] = {40, 40, 255, 255};
    glEnable(GL_TEXTURE_2D);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red); // texture 0
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    texturedSquare(4.0, 4.0, 20.0, 1.0);
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    // OpenGL 1.1 lets a program bind a name it has not asked for; binding creates the texture.
    // Here that happens when the list runs, and the texture stays bound afterwards, which the next
    // square depends on.
    glBindTexture(GL_TEXTURE_2D, 42);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEndList();
    diffNote(glIsTexture(42)); // not yet: the list has not run
    glCallList(list);
    diffNote(glIsTexture(42));
    texturedSquare(36.0, 4.0, 20.0, 1.0);
    // Texture 0 is a texture like others and has kept its own image, so this square is red again.
    glBindTexture(GL_TEXTURE_2D, 0);
    texturedSquare(4.0, 36.0, 20.0, 1.0);
    GLuint names[3];
    glGenTextures(3, names);
    // glGenTextures must pass over a name in use even though it never handed that name out itself.
    diffNote(names[0] != 42 && names[1] != 42 && names[2] != 42 && names[0] != names[1]);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.5f, 0.5f, 0.5f);
    texturedSquare(36.0, 36.0, 20.0, 1.0);
}

// A texture copied from the picture, part of it copied again, and what the texture reports.
void copiedTexture() {
    pixels();
    hexagon(GL_POLYGON, 16.0, 16.0, 14.0);
    GLuint name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Takes the lower left 32 by 32 pixels, which hold the whole hexagon: its centre is (16, 16)
    // and its radius 14. The square below draws it texel for pixel in the upper right quarter.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 32, 32, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    texturedSquare(32.0, 32.0, 32.0, 1.0);
    // The source, from (40, 40), lies in the copy just drawn and so shows the hexagon from (8, 8)
    // on. It goes into the texture's lower left corner, and the next square shows the texture with
    // that patch.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 40, 40, 16, 8);
    texturedSquare(0.0, 32.0, 32.0, 1.0);
    GLint v;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    diffNote(v);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v);
    diffNote(v);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v);
    // The wrap mode was set for S alone, so T still reports the initial GL_REPEAT.
    diffNote(v);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &v);
    diffNote(v);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &v);
    diffNote(v);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 30, 32, 0);
    GLenum error = glGetError(); // Mesa's OpenGL takes any size
    if (diffIsSubset()) {
        diffCheck(error == GL_INVALID_VALUE, "a copy 30 wide gives GL_INVALID_VALUE");
    }
}

// Texture coordinates generated: object-linear and eye-linear planes, and a sphere map.
void textureGeneration() {
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1.0, 1.0, -1.0, 1.0, 2.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.0f, 0.0f, -4.0f);
    GLubyte ramp[8 * 8 * 3];
    for (int i = 0; i < 64; i++) {
        // Red rises with the column and green with the row: texel 13 is column 5 of row 1 and gets
        // (160, 32, 128). The colour therefore tells which coordinates were generated.
        ramp[3 * i] = (GLubyte)(i % 8 * 32);
        ramp[3 * i + 1] = (GLubyte)(i / 8 * 32);
        ramp[3 * i + 2] = 128;
    }
    texture(GL_RGB, 8, 8, GL_RGB, ramp, GL_LINEAR, GL_REPEAT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    // The object plane is applied to the coordinates as given to glVertex: s = 0.3x + 0.1y + 0.5,
    // whatever the matrices are.
    const GLfloat objectPlane[4] = {0.3f, 0.1f, 0.0f, 0.5f};
    glTexGenfv(GL_S, GL_OBJECT_PLANE, objectPlane);
    glRotatef(15.0f, 1.0f, 0.0f, 0.0f);
    const GLdouble eyePlane[4] = {0.0, 0.4, 0.2, 0.1};
    // An eye plane is transformed by the inverse of the model-view matrix at this call, so it must
    // come after the rotation to give this picture. T keeps its initial mode, GL_EYE_LINEAR.
    glTexGendv(GL_T, GL_EYE_PLANE, eyePlane);
    hexagon(GL_POLYGON, -0.9, 0.5, 0.8);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_NORMALIZE);
    glLoadIdentity();
    glTranslatef(0.8f, -0.6f, -4.0f);
    // A sphere map is computed from the normals, and the disc's lean outwards to the rim. Lighting
    // is off, so they serve for nothing else here.
    litDisc(0.0, 0.0, 1.0);
    GLdouble plane[4];
    // What comes back is the plane as stored, in eye coordinates, not the four numbers given. This
    // compares the inverse of the matrix directly.
    glGetTexGendv(GL_T, GL_EYE_PLANE, plane);
    for (double p : plane) {
        diffNote(p);
    }
    GLint mode;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    diffNote(mode);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    diffNoteError(); // GL_INVALID_ENUM
}

// Incomplete textures draw as if texturing were off: one with the default minifying filter and a
// single level, a mipmap chain with a level missing and one with a level of the wrong size, a name
// bound with no image; beside them a whole chain, drawn at sizes that take its smaller levels.
void textureCompleteness() {
    pixels();
    const GLubyte texels[4 * 4 * 3] = {255, 0,   0,   0,   255, 0,   0,   0,   255, 255, 255, 0,  0,   255, 255, 255,
                                       0,   255, 255, 255, 255, 90,  90,  90,  200, 40,  40,  40, 200, 40,  40,  40,
                                       200, 200, 200, 40,  40,  200, 200, 200, 40,  200, 20,  20, 20,  128, 128, 128};
    // The 2 x 2 level has rows of 6 bytes and the 1 x 1 level one of 3; the default alignment
    // would pad them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint names[5];
    glGenTextures(5, names);
    glBindTexture(GL_TEXTURE_2D, names[0]); // GL_NEAREST_MIPMAP_LINEAR by default, one level
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, names[1]); // the 1 x 1 level missing
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    // The smaller levels start further on in the same array, so they are not reductions of level 0
    // and a square shows which level it was drawn from.
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels + 12);
    glBindTexture(GL_TEXTURE_2D, names[2]); // level 1 of the wrong size
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels + 12);
    glTexImage2D(GL_TEXTURE_2D, 2, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels + 24);
    glBindTexture(GL_TEXTURE_2D, names[3]); // every level
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels + 12);
    glTexImage2D(GL_TEXTURE_2D, 2, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels + 24);
    GLint v;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &v);
    diffNote(v);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_HEIGHT, &v);
    diffNote(v);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 0.8f, 0.6f);
    for (int i = 0; i < 5; i++) {
        glBindTexture(GL_TEXTURE_2D, names[i]); // names[4] has no image
        // Four of these squares must come out in the plain current colour and just the fourth,
        // with names[3], textured. At 10 pixels for 4 texels it is magnified and uses level 0.
        texturedSquare(2.0 + 12.0 * i, 40.0, 10.0, 1.0);
    }
    glBindTexture(GL_TEXTURE_2D, names[3]);
    // Four texels across 2 pixels is a reduction by 2, which selects level 1; across 1 pixel it is
    // a reduction by 4 and selects level 2.
    texturedSquare(4.0, 20.0, 2.0, 1.0);  // level 1
    texturedSquare(10.0, 20.0, 1.0, 1.0); // level 2
    texturedSquare(4.0, 4.0, 12.0, 1.0);  // level 0, magnified
}

// A size that is no power of two is refused (WebGL 1 would sample it black): the subset's own check.
void npotTexture() {
    const GLubyte texels[3 * 3 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Reading the error on both sides keeps it from being left behind where it is not checked.
    GLenum error = glGetError();
    if (diffIsSubset()) {
        diffCheck(error == GL_INVALID_VALUE, "a 3 x 3 texture gives GL_INVALID_VALUE");
        // Width and height need not be equal: each is a power of two by itself.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        diffCheck(glGetError() == GL_NO_ERROR, "a 4 x 2 texture is taken");
    }
}

// --- Per fragment ---

// Two clip planes, set under different model-view matrices, over a fan, lines and points.
void clipPlanes() {
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1.0, 1.0, -1.0, 1.0, 2.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.0f, 0.0f, -5.0f);
    const GLdouble diagonal[4] = {1.0, 1.0, 0.0, 0.3};
    // A plane is fixed in eye coordinates with the matrix of this call. This one keeps x + y + 0.3
    // >= 0 about the scene's centre and is not turned by the rotation that follows; the next plane
    // is.
    glClipPlane(GL_CLIP_PLANE0, diagonal);
    glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
    const GLdouble slope[4] = {0.0, -1.0, 0.4, 1.1};
    glClipPlane(GL_CLIP_PLANE3, slope);
    glEnable(GL_CLIP_PLANE0);
    glEnable(GL_CLIP_PLANE3);
    hexagon(GL_TRIANGLE_FAN, 0.0, 0.0, 2.0);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -4.0f);
    glPointSize(3.0f);
    zigzag(GL_POINTS, -12.0, -2.0);
    GLdouble equation[4];
    // The equation comes back in eye coordinates, after the rotation and the translation, so it
    // differs from slope.
    glGetClipPlane(GL_CLIP_PLANE3, equation);
    for (double e : equation) {
        diffNote(e);
    }
    diffNote(glIsEnabled(GL_CLIP_PLANE3));
    GLint planes;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    diffNote(planes);
}

// Fog of each mode over squares that go into the distance, and over a textured one.
void fogModes() {
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1.0, 1.0, -1.0, 1.0, 2.0, 30.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_FOG);
    const GLfloat colour[4] = {0.6f, 0.7f, 0.9f, 1.0f};
    glFogfv(GL_FOG_COLOR, colour);
    const GLint modes[3] = {GL_LINEAR, GL_EXP, GL_EXP2};
    // Start and end matter to GL_LINEAR, the density to the two exponential modes; setting them
    // all before the loop lets it change just the mode.
    glFogf(GL_FOG_START, 3.0f);
    glFogf(GL_FOG_END, 14.0f);
    glFogf(GL_FOG_DENSITY, 0.15f);
    for (int m = 0; m < 3; m++) {
        glFogi(GL_FOG_MODE, modes[m]);
        float x = -3.0f + 2.2f * (float)m;
        glBegin(GL_QUADS);
        glColor3f(1.0f, 0.3f, 0.1f);
        // The near edge lies in front of the fog's start at 3 and the far edge beyond its end at
        // 14, so the linear quad goes from clear to pure fog. At depth 8.5 its factor is 5.5 / 11
        // = 0.5; at depth 10 GL_EXP gives about 0.22 and GL_EXP2 about 0.11.
        glVertex3f(x, -2.0f, -2.5f);
        glVertex3f(x + 2.0f, -2.0f, -2.5f);
        glColor3f(0.1f, 1.0f, 0.3f);
        glVertex3f(x + 2.0f, 1.0f, -25.0f);
        glVertex3f(x, 1.0f, -25.0f);
        glEnd();
    }
    const GLubyte texel[3] = {200, 120, 60}; // one texel: no texel's edge to fall on
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    texture(GL_RGB, 1, 1, GL_RGB, texel, GL_NEAREST, GL_REPEAT);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-3.0f, 1.5f, -4.0f);
    glTexCoord2f(4.0f, 0.0f);
    glVertex3f(3.5f, 1.5f, -4.0f);
    glTexCoord2f(4.0f, 4.0f);
    glVertex3f(3.5f, 3.0f, -20.0f);
    glTexCoord2f(0.0f, 4.0f);
    glVertex3f(-3.0f, 3.0f, -20.0f);
    glEnd();
    GLint mode;
    glGetIntegerv(GL_FOG_MODE, &mode);
    diffNote(mode);
    GLfloat density;
    glGetFloatv(GL_FOG_DENSITY, &density);
    diffNote(density);
    glFogf(GL_FOG_DENSITY, -1.0f);
    diffNoteError(); // GL_INVALID_VALUE
}

void blendAndAlphaTest() {
    pixels();
    // The hexagon gives the blended shapes something to mix with.
    hexagon(GL_POLYGON, 24.0, 24.0, 20.0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    // Alpha runs from 0 at x = 8 to 1 at x = 40, so at x = 24 white and backdrop are mixed half
    // and half.
    glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
    glVertex2i(8, 8);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glVertex2i(40, 8);
    glVertex2i(40, 40);
    glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
    glVertex2i(8, 40);
    glEnd();
    // Now source and picture are simply added: the rectangle raises green by 0.3, clamped at 1,
    // and leaves red and blue as they were.
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(0.0f, 0.3f, 0.0f, 1.0f);
    glRecti(30, 30, 60, 60);
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    // Alpha climbs from 0 to 1 between x = 44 and 62. The pixel centre at 50.5 has 0.36 and is
    // dropped, the one at 51.5 has 0.42 and is kept: the threshold lies between the two, so
    // rounding does not move the edge.
    glAlphaFunc(GL_GREATER, 0.37f);
    glBegin(GL_QUADS);
    glColor4f(1.0f, 0.0f, 0.0f, 0.0f);
    glVertex2i(44, 2);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    glVertex2i(62, 2);
    glVertex2i(62, 26);
    glColor4f(1.0f, 0.0f, 0.0f, 0.0f);
    glVertex2i(44, 26);
    glEnd();
    GLint func;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
    diffNote(func);
    GLfloat ref;
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    diffNote(ref);
}

void depthStencilMasks() {
    glMatrixMode(GL_PROJECTION);
    glOrtho(0.0, 64.0, 0.0, 64.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS); // sloping in depth
    // The eye looks down -z, so the left edge at z = -5 is far, depth 0.75, and the right edge at
    // z = 5 near, depth 0.25. The slope passes the depth 0.5 of the rectangles below at x = 32.
    glVertex3i(4, 4, -5);
    glVertex3i(60, 4, 5);
    glVertex3i(60, 30, 5);
    glVertex3i(4, 30, -5);
    glEnd();
    glColor3f(0.0f, 1.0f, 0.0f);
    glRecti(10, 10, 54, 24); // at depth 0: hides the far half only
    // With the test reversed, blue goes where the stored depth is less than 0.5: over the near
    // part of the slope, from x = 32 to 44, and not over the green, which has exactly 0.5.
    glDepthFunc(GL_GREATER);
    glColor3f(0.0f, 0.0f, 1.0f);
    glRecti(20, 2, 44, 28);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glClearDepth(0.25);
    // Green is not written, so the white rectangle changes red and blue alone.
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glRecti(4, 34, 30, 60);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    // The last two numbers are a size, not a corner: the box runs from (36, 36) to (48, 66) and
    // cuts the rectangle down to x from 36 to 48.
    glScissor(36, 36, 12, 30);
    glColor3f(0.8f, 0.8f, 0.0f);
    glRecti(34, 34, 62, 62);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_STENCIL_TEST);
    // First pass: the rectangle writes 1 into the stencil where it covers, with colour masked off
    // so that nothing of it is seen.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glRecti(50, 34, 60, 60);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Second pass: just the pixels marked with 1 are drawn, so cyan appears where both rectangles
    // overlap, x from 50 to 60 and y from 40 to 50.
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glColor3f(0.0f, 1.0f, 1.0f);
    glRecti(34, 40, 62, 50);
    glDisable(GL_STENCIL_TEST);
    GLboolean mask;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    diffNote(mask);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    diffNote(box[0]);
    diffNote(box[3]);
    diffNote(glIsEnabled(GL_DEPTH_TEST));
    diffNote(glIsEnabled(GL_SCISSOR_TEST));
}

void cullingAndOffset() {
    pixels();
    glEnable(GL_CULL_FACE);
    hexagon(GL_POLYGON, 16.0, 16.0, 12.0);
    hexagon(GL_POLYGON, 48.0, 16.0, -12.0); // culled
    glCullFace(GL_FRONT);
    hexagon(GL_POLYGON, 16.0, 48.0, 12.0); // culled
    hexagon(GL_POLYGON, 48.0, 48.0, -12.0);
    // From here clockwise faces are the front. The first grey square is counter-clockwise and
    // goes; the second swaps its x corners, which makes the same square clockwise, and it is
    // drawn.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glColor3f(0.5f, 0.5f, 0.5f);
    glRecti(26, 26, 38, 38); // now a back face: culled
    glRecti(38, 26, 26, 38);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glRecti(28, 28, 36, 36);
    GLint front;
    glGetIntegerv(GL_FRONT_FACE, &front);
    diffNote(front);
}

// Point sizes as WebGL draws them, and wide lines as WebGL 1 cannot: one pixel wide, so the
// reference draws them at width 1 while the subset is asked for 3.
void pointsAndLineWidth() {
    pixels();
    const GLfloat sizes[4] = {1.0f, 2.0f, 5.0f, 8.0f};
    for (int i = 0; i < 4; i++) {
        glPointSize(sizes[i]);
        glBegin(GL_POINTS);
        glColor3f(1.0f, 0.25f * (float)i, 0.0f);
        // The lower row puts points on the corners between pixels and the upper row on pixel
        // centres, since odd and even sizes round to pixels differently in the two places.
        glVertex2f(8.0f + 14.0f * (float)i, 8.0f);
        glVertex2f(8.5f + 14.0f * (float)i, 20.5f);
        glEnd();
    }
    glLineWidth(diffIsSubset() ? 3.0f : 1.0f);
    zigzag(GL_LINE_STRIP, 4.0, 34.0);
    GLfloat width;
    glGetFloatv(GL_LINE_WIDTH, &width);
    if (diffIsSubset()) {
        diffCheck(width == 3.0f, "glGetFloatv(GL_LINE_WIDTH) gives the width asked for");
    }
    // Both refused values leave the state alone, so the point size read at the end is still 8, the
    // last one of the loop.
    glPointSize(0.0f);
    diffNoteError(); // GL_INVALID_VALUE
    glLineWidth(-1.0f);
    diffNoteError(); // GL_INVALID_VALUE
    GLfloat size;
    glGetFloatv(GL_POINT_SIZE, &size);
    diffNote(size);
}

// --- State and errors ---

// Whether the GLES program the subset draws with now reads the uniform: asked of GLES itself,
// past the subset's own entry points of the same names.
bool programReads(const char* uniform) {
    // The addresses are looked up at the first call and kept. They reach GLES itself, so this
    // makes sense only where the subset is drawing: the callers ask diffIsSubset() first.
    static auto getIntegerv = (void (*)(GLenum, GLint*))eglGetProcAddress("glGetIntegerv");
    static auto uniformLocation = (GLint(*)(GLuint, const char*))eglGetProcAddress("glGetUniformLocation");
    const GLenum kCurrentProgram = 0x8B8D;
    GLint program = 0;
    getIntegerv(kCurrentProgram, &program);
    // Program 0 means none is in use. The location is -1 for a uniform the program does not have
    // and also for one the compiler dropped because nothing reads it, which is just the question
    // here.
    return program != 0 && uniformLocation((GLuint)program, uniform) >= 0;
}

// The initial specular colour of a material is black; a colour other than that makes the highlight
// matter.
void specularMaterial() {
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 20.0f);
}

// One picture drawn under state that changes from shape to shape: each shape as OpenGL draws
// it, and (in the subset) with a program that reads what that state uses and leaves out what
// it does not (a software renderer runs every instruction of a program, used or not).
void programsFollowState() {
    pixels(96.0, 64.0);
    // The steps build on one another: state set by one stays for the next until something changes
    // it, so their order counts. An empty function draws again under the same state, to test
    // another uniform or another mode.
    const struct {
        void (*set)();
        GLenum mode;
        const char* reads;   // a uniform the program must read, or null
        const char* leftOut; // one it must not
    } steps[] = {
        {[] {}, GL_POLYGON, nullptr, "uLightDiffuse"},
        {lightUp, GL_POLYGON, "uLightDiffuse", "uLightSpecular"},
        {[] {}, GL_POLYGON, nullptr, "uLightAttenuation"},
        {specularMaterial, GL_POLYGON, "uLightSpecular", "uAlphaFunc"},
        {[] {
             // With a w of 1 the light becomes positional, so its distance, and with it
             // attenuation, comes into play.
             const GLfloat near[4] = {40.0f, 30.0f, 20.0f, 1.0f};
             glLightfv(GL_LIGHT0, GL_POSITION, near);
         },
         GL_POLYGON, "uLightAttenuation", "uPointSize"},
        {[] {
             glDisable(GL_LIGHTING);
             glEnable(GL_ALPHA_TEST);
             glAlphaFunc(GL_GREATER, 0.5f);
         },
         GL_POLYGON, "uAlphaFunc", "uLightDiffuse"},
        {[] {
             glDisable(GL_ALPHA_TEST);
             glPointSize(3.0f);
         },
         GL_POINTS, "uPointSize", "uAlphaFunc"},
        {[] {}, GL_TRIANGLE_FAN, nullptr, "uPointSize"},
    };
    int i = 0;
    for (const auto& step : steps) {
        step.set();
        glNormal3f(0.0f, 0.0f, 1.0f);
        // Four shapes to a row: step 5 (counting from 0) is at (36, 48).
        hexagon(step.mode, 12.0 + 24.0 * (i % 4), 16.0 + 32.0 * (i / 4), 10.0);
        if (diffIsSubset()) {
            char what[96];
            if (step.reads != nullptr) {
                snprintf(what, sizeof what, "shape %d's program reads %s", i + 1, step.reads);
                // This must follow the draw, since the program asked about is the one in use at
                // that moment.
                diffCheck(programReads(step.reads), what);
            }
            snprintf(what, sizeof what, "shape %d's program leaves %s out", i + 1, step.leftOut);
            diffCheck(!programReads(step.leftOut), what);
        }
        i++;
    }
}

// glPushAttrib of some groups, everything changed, glPopAttrib: what comes back and what stays.
void attributeStacks() {
    pixels();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.2f, 0.8f, 0.4f, 0.6f);
    glPointSize(4.0f);
    // The outer push saves the colour, the enables, the point size and the blend function; the
    // inner one saves lighting, viewport and polygon state. The groups overlap in part: the
    // lighting and polygon groups hold the switches for lighting and culling too.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_POINT_BIT | GL_COLOR_BUFFER_BIT);
    glPushAttrib(GL_LIGHTING_BIT | GL_VIEWPORT_BIT | GL_POLYGON_BIT);
    GLint depth;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    diffNote(depth);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_FLAT);
    const GLfloat red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
    glViewport(10, 10, 20, 20);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glRecti(20, 20, 40, 40); // culled
    // Takes back the lighting, flat shading, material, viewport and culling set since the inner
    // push, so the next square is drawn as if none of it had happened.
    glPopAttrib();
    glRecti(4, 4, 20, 20); // unlit, smooth, in the whole viewport
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor3f(1.0f, 1.0f, 0.0f);
    glPointSize(1.0f);
    glPopAttrib();
    // Blending is back with its own function and the colour has its alpha of 0.6 again. The point
    // after it is 4 pixels wide and not 1.
    glRecti(24, 4, 40, 20); // the colour, blending and depth test as they were
    glBegin(GL_POINTS);
    glVertex2i(50, 10);
    glEnd();
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    diffNote(colour[1]);
    diffNote(glIsEnabled(GL_DEPTH_TEST));
    diffNote(glIsEnabled(GL_LIGHTING));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    diffNote(viewport[2]);
    // Two pushes and two pops are done, so the stack is empty and a third pop has nothing to
    // restore.
    glPopAttrib();
    diffNoteError(); // GL_STACK_UNDERFLOW
    // In a list, and the client's stack.
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    // Push and pop are recorded with the rest. The blue square inside the list leaves the colour
    // outside unchanged, and the square after the list is green again.
    glPushAttrib(GL_CURRENT_BIT);
    glColor3f(0.0f, 0.0f, 1.0f);
    glRecti(44, 24, 60, 40);
    glPopAttrib();
    glEndList();
    glCallList(list);
    glRecti(44, 44, 60, 60);
    GLfloat vertices[4] = {};
    // The client's state has a stack of its own. The pop puts back both the array's switch and its
    // pointer, so the vertex array reads as off.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glPopClientAttrib();
    diffNote(glIsEnabled(GL_VERTEX_ARRAY));
    GLint most;
    glGetIntegerv(GL_MAX_ATTRIB_STACK_DEPTH, &most);
    diffNote(most);
}

void enablesAndGets() {
    const GLenum caps[] = {GL_LIGHTING,   GL_LIGHT0,       GL_LIGHT7,       GL_NORMALIZE,          GL_COLOR_MATERIAL,
                           GL_TEXTURE_2D, GL_ALPHA_TEST,   GL_BLEND,        GL_CULL_FACE,          GL_DEPTH_TEST,
                           GL_DITHER,     GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_POLYGON_OFFSET_FILL};
    // A capability is read as it starts, once enabled and once disabled, and also through
    // glGetBooleanv, which must agree with glIsEnabled. GL_DITHER is the one here that OpenGL
    // starts with on; the loop leaves it off.
    for (GLenum cap : caps) {
        diffNote(glIsEnabled(cap));
        glEnable(cap);
        diffNote(glIsEnabled(cap));
        GLboolean b;
        glGetBooleanv(cap, &b);
        diffNote(b);
        glDisable(cap);
        diffNote(glIsEnabled(cap));
    }
    diffNoteError();
    GLint viewport[4];
    glViewport(3, 4, 50, 40);
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (GLint v : viewport) {
        diffNote(v);
    }
    glColor4f(0.5f, 0.25f, 0.75f, 1.0f);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glTexCoord2f(0.3f, 0.7f);
    GLfloat values[4];
    glGetFloatv(GL_CURRENT_COLOR, values);
    diffNote(values[2]);
    glGetFloatv(GL_CURRENT_NORMAL, values);
    diffNote(values[1]);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, values);
    diffNote(values[0]);
    // glTexCoord2f gives s and t and sets the last component to 1, which is noted here.
    diffNote(values[3]);
    GLint integers[4];
    glGetIntegerv(GL_CURRENT_COLOR, integers);
    // The integer form of a colour covers the full range, so the division gives 0.5 again and not
    // a large number that differs in its last digits.
    diffNote(integers[0] / 2147483647.0);
    GLdouble clear[4];
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    glGetDoublev(GL_COLOR_CLEAR_VALUE, clear);
    diffNote(clear[1]);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    diffNoteError();
    const char* version = (const char*)glGetString(GL_VERSION);
    // The version strings themselves differ, so just the fact that there is one with a leading
    // digit is noted.
    diffNote(version != nullptr && version[0] >= '1');
    // Names of OpenGL 1.1 that WebGL 1 lacks: the blend function, the kind of colour buffer, and
    // the pixel store's settings at their defaults, which glPixelStore takes without a word.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLenum names[] = {
        GL_BLEND_SRC,         GL_BLEND_DST,        GL_RGBA_MODE,          GL_INDEX_MODE,        GL_STEREO,
        GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST,
        GL_PACK_ROW_LENGTH,   GL_PACK_SKIP_ROWS,   GL_PACK_SKIP_PIXELS,   GL_PACK_SWAP_BYTES,   GL_PACK_LSB_FIRST};
    for (GLenum name : names) {
        // A query that fails writes nothing; the -1 then remains and shows up as a difference. The
        // loops below start their values from GL_TRUE and -1 for the same reason.
        GLint v = -1;
        glGetIntegerv(name, &v);
        diffNote(v);
    }
    diffNoteError();
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    diffNoteError();
    // Capabilities the subset lacks, never enabled: glGet says so as glIsEnabled does.
    for (GLenum cap : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_LINE_STIPPLE, GL_TEXTURE_1D}) {
        GLboolean b = GL_TRUE;
        glGetBooleanv(cap, &b);
        diffNote(b);
        diffNote(glIsEnabled(cap));
    }
    diffNoteError();
    // The arrays' size, type and stride, at their defaults and as set.
    const GLenum arrayNames[] = {
        GL_VERTEX_ARRAY_SIZE,        GL_VERTEX_ARRAY_TYPE,        GL_VERTEX_ARRAY_STRIDE,        GL_NORMAL_ARRAY_TYPE,
        GL_NORMAL_ARRAY_STRIDE,      GL_COLOR_ARRAY_SIZE,         GL_COLOR_ARRAY_TYPE,           GL_COLOR_ARRAY_STRIDE,
        GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE, GL_TEXTURE_COORD_ARRAY_STRIDE, GL_DRAW_BUFFER};
    // The arrays' pointers stay set after the function returns, so the data is static and does not
    // vanish with it.
    static const GLshort data[16] = {};
    for (int set = 0; set < 2; set++) {
        if (set) {
            // The strides differ from array to array, so a query that answers for the wrong array
            // is noticed. Nothing is drawn from them.
            glVertexPointer(2, GL_SHORT, 12, data);
            glNormalPointer(GL_BYTE, 6, data);
            glColorPointer(3, GL_UNSIGNED_BYTE, 8, data);
            glTexCoordPointer(1, GL_SHORT, 4, data);
        }
        for (GLenum name : arrayNames) {
            GLint v = -1;
            glGetIntegerv(name, &v);
            diffNote(v);
        }
    }
    diffNoteError();
}

void callErrors() {
    glBegin(0x7777); // no mode (GL_POLYGON + 1 is one of later OpenGL's)
    diffNoteError(); // GL_INVALID_ENUM
    // The refused glBegin opened no primitive, so glEnd has nothing to end.
    glEnd();
    diffNoteError(); // GL_INVALID_OPERATION
    glBegin(GL_TRIANGLES);
    glTranslatef(1.0f, 0.0f, 0.0f); // not allowed between glBegin and glEnd
    // The errors are read after glEnd because glGetError is itself not allowed inside a primitive.
    // The second glBegin is refused as the translation was, and the one glEnd closes the first.
    glBegin(GL_TRIANGLES);
    glEnd();
    diffNoteError(); // GL_INVALID_OPERATION
    glShadeModel(GL_LINE);
    diffNoteError(); // GL_INVALID_ENUM
    glEnable(GL_TRIANGLES);
    diffNoteError(); // GL_INVALID_ENUM
    glMatrixMode(GL_COLOR);
    diffNoteError(); // GL_INVALID_ENUM
    // A frustum's near plane must lie in front of the eye, so 0 is refused; in glOrtho below it is
    // the equal left and right that would divide by zero.
    glFrustum(-1.0, 1.0, -1.0, 1.0, 0.0, 10.0);
    diffNoteError(); // GL_INVALID_VALUE
    glOrtho(1.0, 1.0, -1.0, 1.0, 0.0, 10.0);
    diffNoteError(); // GL_INVALID_VALUE
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_FRONT);
    diffNoteError(); // GL_INVALID_ENUM
    glAlphaFunc(GL_FRONT, 0.5f);
    diffNoteError(); // GL_INVALID_ENUM
    // The first error stays until it is read.
    glShadeModel(GL_LINE);
    glFrustum(-1.0, 1.0, -1.0, 1.0, 0.0, 10.0);
    // The flag holds the GL_INVALID_ENUM of glShadeModel and the error of glFrustum is lost. The
    // first reading clears it, so the second finds no error.
    diffNoteError();
    diffNoteError();
}

// A call the subset leaves out sets GL_INVALID_OPERATION (and says so once on stderr).
void leftOut() {
    if (!diffIsSubset()) {
        return; // Mesa has them all
    }
    const GLubyte bits[8] = {};
    // Each glGetError also clears the flag, so every check starts afresh and cannot pass on the
    // error of the call before.
    glBitmap(8, 8, 0.0f, 0.0f, 0.0f, 0.0f, bits);
    diffCheck(glGetError() == GL_INVALID_OPERATION, "glBitmap gives GL_INVALID_OPERATION");
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    diffCheck(glGetError() == GL_INVALID_OPERATION, "glPolygonMode gives GL_INVALID_OPERATION");
    glEnable(GL_LINE_STIPPLE);
    diffCheck(glGetError() == GL_INVALID_OPERATION, "glEnable(GL_LINE_STIPPLE) gives GL_INVALID_OPERATION");
    diffCheck(!glIsEnabled(GL_LINE_STIPPLE), "GL_LINE_STIPPLE is never enabled");
    glRasterPos2i(0, 0);
    diffCheck(glGetError() == GL_INVALID_OPERATION, "glRasterPos2i gives GL_INVALID_OPERATION");
}

// A program of a library user's kind: a lit floor from a list, boxes with colours and a
// texture from vertex arrays, and an overlay in glOrtho.
void userProgram() {
    glMatrixMode(GL_PROJECTION);
    // The frustum is 4 by 3, like the 128 by 96 picture, so nothing is stretched.
    glFrustum(-1.0, 1.0, -0.75, 0.75, 2.0, 40.0);
    glMatrixMode(GL_MODELVIEW);
    // Read from the bottom up: the scene is turned by -30 degrees about its upright axis, tilted
    // by 25 and then moved 8 away. The light set further down goes through the two rotations as
    // well.
    glTranslatef(0.0f, -1.5f, -8.0f);
    glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(-30.0f, 0.0f, 1.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    lightUp();
    glEnable(GL_COLOR_MATERIAL);
    GLuint floor = glGenLists(1);
    glNewList(floor, GL_COMPILE);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (int x = -4; x < 4; x++) {
        for (int z = -4; z < 4; z++) {
            // A chessboard. With negative x or z the remainder can be -1, which is why it is
            // compared with 0 and not with 1: x = -4 and z = 1 give -3 % 2 = -1, a dark tile.
            float shade = (x + z) % 2 == 0 ? 0.8f : 0.3f;
            glColor3f(shade, shade, shade * 0.8f);
            // The corners run counter-clockwise as seen from above; in the other order
            // GL_CULL_FACE would remove the floor.
            glVertex3i(x, 0, z);
            glVertex3i(x, 0, z + 1);
            glVertex3i(x + 1, 0, z + 1);
            glVertex3i(x + 1, 0, z);
        }
    }
    glEnd();
    glEndList();
    glCallList(floor);
    // ROW gives one row of eight RGB texels, alternately of grey a and grey b. That is 24 bytes, a
    // multiple of 4, so the default alignment adds no padding.
    const GLubyte stripes[8 * 8 * 3] = {
#define ROW(a, b) a, a, a, b, b, b, a, a, a, b, b, b, a, a, a, b, b, b, a, a, a, b, b, b
        ROW(255, 90), ROW(90, 255), ROW(255, 90), ROW(90, 255), ROW(255, 90),
        ROW(90, 255), ROW(255, 90), ROW(90, 255)
#undef ROW
    };
    texture(GL_RGB, 8, 8, GL_RGB, stripes, GL_NEAREST, GL_REPEAT);
    glEnable(GL_TEXTURE_2D);
    static const GLfloat box[] = {
        // x, y, z, nx, ny, nz, s, t: three sides and the top
        -0.5f, 0.0f, 0.5f,  0.0f,  0.0f, 1.0f, 0.0f, 0.0f, 0.5f,  0.0f, 0.5f,  0.0f,  0.0f, 1.0f, 1.0f, 0.0f,
        0.5f,  1.0f, 0.5f,  0.0f,  0.0f, 1.0f, 1.0f, 1.0f, -0.5f, 1.0f, 0.5f,  0.0f,  0.0f, 1.0f, 0.0f, 1.0f,
        0.5f,  0.0f, 0.5f,  1.0f,  0.0f, 0.0f, 0.0f, 0.0f, 0.5f,  0.0f, -0.5f, 1.0f,  0.0f, 0.0f, 1.0f, 0.0f,
        0.5f,  1.0f, -0.5f, 1.0f,  0.0f, 0.0f, 1.0f, 1.0f, 0.5f,  1.0f, 0.5f,  1.0f,  0.0f, 0.0f, 0.0f, 1.0f,
        -0.5f, 0.0f, -0.5f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.5f,  -1.0f, 0.0f, 0.0f, 1.0f, 0.0f,
        -0.5f, 1.0f, 0.5f,  -1.0f, 0.0f, 0.0f, 1.0f, 1.0f, -0.5f, 1.0f, -0.5f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f,
        -0.5f, 1.0f, 0.5f,  0.0f,  1.0f, 0.0f, 0.0f, 0.0f, 0.5f,  1.0f, 0.5f,  0.0f,  1.0f, 0.0f, 1.0f, 0.0f,
        0.5f,  1.0f, -0.5f, 0.0f,  1.0f, 0.0f, 1.0f, 1.0f, -0.5f, 1.0f, -0.5f, 0.0f,  1.0f, 0.0f, 0.0f, 1.0f,
    };
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Eight floats to a vertex: the position is at 0, the normal at 3 and the texture coordinates
    // at 6, with the same stride for each array.
    glVertexPointer(3, GL_FLOAT, 8 * sizeof(GLfloat), box);
    glNormalPointer(GL_FLOAT, 8 * sizeof(GLfloat), box + 3);
    glTexCoordPointer(2, GL_FLOAT, 8 * sizeof(GLfloat), box + 6);
    const float places[3][3] = {{-2.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.5f}, {2.0f, 0.0f, -2.5f}};
    for (int i = 0; i < 3; i++) {
        // The push and pop keep each box's place and turn to itself; without them the second box
        // would be placed relative to the first.
        glPushMatrix();
        glTranslatef(places[i][0], places[i][1], places[i][2]);
        glRotatef(20.0f * (float)i, 0.0f, 1.0f, 0.0f);
        // The first box is reddish, the second greenish and the third bluish. The colour gets
        // through the lighting because GL_COLOR_MATERIAL is on.
        glColor3f(i == 0 ? 1.0f : 0.3f, i == 1 ? 1.0f : 0.3f, i == 2 ? 1.0f : 0.3f);
        glDrawArrays(GL_QUADS, 0, 16);
        glPopMatrix();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // The overlay is drawn flat over the scene: with the depth test on, nearer boxes could cut
    // into it. Culling stays on, so its rectangle has to be a front face, lower left corner first.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 128.0, 0.0, 96.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Black at an alpha of 0.5 halves the brightness of what lies under the panel.
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    glRecti(4, 80, 60, 92);
    glColor3f(1.0f, 1.0f, 0.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2i(4, 80);
    glVertex2i(60, 80);
    glVertex2i(60, 92);
    glVertex2i(4, 92);
    glEnd();
}

// The reason printed for a row goes with its tolerance: these words belong to rows that allow no
// difference.
const char* const kExact = "the same primitives through the same rasteriser: exact";
// Mesa's shader that samples a texture interpolates the colour by another path than its
// untextured one, and its fixed-function texturing combines in another order than the subset's:
// a textured pixel may round a level apart (two where lighting is combined too); a wrong format,
// mode or texel is far more.
const char* const kTextured = "textured colours may round a level apart (two when lit)";

// The two numbers after a row's function are the difference it allows, the number of pixels and
// the levels they may be apart: blend_and_alpha_test lets 16 pixels differ by 1, user_program 8
// pixels by any amount. The last number is 1 in the rows whose functions draw no picture and
// compare just values or errors.
const DiffCase cases[] = {
    // Primitives.
    {"every_mode_smooth", 96, 96, smoothModes, 0, 0, kExact, 0},
    {"every_mode_flat", 96, 96, flatModes, 0, 0, "each part takes OpenGL 1.1's provoking vertex: exact", 0},
    {"vertex_forms", 64, 64, vertexForms, 0, 0, kExact, 0},
    {"colour_forms", 64, 64, colourForms, 0, 0, "OpenGL 1.1's conversion of each type: exact", 0},
    {"rect_forms", 64, 64, rectForms, 0, 0, kExact, 0},
    {"normal_forms", 64, 64, normalForms, 0, 0, "lit by the converted normals: exact", 0},
    // Matrices.
    {"projections", 64, 64, projections, 0, 0, kExact, 0},
    {"load_and_multiply", 64, 64, loadAndMultiply, 0, 0, kExact, 0},
    {"matrix_stacks", 64, 64, matrixStacks, 0, 0, kExact, 0},
    // Display lists.
    {"list_without_material", 64, 64, listWithoutMaterial, 0, 0, "the current material when it runs: exact", 0},
    {"list_matrix_calls", 64, 64, listMatrixCalls, 0, 0, "recorded, then made four times: exact", 0},
    {"list_nested", 64, 64, nestedLists, 0, 0, kExact, 0},
    {"list_shade_model_at_draw", 64, 64, shadeModelAtDraw, 0, 0, "the lit colour of each provoking vertex: exact", 0},
    {"list_compile_and_execute", 64, 64, compileAndExecute, 0, 0, kExact, 0},
    {"list_names", 64, 64, listNames, 0, 0, kExact, 0},
    {"list_large", 64, 64, largeList, 0, 0, "300 materials, none cut short: exact", 0},
    {"lists_outgrow_their_room", 64, 64, listsOutgrowTheirRoom, 0, 0, kExact, 0},
    {"list_colours", 64, 64, listColours, 0, 0, "inherited and own colours: exact", 0},
    {"list_split_primitive", 64, 64, listSplitPrimitive, 0, 0, kExact, 0},
    {"list_errors", 16, 16, listErrors, 0, 0, "errors only", 1},
    // Lighting.
    {"lit_triangle", 64, 64, litTriangle, 0, 0, "the same lighting in the same order: exact", 0},
    {"lit_normalized", 64, 64, litNormalized, 0, 0, kExact, 0},
    {"flat_normals", 64, 64, flatNormals, 0, 0, kExact, 0},
    {"flat_in_list", 64, 64, flatInList, 0, 0, kExact, 0},
    {"eight_lights", 64, 64, eightLights, 0, 0, "specular powers as Mesa takes them: exact", 0},
    {"positional_lights", 64, 64, positionalLights, 0, 0,
     "the direction to a positional light is normalised in another order than Mesa's", 0},
    {"light_model", 64, 64, lightModel, 0, 0, kExact, 0},
    {"colour_material", 64, 64, colourMaterial, 0, 0, kExact, 0},
    {"spot_light", 64, 64, spotLight, 0, 0, "attenuation and the spot's falloff in another order", 0},
    {"material_calls", 64, 64, materialCalls, 0, 0, kExact, 0},
    // Vertex arrays.
    {"vertex_arrays", 64, 64, vertexArrays, 0, 0, kExact, 0},
    {"lit_textured_arrays", 64, 64, litTexturedArrays, 64 * 64, 2, kTextured, 0},
    {"arrays_in_list", 64, 64, arraysInList, 0, 0, kExact, 0},
    {"interleaved_arrays", 64, 64, interleavedArrays, 0, 0, kExact, 0},
    {"array_errors", 16, 16, arrayErrors, 0, 0, "errors only", 1},
    // Textures.
    {"texture_formats", 80, 100, textureFormats, 80 * 100, 1, kTextured, 0},
    {"texture_uploads", 64, 64, textureUploads, 64 * 64, 1, kTextured, 0},
    {"texture_names", 64, 64, textureNames, 0, 0, kExact, 0},
    {"texture_generation", 64, 64, textureGeneration, 64 * 64, 1, kTextured, 0},
    {"copied_texture", 64, 64, copiedTexture, 0, 0, kExact, 0},
    {"texture_completeness", 64, 64, textureCompleteness, 0, 0, "untextured squares and nearest texels: exact", 0},
    {"npot_texture", 16, 16, npotTexture, 0, 0, "the subset's own refusal", 1},
    // Per fragment.
    {"clip_planes", 64, 64, clipPlanes, 0, 0, kExact, 0},
    {"fog_modes", 64, 64, fogModes, 0, 0, "the fog factor in Mesa's own form: exact", 0},
    {"blend_and_alpha_test", 64, 64, blendAndAlphaTest, 16, 1,
     "a few pixels of the blended alpha gradient round a level apart", 0},
    {"depth_stencil_masks", 64, 64, depthStencilMasks, 0, 0, kExact, 0},
    {"culling_and_offset", 64, 64, cullingAndOffset, 0, 0, kExact, 0},
    {"points_and_line_width", 64, 64, pointsAndLineWidth, 0, 0, "WebGL 1's one-pixel lines on both sides: exact", 0},
    // State and errors.
    {"attribute_stacks", 64, 64, attributeStacks, 0, 0, kExact, 0},
    {"programs_follow_state", 96, 64, programsFollowState, 0, 0, kExact, 0},
    {"enables_and_gets", 16, 16, enablesAndGets, 0, 0, "values only", 1},
    {"light_and_material_gets", 16, 16, lightAndMaterialGets, 0, 0, "values only", 1},
    {"call_errors", 16, 16, callErrors, 0, 0, "errors only", 1},
    {"left_out", 16, 16, leftOut, 0, 0, "the subset's own errors", 1},
    // A program of a library user's kind.
    {"user_program", 128, 96, userProgram, 8, 255,
     "a texture coordinate that falls on a stripe's edge under perspective may pick the neighbouring texel; "
     "textured faces otherwise as texture_formats",
     0},
};

} // namespace

// The number of rows is computed from the table, so a new case needs a function and a row and
// nothing here.
int main(int argc, char** argv) { return diffMain(argc, argv, cases, (int)(sizeof cases / sizeof cases[0])); }
