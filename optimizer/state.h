// The state of a run, and how it lives in the caller's WK and IWK between
// calls.
//
// The library keeps nothing between calls. Each call loads the state from
// WK/IWK into a RunState, works on it, and saves it back before it returns.
// Load, save and the storage rule all walk one description of the fields
// (RunState::Describe), so the three cannot drift apart.
//
// Layout of IWK (numbered from 0 here): the fields in the order Describe
// lists them, starting with a fixed header: IWK[0] a mark that says "a run of
// this library", then NDV, NCON, NRWK, NRIWK, the method, NCOLA. A
// continuation call whose IWK does not carry the mark, or whose NDV, NCON,
// NRWK or NRIWK differ from the header, is not continued.
//
// Layout of WK: WK[0 .. E-1] is the gradient exchange area and holds no
// state (E = NDV without constraints, (NCON + 1) NDV with them); WK[E] holds
// a second mark; from WK[E+1] on, every real of the state is a double stored
// bit for bit in two consecutive float slots, so that the methods work in
// double precision and a copy of the array carries the state exactly.
//
// Storage rule (what the start call requires, derived from the layout).
// Without constraints (E = NDV):
//   IWK = 30 + NDV
//   WK  = E + 1 + 2 (16 + 11 NDV)                            Fletcher-Reeves
//   WK  = E + 1 + 2 (16 + 11 NDV + NDV (NDV + 1) / 2)        BFGS
// For 50 variables that is IWK 80, and WK 1183 or 3733, inside the 250 and
// 5000 that the back analysis passes. With NCON >= 1 constraints (E = (NCON
// + 1) NDV) the constrained methods add the active-constraint list and the
// constraint values, gradients and multipliers:
//   IWK = 36 + NDV + NCOLA
//   WK  = E + 1 + 2 (25 + 11 NDV + 4 NCON + NCON NDV)        MMFD
//   WK  = E + 1 + 2 (25 + 11 NDV + 4 NCON + NCON NDV + NDV (NDV + 1) / 2)  SLP, SQP
// The sub-problems themselves are solved in memory of the call, so no run
// ever lacks room for one.
#ifndef KADON_OPTIMIZER_STATE_H
#define KADON_OPTIMIZER_STATE_H

#include <cstdint>
#include <vector>

#include "optimizer/linesearch.h"

namespace kadon::minlo {

enum class Kind : int32_t {
  kBfgs = 1,
  kFletcherReeves = 2,
  kSlp = 3,
  kSqp = 4,
  kMmfd = 5,
};

enum class Stage : int32_t {
  kInitial = 1,   // the start call asked for the value at the start point
  kValue = 2,     // a method asked for a value
  kProbe = 3,     // a finite-difference probe is out
  kGradient = 4,  // the caller was asked for gradients (INFO 2)
  kEnded = 5,     // the run is over
};

// Why a run ended, for the final report.
enum class EndReason : int32_t {
  kNone = 0,
  kIterationLimit,
  kRelativeChange,
  kAbsoluteChange,
  kNoDescent,
  kNoVariables,
  kNonFiniteStart,
  kTooManyActive,  // error code 3
  kZeroGradient,   // error code 5
};

inline constexpr int32_t kRunMark = 0x4D4E4C4F;       // IWK[0]
inline constexpr float kWorkMark = 1.9843751e7f;      // WK[E]
inline constexpr int kHeaderInts = 7;                 // the fixed part of IWK
inline constexpr int kKindSlot = 5;                   // IWK[5]: the method that runs

struct RunState {
  // Header: identifies the run and fixes the layout.
  int32_t mark = kRunMark;
  int32_t ndv = 0, ncon = 0, nrwk = 0, nriwk = 0;
  int32_t kind = 0, ncola = 0;
  int32_t maximise = 0;  // MINMAX >= 1 at the start call
  int32_t igrad = 0;     // IPRM(1) >= 1 at the start call
  // Protocol.
  int32_t stage = 0, fdIndex = 0;
  int32_t iter = 0;   // iterations begun
  int32_t nFunc = 0;  // returns with INFO 1, the start call's included
  int32_t nGrad = 0;  // returns with INFO 2
  int32_t scaleCount = 0;  // iterations since the scale factors were set
  int32_t endReason = 0;
  // Methods without constraints.
  int32_t relCount = 0, absCount = 0;  // consecutive small changes of OBJ
  int32_t sinceRestart = 0;  // conjugate directions since the last steepest one
  int32_t steepest = 0;      // the current direction is the steepest one
  int32_t hReady = 0;        // the metric has taken a curvature update
  int32_t haveStep = 0;      // xPrev/gPrev hold the previous iterate
  int32_t firstStep = 1;     // size the next first trial by DX1/DX2/DOBJ1/DOBJ2
  // The curvature restart of the methods without constraints (see
  // unconstrained.h): 0 until it begins at the current design; 1 + i while
  // the mirror probe of variable i is out; -1 once its direction is searched;
  // -2 when it is due as soon as the gradient at a new design is in.
  int32_t restart = 0;
  double f = 0;           // objective at x, in the methods' sign
  double fdStep = 0;      // the step of the probe that is out
  double fIterStart = 0;  // objective when the iteration began
  double alphaPrev = 0, slopePrev = 0;  // the last accepted search
  double fBest = 0;  // the best value seen, probes included
  LineSearch ls;
  std::vector<double> x;      // the current (best) design
  std::vector<double> g;      // objective gradient at x, unscaled
  std::vector<double> scale;  // scale factors: the methods see x / scale
  std::vector<double> d;      // search direction in scaled variables
  std::vector<double> xPrev, gPrev;
  std::vector<double> xOut;   // the design handed out for evaluation
  std::vector<double> xBest;  // the best design seen, probes included
  std::vector<int32_t> blocked;  // variable held on a bound this iteration
  std::vector<double> h;  // BFGS: inverse-Hessian estimate; SLP, SQP: Hessian estimate; packed
  // Methods without constraints: the forward-difference probes of the
  // gradient at x (the value and the step actually applied, 0 for a variable
  // that took none), and the curvature of the restart.
  std::vector<double> fPlus, hPlus, curv;
  // Methods with constraints.
  int32_t phase = 0;        // which search is out (ConstrainedPhase)
  int32_t corrections = 0;  // corrections made at the current trial
  int32_t activeCount = 0;  // constraints with G(j) >= CT at x
  int32_t trialCount = 0;   // trials of the current step
  int32_t workingStep = 0;  // SLP: the trial out is the working-set step
  int32_t workingFailed = 0;  // SLP: the working-set step failed at this x
  std::vector<int32_t> active;  // their numbers, the first NCOLA of them
  double mu = 0;      // penalty of the merit OBJ + mu sum max(0, G(j))
  double rho = 0;     // SQP, restoration: box of the step, scaled units
  double phi0 = 0;    // merit at x
  double dpred = 0;   // predicted change of the merit along the step
  double alpha = 0;   // step of the merit search
  double fTrial = 0;  // MMFD: value of the best corrected trial; SQP: merit
                      // of the full step whose correction is out
  double elastic = 0; // constraint violation the sub-problem kept
  double normPrev = 0; // MMFD: |projected gradient|^2 of the last iteration
  double lamMax = 0;   // largest multiplier the sub-problems have shown
  std::vector<double> gv;       // G at x
  std::vector<double> jac;      // gradients of G at x, unscaled, row j at j NDV
  std::vector<double> lam;      // multipliers of the last sub-problem
  std::vector<double> gBest;    // G at xBest
  std::vector<double> gTrial;   // G at xTrial
  std::vector<double> xTrial;   // the best corrected trial of a search
  std::vector<double> lagPrev;  // Lagrangian gradient at xPrev, unscaled
  std::vector<double> moves;    // SLP: move limit of each variable, scaled units

