#include "runner/engine/continuation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "common/numtext.h"
#include "common/textutil.h"
#include "runner/engine/hingebranch.h"
#include "runner/engine/solutioncheck.h"
#include "runner/engine/springs.h"
#include "runner/engine/wallnodes.h"

namespace kadon {

namespace {

// Halvings of a Newton step before the continuation gives up.
constexpr int kHalvings = 30;
// The out-of-balance pressure, as a fraction of the tolerance, that is
// rounding: a state blocked there is taken as solved.
constexpr double kSolvedResidual = 0.01;
// Two residuals of one discrete state closer than this, relatively, are
// one: the continuation has come round to a state it had left.
constexpr double kSameResidual = 1e-6;
// The least share of their Newton steps the hinges take: each time the
// continuation comes round with every jump a segment, the share is halved,
// and below this it ends.
constexpr double kShortestHingeShare = 0.25;
// A line search creeps where the Newton direction leads into a jump of a
// spring's law that it does not see: steps this short that lower the
// residual by less than this share, this many times running, are a block
// (followed on, they halve a few dozen times for a few thousandths).
constexpr double kCreepLength = 1.0 / 64;
constexpr double kCreepFall = 0.01;
constexpr int kCreepSteps = 2;

// One soil spring the iteration updates.
struct SoilSpring {
  SoilSide Side = SoilSide::Retained;
  int Node = 0;
  SpringLimits Limits;
  float Elastic = 0;  // the acting pressure of its elastic branch
  // At a node where a support acts: the wall meets the soil's acting
  // pressure alone, and the law jumps at the edges (springs.h).
  bool AtSupport = false;
};

class StepSystem {
public:
  StepSystem(RunModel& model, SolverArrays& arrays) : m_(model), a_(arrays) {
    const int nodes = m_.Counts.NodeCount;
    n_ = 2 * nodes;
    band_.Resize(n_);
    f_.assign(At(n_) + 1, 0.0);
    const float excavation = m_.Excavation.ExcavationDepth;
    for (int i = 1; i <= nodes; ++i) {
      const ActiveSideNode& a = m_.ActiveSideNodes[At(i)];
      if (a.Spring != 0 && a.SpringInit != 0) {
        // A spring that left its elastic branch comes back to it at rest.
        const float elastic = a.Spring == a.SpringInit ? a.Pacted : a.Po;
        springs_.push_back({SoilSide::Retained, i, {a.PaLimit, a.Po, a.Pp, a.SpringInit}, elastic});
      }
    }
    for (int i = 1; i <= nodes; ++i) {
      const PassiveSideNode& p = m_.PassiveSideNodes[At(i)];
      if (m_.WallNodes[At(i)].Depth < excavation) continue;
      if (p.Spring != 0 && p.SpringInit != 0) {
        const float elastic = p.Spring == p.SpringInit ? p.Pacted : p.Po;
        springs_.push_back({SoilSide::Excavation, i, {p.Pa, p.Po, p.Pp, p.SpringInit}, elastic});
      }
    }
    const std::vector<int> acting = ActingSupportAtNode(m_);
    for (SoilSpring& s : springs_) {
      s.AtSupport = acting[At(s.Node)] != 0 && m_.MinSoilSpring != s.Limits.SpringInit;
    }
    kept_.resize(springs_.size());
    jump_.assign(springs_.size(), 0);
    t_.assign(springs_.size(), 0.0);
    entry_.assign(springs_.size(), 0);
    KeepBranches();
  }

  int Equations() const { return n_; }

  // The discrete state of the continuation, folded into 64 bits: every
  // spring's branch (elastic, at a limit, or on the segment of a jump),
  // the elements softer than their sections, and whether every jump is a
  // segment. With the residual it comes back with, it says the
  // continuation has come round (a cycle of the branches and hinges);
  // between two visits the displacements and inertias may drift in their
  // last digits, so no exact repeat need ever occur.
  uint64_t DiscreteState() const {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) {
      h = (h ^ v) * 0x9e3779b97f4a7c15ull;
      h ^= h >> 29;
    };
    for (size_t k = 0; k < springs_.size(); ++k) {
      const SoilSpring& s = springs_[k];
      float spring, pacted;
      if (s.Side == SoilSide::Retained) {
        const ActiveSideNode& a = m_.ActiveSideNodes[At(s.Node)];
        spring = a.Spring, pacted = a.Pacted;
      } else {
        const PassiveSideNode& p = m_.PassiveSideNodes[At(s.Node)];
        spring = p.Spring, pacted = p.Pacted;
      }
      const uint64_t branch = jump_[k] != 0                   ? (jump_[k] > 0 ? 3u : 4u)
                              : spring == s.Limits.SpringInit ? 0u
                              : pacted == s.Limits.Upper      ? 1u
                                                              : 2u;
      mix(branch);
    }
    for (int k = 1; k <= m_.Counts.NodeCount - 1; ++k) {
      const ElementResult& e = m_.ElementResults[At(k)];
      if (e.Inertia < e.Inertia0) mix(static_cast<uint64_t>(k) + 8);
    }
    mix(segments_ ? 1u : 0u);
    return h;
  }

