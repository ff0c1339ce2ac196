#include "runner/engine/hingebranch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/textutil.h"
#include "runner/engine/element.h"
#include "runner/engine/wallnodes.h"

namespace kadon {

namespace {

// The largest change of an inertia in one Newton step, as a factor.
constexpr double kLargestFactor = 10.0;
// How near a hinge a new one takes it over, in elements (see Next).
constexpr int kHingeReach = 2;
// The shortest share of a Newton step of the hinges that backtracking takes.
constexpr double kShortestHingeStep = 1.0 / 1024;
// How near a limit of its inertia (in its logarithm) a hinge stands at it.
constexpr double kAtLimit = 1e-6;
// A hinge softer than its section by less than this (in the logarithm of
// its inertia) has only just formed.
constexpr double kNewHinge = -0.1;

float ElementLength(const RunModel& model, int k) {
  return model.WallNodes[At(k + 1)].Depth - model.WallNodes[At(k)].Depth;
}

// How far a hinged element's moment may stand from its yield moment: well
// within the tolerance that the check of the final solution allows.
double HoldTolerance(const ElementResult& e, float tolerance) {
  return std::max(0.1 * tolerance, 1e-5 * e.YieldMoment);
}

// Whether the upper end carries the larger moment.
bool UpperEnd(const ElementResult& e) { return std::fabs(e.MomentTop) >= std::fabs(e.MomentBottom); }

// The degrees of freedom of element k in `u`.
void ElementDisplacements(const LoadVector& u, int k, double d[4]) {
  const int a = DisplacementEquation(k);
  for (int j = 0; j < 4; ++j) d[j] = u[At(a + j)];
}

// The end moment (with its sign) of element k that its displacements `d`
// make, without the fixed-end forces.
double LinearEndMoment(const ElementMatrix& em, const double d[4], bool upper) {
  const float none[4] = {0, 0, 0, 0};
  const EndForces f = ElementEndForces(em, d, none);
  return upper ? f.MomentTop : f.MomentBottom;
}

// Solves a x = b in place (a dense, with partial pivoting); false when it
// is singular.
bool SolveDense(std::vector<std::vector<double>>& a, std::vector<double>& b) {
  const size_t n = b.size();
  for (size_t c = 0; c < n; ++c) {
    size_t pivot = c;
    for (size_t r = c + 1; r < n; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    if (!(std::fabs(a[pivot][c]) > 0)) return false;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (size_t j = c; j < n; ++j) a[r][j] -= f * a[c][j];
      b[r] -= f * b[c];
    }
  }
  for (size_t c = n; c-- > 0;) {
    double s = b[c];
    for (size_t j = c + 1; j < n; ++j) s -= a[c][j] * b[j];
    b[c] = s / a[c][c];
    if (!std::isfinite(b[c])) return false;
  }
  return true;
}

// Where a Newton step `step` of several hinges would change an inertia
// more than `bound` (in its logarithm), the step of the Levenberg-Marquardt
// method that lies within it: (J'J + mu diag(J'J)) s = -J'g, with mu raised
// by fourfold steps from 1e-4. Hinges side by side that share one peak of
// the moment make J nearly singular, and its Newton step trades the hinge
// between them by far more than the bound; cut element by element, such
// steps go round. The step is left as it is where no mu brings it within.
void BoundStep(const std::vector<std::vector<double>>& jacobian, const std::vector<double>& g, double bound,
               std::vector<double>& step) {
  const size_t count = g.size();
  double most = 0;
  for (double s : step) most = std::max(most, std::fabs(s));
  if (count < 2 || !(most > bound)) return;
  std::vector<std::vector<double>> normal(count, std::vector<double>(count, 0.0));
  std::vector<double> gradient(count, 0.0);
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = 0; j < count; ++j) {
      for (size_t r = 0; r < count; ++r) normal[i][j] += jacobian[r][i] * jacobian[r][j];
    }
    for (size_t r = 0; r < count; ++r) gradient[i] -= jacobian[r][i] * g[r];
  }
  for (double mu = 1e-4; mu < 1e8; mu *= 4) {
    std::vector<std::vector<double>> a = normal;
    std::vector<double> b = gradient;
    for (size_t i = 0; i < count; ++i) a[i][i] *= 1 + mu;
    if (!SolveDense(a, b)) continue;
    double largest = 0;
    for (double s : b) largest = std::max(largest, std::fabs(s));
    if (largest <= bound) {
      step = b;
      return;
    }
  }
}

