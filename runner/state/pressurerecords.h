// The earth-pressure and water settings that the step commands choose and
// the engine reads when a step is analysed: the Peck diagram, the user's
// earth-pressure table, the ground-water levels and the direct
// water-pressure diagram. (The Rankine/Coulomb settings are PressureModel.)
//
// Values are single precision as the records are single; depths in m below
// the top of the wall; pressures in t/m2 (metric) or kN/m2 (SI).
#ifndef KADON_RUNNER_STATE_PRESSURERECORDS_H
#define KADON_RUNNER_STATE_PRESSURERECORDS_H

#include <cstdint>
#include <vector>

namespace kadon {

// The apparent-pressure diagram of the retained side. Its height rises from
// 0 at the top to the full value at UpperFraction x H, stays full down to
// (1 - LowerFraction) x H and falls to 0 at H = excavation + DepthBelow.
struct PeckSettings {
  float PeckCoefficient = 0;   // PECK and PECK2: height = coefficient Ka rth
  float Peck1Coefficient = 0;  // PECK1: height = coefficient rth
  float UpperFraction = 0;
  float LowerFraction = 0;
  float DepthBelow = 0;        // below the excavation level, added to give H
  float Rth = 0;               // vertical pressure of the diagram; 0: from the soil
  int16_t PeckType = 0;        // 0 none, 1 PECK, 2 PECK1, 3 PECK2
};

struct EarthPoint {
  float Depth = 0;
  float Pressure = 0;
};

// The user's table of active pressure against depth, points in input order.
// Its capacity is the largest table the first pass over the input file
// found (ModelCounts::EarthPointCount); Count is the number of points in
// force, 0 when no table is.
struct EarthTable {
  std::vector<EarthPoint> Points;  // 1..Count; entry 0 unused
  int Count = 0;
};

// The ground-water levels of both sides and the unit weight of water.
struct GroundWater {
  float WallSideLevel = 0;  // 0: no level given (the wall bottom is taken)
  // A level given by the step's GWL command is kept multiplied by
  // kGivenLevelMark until the step's set-up takes it: a stored value above
  // 100 is such a level. A level kept from earlier steps follows the
  // excavation down.
  float ExcavationSideLevel = 0;
  float WaterUnitWeight = 0;  // 0 until the first GWL command
};
inline constexpr float kGivenLevelMark = 100000.0f;

// A water-pressure diagram given directly by three points.
struct WaterTable {
  float Y1 = 0, W1 = 0;
  float Y2 = 0, W2 = 0;
  float Y3 = 0, W3 = 0;
  // 1 once a diagram with a non-zero pressure was given; from then on the
  // water pressure is the diagram's (never set back to 0).
  int16_t Given = 0;
};

}  // namespace kadon

#endif  // KADON_RUNNER_STATE_PRESSURERECORDS_H