  // Keeps the springs' current branches: where both branches of a spring
  // hold at a displacement (past its elastic edge, within the step of its
  // law), SetBranches keeps the one kept here, or with `keepCurrent` the
  // one the spring has.
  void KeepBranches() {
    for (size_t k = 0; k < springs_.size(); ++k) {
      const SoilSpring& s = springs_[k];
      if (s.Side == SoilSide::Retained) {
        const ActiveSideNode& a = m_.ActiveSideNodes[At(s.Node)];
        kept_[k] = {a.Spring, a.Pacted};
      } else {
        const PassiveSideNode& p = m_.PassiveSideNodes[At(s.Node)];
        kept_[k] = {p.Spring, p.Pacted};
      }
    }
  }

  // Gives every spring the branch its law takes at the displacements `u`;
  // true when any spring changed.
  // With `firstOnly` only the first spring (in the springs' fixed order)
  // whose branch changes takes its new one: one change at a time cannot
  // cycle where changing all at once alternates between two sets.
  bool SetBranches(const LoadVector& u, bool keepCurrent = false, bool firstOnly = false) {
    bool changed = false;
    size_t k = 0;
    for (const SoilSpring& s : springs_) {
      if (changed && firstOnly) break;
      float spring, pacted, plastic;
      if (s.Side == SoilSide::Retained) {
        const ActiveSideNode& a = m_.ActiveSideNodes[At(s.Node)];
        spring = a.Spring, pacted = a.Pacted, plastic = a.PlasticDisp;
      } else {
        const PassiveSideNode& p = m_.PassiveSideNodes[At(s.Node)];
        spring = p.Spring, pacted = p.Pacted, plastic = p.PlasticDisp;
      }
      // The net displacement as the solution stores it (single precision).
      const float disp = static_cast<float>(u[At(DisplacementEquation(s.Node))]);
      const int segment = jump_[k];
      const SpringState branch = segments_ || (s.AtSupport && supportSegments_)
                                     ? SegmentBranch(k, s, disp - plastic, {spring, pacted})
                                     : Branch(s, disp - plastic, keepCurrent ? SpringState{spring, pacted} : kept_[k]);
      // Entering or leaving a segment at the pressure the spring has is a
      // change of branch too.
      if (jump_[k] != segment) changed = true;
      ++k;
      if (branch.Spring == spring && branch.Pacted == pacted) continue;
      changed = true;
      SetState(s, branch);
    }
    return changed;
  }

  // Builds the system of the current branches and returns the weighed sum
  // of squares of its residual at `u`.
  double Residual(const LoadVector& u) {
    Build();
    return Imbalance(u, nullptr);
  }

  // The weighed sum of squares of the residual of the system built last at
  // `u`; with `force`, the residual itself (K u - f per equation).
  double Imbalance(const LoadVector& u, LoadVector* force) const {
    if (force) force->assign(f_.size(), 0.0);
    double sum = 0;
    for (int r = 1; r <= n_; ++r) {
      double ku = 0;
      for (int c = 1; c <= kBandWidth && r + c - 1 <= n_; ++c) ku += band_(r, c) * u[At(r + c - 1)];
      for (int c = 2; c <= kBandWidth && r - c + 1 >= 1; ++c) ku += band_(r - c + 1, c) * u[At(r - c + 1)];
      if (force) (*force)[At(r)] = ku - f_[At(r)];
      const double residual = (ku - f_[At(r)]) / ResidualArea(m_.WallNodes[At((r + 1) / 2)], r);
      sum += residual * residual;
    }
    return std::isfinite(sum) ? sum : HUGE_VAL;
  }