// Shortens a Newton step of the hinges as a whole where it would take an
// inertia past its section's, below a free hinge's (kMechanism of it) or
// change it more than `bound` (in its logarithm). Hinges side by side that
// carry one peak of the moment between them move by the differences of
// their steps: cut element by element, a step that trades the peak from
// one to another becomes one that softens, or stiffens, them all, and
// every moment of the peak overshoots its yield moment by far. A hinge
// already at such a limit that steps on past it stays there alone.
void ShortenAsAWhole(const RunModel& model, const std::vector<int>& hinged, double bound, std::vector<double>& step) {
  const double lowest = std::log(static_cast<double>(kMechanism));
  double share = 1;
  for (size_t r = 0; r < step.size(); ++r) {
    if (!std::isfinite(step[r])) step[r] = 0;
    const ElementResult& e = model.ElementResults[At(hinged[r])];
    const double now = std::log(static_cast<double>(e.Inertia) / e.Inertia0);
    const double room = std::min(step[r] > 0 ? -now : now - lowest, bound);
    if (room <= kAtLimit) continue;
    if (std::fabs(step[r]) > room) share = std::min(share, room / std::fabs(step[r]));
  }
  for (double& s : step) s *= share;
}

// The change of every displacement per unit change of the logarithm of
// element j's inertia at the displacements `u`: -K^-1 (K_j u), where K_j is
// element j's stiffness and `arrays.Band` holds the factorised K.
void DisplacementChange(const RunModel& model, const SolverArrays& arrays, const LoadVector& u, int j, LoadVector& du) {
  const int n = arrays.Band.Equations();
  const ElementResult& ej = model.ElementResults[At(j)];
  ElementMatrix em;
  ElementStiffness(em, ElementLength(model, j), ej.Modulus, ej.Inertia, ElementForm::Stiffness);
  const int place[4] = {1, 3, 4, 6};
  double d[4];
  ElementDisplacements(u, j, d);
  std::fill(du.begin(), du.end(), 0.0);
  const int a = DisplacementEquation(j);
  for (int r = 0; r < 4; ++r) {
    double s = 0;
    for (int q = 0; q < 4; ++q) {
      const int lo = std::min(place[r], place[q]), hi = std::max(place[r], place[q]);
      s += static_cast<double>(em(lo, hi)) * d[q];
    }
    if (a + r <= n) du[At(a + r)] = -s;
  }
  BandSubstitute(arrays.Band, du);
}

}  // namespace

float LargerEndMoment(const ElementResult& e) {
  const float top = std::fabs(e.MomentTop), bottom = std::fabs(e.MomentBottom);
  return top > bottom ? top : bottom;
}

bool ExceedsYieldMoment(const RunModel& model, float tolerance) {
  for (int k = 1; k <= model.Counts.NodeCount - 1; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    if (e.YieldMoment > 0 && LargerEndMoment(e) - e.YieldMoment > tolerance) return true;
  }
  return false;
}

bool AnyHinged(const RunModel& model) {
  for (int k = 1; k <= model.Counts.NodeCount - 1; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    if (e.YieldMoment > 0 && e.Inertia < e.Inertia0) return true;
  }
  return false;
}

HingeBranches::Last& HingeBranches::LastOf(int element) {
  for (auto& [k, last] : last_) {
    if (k == element) return last;
  }
  return last_.emplace_back(element, Last{}).second;
}

void HingeBranches::Adopt(const RunModel& model) {
  hinged_.clear();
  last_.clear();
  left_.clear();
  for (int k = 1; k <= model.Counts.NodeCount - 1; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    if (e.YieldMoment > 0 && e.Inertia < e.Inertia0) hinged_.push_back(k);
  }
}

