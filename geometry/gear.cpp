#include "gear.h"

#include <math.h>

#include <GL/gl.h>

namespace {

// 2 pi and pi as single-precision constants, used in double arithmetic.
const double kTwoPi = 6.2831855f;
const double kPi = 3.1415927f;

// The angle at which tooth i starts, of toothCount around the gear.
double toothAngle(int i, double toothCount) { return 2.0 * i * kPi / toothCount; }

void vertex(double radius, double angle, double z) { glVertex3d(radius * cos(angle), radius * sin(angle), z); }

} // namespace

void buildGear(const GearParams& gear) {
    const int teeth = gear.teeth;
    const double r0 = gear.inner;
    const double r1 = gear.outer - gear.toothDepth * 0.5;
    const double r2 = gear.outer + gear.toothDepth * 0.5;
    const double toothCount = (float)teeth;
    const double da = kTwoPi / toothCount * 0.25;
    const double zf = gear.width * 0.5;
    const double zb = -gear.width * 0.5;

    glShadeModel(GL_FLAT);
    glNormal3d(0.0, 0.0, 1.0);

    // Front face; every step sends four vertices, the last one included.
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= teeth; i++) {
        double a = toothAngle(i, toothCount);
        vertex(r0, a, zf);
        vertex(r1, a, zf);
        vertex(r0, a, zf);
        vertex(r1, a + 3 * da, zf);
    }
    glEnd();

    // Front sides of the teeth.
    glBegin(GL_QUADS);
    for (int i = 0; i < teeth; i++) {
        double a = toothAngle(i, toothCount);
        vertex(r1, a, zf);
        vertex(r2, a + da, zf);
        vertex(r2, a + 2 * da, zf);
        vertex(r1, a + 3 * da, zf);
    }
    glEnd();

    glNormal3d(0.0, 0.0, -1.0);

    // Back face.
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= teeth; i++) {
        double a = toothAngle(i, toothCount);
        vertex(r1, a, zb);
        vertex(r0, a, zb);
        vertex(r1, a + 3 * da, zb);
        vertex(r0, a, zb);
    }
    glEnd();

    // Back sides of the teeth.
    glBegin(GL_QUADS);
    for (int i = 0; i < teeth; i++) {
        double a = toothAngle(i, toothCount);
        vertex(r1, a + 3 * da, zb);
        vertex(r2, a + 2 * da, zb);
        vertex(r2, a + da, zb);
        vertex(r1, a, zb);
    }
    glEnd();

    // Outward faces: rising flank, top land, falling flank and root gap of each tooth.
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < teeth; i++) {
        double a = toothAngle(i, toothCount);
        vertex(r1, a, zf);
        vertex(r1, a, zb);
        double u = r2 * cos(a + da) - r1 * cos(a);
        double v = r2 * sin(a + da) - r1 * sin(a);
        double len = sqrt(u * u + v * v);
        glNormal3d(v / len, -(u / len), 0.0);
        vertex(r2, a + da, zf);
        vertex(r2, a + da, zb);
        glNormal3d(cos(a), sin(a), 0.0);
        vertex(r2, a + 2 * da, zf);
        vertex(r2, a + 2 * da, zb);
        u = r1 * cos(a + 3 * da) - r2 * cos(a + 2 * da);
        v = r1 * sin(a + 3 * da) - r2 * sin(a + 2 * da);
        glNormal3d(v, -u, 0.0); // left unnormalised: the scene enables GL_NORMALIZE
        vertex(r1, a + 3 * da, zf);
        vertex(r1, a + 3 * da, zb);
        glNormal3d(cos(a), sin(a), 0.0);
    }
    vertex(r1, 0.0, zf);
    vertex(r1, 0.0, zb);
    glEnd();

    // Inside of the hole, the one smooth-shaded surface.
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= teeth; i++) {
        double a = toothAngle(i, toothCount);
        glNormal3d(-cos(a), -sin(a), 0.0);
        vertex(r0, a, zb);
        vertex(r0, a, zf);
    }
    glEnd();
}