  // The solution of the system that Residual built last; false at a bad
  // pivot. A spring on the segment of its jump is held at the edge's
  // displacement: its acting pressure is the unknown that holds it there.
  bool Solve(LoadVector& u) {
    // A spring that cannot be held at its edge leaves its segment, and the
    // system of the branches that leaves is solved again.
    for (;;) {
      // A spring held on a blended segment enters the factorised system at
      // its elastic end; its t is an unknown of the hold.
      bool blended = false;
      for (size_t k = 0; k < springs_.size(); ++k) {
        if (jump_[k] == 0 || springs_[k].AtSupport) continue;
        SetState(springs_[k], Blend(springs_[k], jump_[k] > 0, 0));
        blended = true;
      }
      if (blended) Build();
      a_.Band = band_;
      a_.BadPivots.clear();
      if (!BandSolve(a_.Band, a_.BadPivots)) return false;
      u = f_;
      BandSubstitute(a_.Band, u);
      if (HoldAtEdges(u)) break;
      Build();
    }
    for (int r = 1; r <= n_; ++r) {
      if (!std::isfinite(u[At(r)])) return false;
    }
    return true;
  }

  // The element end forces at `u` with the current branches' loads.
  void MemberForces(const LoadVector& u) {
    ElementLoadVector(m_, a_.Loads, nullptr);
    ComputeMemberForces(a_.Loads, u, m_, &a_.StiffnessInertia);
  }

private:
  float& Pacted(const SoilSpring& s) {
    return s.Side == SoilSide::Retained ? m_.ActiveSideNodes[At(s.Node)].Pacted : m_.PassiveSideNodes[At(s.Node)].Pacted;
  }
  float Plastic(const SoilSpring& s) const {
    return s.Side == SoilSide::Retained ? m_.ActiveSideNodes[At(s.Node)].PlasticDisp
                                        : m_.PassiveSideNodes[At(s.Node)].PlasticDisp;
  }

  SpringState SegmentBranch(size_t k, const SoilSpring& s, float d, SpringState current) {
    if (!s.AtSupport) return FreeSegmentBranch(k, s, d, current);
    const float kMin = m_.MinSoilSpring;
    const SpringState elastic{s.Limits.SpringInit, s.Elastic};
    if (jump_[k] != 0) {
      const bool upper = jump_[k] > 0;
      const float limit = upper ? s.Limits.Upper : s.Limits.Lower;
      if (upper ? current.Pacted <= s.Elastic : current.Pacted >= s.Elastic) {
        jump_[k] = 0;
        return elastic;
      }
      if (upper ? current.Pacted >= limit : current.Pacted <= limit) {
        jump_[k] = 0;
        return {kMin, limit};
      }
      return current;
    }
    if (current.Spring == elastic.Spring) {
      const SpringTrial t = UpdateSoilSpring(s.Side, s.Limits, current, d, kMin);
      if (t.State.Spring == current.Spring) return current;
      jump_[k] = t.State.Pacted == s.Limits.Upper ? 1 : -1;
      return {kMin, current.Pacted};
    }
    // At a limit: back across its edge, the spring enters the segment; past
    // the other limit it takes that one.
    const SpringTrial t = UpdateSoilSpring(s.Side, s.Limits, current, d, kMin);
    if (t.State.Pacted != current.Pacted) {
      if (t.State.Spring != kMin) {
        jump_[k] = current.Pacted == s.Limits.Upper ? 1 : -1;
        return {kMin, current.Pacted};
      }
      return t.State;
    }
    return current;
  }

  // Away from supports the elastic state and the yielded one spread the
  // pressure differently (the acting pressure as a load along the wall,
  // the spring at the node), so at an edge the law's two sides are two
  // representations, not only two pressures. The segment between them is
  // the blend of the two: at t = 0 the elastic state, at t = 1 the
  // yielded one, modulus and acting pressure alike; a spring on it is held
  // at the edge by its t, and leaves it where t passes 0 or 1. Entering
  // and leaving change nothing of the system, so the residual does not
  // jump there.
  SpringState Blend(const SoilSpring& s, bool upper, double t) const {
    const double limit = upper ? s.Limits.Upper : s.Limits.Lower;
    return {static_cast<float>((1 - t) * s.Limits.SpringInit + t * m_.MinSoilSpring),
            static_cast<float>((1 - t) * s.Elastic + t * limit)};
  }

  SpringState FreeSegmentBranch(size_t k, const SoilSpring& s, float d, SpringState current) {
    const float kMin = m_.MinSoilSpring;
    if (jump_[k] != 0) {
      const bool upper = jump_[k] > 0;
      // Past the end it entered from, the hold asks for more of the state
      // the spring left as inconsistent: the other end is taken.
      const bool toElastic = t_[k] > 1 ? entry_[k] == 1 : t_[k] < 0 ? entry_[k] != 0 : false;
      const bool toLimit = t_[k] > 1 ? entry_[k] != 1 : t_[k] < 0 ? entry_[k] == 0 : false;
      if (toElastic) {
        jump_[k] = 0;
        return {s.Limits.SpringInit, s.Elastic};
      }
      if (toLimit) {
        jump_[k] = 0;
        return {kMin, upper ? s.Limits.Upper : s.Limits.Lower};
      }
      return current;
    }
    const SpringTrial t = UpdateSoilSpring(s.Side, s.Limits, current, d, kMin);
    if (current.Spring == s.Limits.SpringInit) {
      if (t.State.Spring == current.Spring) return current;
      jump_[k] = t.State.Pacted == s.Limits.Upper ? 1 : -1;
      t_[k] = 0;
      entry_[k] = 0;
      return current;
    }
    if (t.State.Pacted != current.Pacted) {
      if (t.State.Spring != kMin) {
        jump_[k] = current.Pacted == s.Limits.Upper ? 1 : -1;
        t_[k] = 1;
        entry_[k] = 1;
        return current;
      }
      return t.State;
    }
    return current;
  }

