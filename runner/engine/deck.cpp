/*
 * Writes text traces of the wall's linear model: an input deck of joints, members, springs and
 * loads built from the model, the band stiffness matrix row by row, the load vector, and the
 * solved displacements, element forces and reactions. Every loop runs over 1-based numbers mapped
 * through At, with wall nodes 1 to n and ground joints n+1 to 2n. Only supports in state 1 get
 * spring members and reaction lines; the writers read the model and change nothing in it.
 */
#include "runner/engine/deck.h"

#include <string>
#include <vector>

#include "common/numtext.h"
#include "runner/engine/wallnodes.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

// Two overloads, so float section values and double band entries print in the same exponent
// format.
std::string X(float v) { return FormatExp(v, 1, 6); }
std::string X(double v) { return FormatExp(v, 1, 6); }

// Written as the heading of each of the three joint-load blocks below.
const char* kJointLoadHeading = "JOINT/LOAD   1    1    0    0    0";

}  // namespace

// One line for element k, with its four values from columns 1 to 4 of the loads.
void WriteFixedEndForceLine(TextWriter& out, const ElementLoads& loads, int k) {
  std::string line = " Elem " + F(k, 3, 0) + " FEM  ";
  for (int j = 1; j <= 4; ++j) line += F(loads(k, j), 9, 4);
  out.WriteLine(line);
}

