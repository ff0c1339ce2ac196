// The runner's records of the model section, the run's settings and the
// depth lists from which the wall's nodes are made.
//
// Values are single precision as the records are single; depths in m below
// the top of the wall; forces in t (metric) or kN (SI).
#ifndef KADON_RUNNER_STATE_MODELRECORDS_H
#define KADON_RUNNER_STATE_MODELRECORDS_H

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/degree.h"

namespace kadon {

// A soil. Table entry 0 is the empty soil (all zero): a side without soil.
struct SoilProp {
  std::string Name;  // exactly 30 characters, padded or cut
  float rt = 0;      // unit weight
  float rsub = 0;    // submerged unit weight, never above rt
  float CTop = 0;    // cohesion at the top of the layer
  float PhiTop = 0;  // friction angle at the top, degrees
  float KsTop = 0;   // subgrade reaction at the top
  float CBot = 0;
  float PhiBot = 0;
  float KsBot = 0;
};

// A layer of the soil profile; layer 1 is the uppermost.
struct ProfileLayer {
  float Top = 0;            // bottom of the layer above (0 for layer 1)
  float Bottom = 0;         // rounded to 0.1 m, never negative
  int16_t ActiveSoil = 0;   // soil on the retained side; 0: none
  int16_t PassiveSoil = 0;  // soil on the excavation side; 0: none
};

// A section of the vertical wall, down to its depth.
struct WallSection {
  float Depth = 0;    // rounded to 0.1 m, never negative
  float Area = 0;     // m2
  float Inertia = 0;  // m4
  float Modulus = 0;  // E
  float Space = 0;    // spacing of the members; 1 when not positive
  float pRatio = 0;   // passive earth-acting width / Space, within (0, 1]
  float aRatio = 0;   // the same on the active side
  float Myield = 0;   // yield moment; 0: no plastic hinge check
};

// Support states: 0 not built, 1 built, 2 (struts only) built with a
// pre-load whose installation displacement is still to be computed, 3
// removed.

// A strut. Spring and forces are per metre of wall.
struct StrutSupport {
  float Depth = 0;         // rounded to 0.1 m
  int16_t Node = 0;        // wall node at the strut
  float Area = 0;          // of one strut, m2
  float Length = 0;        // 10 when the file gives 0
  float Space = 0;         // spacing along the wall; 1 when the file gives 0
  float Spring = 0;        // E Area / (Length Space)
  float Pini = 0;          // pre-load per m of wall
  float Dini = 0;          // installation displacement, m (sign of Disp)
  float Loss = 0;          // loss of the pre-load as a fraction
  float Pdisp = 0;         // Spring x Dini, set at construction
  float Ptotal = 0;        // (1 - Loss) Pini + Pdisp, set at construction
  float Force = 0;         // axial force per m in the latest step
  float RefDispExtra = 0;  // extra reference displacement; 0 except in a back analysis
  float ForceExtra = 0;    // force per strut added to the listed force; likewise
  int16_t State = 0;
};

// An anchor; its spring and forces are horizontal, per metre of wall.
struct AnchorSupport {
  float Depth = 0;
  int16_t Node = 0;
  float Area = 0;
  float Length = 0;  // free length; 10 when the file gives 0
  float Angle = 0;   // below the horizontal, degrees
  float Space = 0;
  float Spring = 0;  // E Area cos(Angle) / (Length Space)
  float Pini = 0;    // tension x cos(Angle) / Space
  float Dini = 0;
  float Loss = 0;
  float Pdisp = 0;
  float Ptotal = 0;
  float Force = 0;
  float RefDispExtra = 0;
  float ForceExtra = 0;
  int16_t State = 0;
};

// The force along an anchor inclined `angleDegrees` below the horizontal,
// from the horizontal force it carries (Space x Force, or a pre-load times
// Space). The caller forms that product in the precision it has always
// used: the back analysis in double, the listing and result files in single.
inline double AnchorAxialForce(double horizontal, double angleDegrees) {
  return horizontal / std::cos(angleDegrees * kDegree);
}

// A slab; its spring is kept per node in the wall nodes.
struct SlabSupport {
  float Depth = 0;
  int16_t Node = 0;
  float Thickness = 0;
  float Length = 0;        // 10 when the file gives 0
  float Force = 0;         // slab force of the latest step
  float RefDispExtra = 0;  // the back analysis's two working values; 0 in an
  float ForceExtra = 0;    // analysis run
  int16_t Installed = 0;   // 0 not built, 1 built, 3 removed
};

// An inner wall, with the refill between it and the wall.
struct InnerWall {
  float Top = 0;          // rounded to 0.1 m, never negative
  float Bottom = 0;       // likewise, below Top
  int16_t Installed = 0;  // 0 not built, 1 built with its refill, 3 removed
};

// A strip load (LOAD, LOAD2) or the load of a slope change (SLOPE).
struct LoadRecord {
  int16_t SlopeAngle = 0;  // slope of the ground behind the wall, degrees (SLOPE)
  float PlaneDepth = 0;    // depth of the loading plane (stays 0 for a slope)
  float X1 = 0;            // distance of the first end from the wall; negative:
                           // the load stands on the excavation side
  float P1 = 0;            // intensity at X1
  float X2 = 0;
  float P2 = 0;
  int16_t LoadKind = 0;    // 1 LOAD, 2 LOAD2 and SLOPE: the factor of the stress
};

// A lateral pressure given directly over a depth range (PRESSURE).
struct PressureRecord {
  float Y1 = 0;  // upper depth
  float P1 = 0;  // pressure at Y1; negative: on the excavation side
  float Y2 = 0;
  float P2 = 0;
  int16_t Given = 0;  // 1 when P1 or P2 is not 0
};

// The excavation level and the two before it.
struct ExcavationState {
  float ExcavationDepth = 0;
  float PreviousExcavationDepth = 0;
  float EarlierExcavationDepth = 0;
  int ExcavatedFlag = 0;  // the current step excavates
};

// The earth-pressure model of the retained side.
struct PressureModel {
  float PaFactor = 0;      // a of the minimum active pressure a Pa + b Po
  float PoFactor = 0;      // b
  float WallFriction = 0;  // wall friction as a fraction of phi (0: Rankine)
  int16_t InForce = 0;     // 1 while Rankine/Coulomb is the model
};

struct IterationSettings {
  float MaxIterations = 10;
  float Tolerance = 0.01f;
  float Relaxation = 1.0f;
};

// The depths collected by the first pass over the input file. They live from
// the start of the run until the nodes are assigned. Lists are used from
// index 1 and hold at most kCapacity entries.
struct DepthLists {
  static constexpr int kCapacity = 1000;

  std::vector<double> KeyDepths;      // depths that must get a node; later
                                      // the node depths
  int KeyDepthCount = 0;
  std::vector<double> SupportDepths;  // struts, anchors and slabs; later the
                                      // filtered key depths
  int SupportDepthCount = 0;
  std::vector<double> OutputPoints;   // depths whose results are listed
  int OutputPointCount = 0;
  bool AllPoints = false;             // every node is an output point
  double WallBottom = 0;              // deepest VWALL section
  double DeepestExcavation = 0;
  // The depths of a POINT MINUS line (by its line in the file, from 0): how
  // many it gives, and those that remove nothing, since no record or level
  // put a key depth or an output point there (a node the division alone
  // places stays).
  struct PointRemovals {
    int Given = 0;
    std::vector<double> Idle;
  };
  std::map<int, PointRemovals> Removals;
};

}  // namespace kadon

#endif  // KADON_RUNNER_STATE_MODELRECORDS_H
