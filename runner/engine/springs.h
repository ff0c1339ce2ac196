// The elasto-plastic soil spring of one node and one side of the wall.
//
// The spring acts with its elastic modulus k0 while the earth pressure
// stays between its limits; once the wall has moved past the elastic range
// the acting pressure is the limit and the spring drops to the small
// MinSoilSpring. That spring acts on the whole net displacement d, not on
// the movement past the edge: the pressure is the limit plus
// MinSoilSpring * d, so behind a wall that moves away it falls below the
// active limit by MinSoilSpring * |d| (below zero at the top of a
// cantilever in sand, whose active limit there is 0). Little for a wall
// that moves millimetres; a wall the soil's limits cannot hold can stand
// on it (mechanism.h).
//
//   pressure
//     P_hi |            ___________ (passive limit, spring MinSoilSpring)
//          |          /
//     P_0  |--------*  slope k0 (elastic, acting pressure P_0)
//          |      /
//     P_lo |_____/   (active limit, spring MinSoilSpring)
//          +--------------------------- wall movement into the soil
//
// On the retained side the wall moves into the soil with a positive net
// displacement d and the pressure is Pacted + Spring * d; on the excavation
// side it moves into the soil with a negative d and the pressure is
// Pacted - Spring * d.
//
// The law works on plain values: UpdateSoilSpring computes a trial state
// from the committed one and never changes it, so the caller commits by
// assigning the trial back (and repeating a trial gives the same answer).
#ifndef KADON_RUNNER_ENGINE_SPRINGS_H
#define KADON_RUNNER_ENGINE_SPRINGS_H

namespace kadon {

enum class SoilSide {
  Retained,    // the wall side: active limit PaLimit
  Excavation,  // the excavation side: active limit Pa
};

// The limits and the elastic state of one spring.
struct SpringLimits {
  float Lower = 0;       // active limit: PaLimit (retained side) or Pa (excavation side)
  float AtRest = 0;      // Po, the acting pressure of the elastic state
  float Upper = 0;       // passive limit Pp
  float SpringInit = 0;  // elastic modulus; 0 means no soil
};

// The part of a spring that the iteration changes.
struct SpringState {
  float Spring = 0;  // actual modulus: SpringInit or MinSoilSpring
  float Pacted = 0;  // acting pressure
};

// One update of a spring after a solution.
struct SpringTrial {
  SpringState State;       // the new state
  float Reaction = 0;      // Spring * (-d), with the old spring
  float NetPressure = 0;   // the old net pressure
  float Change = 0;        // signed change of net pressure this update makes
};

// Moves a spring between its elastic state and its limits for the net
// displacement d: a spring past a limit switches to MinSoilSpring with the
// limit as its acting pressure (also a yielded spring that held the other
// limit, unless MinSoilSpring is the elastic modulus itself); one back
// inside its elastic range returns to SpringInit and P_0; one that stays
// where it is changes nothing. The
// change is the old net pressure less the new one at the same d. On the
// excavation side d = 0 changes nothing. A spring of modulus 0 or a side
// without soil (SpringInit 0) is the caller's to skip.
SpringTrial UpdateSoilSpring(SoilSide side, const SpringLimits& limits, SpringState committed,
                             float netDisp, float minSoilSpring);

// At a node where a strut or an anchor acts, the support's spring takes
// the place of the soil's: the soil acts on the wall with its acting
// pressure alone, so the law the wall meets there jumps, at the edge of the
// elastic range, from the elastic pressure to the limit. The jump is a
// vertical segment of that law: a spring held at the edge's displacement
// with an acting pressure between the two sides of the jump is in its law
// (the law stays monotone, and the step keeps one solution). Such a spring
// is kept as yielded (MinSoilSpring) with its pressure between the two;
// the next update of the iteration moves it off the segment.

// The net displacement of the edge of the elastic range towards the
// passive limit (`upper`) or the active limit.
float SpringEdgeDisp(SoilSide side, const SpringLimits& limits, bool upper);

// 0 when the state is not on a segment of its jump; else +1 for the
// segment at the passive edge, -1 for the one at the active edge (the one
// whose edge lies nearer the net displacement d, when both could hold).
int JumpSegment(SoilSide side, const SpringLimits& limits, SpringState state, float d, float minSoilSpring);

// Away from supports the two sides of a law's jump at an edge also spread
// the pressure differently (the acting pressure as a load along the wall,
// the spring's at the node); the continuation may hold a spring at an edge
// in a blend of the two states, its modulus between the elastic one and
// MinSoilSpring. How far such a spring lies from its law at the net
// displacement d: by the elastic modulus times its distance from the
// nearer edge, or by as much as its pressure lies outside the jump there.
float BlendGap(SoilSide side, const SpringLimits& limits, SpringState state, float d, float minSoilSpring);
// Whether a state is such a blend.
inline bool IsBlend(const SpringLimits& limits, SpringState state, float minSoilSpring) {
  const float lo = minSoilSpring < limits.SpringInit ? minSoilSpring : limits.SpringInit;
  const float hi = minSoilSpring < limits.SpringInit ? limits.SpringInit : minSoilSpring;
  return state.Spring > lo && state.Spring < hi;
}

// Keeps in `maxChange` the signed value of largest magnitude.
inline void RaiseMaxChange(float& maxChange, float change) {
  const float a = change < 0 ? -change : change;
  const float b = maxChange < 0 ? -maxChange : maxChange;
  if (a > b) maxChange = change;
}

// The plastic displacement carried into the next step: when the net
// displacement d = disp - plasticDisp lies beyond the elastic range, the
// plastic displacement moves so that the net displacement lies just at the
// elastic limit; within the range it is kept. A side without soil
// (SpringInit 0) has no elastic range and keeps its plastic displacement.
float CarriedPlasticDisp(SoilSide side, const SpringLimits& limits, float netDisp, float disp,
                         float plasticDisp);

// The spring stiffness of a refill node near the top of the refill, within
// the transition length below its top: it rises linearly from half the
// refill stiffness at the top to the full stiffness at the end of the
// transition.
inline constexpr float kRefillTransition = 0.5f;
float RefillTransitionSpring(float modulusPerGap, float depth, float top, float tribLength);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_SPRINGS_H