int HingeBranches::Element(const RunModel& model) const {
  if (mechanism_ != 0) return mechanism_;
  int softest = 0;
  double ratio = 2;
  for (int k : hinged_) {
    const ElementResult& e = model.ElementResults[At(k)];
    const double r = e.Inertia0 > 0 ? static_cast<double>(e.Inertia) / e.Inertia0 : 1;
    if (r < ratio) ratio = r, softest = k;
  }
  return softest;
}

void HingeBranches::Excesses(const RunModel& model, const SolverArrays& arrays, const LoadVector& u,
                             std::vector<double>& g, std::vector<std::vector<double>>& jacobian) const {
  const size_t count = hinged_.size();
  // g_k = |M_k| - My_k at the end that carries the larger moment, and its
  // derivatives by the logarithm of each hinged inertia: the element's own
  // end moment grows with its inertia at the displacements, and every
  // displacement moves by -K^-1 (K_j u) where K_j is element j's stiffness.
  g.assign(count, 0.0);
  jacobian.assign(count, std::vector<double>(count, 0.0));
  std::vector<bool> upper(count);
  std::vector<ElementMatrix> endForms(count);
  for (size_t r = 0; r < count; ++r) {
    const ElementResult& e = model.ElementResults[At(hinged_[r])];
    upper[r] = UpperEnd(e);
    g[r] = static_cast<double>(LargerEndMoment(e)) - e.YieldMoment;
    ElementStiffness(endForms[r], ElementLength(model, hinged_[r]), e.Modulus, e.Inertia, ElementForm::EndForces);
  }
  LoadVector du(u.size(), 0.0);
  for (size_t c = 0; c < count; ++c) {
    const int j = hinged_[c];
    DisplacementChange(model, arrays, u, j, du);
    for (size_t r = 0; r < count; ++r) {
      const int k = hinged_[r];
      const ElementResult& ek = model.ElementResults[At(k)];
      double dd[4];
      ElementDisplacements(du, k, dd);
      double dm = LinearEndMoment(endForms[r], dd, upper[r]);
      if (k == j) {
        double own[4];
        ElementDisplacements(u, k, own);
        dm += LinearEndMoment(endForms[r], own, upper[r]);
      }
      const double moment = upper[r] ? ek.MomentTop : ek.MomentBottom;
      jacobian[r][c] = moment < 0 ? -dm : dm;
    }
  }
}

bool HingeBranches::JointStep(const RunModel& model, const std::vector<double>& g,
                              std::vector<std::vector<double>>& jacobian, std::vector<double>& step) const {
  const size_t count = g.size();
  step.resize(count);
  for (size_t r = 0; r < count; ++r) step[r] = -g[r];
  const bool bounded = steps_ == HingeSteps::Bounded || steps_ == HingeSteps::Followed;
  // The elimination overwrites the Jacobian; the bounded step needs it whole.
  std::vector<std::vector<double>> kept;
  if (bounded) kept = jacobian;
  const bool dense = SolveDense(jacobian, step);
  if (dense && bounded) BoundStep(kept, g, std::log(kLargestFactor), step);
  if (!dense) {
    // No derivative to go by: the hinge rule's own softening.
    for (size_t r = 0; r < count; ++r) {
      const ElementResult& e = model.ElementResults[At(hinged_[r])];
      step[r] = std::log(static_cast<double>(e.YieldMoment) / LargerEndMoment(e));
    }
  }
  return dense;
}