void WriteStiffnessDeck(TextWriter& out, const RunModel& model) {
  const int n = model.Counts.NodeCount;
  const auto& wall = model.WallNodes;
  out.WriteLine("START");
  // The first two fields match the joints written below (n on the wall, n in the ground) and the
  // n-1 wall elements plus n soil springs.
  out.WriteLine(F(2 * n, 6, 0) + F(2 * n - 1, 4, 0) + F(1, 4, 0) + F(1, 4, 0) + F(1, 4, 0) +
                F(6, 4, 0) + F(1, 4, 0));

  // Joints: the wall line, then the held ground joints beside it.
  out.WriteLine("JOINT   " + F(1, 3, 0) + "   0.0  " + F(0, 4, 3) + "  0 1 0");
  // Node 1 is written at depth 0 whatever its stored depth; the nodes below it are written at
  // minus their depths, so the wall runs down from 0.
  for (int i = 2; i <= n; ++i) {
    out.WriteLine(F(i, 11, 0) + "   0.0  " + F(-wall[At(i)].Depth, 4, 3) + "  0 1 0");
  }
  // Each ground joint n+i sits one unit beside wall node i at the same depth, as the far end of
  // that node's spring.
  for (int i = 1; i <= n; ++i) {
    out.WriteLine(F(n + i, 11, 0) + "   -1.0  " + F(-wall[At(i)].Depth, 4, 3) + "  1 1 1");
  }

  out.WriteLine("*  VERTICAL WALL");
  // Each element's area, inertia and modulus are read from its current results, so the deck shows
  // the inertias the model holds now.
  auto section = [&](int k) {
    const ElementResult& e = model.ElementResults[At(k)];
    return "   " + X(e.Area) + "   " + X(e.Inertia) + "   " + X(e.Modulus) + "  1";
  };
  // The first member line carries the keyword and its section together; each later one puts its
  // section on a line of its own. With fewer than two nodes there is no wall element.
  if (n >= 2) out.WriteLine("MEMBER  " + F(1, 3, 0) + F(1, 5, 0) + F(2, 5, 0) + section(1));
  for (int k = 2; k <= n - 1; ++k) {
    out.WriteLine(F(k, 11, 0) + F(k, 5, 0) + F(k + 1, 5, 0));
    out.WriteLine(section(k));
  }

  out.WriteLine("*  SOIL SPRING");
  auto soil = [&](int i) {
    // A node's soil member carries its active and passive springs added up, over the node's spring
    // area.
    const float sum = model.ActiveSideNodes[At(i)].Spring + model.PassiveSideNodes[At(i)].Spring;
    return F(wall[At(i)].SpringArea, 5, 3) + "  0.0  " + X(sum) + "   1";
  };
  if (n >= 1) {
    out.WriteLine("MEMBER  " + F(n, 3, 0) + F(n + 1, 5, 0) + F(1, 5, 0));
    out.WriteLine(soil(1));
  }
  // Member n+g joins ground joint n+g+1 to wall node g+1, carrying on from member n at node 1.
  for (int g = 1; g <= n - 1; ++g) {
    out.WriteLine(F(n + g, 11, 0) + F(n + g + 1, 5, 0) + F(g + 1, 5, 0));
    out.WriteLine(soil(g + 1));
  }

  auto supportMember = [&](int c) {
    return "MEMBER  " + F(n + c - 1, 3, 0) + F(n + c, 5, 0) + F(c, 5, 0);
  };
  // A node's support member carries the springs of all its acting supports
  // added up, as the band matrix does; it is written once, by the first of
  // them, since a second member of the same number would replace it.
  const std::vector<float> supportSpring = SupportSpringAtNode(model);
  std::vector<bool> written(supportSpring.size(), false);
  // Shared by the strut and anchor loops: a node outside 1 to n, or one already written, is
  // refused, so a node holding both a strut and an anchor is written by the strut loop alone.
  auto firstAt = [&](int node) {
    if (node < 1 || node > n || written[At(node)]) return false;
    written[At(node)] = true;
    return true;
  };
  out.WriteLine("*  STRUT  SPRING");
  for (int s = 1; s <= model.Counts.StrutCount; ++s) {
    const StrutSupport& st = model.StrutSupports[At(s)];
    if (st.State != 1 || !firstAt(st.Node)) continue;
    out.WriteLine(supportMember(st.Node));
    out.WriteLine("  1.  0.  " + X(supportSpring[At(st.Node)]) + "   1");
  }
  out.WriteLine("*  ANCHOR SPRING");
  for (int s = 1; s <= model.Counts.AnchorCount; ++s) {
    const AnchorSupport& an = model.AnchorSupports[At(s)];
    if (an.State != 1 || !firstAt(an.Node)) continue;
    out.WriteLine(supportMember(an.Node));
    // Anchors print the summed spring in fixed form, struts in exponent form.
    out.WriteLine(" 1.  0.  " + F(supportSpring[At(an.Node)], 1, 6) + "   1");
  }

  out.WriteLine("*    MEMBER  LOAD");
  if (n >= 2) {
    // Each element's load runs linearly from the intensity at its upper node to that at its lower
    // one, both with their signs reversed.
    out.WriteLine("MEMBER/LOAD  1    1  2  Y  " + F(-LoadIntensity(model, 1), 5, 3) +
                  F(-LoadIntensity(model, 2), 7, 3));
  }
  for (int k = 2; k <= n - 1; ++k) {
    out.WriteLine("             1 " + F(k, 4, 0) + "  2  Y  " + F(-LoadIntensity(model, k), 5, 3) +
                  F(-LoadIntensity(model, k + 1), 7, 3));
  }

  auto jointLoad = [&](int node, float value) {
    out.WriteLine("             1  " + F(node, 3, 0) + F(value, 6, 3));
  };
  out.WriteLine("*  STRUT  LOAD  ");
  out.WriteLine(kJointLoadHeading);
  // Unlike the spring members, each support writes its own load line: state 1 with its total
  // force, a strut in state 2 with its initial force.
  for (int s = 1; s <= model.Counts.StrutCount; ++s) {
    const StrutSupport& st = model.StrutSupports[At(s)];
    if (st.State == 1) jointLoad(st.Node, st.Ptotal);
    if (st.State == 2) jointLoad(st.Node, st.Pini);
  }
  out.WriteLine("*  ANCHOR LOAD  ");
  out.WriteLine(kJointLoadHeading);
  for (int s = 1; s <= model.Counts.AnchorCount; ++s) {
    const AnchorSupport& an = model.AnchorSupports[At(s)];
    if (an.State == 1) jointLoad(an.Node, an.Ptotal);
  }

  out.WriteLine("*  EQUIVALENT PLASTIC DISPLACEMENT LOAD");
  out.WriteLine(kJointLoadHeading);
  for (int i = 1; i <= n; ++i) {
    const float area = wall[At(i)].SpringArea;
    const ActiveSideNode& a = model.ActiveSideNodes[At(i)];
    const PassiveSideNode& p = model.PassiveSideNodes[At(i)];
    // Each side adds its own line; a side whose spring is 1 or less, or that has no plastic
    // displacement, adds none. Spring 2000, plastic displacement 0.01 and area 0.5 give a load of
    // 10.
    if (a.Spring > 1 && a.PlasticDisp != 0) jointLoad(i, a.Spring * a.PlasticDisp * area);
    if (p.Spring > 1 && p.PlasticDisp != 0) jointLoad(i, p.Spring * p.PlasticDisp * area);
  }
  out.WriteLine("END");
  out.WriteLine("/*");
}

