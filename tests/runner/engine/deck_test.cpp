// The record of one solution in the trace file: fixed-end force lines, the
// plane-frame deck, the band matrix, the right-hand side and the solution
// tables, written exactly.
#include "runner/engine/deck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/numtext.h"
#include "runner/engine/frame.h"
#include "runner/state/runutil.h"
#include "tests/runner/engine/enginerun.h"
#include "tests/runner/engine/wallmodel.h"

namespace kadon {
namespace {

using testing::AddAnchor;
using testing::AddStrut;
using testing::At;
using testing::EngineRun;
using testing::MakeWall;

// Builds the exponent-format text that the deck uses for section, inertia, modulus and strut
// springs, so the expected lines come from the same formatter and not from hand-typed digits.
std::string X(float v) { return FormatExp(v, 1, 6); }

// A wall of two nodes 1.5 apart gives each node a tributary length of 0.75. That length scales
// each soil spring line and each plastic load.
TEST(StiffnessDeck, TwoNodeWallWritesTheWholeDeck) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  MakeWall(ctx, {0.0f, 1.5f}, 2.1e7f, 2.0e-4f, 0.015f);
  // Each soil spring member carries the sum of a node's two sides: node 1 gets 3000 + 0.01 =
  // 3000.01 and node 2 gets 2000 + 2500 = 4500.
  ctx.ActiveSideNodes[1].Spring = 3000;
  ctx.PassiveSideNodes[1].Spring = 0.01f;
  ctx.ActiveSideNodes[2].Spring = 2000;
  ctx.PassiveSideNodes[2].Spring = 2500;
  ctx.ActiveSideNodes[1].Pacted = 2;    // w(1) = 2 x 0.75 / 0.75
  ctx.ActiveSideNodes[2].Pacted = 5;
  ctx.PassiveSideNodes[2].Pacted = 1;  // w(2) = 4
  // The plastic displacement loads appear one line per side, with the active side before the
  // passive side, both at node 2.
  ctx.ActiveSideNodes[2].PlasticDisp = -0.002f;  // 2000 x -0.002 x 0.75 = -3
  ctx.PassiveSideNodes[2].PlasticDisp = 0.001f;  // 2500 x 0.001 x 0.75 = 1.875
  ctx.PassiveSideNodes[1].PlasticDisp = 0.5f;    // spring 0.01: not listed
  // The deck is written into the context's trace file, and run.Trace() reads its lines back for
  // the comparison.
  WriteStiffnessDeck(ctx.Trace, ctx);
  const std::vector<std::string> expected = {
      "START",
      "     4   3   1   1   1   6   1",
      "JOINT     1   0.0     0.000  0 1 0",
      "          2   0.0    -1.500  0 1 0",
      "          3   -1.0     0.000  1 1 1",
      "          4   -1.0    -1.500  1 1 1",
      "*  VERTICAL WALL",
      "MEMBER    1    1    2   " + X(0.015f) + "   " + X(2.0e-4f) + "   " + X(2.1e7f) + "  1",
      "*  SOIL SPRING",
      "MEMBER    2    3    1",
      FmtN(0.75f, 5, 3) + "  0.0  " + X(3000.01f) + "   1",
      "          3    4    2",
      FmtN(0.75f, 5, 3) + "  0.0  " + X(4500.0f) + "   1",
      "*  STRUT  SPRING",
      "*  ANCHOR SPRING",
      "*    MEMBER  LOAD",
      "MEMBER/LOAD  1    1  2  Y  " + FmtN(-2.0f, 5, 3) + FmtN(-4.0f, 7, 3),
      "*  STRUT  LOAD  ",
      "JOINT/LOAD   1    1    0    0    0",
      "*  ANCHOR LOAD  ",
      "JOINT/LOAD   1    1    0    0    0",
      "*  EQUIVALENT PLASTIC DISPLACEMENT LOAD",
      "JOINT/LOAD   1    1    0    0    0",
      "             1    2" + FmtN(-3.0f, 6, 3),
      "             1    2" + FmtN(1.875f, 6, 3),
      "END",
      "/*",
  };
  // Every line is compared whole, so any change in spacing, the order of sections or the number
  // format fails this test.
  EXPECT_EQ(run.Trace(), expected);
}

// By the comments below, an acting strut gives a spring and a load, a strut in state 2 gives only
// its pre-load, and a removed or unbuilt support gives neither.
TEST(StiffnessDeck, SupportsTakeTheSoilSpringMemberOfTheirNode) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  MakeWall(ctx, {0.0f, 1.0f, 2.0f, 3.0f}, 2.1e7f, 2.0e-4f);
  AddStrut(ctx, 2, 1, 12345.0f, 6.5f);
  AddStrut(ctx, 3, 2, 9999.0f, 0.0f, 4.25f);  // pre-load pending: a load, no spring
  AddStrut(ctx, 4, 3, 9999.0f, 7.0f);         // removed: nothing
  AddAnchor(ctx, 3, 1, 2500.5f, 3.0f);
  AddAnchor(ctx, 4, 0, 2500.5f, 3.0f);        // not built: nothing
  WriteStiffnessDeck(ctx.Trace, ctx);
  const std::vector<std::string> t = run.Trace();
  // Returns the lines after the first match of a heading, or an empty vector. The loop stops one
  // line short, so a heading on the last line counts as not found.
  auto after = [&](const std::string& heading) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      if (t[i] == heading) return std::vector<std::string>(t.begin() + static_cast<long>(i) + 1, t.end());
    }
    return std::vector<std::string>{};
  };
  // n = 4: the soil member of node c is 4 + c - 1.
  std::vector<std::string> strut = after("*  STRUT  SPRING");
  ASSERT_GE(strut.size(), 3u);
  // Support members follow the wall and soil members, and each joins the ground joint n + c to
  // node c; node 2 gives member 5 and joint 6.
  EXPECT_EQ(strut[0], "MEMBER    5    6    2");
  EXPECT_EQ(strut[1], "  1.  0.  " + X(12345.0f) + "   1");
  EXPECT_EQ(strut[2], "*  ANCHOR SPRING");
  std::vector<std::string> anchor = after("*  ANCHOR SPRING");
  EXPECT_EQ(anchor[0], "MEMBER    6    7    3");
  // Anchor spring lines have a different prefix and number format from strut lines, so each kind
  // is checked against its own layout.
  EXPECT_EQ(anchor[1], " 1.  0.  " + FmtN(2500.5f, 1, 6) + "   1");
  EXPECT_EQ(anchor[2], "*    MEMBER  LOAD");
  std::vector<std::string> loads = after("*  STRUT  LOAD  ");
  // Index 0 of each load block is the JOINT/LOAD header line, so the entries start at index 1 and
  // the anchor block's first load sits at index 5.
  EXPECT_EQ(loads[1], "             1    2" + FmtN(6.5f, 6, 3));
  EXPECT_EQ(loads[2], "             1    3" + FmtN(4.25f, 6, 3));
  EXPECT_EQ(loads[3], "*  ANCHOR LOAD  ");
  EXPECT_EQ(loads[5], "             1    3" + FmtN(3.0f, 6, 3));
  EXPECT_EQ(loads[6], "*  EQUIVALENT PLASTIC DISPLACEMENT LOAD");
  // Wall members after the first stand on two lines.
  std::vector<std::string> wall = after("*  VERTICAL WALL");
  EXPECT_EQ(wall[1], "          2    2    3");
  EXPECT_EQ(wall[2].substr(0, 3), "   ");
  std::vector<std::string> memberLoads = after("*    MEMBER  LOAD");
  // Only the prefixes are compared here, because the load values that follow them are not set by
  // this test.
  EXPECT_EQ(memberLoads[1].substr(0, 19), "             1    2");
  EXPECT_EQ(memberLoads[2].substr(0, 19), "             1    3");
  EXPECT_EQ(memberLoads[3], "*  STRUT  LOAD  ");
}

