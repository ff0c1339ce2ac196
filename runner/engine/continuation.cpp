#include "runner/engine/continuation.h"

#include <cmath>

#include "common/numtext.h"
#include "common/textutil.h"
#include "runner/engine/hinges.h"
#include "runner/engine/solutioncheck.h"
#include "runner/engine/springs.h"
#include "runner/engine/wallnodes.h"

namespace kadon {

namespace {

// Halvings of a Newton step before the continuation gives up.
constexpr int kHalvings = 30;
// The fraction of its own inertia below which a softened section is taken
// as a hinge that turns freely.
constexpr float kMechanism = 1e-4f;

// One soil spring the iteration updates.
struct SoilSpring {
  SoilSide Side = SoilSide::Retained;
  int Node = 0;
  SpringLimits Limits;
  float Elastic = 0;  // the acting pressure of its elastic branch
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
    kept_.resize(springs_.size());
    KeepBranches();
  }

  int Equations() const { return n_; }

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
  bool SetBranches(const LoadVector& u, bool keepCurrent = false) {
    bool changed = false;
    size_t k = 0;
    for (const SoilSpring& s : springs_) {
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
      const SpringState branch = Branch(s, disp - plastic, keepCurrent ? SpringState{spring, pacted} : kept_[k]);
      ++k;
      if (branch.Spring == spring && branch.Pacted == pacted) continue;
      changed = true;
      if (s.Side == SoilSide::Retained) {
        ActiveSideNode& a = m_.ActiveSideNodes[At(s.Node)];
        a.Spring = branch.Spring, a.Pacted = branch.Pacted;
      } else {
        PassiveSideNode& p = m_.PassiveSideNodes[At(s.Node)];
        p.Spring = branch.Spring, p.Pacted = branch.Pacted;
      }
    }
    return changed;
  }

  // Builds the system of the current branches and returns the weighed sum
  // of squares of its residual at `u`.
  double Residual(const LoadVector& u) {
    Build();
    double sum = 0;
    for (int r = 1; r <= n_; ++r) {
      double ku = 0;
      for (int c = 1; c <= kBandWidth && r + c - 1 <= n_; ++c) ku += band_(r, c) * u[At(r + c - 1)];
      for (int c = 2; c <= kBandWidth && r - c + 1 >= 1; ++c) ku += band_(r - c + 1, c) * u[At(r - c + 1)];
      const double residual = (ku - f_[At(r)]) / ResidualArea(m_.WallNodes[At((r + 1) / 2)], r);
      sum += residual * residual;
    }
    return std::isfinite(sum) ? sum : HUGE_VAL;
  }

  // The solution of the system that Residual built last; false at a bad
  // pivot.
  bool Solve(LoadVector& u) {
    a_.Band = band_;
    a_.BadPivots.clear();
    if (!BandSolve(a_.Band, a_.BadPivots)) return false;
    u = f_;
    BandSubstitute(a_.Band, u);
    for (int r = 1; r <= n_; ++r) {
      if (!std::isfinite(u[At(r)])) return false;
    }
    return true;
  }

  // The element end forces at `u` with the current branches' loads.
  void MemberForces(const LoadVector& u) {
    ElementLoadVector(m_, a_.Loads, nullptr);
    ComputeMemberForces(a_.Loads, u, m_);
  }

private:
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
    BuildLoadVector(m_, a_.Loads, f_);
  }

  RunModel& m_;
  SolverArrays& a_;
  int n_ = 0;
  std::vector<SoilSpring> springs_;
  std::vector<SpringState> kept_;
  BandMatrix band_;
  LoadVector f_;
};

// The largest overstress of an element over its yield moment at the
// element forces the records hold (0 when none yields).
float LargestOverstress(const RunModel& model) {
  float largest = 0;
  for (int k = 1; k <= model.Counts.NodeCount - 1; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    if (!(e.YieldMoment > 0)) continue;
    const HingeTrial t = CheckHinge(e.MomentTop, e.MomentBottom, e.YieldMoment, e.Inertia, e.Inertia0, 1.0f);
    if (t.Softened && t.Overstress > largest) largest = t.Overstress;
  }
  return largest;
}

}  // namespace