  void SetState(const SoilSpring& s, SpringState state) {
    if (s.Side == SoilSide::Retained) {
      ActiveSideNode& a = m_.ActiveSideNodes[At(s.Node)];
      a.Spring = state.Spring, a.Pacted = state.Pacted;
    } else {
      PassiveSideNode& p = m_.PassiveSideNodes[At(s.Node)];
      p.Spring = state.Spring, p.Pacted = state.Pacted;
    }
  }


  // Takes spring k off its segment, to the end of it its pressure lies
  // nearer.
  void Release(size_t k) {
    const SoilSpring& s = springs_[k];
    const bool upper = jump_[k] > 0;
    const float limit = upper ? s.Limits.Upper : s.Limits.Lower;
    bool toLimit;
    if (s.AtSupport) {
      const float pacted = Pacted(s);
      toLimit = std::fabs(pacted - limit) <= std::fabs(pacted - s.Elastic);
    } else {
      toLimit = t_[k] > 0.5;
    }
    SetState(s, toLimit ? SpringState{m_.MinSoilSpring, limit} : SpringState{s.Limits.SpringInit, s.Elastic});
    jump_[k] = 0;
  }


  // Moves the solution `u` of the current branches so that every spring on
  // the segment of its jump lies at the edge's displacement, its acting
  // pressure (or its t) the unknown: the pressures' loads are linear in
  // them, so a small dense system gives the pressures that hold every such
  // spring there together. False when a spring had to leave its segment:
  // both sides of one node cannot be held at their own edges by one
  // displacement, and a pressure that does not move the wall there holds
  // nothing.
  bool HoldAtEdges(LoadVector& u) {
    std::vector<size_t> held;
    if (!HeldSprings(held)) return false;
    if (held.empty()) return true;
    std::vector<LoadVector> unit(held.size());
    LoadVector load(f_.size(), 0.0);
    for (size_t j = 0; j < held.size(); ++j) UnitResponse(held[j], load, unit[j]);
    std::vector<double> dp;
    if (!EdgeChanges(held, unit, u, dp)) return false;
    for (size_t j = 0; j < held.size(); ++j) {
      if (!std::isfinite(dp[j])) {
        Release(held[j]);
        return false;
      }
      const SoilSpring& s = springs_[held[j]];
      if (s.AtSupport) {
        float& pacted = Pacted(s);
        pacted = static_cast<float>(pacted + dp[j]);
      } else {
        t_[held[j]] = dp[j];
        SetState(s, Blend(s, jump_[held[j]] > 0, dp[j]));
      }
      for (size_t r = 0; r < u.size(); ++r) u[r] += unit[j][r] * dp[j];
    }
    return true;
  }

  // The springs on the segments of their jumps, in their order; false
  // where two are one node's: one displacement holds one edge, and the
  // excavation side takes the branch its law gives at the retained side's
  // edge.
  bool HeldSprings(std::vector<size_t>& held) {
    for (size_t k = 0; k < springs_.size(); ++k) {
      if (jump_[k] == 0) continue;
      for (size_t j : held) {
        if (springs_[j].Node != springs_[k].Node) continue;
        const size_t retained = springs_[k].Side == SoilSide::Excavation ? j : k;
        const size_t excavation = retained == k ? j : k;
        const SoilSpring& r = springs_[retained];
        const SoilSpring& e = springs_[excavation];
        const float d = static_cast<float>(Plastic(r) + SpringEdgeDisp(r.Side, r.Limits, jump_[retained] > 0) -
                                           Plastic(e));
        const SpringState elastic{e.Limits.SpringInit, e.Elastic};
        const SpringTrial t = UpdateSoilSpring(e.Side, e.Limits, elastic, d, m_.MinSoilSpring);
        SetState(e, t.State.Spring == elastic.Spring ? elastic : t.State);
        jump_[excavation] = 0;
        return false;
      }
      held.push_back(k);
    }
    return true;
  }