void HingeBranches::NewHingesAlone(const RunModel& model, const std::vector<double>& g, const std::vector<double>& own,
                                   float tolerance, std::vector<double>& step) const {
  // A hinge just formed that is above its yield moment and that the joint
  // step would take past its section: the joint step has the hinges
  // beside it carry what it would shed by stiffening, and cut at its
  // section it leaves them a step that softens them far past their yield
  // moments, after which it is dropped and forms again, round and round.
  // Such a hinge takes its own Newton step alone, softening, the others
  // standing. The steps that are damped, bounded or backtracked have their
  // own ways with such a step and keep the joint one.
  if (steps_ != HingeSteps::Newton) return;
  const size_t count = g.size();
  const auto pastItsSection = [&](size_t r) {
    const ElementResult& e = model.ElementResults[At(hinged_[r])];
    const double now = std::log(static_cast<double>(e.Inertia) / e.Inertia0);
    return g[r] > HoldTolerance(e, tolerance) && step[r] > 0 && now + step[r] > 0 && now > kNewHinge && own[r] > 0;
  };
  std::vector<bool> past(count);
  for (size_t r = 0; r < count; ++r) past[r] = pastItsSection(r);
  if (std::find(past.begin(), past.end(), true) == past.end()) return;
  for (size_t r = 0; r < count; ++r) step[r] = past[r] ? -g[r] / own[r] : 0.0;
}

bool HingeBranches::TakeStep(RunModel& model, const std::vector<double>& g, const std::vector<double>& step,
                             float tolerance) {
  const double largest = std::log(kLargestFactor);
  for (size_t r = 0; r < hinged_.size(); ++r) {
    ElementResult& e = model.ElementResults[At(hinged_[r])];
    const double lowest = static_cast<double>(kMechanism) * e.Inertia0;
    double s = std::clamp(std::isfinite(step[r]) ? step[r] : 0.0, -largest, largest);
    if (steps_ == HingeSteps::Damped) {
      // A step that turns back on the last one while the excess has not
      // fallen to half of what it was: the springs' branches changed
      // between the two, and the Newton steps go round between their
      // states. Each such turn halves the share taken.
      Last& last = LastOf(hinged_[r]);
      if (s * last.Step < 0 && std::fabs(g[r]) > 0.5 * std::fabs(last.Excess)) last.Share /= 2;
      s *= last.Share;
      last.Step = s;
      last.Excess = g[r];
    }
    // Already as soft as a hinge that turns freely, and still above its
    // yield moment: no inertia carries the load.
    if (s < 0 && e.Inertia <= lowest * (1 + 1e-6) && g[r] > HoldTolerance(e, tolerance)) {
      mechanism_ = hinged_[r];
      return false;
    }
    const double next = std::log(static_cast<double>(e.Inertia)) + s;
    const double inertia = std::clamp(std::exp(next), lowest, static_cast<double>(e.Inertia0));
    e.Inertia = static_cast<float>(inertia);
  }
  return true;
}

bool HingeBranches::NewtonStep(RunModel& model, const SolverArrays& arrays, const LoadVector& u,
                               float tolerance) {
  std::vector<double> g, step;
  std::vector<std::vector<double>> jacobian;
  Excesses(model, arrays, u, g, jacobian);
  std::vector<double> own(g.size());  // each hinge's own derivative
  for (size_t r = 0; r < g.size(); ++r) own[r] = jacobian[r][r];
  if (JointStep(model, g, jacobian, step)) {
    NewHingesAlone(model, g, own, tolerance, step);
    ShortenAsAWhole(model, hinged_, std::log(kLargestFactor), step);
  }
  for (double& v : step) v *= share_;
  return TakeStep(model, g, step, tolerance);
}