// Acting supports sharing a node hold it together: the deck gives that node
// one support member, written by the first of them, with their springs
// added (the band matrix's diagonal); their loads stay apart.
TEST(StiffnessDeck, SupportsSharingANodeMakeOneMemberOfTheirSummedSprings) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  MakeWall(ctx, {0.0f, 1.0f, 2.0f, 3.0f}, 2.1e7f, 2.0e-4f);
  AddStrut(ctx, 2, 1, 1000.0f, 1.0f);
  AddStrut(ctx, 3, 1, 4000.0f, 2.0f);
  // Node 3 holds a strut of 4000 and an anchor of 2500.5. Since the strut is written first, node
  // 3's member 6 appears under the strut heading with 6500.5.
  AddStrut(ctx, 2, 3, 7777.0f, 9.0f);  // removed: adds nothing at node 2
  AddAnchor(ctx, 3, 1, 2500.5f, 3.0f);
  AddAnchor(ctx, 4, 1, 300.25f, 4.0f);
  // Node 4 has only anchors, so its member 7 appears under the anchor heading with 300.25 + 100.5
  // = 400.75. The member numbers follow the order of the nodes: 5, 6, 7.
  AddAnchor(ctx, 4, 1, 100.5f, 5.0f);
  WriteStiffnessDeck(ctx.Trace, ctx);
  const std::vector<std::string> t = run.Trace();
  std::vector<std::string> springs;
  bool in = false;
  for (const std::string& line : t) {
    if (line == "*  STRUT  SPRING") in = true;
    if (line == "*    MEMBER  LOAD") break;
    if (in) springs.push_back(line);
  }
  const std::vector<std::string> expected = {
      "*  STRUT  SPRING",
      "MEMBER    5    6    2",
      "  1.  0.  " + X(1000.0f) + "   1",
      "MEMBER    6    7    3",
      "  1.  0.  " + X(6500.5f) + "   1",
      "*  ANCHOR SPRING",
      "MEMBER    7    8    4",
      " 1.  0.  " + FmtN(400.75f, 1, 6) + "   1",
  };
  EXPECT_EQ(springs, expected);
  std::vector<std::string> loads;
  in = false;
  for (const std::string& line : t) {
    if (line == "*  STRUT  LOAD  ") in = true;
    if (line == "*  EQUIVALENT PLASTIC DISPLACEMENT LOAD") break;
    // The prefix filter keeps only the load entries and skips the JOINT/LOAD headers and the
    // anchor heading. The removed strut's 9.0 must be absent from the result.
    if (in && line.rfind("             1", 0) == 0) loads.push_back(line);
  }
  const std::vector<std::string> expectedLoads = {
      "             1    2" + FmtN(1.0f, 6, 3), "             1    3" + FmtN(2.0f, 6, 3),
      "             1    3" + FmtN(3.0f, 6, 3), "             1    4" + FmtN(4.0f, 6, 3),
      "             1    4" + FmtN(5.0f, 6, 3),
  };
  EXPECT_EQ(loads, expectedLoads);
}