  template <class V>
  void Describe(V& v);
};

struct Storage {
  int64_t wk = 0, iwk = 0;
};

// Size of the gradient exchange area at the start of WK.
int64_t ExchangeSize(int64_t ndv, int64_t ncon);

// What a run with these sizes and this method needs.
Storage RequiredStorage(int32_t ndv, int32_t ncon, Kind kind, int32_t ncola);

// Saves the state into WK/IWK (their dimensions are in the state's header).
void SaveState(RunState& s, float* wk, int32_t* iwk);

// Loads the state of a run that this library started on these arrays with
// these dimensions. False when the arrays hold no such run (never started,
// cleared, damaged, or other dimensions); nothing outside WK[0..nrwk) and
// IWK[0..nriwk) is read.
bool LoadState(RunState& s, const float* wk, int32_t nrwk, const int32_t* iwk, int32_t nriwk,
               int32_t ndv, int32_t ncon);

template <class V>
void RunState::Describe(V& v) {
  const int64_t n = ndv > 0 ? ndv : 0;
  v.Int(mark), v.Int(ndv), v.Int(ncon), v.Int(nrwk), v.Int(nriwk), v.Int(kind), v.Int(ncola);
  v.Int(maximise), v.Int(igrad);
  v.Int(stage), v.Int(fdIndex), v.Int(iter), v.Int(nFunc), v.Int(nGrad), v.Int(scaleCount);
  v.Int(endReason);
  v.Int(relCount), v.Int(absCount), v.Int(sinceRestart), v.Int(steepest), v.Int(hReady);
  v.Int(haveStep), v.Int(firstStep), v.Int(restart);
  v.Real(f), v.Real(fdStep), v.Real(fIterStart), v.Real(alphaPrev), v.Real(slopePrev);
  v.Real(fBest);
  ls.Describe(v);
  v.Ints(blocked, n);
  v.Reals(x, n), v.Reals(g, n), v.Reals(scale, n), v.Reals(d, n);
  v.Reals(xPrev, n), v.Reals(gPrev, n), v.Reals(xOut, n), v.Reals(xBest, n);
  if (kind == static_cast<int32_t>(Kind::kBfgs) || kind == static_cast<int32_t>(Kind::kSlp) ||
      kind == static_cast<int32_t>(Kind::kSqp)) {
    v.Reals(h, n * (n + 1) / 2);
  }
  if (kind < static_cast<int32_t>(Kind::kSlp)) {
    v.Reals(fPlus, n), v.Reals(hPlus, n), v.Reals(curv, n);
    return;
  }
  const int64_t m = ncon > 0 ? ncon : 0;
  const int64_t slots = ncola > 0 ? ncola : 0;
  v.Int(phase), v.Int(corrections), v.Int(activeCount), v.Int(trialCount);
  v.Int(workingStep), v.Int(workingFailed);
  v.Ints(active, slots);
  v.Real(mu), v.Real(rho), v.Real(phi0), v.Real(dpred), v.Real(alpha), v.Real(fTrial);
  v.Real(elastic), v.Real(normPrev), v.Real(lamMax);
  v.Reals(gv, m), v.Reals(jac, m * n), v.Reals(lam, m), v.Reals(gBest, m), v.Reals(gTrial, m);
  v.Reals(xTrial, n), v.Reals(lagPrev, n), v.Reals(moves, n);
}

}  // namespace kadon::minlo

#endif  // KADON_OPTIMIZER_STATE_H