void WriteStiffnessMatrix(TextWriter& out, const BandMatrix& band) {
  out.WriteLine(" STIFFNESS MATRIX");
  out.WriteLine(" NODE  EQ NO.      S1           S2          S3        S4");
  for (int a = 1; a <= band.Equations(); ++a) {
    // Two equations per node: equations 3 and 4 both give node 2 by integer division.
    out.WriteLine(F((a + 1) / 2, 5, 0) + F(a, 6, 0));
    std::string line;
    for (int j = 1; j <= kBandWidth; ++j) line += "  " + X(band(a, j));
    out.WriteLine(line);
  }
}

void WriteLoadVectorTrace(TextWriter& out, const LoadVector& load) {
  // Entry 0 is skipped, so the equations are numbered from 1.
  for (std::size_t i = 1; i < load.size(); ++i) {
    out.WriteLine(" Eqno. " + F(static_cast<int>(i), 3, 0) + "  ac()" + F(load[i], 6, 5));
  }
}

void WriteSolutionTrace(TextWriter& out, const RunModel& model, const LoadVector& load) {
  const int n = model.Counts.NodeCount;
  out.WriteLine(" DISPLACEMENT AND ROTATION");
  out.WriteLine("   No.    Disp.          Rotation");
  for (int i = 1; i <= n; ++i) {
    out.WriteLine(F(i, 5, 0) + "  " + X(load[At(DisplacementEquation(i))]) + "   " +
                  X(load[At(RotationEquation(i))]));
  }
  out.WriteLine(" PILE SHEAR AND MOMENT");
  out.WriteLine("   NO      LSHEAR      RSHEAR     LMOMENT     RMOMENT");
  for (int k = 1; k <= n - 1; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    out.WriteLine(F(k, 5, 0));
    out.WriteLine(F(e.ShearTop, 7, 4) + F(e.ShearBottom, 5, 4) + F(e.MomentTop, 5, 4) +
                  F(e.MomentBottom, 5, 4));
  }
  out.WriteLine(" SOIL REACTION");
  out.WriteLine("   NO      REACTION");
  for (int i = 1; i <= n; ++i) {
    // The soil reaction printed is the sum of both sides' spring reactions.
    const float r = model.ActiveSideNodes[At(i)].SpringReaction + model.PassiveSideNodes[At(i)].SpringReaction;
    out.WriteLine(F(i, 5, 0) + F(r, 7, 4));
  }
  out.WriteLine(" SUPPORT  REACTION");
  out.WriteLine(" NODE   INITIAL   REACTION");
  for (int s = 1; s <= model.Counts.StrutCount; ++s) {
    const StrutSupport& st = model.StrutSupports[At(s)];
    if (st.State != 1) continue;
    out.WriteLine(F(st.Node, 5, 0) + F(st.Ptotal, 7, 4) + F(st.Force, 7, 4) + "  (ST " + F(s, 3, 0) + ")");
  }
  for (int s = 1; s <= model.Counts.AnchorCount; ++s) {
    const AnchorSupport& an = model.AnchorSupports[At(s)];
    if (an.State != 1) continue;
    out.WriteLine(F(an.Node, 5, 0) + F(an.Ptotal, 7, 4) + F(an.Force, 7, 4) + "  (AN " + F(s, 3, 0) + ")");
  }
}

}  // namespace kadon
