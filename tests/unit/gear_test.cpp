// The gear builder's primitive stream, recorded at the OpenGL seam.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <math.h>

#include <algorithm>
#include <sstream>

#include "geometry/gear.h"
#include "tests/support/doubles.h"

namespace {

// One glBegin ... glEnd block and the normals and vertices sent in it.
struct Strip {
    int mode;
    std::vector<GlCall> vertices;
    // Counts the normals inside the block; one sent before glBegin is not included.
    int normals;
    std::vector<GlCall> calls; // vertices and normals in the order sent
};

// Cuts everything recorded since the last reset into blocks, in the order sent. Calls outside a
// block are dropped, such as the normal set once for a whole face, so the face and tooth blocks
// show no normals. The tests rely on the position in this list to know a block.
std::vector<Strip> strips() {
    std::vector<Strip> found;
    bool inside = false;
    for (const GlCall& call : glCalls()) {
        if (call.name == "glBegin") {
            found.push_back({(int)call.args[0], {}, 0, {}});
            inside = true;
        } else if (call.name == "glEnd") {
            inside = false;
        } else if (inside && call.name == "glVertex3d") {
            found.back().vertices.push_back(call);
            found.back().calls.push_back(call);
        } else if (inside && call.name == "glNormal3d") {
            found.back().normals++;
            found.back().calls.push_back(call);
        }
    }
    return found;
}

// The distance from the gear's axis, which is the z axis; the vertex's z plays no part.
double radius(const GlCall& vertex) { return hypot(vertex.args[0], vertex.args[1]); }

// The values gear 1 (1.0, 4.0, 1.0, 20, 0.7) must produce, with 2 pi and pi in single precision.
const double kR1 = 4.0 - 0.699999988079071 * 0.5;
// The long factor is 0.7f widened to double. The root radius is therefore about 3.65 and the tip
// radius about 4.35.
const double kR2 = 4.0 + 0.699999988079071 * 0.5;
// A quarter of one tooth's angle, about 0.0785 radians for 20 teeth. A tooth rises over the first
// quarter, keeps its tip over the second, falls over the third and leaves a gap in the fourth.
const double kDa = 6.2831854820251465 / 20.0 * 0.25;
// Tight enough to tell the two values of pi apart: the single-precision 2 pi lies about 1.7e-7
// above the double one, far more than this.
const double kTolerance = 1e-13;

// The program's three gears.
const GearParams kGears[] = {{1.0f, 4.0f, 1.0f, 20, 0.7f}, {0.5f, 2.0f, 2.0f, 10, 0.7f}, {1.3f, 2.0f, 0.5f, 10, 0.7f}};

void expectVertex(const GlCall& call, double x, double y, double z) {
    // A failed assertion returns from this helper alone, not from the test. It keeps the lines
    // below from reading the arguments of some other call.
    ASSERT_EQ(call.name, "glVertex3d");
    EXPECT_NEAR(call.args[0], x, kTolerance) << glCallText(call);
    EXPECT_NEAR(call.args[1], y, kTolerance) << glCallText(call);
    // The z is compared exactly, as half of these widths has no rounding.
    EXPECT_EQ(call.args[2], z) << glCallText(call);
}

// What each call of a block's pattern must be. A vertex is P(radius, a(i) + quarters x da, face);
// a normal is described by its kind.
enum Radius { kHole, kRoot, kTip };
// The values of Radius and Face serve as indices into Shape's radius and z arrays, so their order
// must stay the same as in shapeOf.
enum Face { kFront, kBack };
enum Kind {
    kVertex,
    kOutward,      // (cos a, sin a, 0): the top land and the gap
    kInward,       // (-cos a, -sin a, 0): the hole
    kRisingFlank,  // the edge root(a) to tip(a + da) turned a quarter clockwise, unit length
    kFallingFlank, // the edge tip(a + 2da) to root(a + 3da) turned a quarter clockwise, not normalised
};
struct Step {
    Kind kind;
    Radius radius;
    // Counted in quarters of a tooth from its start: 0 is the root, 1 and 2 are the two ends of
    // the tip, 3 is the root again.
    int quarters;
    Face face;
};
Step V(Radius radius, int quarters, Face face) { return {kVertex, radius, quarters, face}; }
// The last three fields are fillers, since mismatch reads them for vertices alone.
Step N(Kind kind) { return {kind, kHole, 0, kFront}; }

struct BlockPattern {
    const char* what;
    int mode;
    bool fullTurnStep; // the step i = teeth, at a full turn, is sent too
    std::vector<Step> perTooth;
};

// The entries stand in the order in which buildGear sends the blocks, because the tests pair them
// by index. The back blocks list their points in the opposite winding, so that they face the other
// way under culling. In the walls a normal comes before the pair of vertices that ends its quad,
// since under flat shading the last vertex of a strip's quad gives its colour.
const BlockPattern kBlocks[] = {
    {"front face",
     GL_QUAD_STRIP,
     true,
     {V(kHole, 0, kFront), V(kRoot, 0, kFront), V(kHole, 0, kFront), V(kRoot, 3, kFront)}},
    {"front teeth",
     GL_QUADS,
     false,
     {V(kRoot, 0, kFront), V(kTip, 1, kFront), V(kTip, 2, kFront), V(kRoot, 3, kFront)}},
    {"back face",
     GL_QUAD_STRIP,
     true,
     {V(kRoot, 0, kBack), V(kHole, 0, kBack), V(kRoot, 3, kBack), V(kHole, 0, kBack)}},
    {"back teeth", GL_QUADS, false, {V(kRoot, 3, kBack), V(kTip, 2, kBack), V(kTip, 1, kBack), V(kRoot, 0, kBack)}},
    {"outward walls",
     GL_QUAD_STRIP,
     false,
     {V(kRoot, 0, kFront), V(kRoot, 0, kBack), N(kRisingFlank), V(kTip, 1, kFront), V(kTip, 1, kBack), N(kOutward),
      V(kTip, 2, kFront), V(kTip, 2, kBack), N(kFallingFlank), V(kRoot, 3, kFront), V(kRoot, 3, kBack), N(kOutward)}},
    {"hole", GL_QUAD_STRIP, true, {N(kInward), V(kHole, 0, kBack), V(kHole, 0, kFront)}},
};

// The gear's radii, quarter step and faces, from its parameters with pi in single precision.
struct Shape {
    double radius[3];
    double da;
    double z[2];
    double teeth;
};

// Widens the float parameters first and then computes in double. Gear 1 gives radii of 1, 3.65 and
// 4.35, a quarter step of 0.0785 and faces at 0.5 and -0.5.
Shape shapeOf(const GearParams& gear) {
    const double depth = gear.toothDepth;
    const double teeth = (float)gear.teeth;
    return {{gear.inner, gear.outer - depth / 2, gear.outer + depth / 2},
            6.2831854820251465 / teeth / 4,
            {gear.width / 2.0, -(gear.width / 2.0)},
            teeth};
}

// For i equal to the number of teeth this is the single-precision 2 pi, slightly past a full turn,
// not 0.
double toothAngle(const Shape& shape, int i) { return 2.0 * i * 3.1415927410125732 / shape.teeth; }

// The first difference between a sent call and its step, or "" when they agree.
std::string mismatch(const GlCall& call, const Step& step, const Shape& shape, int i) {
    const double a = toothAngle(shape, i);
    const double r1 = shape.radius[kRoot], r2 = shape.radius[kTip];
    double expected[3];
    if (step.kind == kVertex) {
        // For tooth 1 of 20 and two quarters the angle is 0.314 + 0.157 = 0.471.
        double r = shape.radius[step.radius], t = a + step.quarters * shape.da;
        expected[0] = r * cos(t);
        expected[1] = r * sin(t);
        expected[2] = shape.z[step.face];
    } else if (step.kind == kOutward || step.kind == kInward) {
        double sign = step.kind == kOutward ? 1.0 : -1.0;
        expected[0] = sign * cos(a);
        expected[1] = sign * sin(a);
        expected[2] = 0.0;
    } else {
        bool rising = step.kind == kRisingFlank;
        double fromR = rising ? r1 : r2, fromT = rising ? a : a + 2 * shape.da;
        double toR = rising ? r2 : r1, toT = rising ? a + shape.da : a + 3 * shape.da;
        // The edge is (u, v). Turned a quarter clockwise it is (v, -u), which points away from the
        // gear because the outline runs counterclockwise.
        double u = toR * cos(toT) - fromR * cos(fromT), v = toR * sin(toT) - fromR * sin(fromT);
        double scale = rising ? hypot(u, v) : 1.0;
        expected[0] = v / scale;
        expected[1] = -u / scale;
        expected[2] = 0.0;
    }
    const char* name = step.kind == kVertex ? "glVertex3d" : "glNormal3d";
    std::ostringstream text;
    text.precision(17);
    // Checking the number of arguments here keeps the loop below within the call's arguments.
    if (call.name != name || call.args.size() != 3) {
        text << "sent " << glCallText(call) << " where a " << name << " belongs";
        return text.str();
    }
    for (int k = 0; k < 3; k++) {
        if (fabs(call.args[k] - expected[k]) > 1e-12) {
            text << "sent " << glCallText(call) << ", expected (" << expected[0] << ", " << expected[1] << ", "
                 << expected[2] << ")";
            return text.str();
        }
    }
    return "";
}

class GearTest : public ::testing::Test {
  protected:
    void SetUp() override { glRecorderReset(); }
};

TEST_F(GearTest, EveryStepSendsItsCountsForEachGear) {
    for (const GearParams& gear : kGears) {
        SCOPED_TRACE(gear.teeth);
        glRecorderReset();
        buildGear(gear);
        std::vector<Strip> found = strips();
        size_t n = (size_t)gear.teeth;
        struct Expected {
            int mode;
            size_t vertices;
            int normals;
        };
        // For 20 teeth these are 84, 80, 84 and 80 vertices without normals, then 162 with 80
        // normals for the walls and 42 with 21 for the hole.
        const Expected expected[] = {
            {GL_QUAD_STRIP, (n + 1) * 4, 0},        {GL_QUADS, n * 4, 0},
            {GL_QUAD_STRIP, (n + 1) * 4, 0},        {GL_QUADS, n * 4, 0},
            {GL_QUAD_STRIP, n * 8 + 2, (int)n * 4}, {GL_QUAD_STRIP, (n + 1) * 2, (int)n + 1},
        };
        ASSERT_EQ(found.size(), 6u);
        for (size_t step = 0; step < 6; step++) {
            EXPECT_EQ(found[step].mode, expected[step].mode) << "block " << step;
            EXPECT_EQ(found[step].vertices.size(), expected[step].vertices) << "block " << step;
            EXPECT_EQ(found[step].normals, expected[step].normals) << "block " << step;
        }
    }
}

TEST_F(GearTest, EveryCallOfEveryToothFollowsItsBlocksPattern) {
    for (const GearParams& gear : kGears) {
        SCOPED_TRACE(testing::Message() << "gear with " << gear.teeth << " teeth, hole " << gear.inner);
        glRecorderReset();
        buildGear(gear);
        std::vector<Strip> found = strips();
        ASSERT_EQ(found.size(), 6u);
        const Shape shape = shapeOf(gear);
        for (size_t b = 0; b < 6; b++) {
            const BlockPattern& pattern = kBlocks[b];
            const std::vector<GlCall>& calls = found[b].calls;
            SCOPED_TRACE(pattern.what);
            EXPECT_EQ(found[b].mode, pattern.mode);
            // With 20 teeth, a block that also sends the full turn has 21 steps.
            int steps = gear.teeth + (pattern.fullTurnStep ? 1 : 0);
            size_t perTooth = pattern.perTooth.size();
            size_t closing = b == 4 ? 2 : 0; // the walls close the strip at angle 0
            // Must hold before the indexing below. The walls of gear 1 have 20 x 12 + 2 = 242
            // calls.
            ASSERT_EQ(calls.size(), steps * perTooth + closing);
            for (int i = 0; i < steps; i++) {
                for (size_t k = 0; k < perTooth; k++) {
                    // The calls lie tooth after tooth, so call 5 of tooth 3 in the walls is number
                    // 3 x 12 + 5 = 41.
                    std::string wrong = mismatch(calls[i * perTooth + k], pattern.perTooth[k], shape, i);
                    ASSERT_EQ(wrong, "") << "step " << i << ", call " << k << " of the step";
                }
            }
            for (size_t k = 0; k < closing; k++) {
                // The closing pair uses angle 0 itself, not the inexact full turn, so the strip
                // ends on the very points it began with.
                Step step = V(kRoot, 0, k == 0 ? kFront : kBack);
                ASSERT_EQ(mismatch(calls[steps * perTooth + k], step, shape, 0), "") << "closing call " << k;
            }
        }
    }
}

TEST_F(GearTest, StateCallsComeInOrderAndLeaveTheShadeModelSmooth) {
    buildGear(kGears[0]);
    std::vector<std::string> outline;
    for (const GlCall& call : glCalls()) {
        // Vertices and these normals are not added to the outline, so its last entry remains the
        // glBegin line until glEnd comes. That is how a normal is known to be inside a block.
        bool insideNormal = call.name == "glNormal3d" && !outline.empty() && outline.back().rfind("glBegin", 0) == 0;
        if (call.name != "glVertex3d" && !insideNormal) {
            outline.push_back(glCallText(call));
        }
    }
    // Normals sent inside the blocks are left out; those between blocks belong to the outline.
    const std::vector<std::string> expected = {
        "glShadeModel(GL_FLAT)",
        "glNormal3d(0, 0, 1)",
        "glBegin(GL_QUAD_STRIP)",
        "glEnd()",
        "glBegin(GL_QUADS)",
        "glEnd()",
        "glNormal3d(0, 0, -1)",
        "glBegin(GL_QUAD_STRIP)",
        "glEnd()",
        "glBegin(GL_QUADS)",
        "glEnd()",
        "glBegin(GL_QUAD_STRIP)",
        "glEnd()",
        "glShadeModel(GL_SMOOTH)",
        "glBegin(GL_QUAD_STRIP)",
        "glEnd()",
    };
    EXPECT_EQ(outline, expected);
}

TEST_F(GearTest, GearOneStartsClosesAndTurnsAsDrawn) {
    buildGear(kGears[0]);
    std::vector<Strip> found = strips();
    ASSERT_EQ(found.size(), 6u);

    const std::vector<GlCall>& face = found[0].vertices;
    expectVertex(face[0], 1.0, 0.0, 0.5);
    expectVertex(face[1], kR1, 0.0, 0.5);
    expectVertex(face[2], 1.0, 0.0, 0.5);
    expectVertex(face[3], kR1 * cos(3 * kDa), kR1 * sin(3 * kDa), 0.5);
    // The last step, at the single-precision 2 pi, still sends all four vertices.
    const double full = 2.0 * 20 * 3.1415927410125732 / 20.0;
    // Four vertices a step put the full-turn step of a 20-tooth gear at 80 to 83.
    expectVertex(face[80], cos(full), sin(full), 0.5);
    expectVertex(face[83], kR1 * cos(full + 3 * kDa), kR1 * sin(full + 3 * kDa), 0.5);
    // The sine here is about 1.7e-7. With pi in double precision it would be around 1e-16 in size
    // and fail this check.
    EXPECT_GT(face[80].args[1], 1e-7) << "2 pi must be the single-precision value, just past a full turn";

    const std::vector<GlCall>& teeth = found[1].vertices;
    expectVertex(teeth[0], kR1, 0.0, 0.5);
    expectVertex(teeth[1], kR2 * cos(kDa), kR2 * sin(kDa), 0.5);

    // The back face winds the other way round.
    expectVertex(found[2].vertices[0], kR1, 0.0, -0.5);
    expectVertex(found[2].vertices[1], 1.0, 0.0, -0.5);

    const std::vector<GlCall>& walls = found[4].vertices;
    expectVertex(walls[walls.size() - 2], kR1, 0.0, 0.5);
    expectVertex(walls[walls.size() - 1], kR1, 0.0, -0.5);
}

TEST_F(GearTest, WallNormalsFaceOutwardAndTheHoleInward) {
    buildGear(kGears[0]);
    std::vector<GlCall> normals = glCallsNamed("glNormal3d");
    // Two face normals, then the walls': rising flank, top land, falling flank, gap.
    ASSERT_EQ(normals.size(), 2u + 80u + 21u);
    const GlCall& rising = normals[2];
    EXPECT_GT(rising.args[0], 0.0);
    EXPECT_LT(rising.args[1], 0.0);
    EXPECT_NEAR(hypot(rising.args[0], rising.args[1]), 1.0, 1e-12) << "the rising flank's normal is unit length";
    EXPECT_EQ(normals[3].args, (std::vector<double>{1.0, 0.0, 0.0}));
    const GlCall& falling = normals[4];
    EXPECT_GT(falling.args[0], 0.0);
    EXPECT_GT(falling.args[1], 0.0);
    // The flank drops 0.7 in radius over about 0.3 sideways, so its raw length is near 0.77.
    EXPECT_GT(fabs(hypot(falling.args[0], falling.args[1]) - 1.0), 0.1) << "the falling flank's is left unnormalised";
    const GlCall& hole = normals[2 + 80];
    // Negative and positive zero compare equal, so the sign of the second value is not really
    // tested.
    EXPECT_EQ(hole.args, (std::vector<double>{-1.0, -0.0, 0.0}));
}

TEST_F(GearTest, TipRootAndHoleRadiiOfTheThreeGears) {
    for (const GearParams& gear : kGears) {
        SCOPED_TRACE(gear.inner);
        glRecorderReset();
        buildGear(gear);
        std::vector<Strip> found = strips();
        // The starting values lie beyond every radius of these gears, so the first vertex replaces
        // them.
        double tip = 0.0, root = 1e9, hole = 1e9;
        for (const Strip& strip : found) {
            for (const GlCall& vertex : strip.vertices) {
                tip = std::max(tip, radius(vertex));
                hole = std::min(hole, radius(vertex));
                EXPECT_EQ(fabs(vertex.args[2]), gear.width * 0.5);
            }
        }
        // The root is sought in the front teeth alone, as that block has root and tip points but
        // none of the hole, which would be the smaller radius.
        for (const GlCall& vertex : found[1].vertices) {
            root = std::min(root, radius(vertex));
        }
        // Half of the 0.7 tooth depth is 0.35. The tolerance covers the rounding of 0.7f, which
        // the exact hole radius below does not need.
        EXPECT_NEAR(tip, gear.outer + 0.35, 1e-6);
        EXPECT_NEAR(root, gear.outer - 0.35, 1e-6);
        EXPECT_NEAR(hole, gear.inner, 1e-12);
    }
}

} // namespace