  // The change of the solution per unit of held spring k's unknown, into
  // `unit` (`load` is room for the load of the changed branches).
  void UnitResponse(size_t k, LoadVector& load, LoadVector& unit) {
    const SoilSpring& s = springs_[k];
    unit.assign(f_.size(), 0.0);
    if (s.AtSupport) {
      // The unknown is the acting pressure: its load alone.
      float& pacted = Pacted(s);
      const float kept = pacted;
      pacted = kept + 1.0f;
      ElementLoadVector(m_, a_.Loads, nullptr);
      BuildLoad(load);
      const double step = static_cast<double>(pacted) - kept;
      pacted = kept;
      for (size_t r = 0; r < f_.size(); ++r) unit[r] = (load[r] - f_[r]) / step;
    } else {
      // The unknown is t: the load of the yielded end less the elastic
      // end's, and the change of the node's spring times the held
      // displacement, moved to the right-hand side.
      const bool upper = jump_[k] > 0;
      SetState(s, Blend(s, upper, 1));
      ElementLoadVector(m_, a_.Loads, nullptr);
      BuildLoad(load);
      SetState(s, Blend(s, upper, 0));
      const float area = m_.WallNodes[At(s.Node)].SpringArea;
      const double change = static_cast<double>(area * m_.MinSoilSpring) - static_cast<double>(area * s.Limits.SpringInit);
      const double held = static_cast<double>(Plastic(s)) + SpringEdgeDisp(s.Side, s.Limits, upper);
      for (size_t r = 0; r < f_.size(); ++r) unit[r] = load[r] - f_[r];
      unit[At(DisplacementEquation(s.Node))] -= change * held;
    }
    BandSubstitute(a_.Band, unit);
  }

  // The unknowns `dp` of the held springs that bring each to its edge's
  // displacement (A dP = edge - u at their displacements), by elimination
  // with partial pivoting; false, the spring released, at a zero pivot.
  bool EdgeChanges(const std::vector<size_t>& held, const std::vector<LoadVector>& unit, const LoadVector& u,
                   std::vector<double>& dp) {
    const size_t count = held.size();
    std::vector<std::vector<double>> a(count, std::vector<double>(count + 1, 0.0));
    for (size_t r = 0; r < count; ++r) {
      const SoilSpring& s = springs_[held[r]];
      const int eq = DisplacementEquation(s.Node);
      for (size_t j = 0; j < count; ++j) a[r][j] = unit[j][At(eq)];
      const double edge = static_cast<double>(Plastic(s)) + SpringEdgeDisp(s.Side, s.Limits, jump_[held[r]] > 0);
      a[r][count] = edge - u[At(eq)];
    }
    for (size_t c = 0; c < count; ++c) {
      size_t pivot = c;
      for (size_t r = c + 1; r < count; ++r) {
        if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
      }
      if (!(std::fabs(a[pivot][c]) > 0)) {
        Release(held[c]);
        return false;
      }
      std::swap(a[c], a[pivot]);
      for (size_t r = 0; r < count; ++r) {
        if (r == c) continue;
        const double f = a[r][c] / a[c][c];
        for (size_t j = c; j <= count; ++j) a[r][j] -= f * a[c][j];
      }
    }
    dp.resize(count);
    for (size_t j = 0; j < count; ++j) dp[j] = a[j][count] / a[j][j];
    return true;
  }

  SpringState Branch(const SoilSpring& s, float d, SpringState kept) const {
    const SpringState elastic{s.Limits.SpringInit, s.Elastic};
    // The excavation side at rest is left as the updates leave it.
    if (s.Side == SoilSide::Excavation && d == 0) return elastic;
    if (SpringLawGap(s.Side, s.Limits, kept, d, m_.MinSoilSpring) == 0) return kept;
    const float onElastic = SpringLawGap(s.Side, s.Limits, elastic, d, m_.MinSoilSpring);
    if (onElastic == 0) return elastic;
    const SpringTrial t = UpdateSoilSpring(s.Side, s.Limits, elastic, d, m_.MinSoilSpring);
    if (t.State.Spring == elastic.Spring && t.State.Pacted == elastic.Pacted) return elastic;
    const float onLimit = SpringLawGap(s.Side, s.Limits, t.State, d, m_.MinSoilSpring);
    return std::fabs(onLimit) <= std::fabs(onElastic) ? t.State : elastic;
  }

  void Build() {
    BuildBandMatrix(m_, band_, a_.Stiffness);
    AddSlabSprings(m_, band_);
    ElementLoadVector(m_, a_.Loads, nullptr);
    BuildLoad(f_);
  }