TEST(SolutionTraces, MatrixRightHandSideAndSolutionTables) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  MakeWall(ctx, {0.0f, 1.0f}, 2.1e7f, 2.0e-4f);
  AddStrut(ctx, 1, 1, 5000.0f, 2.5f);
  ctx.StrutSupports[1].Force = 1.25f;
  // Four equations for two nodes, two equations per node. The matrix table labels equations 1-2 as
  // node 1 and 3-4 as node 2, and every unset entry prints as a formatted zero.
  BandMatrix band(4);
  band(1, 1) = 1.5;
  band(3, 2) = -2.0;
  band(4, 1) = 3.0;
  WriteStiffnessMatrix(ctx.Trace, band);
  // Index 0 of the load vector is unused. The solution table pairs equations 1 and 2 as node 1's
  // displacement and rotation, and equations 3 and 4 as node 2's.
  LoadVector load = {0, -0.001, 0.002, 0.5, -4.0};
  WriteLoadVectorTrace(ctx.Trace, load);
  ctx.ElementResults[1].ShearTop = 1;
  ctx.ElementResults[1].ShearBottom = -2;
  ctx.ElementResults[1].MomentTop = 3;
  ctx.ElementResults[1].MomentBottom = -4.5f;
  ctx.ActiveSideNodes[2].SpringReaction = 0.75f;
  // The soil reaction table adds both sides: 0.75 + 0.5 = 1.25 at node 2, while node 1 shows 0
  // because none of its reactions is set.
  ctx.PassiveSideNodes[2].SpringReaction = 0.5f;
  WriteSolutionTrace(ctx.Trace, ctx, load);
  const std::string z = "  " + X(0.0f);
  const std::vector<std::string> expected = {
      " STIFFNESS MATRIX",
      " NODE  EQ NO.      S1           S2          S3        S4",
      "    1     1", "  " + X(1.5f) + z + z + z,
      "    1     2", z + z + z + z,
      "    2     3", z + "  " + X(-2.0f) + z + z,
      "    2     4", "  " + X(3.0f) + z + z + z,
      " Eqno.   1  ac()" + FmtN(-0.001, 6, 5),
      " Eqno.   2  ac()" + FmtN(0.002, 6, 5),
      " Eqno.   3  ac()" + FmtN(0.5, 6, 5),
      " Eqno.   4  ac()" + FmtN(-4.0, 6, 5),
      " DISPLACEMENT AND ROTATION",
      "   No.    Disp.          Rotation",
      "    1  " + X(-0.001f) + "   " + X(0.002f),
      "    2  " + X(0.5f) + "   " + X(-4.0f),
      " PILE SHEAR AND MOMENT",
      "   NO      LSHEAR      RSHEAR     LMOMENT     RMOMENT",
      "    1",
      FmtN(1.0f, 7, 4) + FmtN(-2.0f, 5, 4) + FmtN(3.0f, 5, 4) + FmtN(-4.5f, 5, 4),
      " SOIL REACTION",
      "   NO      REACTION",
      "    1" + FmtN(0.0f, 7, 4),
      "    2" + FmtN(1.25f, 7, 4),
      " SUPPORT  REACTION",
      " NODE   INITIAL   REACTION",
      "    1" + FmtN(2.5f, 7, 4) + FmtN(1.25f, 7, 4) + "  (ST   1)",
  };
  // The support row gives the strut's initial load 2.5 from AddStrut, then its Force of 1.25, then
  // its kind and number.
  EXPECT_EQ(run.Trace(), expected);
}

TEST(FixedEndForceLine, ElementNumberAndTheFourForces) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  ElementLoads loads;
  loads.Resize(12);
  // The expected 3, 1, 3 and -1 fit a uniform 3 on a length of 2: the end forces are wL/2 = 3 and
  // the end moments are ±wL²/12 = ±1.
  FixedEndForces(loads, 12, 3.0f, 3.0f, 2.0f);
  WriteFixedEndForceLine(ctx.Trace, loads, 12);
  const std::vector<std::string> t = run.Trace();
  // A single call writes exactly one line, with the element number before the four forces.
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], " Elem  12 FEM  " + FmtN(3.0f, 9, 4) + FmtN(1.0f, 9, 4) + FmtN(3.0f, 9, 4) +
                      FmtN(-1.0f, 9, 4));
}

}  // namespace
}  // namespace kadon
