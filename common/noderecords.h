// The working state of the wall in the analysis engine: per node the beam
// state (WallNode) and the soil on either side (ActiveSideNode for the
// retained side, PassiveSideNode for the excavation side); per element the
// section per metre of wall and the end forces (ElementResult).
//
// Plain records in tables sized once per run and used from index 1: nodes
// 1..NodeCount from the top of the wall down, element i joining node i and
// node i + 1 (the entry of the last node is not an element). They hold no
// pointers, so a copy of the tables is a complete snapshot of the wall.
//
// Units: depths and lengths m; pressures and stresses force/m2 (t or kN by
// the unit system); spring moduli force/m3; forces per m of wall; angles in
// degrees; displacements m. Values are single precision, indexes 16-bit, as
// results and file texts depend on it.
//
// Signs: a positive displacement moves the wall towards the retained side,
// a negative one towards the excavation. On the retained side a negative net
// displacement relaxes the soil towards its active limit; on the excavation
// side the senses are reversed.
#ifndef KADON_COMMON_NODERECORDS_H
#define KADON_COMMON_NODERECORDS_H

#include <cstdint>

namespace kadon {

// Beam state of the wall at a node.
struct WallNode {
  int16_t Profile = 0;      // profile layer that holds the node
  float TribLength = 0;     // half the distance between the two neighbours
                            // (to the one neighbour at either end)
  float SpringArea = 0;     // wall face the soil springs stand for:
                            // TribLength x ActiveWidth (TribLength alone in
                            // the slices excavated so far)
  float Depth = 0;          // below the top of the wall
  float DepthInLayer = 0;   // Depth minus the top of the node's layer
  float Disp = 0;           // horizontal displacement of the latest solution
  float Rotation = 0;       // rotation of the latest solution
  float ActiveWidth = 0;    // active-side width ratio of the section
  float WidthRatio = 0;     // passive width ratio / active width ratio
  int16_t OutputFlag = 0;   // 1: the node's results are listed
  int16_t PassiveSoil = 0;  // soil set by a fill on the excavation side;
                            // 0: the soil of the profile layer
  int16_t ActiveSoil = 0;   // the same on the retained side
  int16_t SlabFlag = 0;     // 1: a built slab, or the refill of a built
                            // inner wall, holds the node
  float RefDisp = 0;        // Disp when the slab or inner wall was built
  float SlabSpring = 0;     // stiffness of the slab or refill spring
  float RefDispExtra = 0;   // further reference displacement of the slab
                            // spring; 0 except in a back analysis
  float SlabPreload = 0;    // SlabSpring x RefDisp: the spring's force at
                            // zero displacement
};

// Soil on the retained side of a node.
struct ActiveSideNode {
  float Surcharge = 0;       // vertical stress from surcharges, loads, slopes
  float Overburden = 0;      // vertical effective stress of the soil above
  float Cohesion = 0;        // C at the node
  float Phi = 0;             // friction angle, degrees
  float SpringInit = 0;      // elastic modulus of subgrade reaction
  float Spring = 0;          // modulus of the current iteration: SpringInit
                             // while elastic, the minimum at a limit
  float Ka = 0;              // active coefficient
  float K0 = 0;              // at-rest coefficient, 1 - sin(phi)
  float Kp = 0;              // passive coefficient
  float Pa = 0;              // active pressure of the pressure model
  float Po = 0;              // at-rest pressure: the step's initial pressure
  float Pp = 0;              // passive limit pressure
  float PaLimit = 0;         // active limit: Pa raised by the minimum active
                             // pressure and arching rules
  float Pacted = 0;          // pressure acting in the current iteration
  float Water = 0;           // net water pressure on the wall
  float Other = 0;           // pressure given directly by PRESSURE
  float FinalPressure = 0;   // net pressure after the solution (both sides)
  float SpringReaction = 0;  // -NetDisp x SpringArea x Spring
  float PlasticDisp = 0;     // plastic displacement carried from earlier steps
  float NetDisp = 0;         // Disp - PlasticDisp
};

// Soil on the excavation side of a node: as the retained side, without the
// active limit and the final pressure.
struct PassiveSideNode {
  float Surcharge = 0;
  float Overburden = 0;
  float Cohesion = 0;
  float Phi = 0;
  float SpringInit = 0;
  float Spring = 0;
  float Ka = 0;
  float K0 = 0;
  float Kp = 0;
  float Pa = 0;  // active pressure on the excavation side
  float Po = 0;
  float Pp = 0;
  float Pacted = 0;
  float Water = 0;  // only where a water-pressure diagram puts it here
  float Other = 0;
  float SpringReaction = 0;
  float PlasticDisp = 0;
  float NetDisp = 0;
};

// Section and end forces of the element below a node.
struct ElementResult {
  float Area = 0;         // section area per m of wall (area / spacing)
  float Inertia = 0;      // second moment of area per m in force now
                          // (reduced at a plastic hinge)
  float Modulus = 0;      // elastic modulus E
  float ShearTop = 0;     // shear at the upper node
  float ShearBottom = 0;  // shear at the lower node
  float MomentTop = 0;    // bending moment at the upper node
  float MomentBottom = 0; // bending moment at the lower node
  float Inertia0 = 0;     // second moment of area per m of the section
  float YieldMoment = 0;  // yield moment per m; 0 or less: no hinge check
};

}  // namespace kadon

#endif  // KADON_COMMON_NODERECORDS_H
