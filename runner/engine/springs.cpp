#include "runner/engine/springs.h"

#include <algorithm>
#include <cmath>

namespace kadon {

namespace {

// Net pressure at displacement d with the given state.
float NetPressureOf(SoilSide side, SpringState s, float d) {
  return side == SoilSide::Retained ? s.Pacted + s.Spring * d : s.Pacted - s.Spring * d;
}

}  // namespace

SpringTrial UpdateSoilSpring(SoilSide side, const SpringLimits& limits, SpringState committed,
                             float netDisp, float minSoilSpring) {
  const float d = netDisp;
  SpringTrial t;
  t.State = committed;
  t.Reaction = committed.Spring * (-d);
  t.NetPressure = side == SoilSide::Retained ? committed.Pacted - t.Reaction
                                             : committed.Pacted + t.Reaction;
  if (side == SoilSide::Excavation && d == 0) return t;

  // Which limit lies in the direction of the movement, and how far the
  // elastic range reaches that way (a signed displacement).
  const bool towardsUpper = side == SoilSide::Retained ? d >= 0 : d < 0;
  const float k0 = limits.SpringInit;
  bool elastic;
  if (side == SoilSide::Retained) {
    elastic = towardsUpper ? d <= (limits.Upper - limits.AtRest) / k0
                           : d >= -(limits.AtRest - limits.Lower) / k0;
  } else {
    elastic = towardsUpper ? d >= (limits.AtRest - limits.Upper) / k0
                           : d <= (limits.AtRest - limits.Lower) / k0;
  }

  if (elastic) {
    if (committed.Spring != k0) {
      t.State.Pacted = limits.AtRest;
      t.State.Spring = k0;
      t.Change = t.NetPressure - NetPressureOf(side, t.State, d);
    }
  } else {
    const float limit = towardsUpper ? limits.Upper : limits.Lower;
    // A yielded spring that the wall has carried past its other limit (a toe
    // kicked back into the soil it had pulled away from) takes the limit of
    // the side it now lies on; left at the first, the iteration could end
    // with a toe pushed into the soil that resists only with its active
    // limit.
    const bool atOtherLimit =
        committed.Spring == minSoilSpring && minSoilSpring != k0 && committed.Pacted != limit;
    if (committed.Spring != minSoilSpring || atOtherLimit) {
      t.State.Pacted = limit;
      t.State.Spring = minSoilSpring;
      t.Change = t.NetPressure - t.State.Pacted;
    }
  }
  return t;
}

float SpringEdgeDisp(SoilSide side, const SpringLimits& limits, bool upper) {
  const float k0 = limits.SpringInit;
  if (side == SoilSide::Retained) {
    return upper ? (limits.Upper - limits.AtRest) / k0 : -(limits.AtRest - limits.Lower) / k0;
  }
  return upper ? (limits.AtRest - limits.Upper) / k0 : (limits.AtRest - limits.Lower) / k0;
}

namespace {

// Whether the edge towards the passive limit lies nearer the net
// displacement d than the one towards the active limit.
bool NearerUpperEdge(SoilSide side, const SpringLimits& limits, float d) {
  const float upper = SpringEdgeDisp(side, limits, true), lower = SpringEdgeDisp(side, limits, false);
  return std::fabs(d - upper) <= std::fabs(d - lower);
}

}  // namespace

int JumpSegment(SoilSide side, const SpringLimits& limits, SpringState state, float d, float minSoilSpring) {
  if (state.Spring != minSoilSpring || minSoilSpring == limits.SpringInit || limits.SpringInit == 0) return 0;
  if (!(state.Pacted > limits.Lower && state.Pacted < limits.Upper)) return 0;
  return NearerUpperEdge(side, limits, d) ? 1 : -1;
}

float BlendGap(SoilSide side, const SpringLimits& limits, SpringState state, float d, float minSoilSpring) {
  const double sign = side == SoilSide::Retained ? 1.0 : -1.0;
  const double acting = state.Pacted + sign * state.Spring * d;
  const bool atUpper = NearerUpperEdge(side, limits, d);
  const double edge = SpringEdgeDisp(side, limits, atUpper);
  const double limit = atUpper ? limits.Upper : limits.Lower;
  const double yielded = limit + sign * minSoilSpring * edge;
  const double lo = std::min(limit, yielded), hi = std::max(limit, yielded);
  const double outside = acting < lo ? acting - lo : acting > hi ? acting - hi : 0.0;
  const double off = static_cast<double>(limits.SpringInit) * (d - edge);
  const double gap = std::fabs(off) > std::fabs(outside) ? off : outside;
  // The edge and the blend are single precision.
  return std::fabs(gap) <= 1e-6 * (std::fabs(limit) + std::fabs(limits.AtRest) + 1) ? 0.0f : static_cast<float>(gap);
}

float CarriedPlasticDisp(SoilSide side, const SpringLimits& limits, float netDisp, float disp,
                         float plasticDisp) {
  const float k0 = limits.SpringInit;
  if (k0 == 0) return plasticDisp;
  const float d = netDisp;
  // Elastic reach towards the excavation (d < 0) and towards the retained
  // soil (d >= 0).
  float reachNegative, reachPositive;
  if (side == SoilSide::Retained) {
    reachNegative = (limits.AtRest - limits.Lower) / k0;
    reachPositive = (limits.Upper - limits.AtRest) / k0;
  } else {
    reachNegative = (limits.Upper - limits.AtRest) / k0;
    reachPositive = (limits.AtRest - limits.Lower) / k0;
  }
  if (d < 0) {
    if (-d > reachNegative) return disp + reachNegative;
  } else if (d > reachPositive) {
    return disp - reachPositive;
  }
  return plasticDisp;
}

float RefillTransitionSpring(float modulusPerGap, float depth, float top, float tribLength) {
  const float ramp = (depth - top) / kRefillTransition;
  return modulusPerGap * (0.5f + 0.5f * ramp) * tribLength;
}

}  // namespace kadon