  // The load of the current branches, with the part of the out-of-balance
  // force at the step's start that the load not yet applied leaves.
  void BuildLoad(LoadVector& load) const {
    BuildLoadVector(m_, a_.Loads, load);
    for (size_t r = 0; r < offset_.size() && r < load.size(); ++r) load[r] += offset_[r];
  }

  RunModel& m_;
  SolverArrays& a_;
  int n_ = 0;
  std::vector<SoilSpring> springs_;
  std::vector<SpringState> kept_;
  std::vector<int> jump_;  // per spring: +1 or -1 on the segment at that edge, else 0
  std::vector<double> t_;  // per spring away from supports: where on its blended segment
  std::vector<int> entry_;  // the end (0 elastic, 1 yielded) it entered its segment from

public:
  // The step's load applied in part: the system's load is raised by
  // `offset` (K u0 - f at the state the parts start from, times the part
  // not yet applied), so that the starting state is its solution with no
  // load applied and the step's own system is reached with all of it.
  void SetLoadOffset(LoadVector offset) { offset_ = std::move(offset); }

  // Away from supports the jump of a law at its edge is small (the
  // residual spring's MinSoilSpring x d): the springs step over it, until
  // the search is blocked there; from then on every spring's jump is a
  // segment.
  bool Segments() const { return segments_; }
  void UseSegments() { segments_ = supportSegments_ = true; }
  // The jumps at supports' nodes only, from the first solution on.
  void UseSupportSegments() { supportSegments_ = true; }

private:
  bool segments_ = false, supportSegments_ = false;
  BandMatrix band_;
  LoadVector f_;
  LoadVector offset_;
};

// One continuation of a step (see continuation.h): Newton's method on the
// springs' branches for the wall's current inertias, then one step of the
// hinges, until both hold or the continuation ends.
class Continuation {
public:
  Continuation(RunModel& model, SolverArrays& arrays, const ContinuationOptions& options)
      : m_(model), arrays_(arrays), options_(options), system_(model, arrays), tolerance_(model.Iteration.Tolerance) {
    if (options_.SegmentsFromStart) system_.UseSupportSegments();
    u_ = arrays_.Load;
    system_.SetBranches(u_);
    residual_ = system_.Residual(u_);
    if (options_.StartImbalance) LeaveLoadUnapplied();
    hinges_.Adopt(m_);
    hinges_.Steps(options_.Hinges);
  }

  ContinuationResult Run() {
    for (;;) {
      if (SolveSprings() == Move::Ended) return result_;
      Note("Springs Solved");
      const Move hinges = HingeStep();
      if (hinges == Move::Ended) return result_;
      if (hinges == Move::Solved) break;
    }
    arrays_.Load = u_;
    result_.Solved = true;
    End(ContinuationEnd::Solved);
    return result_;
  }

private:
  // What a step of the continuation did.
  enum class Move {
    Next,    // moved on: the next step follows
    Solved,  // the springs (or, after the hinges' step, the springs and hinges) hold
    Ended,   // the continuation ended, its result set
  };

  // The load applied in part: the first part measures the out-of-balance
  // force at its start; every part leaves (1 - LoadPart) of it unapplied.
  void LeaveLoadUnapplied() {
    LoadVector& imbalance = *options_.StartImbalance;
    if (imbalance.empty()) system_.Imbalance(u_, &imbalance);
    LoadVector offset(imbalance.size(), 0.0);
    for (size_t r = 0; r < offset.size(); ++r) offset[r] = (1 - options_.LoadPart) * imbalance[r];
    system_.SetLoadOffset(std::move(offset));
    residual_ = system_.Residual(u_);
  }

  // Newton's method on the soil springs for the wall's current inertias,
  // within the budget: Solved, or Ended.
  Move SolveSprings() {
    while (result_.Solutions < options_.Budget) {
      const Move m = SpringStep();
      if (m != Move::Next) return m;
    }
    // Out of solutions still moving: the displacements it reached, which
    // the caller may keep for another continuation to go on from.
    arrays_.Load = u_;
    return End(ContinuationEnd::Budget);
  }

  // One step of Newton's method on the springs: the come-round test, the
  // Newton point, then an active-set step or the line search towards it.
  Move SpringStep() {
    if (CameRound(system_.DiscreteState(), residual_)) return RoundAgain();
    if (!Solve(target_)) return End(ContinuationEnd::Singular);
    // The Newton point: solved when its branches are those it was solved
    // with.
    if (!system_.SetBranches(target_, true, system_.Segments())) return SpringsHoldAt(target_);
    const double atTarget = system_.Residual(target_);
    if (system_.Segments() && activeSteps_ < kActiveSetSteps) return ActiveSetStep(atTarget);
    if (!(atTarget < residual_) && result_.Solutions < options_.Budget) {
      const Move m = NewtonPointOfItsBranches();
      if (m != Move::Next) return m;
    }
    return AfterLineSearch(LineSearch(atTarget));
  }