ContinuationResult ContinueStep(RunContext& ctx, SolverArrays& arrays,
                                const std::vector<float>& entryInertia, float hingeExponent,
                                EngineNotices& notices, TextWriter* trace, float step,
                                const std::function<void(int)>& beginSolution) {
  RunModel& model = ctx;
  ContinuationResult result;
  const int nodes = model.Counts.NodeCount;
  if (nodes < 2 || arrays.Load.size() < static_cast<size_t>(At(2 * nodes) + 1)) return result;
  for (int k = 1; k <= nodes - 1 && static_cast<size_t>(k) < entryInertia.size(); ++k) {
    model.ElementResults[At(k)].Inertia = entryInertia[static_cast<size_t>(k)];
  }
  arrays.Stiffness.Resize(2 * nodes);
  AssembleStiffness(model, arrays.Stiffness);
  model.RebuildStiffness = 0;

  StepSystem system(model, arrays);
  LoadVector u = arrays.Load, target, trial;
  system.SetBranches(u);
  double residual = system.Residual(u);
  const float tolerance = model.Iteration.Tolerance;
  for (;;) {
    // Newton's method on the soil springs for the wall's current inertias.
    bool solved = false;
    while (result.Solutions < kContinuationSolutions) {
      ++result.Solutions;
      if (beginSolution) beginSolution(result.Solutions);
      if (!system.Solve(target)) return result;
      // The Newton point: solved when its branches are those it was solved
      // with.
      if (!system.SetBranches(target, true)) {
        u = target;
        solved = true;
        system.KeepBranches();
        break;
      }
      const double atTarget = system.Residual(target);
      if (!(atTarget < residual) && result.Solutions < kContinuationSolutions) {
        // The Newton point of the branches the Newton point takes: a
        // solution lying just past a spring's edge is found so, where the
        // residual jumps at the edge.
        ++result.Solutions;
        if (beginSolution) beginSolution(result.Solutions);
        if (!system.Solve(trial)) return result;
        if (!system.SetBranches(trial, true)) {
          u = trial;
          solved = true;
          system.KeepBranches();
          break;
        }
        system.SetBranches(target);
        system.Residual(target);
      }
      double length = 1;
      bool lowered = false;
      for (int h = 0; h <= kHalvings; ++h, length /= 2) {
        trial = u;
        for (int r = 1; r <= system.Equations(); ++r) {
          trial[At(r)] = u[At(r)] + length * (target[At(r)] - u[At(r)]);
        }
        if (h > 0) system.SetBranches(trial);
        const double r = h == 0 ? atTarget : system.Residual(trial);
        if (r < residual * (1 - 1e-4 * length)) {
          u = trial;
          residual = r;
          lowered = true;
          system.KeepBranches();
          break;
        }
      }
      if (trace) {
        trace->WriteLine(" Step = " + FmtN(step, 3, 0) + ", Continuation = " + FmtN(result.Solutions, 3, 0) +
                         ", Residual = " + FmtN(static_cast<float>(std::sqrt(residual)), 5, 3) +
                         ", Step Length = " + FmtN(static_cast<float>(lowered ? length : 0), 1, 6));
      }
      if (!lowered) return result;
    }
    if (!solved) return result;
    if (trace) {
      trace->WriteLine(" Step = " + FmtN(step, 3, 0) + ", Continuation = " + FmtN(result.Solutions, 3, 0) +
                       ", Springs Solved");
    }
    // The hinges at the moments of that solution.
    system.MemberForces(u);
    if (!(LargestOverstress(model) > tolerance)) break;
    float overstress = 0;
    CheckPlasticHinges(ctx, hingeExponent, overstress, nullptr, notices);
    // A section softened to almost nothing is a mechanism: the step has no
    // solution (and the solutions of so soft a wall are rounding).
    for (int k = 1; k <= nodes - 1; ++k) {
      const ElementResult& e = model.ElementResults[At(k)];
      if (e.Inertia < kMechanism * e.Inertia0) return result;
    }
    AssembleStiffness(model, arrays.Stiffness);
    model.RebuildStiffness = 0;
    residual = system.Residual(u);
  }
  arrays.Load = u;
  result.Solved = true;
  return result;
}

}  // namespace kadon
