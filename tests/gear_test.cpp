// The gear builder's primitive stream, recorded at the OpenGL seam.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <math.h>

#include <algorithm>

#include "geometry/gear.h"
#include "support/gl_recorder.h"

namespace {

// One glBegin ... glEnd block and the normals and vertices sent in it.
struct Strip {
    int mode;
    std::vector<GlCall> vertices;
    // Counts only normals sent between glBegin and glEnd; one set ahead of a block, as for the
    // flat faces, leaves this at 0.
    int normals;
};

// Walks the recording once and groups it by block, in the order sent, so an index into the result
// is a step of buildGear.
std::vector<Strip> strips() {
    std::vector<Strip> found;
    bool inside = false;
    for (const GlCall& call : glCalls()) {
        if (call.name == "glBegin") {
            found.push_back({(int)call.args[0], {}, 0});
            inside = true;
        } else if (call.name == "glEnd") {
            inside = false;
        } else if (inside && call.name == "glVertex3d") {
            // back() is valid here because inside is set only after a strip has been pushed.
            found.back().vertices.push_back(call);
        } else if (inside && call.name == "glNormal3d") {
            found.back().normals++;
        }
    }
    return found;
}

// Distance from the gear's axis, which is z; the vertex's z plays no part.
double radius(const GlCall& vertex) { return hypot(vertex.args[0], vertex.args[1]); }

// The values gear 1 (1.0, 4.0, 1.0, 20, 0.7) must produce, with 2 pi and pi in single precision.
const double kR1 = 4.0 - 0.699999988079071 * 0.5;
// 0.699999988079071 is 0.7f widened to double. Half the tooth depth goes either side of the outer
// radius 4, so the root is about 3.65 and the tip about 4.35.
const double kR2 = 4.0 + 0.699999988079071 * 0.5;
// A quarter of one tooth's share of the turn, about 0.0785 radians; a tooth's corners lie at 0, 1,
// 2 and 3 times this.
const double kDa = 6.2831854820251465 / 20.0 * 0.25;
// Tight enough to tell 0.7f from 0.7: half their difference is about 6e-9, far above this.
const double kTolerance = 1e-13;

// The program's three gears.
const GearParams kGears[] = {{1.0f, 4.0f, 1.0f, 20, 0.7f}, {0.5f, 2.0f, 2.0f, 10, 0.7f}, {1.3f, 2.0f, 0.5f, 10, 0.7f}};

// The ASSERT leaves only this helper, so the calling test goes on to its next vertex. z is
// compared exactly because half of width 1.0 has no rounding.
void expectVertex(const GlCall& call, double x, double y, double z) {
    ASSERT_EQ(call.name, "glVertex3d");
    EXPECT_NEAR(call.args[0], x, kTolerance) << glCallText(call);
    EXPECT_NEAR(call.args[1], y, kTolerance) << glCallText(call);
    EXPECT_EQ(call.args[2], z) << glCallText(call);
}

class GearTest : public ::testing::Test {
  protected:
    void SetUp() override { glRecorderReset(); }
};

TEST_F(GearTest, EveryStepSendsItsCountsForEachGear) {
    for (const GearParams& gear : kGears) {
        SCOPED_TRACE(gear.teeth);
        // SetUp ran once for the whole test; without this reset the second gear's blocks would
        // follow the first's and the count of six would fail.
        glRecorderReset();
        buildGear(gear.inner, gear.outer, gear.width, gear.teeth, gear.toothDepth);
        std::vector<Strip> found = strips();
        size_t n = (size_t)gear.teeth;
        struct Expected {
            int mode;
            size_t vertices;
            int normals;
        };
        // For 20 teeth the vertices are 84, 80, 84, 80, 162 and 42. The n + 1 strips repeat the
        // starting position to close the ring; the outer wall sends eight per tooth and closes
        // with one extra pair.
        const Expected expected[] = {
            {GL_QUAD_STRIP, (n + 1) * 4, 0},        {GL_QUADS, n * 4, 0},
            {GL_QUAD_STRIP, (n + 1) * 4, 0},        {GL_QUADS, n * 4, 0},
            {GL_QUAD_STRIP, n * 8 + 2, (int)n * 4}, {GL_QUAD_STRIP, (n + 1) * 2, (int)n + 1},
        };
        // Must stop the test here, since the loop indexes six blocks.
        ASSERT_EQ(found.size(), 6u);
        for (size_t step = 0; step < 6; step++) {
            EXPECT_EQ(found[step].mode, expected[step].mode) << "block " << step;
            EXPECT_EQ(found[step].vertices.size(), expected[step].vertices) << "block " << step;
            EXPECT_EQ(found[step].normals, expected[step].normals) << "block " << step;
        }
    }
}

TEST_F(GearTest, StateCallsComeInOrderAndLeaveTheShadeModelSmooth) {
    buildGear(1.0f, 4.0f, 1.0f, 20, 0.7f);
    std::vector<std::string> outline;
    for (const GlCall& call : glCalls()) {
        // Vertices never enter the outline, so glBegin stays its last entry until glEnd arrives. A
        // normal that finds it there was sent inside a block.
        bool insideNormal = call.name == "glNormal3d" && !outline.empty() && outline.back().rfind("glBegin", 0) == 0;
        if (call.name != "glVertex3d" && !insideNormal) {
            outline.push_back(glCallText(call));
        }
    }
    // Normals sent inside the blocks are left out; those between blocks belong to the outline.
    const std::vector<std::string> expected = {
        "glShadeModel(7424)",
        "glNormal3d(0, 0, 1)",
        "glBegin(8)",
        "glEnd()",
        "glBegin(7)",
        "glEnd()",
        "glNormal3d(0, 0, -1)",
        "glBegin(8)",
        "glEnd()",
        "glBegin(7)",
        "glEnd()",
        "glBegin(8)",
        "glEnd()",
        "glShadeModel(7425)",
        "glBegin(8)",
        "glEnd()",
    };
    EXPECT_EQ(outline, expected);
}

TEST_F(GearTest, GearOneStartsClosesAndTurnsAsDrawn) {
    buildGear(1.0f, 4.0f, 1.0f, 20, 0.7f);
    std::vector<Strip> found = strips();
    ASSERT_EQ(found.size(), 6u);

    const std::vector<GlCall>& face = found[0].vertices;
    expectVertex(face[0], 1.0, 0.0, 0.5);
    expectVertex(face[1], kR1, 0.0, 0.5);
    expectVertex(face[2], 1.0, 0.0, 0.5);
    expectVertex(face[3], kR1 * cos(3 * kDa), kR1 * sin(3 * kDa), 0.5);
    // The last step, at the single-precision 2 pi, still sends all four vertices.
    const double full = 2.0 * 20 * 3.1415927410125732 / 20.0;
    // 80 is 20 teeth times four vertices, so this is the first vertex of the closing step.
    expectVertex(face[80], cos(full), sin(full), 0.5);
    expectVertex(face[83], kR1 * cos(full + 3 * kDa), kR1 * sin(full + 3 * kDa), 0.5);
    // The single-precision value overshoots a full turn by about 1.75e-7, which is this sine at
    // radius 1. Double-precision pi would give nearly 0 and fail.
    EXPECT_GT(face[80].args[1], 1e-7) << "2 pi must be the single-precision value, just past a full turn";

    const std::vector<GlCall>& teeth = found[1].vertices;
    expectVertex(teeth[0], kR1, 0.0, 0.5);
    expectVertex(teeth[1], kR2 * cos(kDa), kR2 * sin(kDa), 0.5);

    // The back face winds the other way round.
    expectVertex(found[2].vertices[0], kR1, 0.0, -0.5);
    // Root before hole, where the front face sends hole before root.
    expectVertex(found[2].vertices[1], 1.0, 0.0, -0.5);

    const std::vector<GlCall>& walls = found[4].vertices;
    // The wall closes at angle 0 itself, not at the rounded full turn, whose y would be off by
    // about 6e-7 and miss the tolerance.
    expectVertex(walls[walls.size() - 2], kR1, 0.0, 0.5);
    expectVertex(walls[walls.size() - 1], kR1, 0.0, -0.5);
}

TEST_F(GearTest, WallNormalsFaceOutwardAndTheHoleInward) {
    buildGear(1.0f, 4.0f, 1.0f, 20, 0.7f);
    std::vector<GlCall> normals = glCallsNamed("glNormal3d");
    // Two face normals, then the walls': rising flank, top land, falling flank, gap.
    ASSERT_EQ(normals.size(), 2u + 80u + 21u);
    const GlCall& rising = normals[2];
    EXPECT_GT(rising.args[0], 0.0);
    EXPECT_LT(rising.args[1], 0.0);
    EXPECT_NEAR(hypot(rising.args[0], rising.args[1]), 1.0, 1e-12) << "the rising flank's normal is unit length";
    // Exact equality works because the first tooth is at angle 0, where cosine and sine are
    // exactly 1 and 0.
    EXPECT_EQ(normals[3].args, (std::vector<double>{1.0, 0.0, 0.0}));
    const GlCall& falling = normals[4];
    EXPECT_GT(falling.args[0], 0.0);
    EXPECT_GT(falling.args[1], 0.0);
    EXPECT_GT(fabs(hypot(falling.args[0], falling.args[1]) - 1.0), 0.1) << "the falling flank's is left unnormalised";
    // Skips the two face normals and four for each of 20 teeth, landing on the hole's first.
    const GlCall& hole = normals[2 + 80];
    // -0.0 compares equal to 0.0, so the sign of that zero is not tested.
    EXPECT_EQ(hole.args, (std::vector<double>{-1.0, -0.0, 0.0}));
}

TEST_F(GearTest, TipRootAndHoleRadiiOfTheThreeGears) {
    for (const GearParams& gear : kGears) {
        SCOPED_TRACE(gear.inner);
        glRecorderReset();
        buildGear(gear.inner, gear.outer, gear.width, gear.teeth, gear.toothDepth);
        std::vector<Strip> found = strips();
        double tip = 0.0, root = 1e9, hole = 1e9;
        for (const Strip& strip : found) {
            for (const GlCall& vertex : strip.vertices) {
                tip = std::max(tip, radius(vertex));
                hole = std::min(hole, radius(vertex));
                EXPECT_EQ(fabs(vertex.args[2]), gear.width * 0.5);
            }
        }
        // The root is sought in the front teeth alone: they touch only the root and tip circles,
        // while a minimum over all blocks would find the hole.
        for (const GlCall& vertex : found[1].vertices) {
            root = std::min(root, radius(vertex));
        }
        // 0.35 is half of 0.7, giving tips at 4.35, 2.35 and 2.35. The margin is wider than the
        // hole's because 0.7f is not quite 0.7.
        EXPECT_NEAR(tip, gear.outer + 0.35, 1e-6);
        EXPECT_NEAR(root, gear.outer - 0.35, 1e-6);
        EXPECT_NEAR(hole, gear.inner, 1e-12);
    }
}

} // namespace