  // The Newton point of the branches the Newton point takes: a solution
  // lying just past a spring's edge is found so, where the residual jumps
  // at the edge. Where it is not one, the system is that of the Newton
  // point's branches again.
  Move NewtonPointOfItsBranches() {
    if (!Solve(trial_)) return End(ContinuationEnd::Singular);
    if (!system_.SetBranches(trial_, true)) return SpringsHoldAt(trial_);
    system_.SetBranches(target_);
    system_.Residual(target_);
    return Move::Next;
  }

  // With the jumps as segments each Newton point fixes the branches that
  // the next one is solved with (an active-set step): the residual need
  // not fall on the way, so no line search is made.
  Move ActiveSetStep(double atTarget) {
    ++activeSteps_;
    u_ = target_;
    residual_ = atTarget;
    system_.KeepBranches();
    NoteStep(" Active Set");
    return Move::Next;
  }

  // The step towards the Newton point halved until the residual falls:
  // the length taken, or 0 where no halving lowers it.
  double LineSearch(double atTarget) {
    double length = 1;
    for (int h = 0; h <= kHalvings; ++h, length /= 2) {
      trial_ = u_;
      for (int r = 1; r <= system_.Equations(); ++r) {
        trial_[At(r)] = u_[At(r)] + length * (target_[At(r)] - u_[At(r)]);
      }
      if (h > 0) system_.SetBranches(trial_);
      const double r = h == 0 ? atTarget : system_.Residual(trial_);
      if (r < residual_ * (1 - 1e-4 * length)) {
        creeps_ = length < kCreepLength && r > (1 - kCreepFall) * residual_ ? creeps_ + 1 : 0;
        u_ = trial_;
        residual_ = r;
        system_.KeepBranches();
        return length;
      }
    }
    return 0;
  }

  // What follows a line search that took `length` (0: blocked).
  Move AfterLineSearch(double length) {
    const bool lowered = length > 0;
    if (!lowered && BlockedAtRounding()) return Move::Solved;
    // Blocked at the small jump of a spring's law away from supports, or
    // creeping towards it: the springs from now on take its segment, and
    // Newton's method goes on from here.
    if ((!lowered || creeps_ >= kCreepSteps) && !system_.Segments()) return SwitchToSegments();
    if (!lowered && blocked_ < kBlockedNewtonSteps) return TakeNewtonPoint();
    NoteStep(FmtN(static_cast<float>(length), 1, 6));
    return lowered ? Move::Next : End(ContinuationEnd::Blocked);
  }

  // Blocked where nothing is out of balance but rounding: the branches at
  // u are the state (the caller's check judges it).
  bool BlockedAtRounding() {
    if (!(std::sqrt(residual_) <= kSolvedResidual * tolerance_)) return false;
    system_.SetBranches(u_);
    residual_ = system_.Residual(u_);
    if (!(std::sqrt(residual_) <= kSolvedResidual * tolerance_)) return false;
    system_.KeepBranches();
    return true;
  }

  // Every jump of the springs' laws a segment from here on.
  Move SwitchToSegments() {
    creeps_ = 0;
    system_.UseSegments();
    system_.SetBranches(u_);
    residual_ = system_.Residual(u_);
    system_.KeepBranches();
    NoteStep(" Segments");
    return Move::Next;
  }

  // Blocked: every point of the line towards the Newton point lies past
  // an edge whose jump raises the residual. The Newton point with its own
  // branches is the next state; its Newton point is that of other
  // branches, so the steps cannot cycle between two.
  Move TakeNewtonPoint() {
    ++blocked_;
    u_ = target_;
    system_.SetBranches(u_);
    residual_ = system_.Residual(u_);
    system_.KeepBranches();
    NoteStep(" Newton Point");
    return Move::Next;
  }

  Move SpringsHoldAt(const LoadVector& solution) {
    u_ = solution;
    system_.KeepBranches();
    return Move::Solved;
  }

  // The hinges at the moments of the springs' solution: one step of the
  // hinged elements' branches, after which the springs are solved again;
  // Solved where every element stands on its branch.
  Move HingeStep() {
    system_.MemberForces(u_);
    const HingeBranches::Verdict verdict = hinges_.Next(m_, arrays_, u_, tolerance_);
    if (verdict == HingeBranches::Verdict::Holds) return Move::Solved;
    if (verdict == HingeBranches::Verdict::Mechanism) {
      result_.Element = hinges_.Element(m_);
      return End(ContinuationEnd::Mechanism);
    }
    Note("Hinges Moved");
    AssembleStiffness(m_, arrays_);
    m_.RebuildStiffness = 0;
    residual_ = system_.Residual(u_);
    return Move::Next;
  }