HingeBranches::Verdict HingeBranches::Next(RunModel& model, const SolverArrays& arrays, const LoadVector& u,
                                           float tolerance) {
  mechanism_ = 0;
  // Back at its section and within its yield moment: elastic again.
  hinged_.erase(std::remove_if(hinged_.begin(), hinged_.end(),
                               [&](int k) {
                                 const ElementResult& e = model.ElementResults[At(k)];
                                 return !(e.Inertia < e.Inertia0) && LargerEndMoment(e) <= e.YieldMoment + tolerance;
                               }),
                hinged_.end());
  bool off = false;
  for (int k : hinged_) {
    const ElementResult& e = model.ElementResults[At(k)];
    if (std::fabs(static_cast<double>(LargerEndMoment(e)) - e.YieldMoment) > HoldTolerance(e, tolerance)) off = true;
  }
  if (off && steps_ == HingeSteps::Followed) {
    // The hinges' excess as it stands: where the last Newton step did not
    // lower it, the step is halved from where it was taken.
    double merit = 0;
    for (int k : hinged_) {
      const ElementResult& e = model.ElementResults[At(k)];
      const double g = static_cast<double>(LargerEndMoment(e)) - e.YieldMoment;
      merit += g * g;
    }
    if (pending_ && hinged_ == trialSet_ && merit > (1 - 1e-4 * alpha_) * baseMerit_ && alpha_ > kShortestHingeStep) {
      alpha_ /= 2;
      for (size_t r = 0; r < hinged_.size(); ++r) {
        ElementResult& e = model.ElementResults[At(hinged_[r])];
        e.Inertia = static_cast<float>(std::exp(base_[r] + alpha_ * dir_[r]));
      }
      return Verdict::Changed;
    }
    trialSet_ = hinged_;
    base_.resize(hinged_.size());
    for (size_t r = 0; r < hinged_.size(); ++r) base_[r] = std::log(static_cast<double>(model.ElementResults[At(hinged_[r])].Inertia));
    baseMerit_ = merit;
    alpha_ = 1;
    if (!NewtonStep(model, arrays, u, tolerance)) return Verdict::Mechanism;
    dir_.resize(hinged_.size());
    for (size_t r = 0; r < hinged_.size(); ++r) {
      dir_[r] = std::log(static_cast<double>(model.ElementResults[At(hinged_[r])].Inertia)) - base_[r];
    }
    pending_ = true;
    return Verdict::Changed;
  }
  pending_ = false;
  if (off) return NewtonStep(model, arrays, u, tolerance) ? Verdict::Changed : Verdict::Mechanism;

  // Of the elements above their yield moments, the one whose moment is
  // largest over its length (the mean of its end moments: at a peak that
  // lies on a node the element on the side the moment falls off more slowly
  // from, a choice no rounding of the solution turns) becomes hinged.
  int next = 0;
  double largest = 0;
  for (int k = 1; k <= model.Counts.NodeCount - 1; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    if (!(e.YieldMoment > 0) || e.Inertia < e.Inertia0) continue;
    if (!(LargerEndMoment(e) - e.YieldMoment > tolerance)) continue;
    const double mean = (std::fabs(static_cast<double>(e.MomentTop)) + std::fabs(e.MomentBottom)) / 2;
    if (next == 0 || mean > largest) next = k, largest = mean;
  }
  if (next == 0) return Verdict::Holds;
  ElementResult& e = model.ElementResults[At(next)];
  hinged_.push_back(next);
  // The hinge rule's first softening, from which Newton's method goes on.
  const double lowest = static_cast<double>(kMechanism) * e.Inertia0;
  double inertia = std::max(lowest, static_cast<double>(e.Inertia) * e.YieldMoment / LargerEndMoment(e));
  // A hinge within kHingeReach elements of it: the peak of the moment has
  // moved on from there (a deeper cut carries it down the wall). The new
  // hinge starts as soft as that one, as a share of its section, and that
  // element starts whole again; it hinges anew if it still must. Started
  // side by side at their old softness the two would share the one peak,
  // and Newton's steps would trade the hinge between them at the bound of
  // a step.
  // An element a hinge moved away from that hinges again keeps its
  // neighbours: the two hinges are both needed, and moving one back would
  // only move the other again.
  const bool movedAway = std::find(left_.begin(), left_.end(), next) != left_.end();
  for (int k : hinged_) {
    if (movedAway || k == next || std::abs(k - next) > kHingeReach) continue;
    ElementResult& h = model.ElementResults[At(k)];
    inertia = std::min(inertia, std::max(lowest, static_cast<double>(h.Inertia) / h.Inertia0 * e.Inertia0));
    h.Inertia = h.Inertia0;
    left_.push_back(k);
  }
  e.Inertia = static_cast<float>(inertia);
  return Verdict::Changed;
}

}  // namespace kadon