  // Whether the continuation has come round: a discrete state met again
  // with the residual it had there, after the residual rose in between. A
  // line search that creeps along one set of branches meets its state
  // again and again with residuals that only fall, and ends on its own.
  bool CameRound(uint64_t state, double r) {
    if (r > lastResidual_) ++rises_;
    lastResidual_ = r;
    std::vector<std::pair<double, int>>& seen = met_[state];
    for (const auto& [before, risesThen] : seen) {
      if (risesThen < rises_ && std::fabs(before - r) <= kSameResidual * std::max(before, r)) return true;
    }
    seen.emplace_back(r, rises_);
    return false;
  }

  // Come round: first every jump a segment; then, the wall hinged, the
  // hinges' steps halved; then the end.
  Move RoundAgain() {
    // Round again while stepping over the jumps: a jump the steps go back
    // and forth over is taken as a segment from here on.
    if (!system_.Segments()) return SwitchToSegments();
    if (hinges_.Any() && options_.Hinges != HingeSteps::Followed &&
        hinges_.Share() / 2 >= kShortestHingeShare) {
      // Round again with every jump a segment and the wall hinged: the
      // hinges' steps and the springs' branches lead each other round (a
      // hinge softened till a spring changes branch, stiffened back till it
      // changes back). Each hinge takes half its Newton step from here on,
      // so the two settle where the spring meets its edge. Steps that
      // backtrack on their own (Followed) are not halved again.
      hinges_.Share(hinges_.Share() / 2);
      Note("Hinge Steps Halved");
      met_.clear();
      return Move::Next;
    }
    Note("State Repeated");
    return End(ContinuationEnd::Repeated);
  }

  bool Solve(LoadVector& into) {
    ++result_.Solutions;
    if (options_.BeginSolution) options_.BeginSolution(result_.Solutions);
    return system_.Solve(into);
  }

  Move End(ContinuationEnd end) {
    result_.End = end;
    result_.Residual = std::sqrt(residual_);
    if (end == ContinuationEnd::Singular && hinges_.Any()) {
      // A wall whose hinges leave it no stiffness is a mechanism, however
      // many elements it takes.
      result_.End = ContinuationEnd::Mechanism;
      result_.Element = hinges_.Element(m_);
    }
    return Move::Ended;
  }

  // The trace's line of the solution made last: what happened, or the
  // residual and the step length taken.
  void Note(const std::string& what) {
    if (!options_.Trace) return;
    options_.Trace->WriteLine(" Step = " + FmtN(options_.Step, 3, 0) + ", Continuation = " +
                              FmtN(result_.Solutions, 3, 0) + ", " + what);
  }
  void NoteStep(const std::string& length) {
    Note("Residual = " + FmtN(static_cast<float>(std::sqrt(residual_)), 5, 3) + ", Step Length = " + length);
  }

  RunModel& m_;
  SolverArrays& arrays_;
  const ContinuationOptions& options_;
  StepSystem system_;
  const float tolerance_;
  HingeBranches hinges_;
  ContinuationResult result_;
  LoadVector u_, target_, trial_;  // the state, the Newton point, a point of the line search
  double residual_ = 0;            // the weighed sum of squares of the residual at u_
  int blocked_ = 0, activeSteps_ = 0, creeps_ = 0;
  // The residuals each discrete state was met with (DiscreteState), each
  // with the number of times the residual had risen by then.
  std::unordered_map<uint64_t, std::vector<std::pair<double, int>>> met_;
  int rises_ = 0;
  double lastResidual_ = HUGE_VAL;
};

}  // namespace

ContinuationResult ContinueStep(RunContext& ctx, SolverArrays& arrays, const std::vector<float>& entryInertia,
                                const ContinuationOptions& options) {
  RunModel& model = ctx;
  const int nodes = model.Counts.NodeCount;
  if (nodes < 2 || arrays.Load.size() < static_cast<size_t>(At(2 * nodes) + 1)) return {};
  // The wall starts from the inertias the caller gives.
  for (int k = 1; k <= nodes - 1 && static_cast<size_t>(k) < entryInertia.size(); ++k) {
    model.ElementResults[At(k)].Inertia = entryInertia[static_cast<size_t>(k)];
  }
  arrays.Stiffness.Resize(2 * nodes);
  AssembleStiffness(model, arrays);
  model.RebuildStiffness = 0;
  Continuation continuation(model, arrays, options);
  return continuation.Run();
}

}  // namespace kadon
