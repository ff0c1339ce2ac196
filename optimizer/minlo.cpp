// The entry MINLO: the start call with its checks and trace texts, and the
// reverse-communication protocol around the methods (the finite-difference
// loop, the gradient exchange, the sign of the objective, the iteration mark
// and the final report).
#include "optimizer/minlo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "optimizer/constrained.h"
#include "optimizer/method.h"
#include "optimizer/params.h"
#include "optimizer/state.h"
#include "optimizer/trace.h"
#include "optimizer/unconstrained.h"
#include "platform/core/fixednames.h"

namespace kadon::minlo {

namespace {

// Holds the seventeen pointer arguments of MINLO together. Usable and the INFO check in MINLO test
// them before any is read.
struct Args {
  int32_t* info;
  int32_t* method;
  int32_t* iprint;
  int32_t* ndv;
  int32_t* ncon;
  float* x;
  float* xl;
  float* xu;
  float* obj;
  int32_t* minmax;
  float* g;
  float* rprm;
  int32_t* iprm;
  float* wk;
  int32_t* nrwk;
  int32_t* iwk;
  int32_t* nriwk;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// x, xl and xu may be null only when NDV <= 0, g only when NCON <= 0, and wk or iwk only when its
// length is not positive; every other pointer must be set.
bool Usable(const Args& a) {
  if (!a.method || !a.iprint || !a.ndv || !a.ncon || !a.obj || !a.minmax || !a.rprm || !a.iprm ||
      !a.nrwk || !a.nriwk) {
    return false;
  }
  if (*a.ndv > 0 && (!a.x || !a.xl || !a.xu)) return false;
  if (*a.ncon > 0 && !a.g) return false;
  if (*a.nrwk > 0 && !a.wk) return false;
  if (*a.nriwk > 0 && !a.iwk) return false;
  return true;
}

Kind ChooseKind(int32_t method, int32_t ncon) {
  // Without constraints, METHOD 1 or less selects BFGS and anything else Fletcher-Reeves. With
  // constraints, 2 selects SLP, 3 selects SQP and every other value MMFD.
  if (ncon <= 0) return method <= 1 ? Kind::kBfgs : Kind::kFletcherReeves;
  if (method == 2) return Kind::kSlp;
  if (method == 3) return Kind::kSqp;
  return Kind::kMmfd;
}

// NCOLA when the caller leaves it unset: room for every constraint to be
// active at once, so that the default never ends a run with code 3.
int32_t DefaultNcola(int32_t ncon) { return ncon > 0 ? ncon : 0; }

const char* MethodTitle(Kind kind) {
  switch (kind) {
    case Kind::kBfgs: return "BFGS VARIABLE METRIC METHOD";
    case Kind::kFletcherReeves: return "FLETCHER-REEVES CONJUGATE GRADIENT METHOD";
    case Kind::kSlp: return "SEQUENTIAL LINEAR PROGRAMMING";
    case Kind::kSqp: return "SEQUENTIAL QUADRATIC PROGRAMMING";
    case Kind::kMmfd: return "MODIFIED METHOD OF FEASIBLE DIRECTIONS";
  }
  return "";
}

const char* EndText(EndReason why) {
  switch (why) {
    case EndReason::kIterationLimit: return "ITERATION LIMIT ITMAX REACHED";
    case EndReason::kRelativeChange: return "RELATIVE CHANGE OF OBJ BELOW DELOBJ";
    case EndReason::kAbsoluteChange: return "ABSOLUTE CHANGE OF OBJ BELOW DABOBJ";
    case EndReason::kNoDescent: return "NO FURTHER DESCENT FROM THE BEST DESIGN";
    case EndReason::kNoVariables: return "NO DESIGN VARIABLES";
    case EndReason::kNonFiniteStart: return "THE INITIAL OBJECTIVE IS NOT A FINITE NUMBER";
    case EndReason::kTooManyActive: return "MORE ACTIVE CONSTRAINTS THAN NCOLA ALLOWS";
    case EndReason::kZeroGradient: return "A VIOLATED CONSTRAINT HAS A ZERO GRADIENT";
    case EndReason::kNone: break;
  }
  return "";
}

// Rows of five values, each led by the 1-based index of its first value; n 12 gives rows starting
// at 1, 6 and 11.
void WriteVector(Trace& t, const char* title, const float* v, int n) {
  t.Blank(1);
  t.Line(std::string("  ") + title);
  for (int i = 0; i < n; i += 5) {
    std::string row = "  " + TraceInt(i + 1, 4) + ")";
    for (int k = i; k < std::min(n, i + 5); ++k) row += TraceExp(v[k]);
    t.Line(row);
  }
}

void WriteVector(Trace& t, const char* title, const std::vector<double>& v) {
  // The double state is converted to float so that it prints in the same format as the caller's
  // arrays.
  std::vector<float> f(v.begin(), v.end());
  WriteVector(t, title, f.data(), static_cast<int>(f.size()));
}

// ---------------------------------------------------------------- start call

void WriteControlBlock(Trace& t, const Args& a) {
  t.Blank(5);
  t.Line("  CONTROL PARAMETERS");
  t.Blank(1);
  t.Line("  OPTIMIZATION METHOD,                METHOD =" + TraceInt(*a.method, 8));
  t.Line("  NUMBER OF DECISION VARIABLES,          NDV =" + TraceInt(*a.ndv, 8));
  t.Line("  NUMBER OF CONSTRAINTS,                NCON =" + TraceInt(*a.ncon, 8));
  t.Line("  PRINT CONTROL PARAMETER,            IPRINT =" + TraceInt(*a.iprint, 8));
  t.Line("  GRADIENT PARAMETER,                  IGRAD =" + TraceInt(a.iprm[kIGrad], 8));
  t.Line(a.iprm[kIGrad] != 0 ? "    GRADIENTS ARE SUPPLIED BY THE USER"
                             : "    GRADIENTS ARE CALCULATED BY DOT");
  t.Line(*a.minmax >= 1 ? "  THE OBJECTIVE FUNCTION WILL BE MAXIMIZED"
                        : "  THE OBJECTIVE FUNCTION WILL BE MINIMIZED");
}

// Runs only at IPRINT >= 1; without a trace METHOD stays as passed and ChooseKind maps it.
// Examples: METHOD 5 with constraints becomes 3, and METHOD 4 without constraints becomes 2,
// because the NCON >= 1 test comes first.
void CorrectMethod(Trace& t, const Args& a) {
  const int32_t passed = *a.method;
  const char* why = nullptr;
  int32_t used = 0;
  if (passed < 0) {
    why = " IS LESS THAN 0", used = 1;
  } else if (passed >= 4 && *a.ncon >= 1) {
    why = " IS GREATER THAN 3", used = 3;
  } else if (passed >= 3 && *a.ncon <= 0) {
    why = " IS GREATER THAN 2, AND NCON = 0", used = 2;
  }
  if (!why) return;
  t.Blank(1);
  t.Line("  * * CAUTION: METHOD =" + TraceInt(passed, 2) + why);
  t.Line("               METHOD = " + std::to_string(used) + " WILL BE USED");
  *a.method = used;
}

void WriteStorageFailure(Trace& t, const Args& a, const Storage& need) {
  t.Blank(1);
  t.Line("  DIMENSIONED SIZE OF WK OR IWK IS TOO SMALL");
  t.Blank(1);
  t.Line("  ARRAY  DIMENSIONED  REQUIRED");
  t.Line("    WK" + TraceInt(*a.nrwk, 10) + TraceInt(need.wk, 10));
  t.Line("   IWK" + TraceInt(*a.nriwk, 10) + TraceInt(need.iwk, 10));
  t.Blank(1);
  t.Line("              <<DISASTER ERROR>>");
  t.Line("            OPTIMIZATION TERMINATED");
}

// A bound that is not finite fails the check like crossed bounds.
bool BoundsFail(float lo, float hi) {
  // A lower bound above the upper one by up to 1e-6 passes, and MoveIntoBounds and ToBox then
  // settle the variable on XU.
  if (!std::isfinite(lo) || !std::isfinite(hi)) return true;
  return static_cast<double>(lo) - static_cast<double>(hi) > 1e-6;
}

void MoveIntoBounds(Trace& t, const Args& a, int i) {
  const double lo = a.xl[i], hi = a.xu[i];
  float& xi = a.x[i];
  const std::string index = TraceInt(i + 1, 5);
  // A non-finite X counts as below its lower bound and is set to XL.
  if (!std::isfinite(xi) || xi < lo) {
    // Shortfalls under 1e-5 are corrected without a message; only larger ones and non-finite
    // values are reported.
    if (!std::isfinite(xi) || lo - xi >= 1e-5) {
      t.Blank(2);
      t.Line("  * * VARIABLE" + index + " IS LESS THAN ITS LOWER BOUND");
      t.Line("  X(I) =" + TraceFixed(xi) + "  XL(I) =" + TraceFixed(lo));
      t.Line("  X(I) IS SET EQUAL TO XL(I) FOR I =" + index);
    }
    xi = a.xl[i];
  }
  // This runs after the lower move, so when the bounds overlap within the tolerance the variable
  // ends on XU.
  if (xi > hi) {
    if (xi - hi >= 1e-5) {
      t.Blank(2);
      t.Line("  * * VARIABLE" + index + " IS GREATER THAN ITS UPPER BOUND");
      t.Line("  X(I) =" + TraceFixed(xi) + "  XU(I) =" + TraceFixed(hi));
      t.Line("  X(I) IS SET EQUAL TO XU(I) FOR I =" + index);
    }
    xi = a.xu[i];
  }
}

void StartCall(const Args& a, Trace& t) {
  a.iprm[kErrorCode] = 0;
  const int32_t iprintPassed = *a.iprint;
  if (iprintPassed >= 1) {
    WriteControlBlock(t, a);
    CorrectMethod(t, a);
  }
  *a.obj = 0;
  // OBJ and both work arrays are cleared before the checks, so a start that fails also leaves them
  // zeroed.
  for (int32_t k = 0; k < *a.nrwk; ++k) a.wk[k] = 0;
  for (int32_t k = 0; k < *a.nriwk; ++k) a.iwk[k] = 0;

  const int32_t ndv = *a.ndv, ncon = *a.ncon;
  const int32_t n = std::max(ndv, 0);
  // The kind follows METHOD after any correction made above.
  const Kind kind = ChooseKind(*a.method, ncon);
  ApplyStartDefaults(a.rprm, a.iprm, ndv, DefaultNcola(ncon));
  // The control block has already printed IPRINT as passed; only later calls see the clamped
  // value.
  if (*a.iprint > 7) *a.iprint = 7;
  // Without constraints no active set is kept, whatever IPRM holds. A negative NCOLA counts as 0.
  const int32_t ncola = ncon > 0 ? std::max(a.iprm[kNcola], 0) : 0;

  Storage need = RequiredStorage(ndv, ncon, kind, ncola);
  if (need.wk > *a.nrwk || need.iwk > *a.nriwk) {
    WriteStorageFailure(t, a, need);
    a.iprm[kErrorCode] = 1;
    *a.info = 0;
    return;
  }

  // Every crossed pair is reported before the run ends with code 2, not just the first one.
  bool crossed = false;
  for (int i = 0; i < n; ++i) {
    if (!BoundsFail(a.xl[i], a.xu[i])) continue;
    crossed = true;
    t.Blank(2);
    t.Line("  XL(I) IS GREATER THAN XU(I) FOR I =" + TraceInt(i + 1, 5));
    t.Blank(1);
    t.Line("  XL(I) =" + TraceFixed(a.xl[i]) + "  XU(I) =" + TraceFixed(a.xu[i]) + "  I =" + TraceInt(i + 1, 5));
  }
  if (crossed) {
    t.Blank(1);
    t.Line("  * * DISASTER ERROR - OPTIMIZATION TERMINATED * *");
    a.iprm[kErrorCode] = 2;
    *a.info = 0;
    return;
  }
  for (int i = 0; i < n; ++i) MoveIntoBounds(t, a, i);

  RunState s;
  s.ndv = ndv;
  s.ncon = ncon;
  s.nrwk = *a.nrwk;
  s.nriwk = *a.nriwk;
  s.kind = static_cast<int32_t>(kind);
  s.ncola = ncola;
  s.maximise = *a.minmax >= 1 ? 1 : 0;
  s.igrad = a.iprm[kIGrad] >= 1 ? 1 : 0;
  s.stage = static_cast<int32_t>(Stage::kInitial);
  // The start design counts as the first function call, because the caller evaluates it before the
  // first continuation.
  s.nFunc = 1;
  s.blocked.assign(n, 0);
  s.x.assign(a.x, a.x + n);
  s.scale.assign(n, 1.0);
  for (auto* v : {&s.g, &s.d, &s.xPrev, &s.gPrev}) v->assign(n, 0.0);
  s.xOut = s.x;
  s.xBest = s.x;
  // The packed upper triangle of B has n(n+1)/2 entries; n 4 gives 10.
  if (kind == Kind::kBfgs || kind == Kind::kSlp || kind == Kind::kSqp) s.h.assign(static_cast<size_t>(n) * (n + 1) / 2, 0.0);
  // These tests rely on the enum order: kinds before kSlp are the unconstrained methods, and kSlp
  // onward the constrained ones.
  if (kind < Kind::kSlp) {
    for (auto* v : {&s.fPlus, &s.hPlus, &s.curv}) v->assign(n, 0.0);
  }
  if (kind >= Kind::kSlp) {
    const int32_t m = ncon;
    s.active.assign(ncola, 0);
    for (auto* v : {&s.gv, &s.lam, &s.gBest, &s.gTrial}) v->assign(m, 0.0);
    // The Jacobian is stored one constraint per row: element (j, i) is at j n + i.
    s.jac.assign(static_cast<size_t>(m) * n, 0.0);
    s.xTrial = s.x;
    s.lagPrev.assign(n, 0.0);
    s.moves.assign(n, 0.0);
  }
  // With the state in WK/IWK, INFO 1 asks the caller to evaluate the start design now in X and
  // call again.
  SaveState(s, a.wk, a.iwk);
  *a.info = 1;
}

// --------------------------------------------------------- continuation call

void WriteParameterListing(Trace& t, const Args& a) {
  t.Blank(2);
  t.Line("  -- SCALAR PROGRAM PARAMETERS");
  t.Blank(1);
  t.Line("  REAL PARAMETERS");
  // 13 real and 13 integer parameters, with each name padded to 7 characters so the signs line up.
  for (int k = 0; k < 13; ++k) {
    std::string name = kRealParamNames[k];
    name.resize(7, ' ');
    t.Line("  " + TraceInt(k + 1, 4) + ") " + name + "=" + TraceExp(a.rprm[k]));
  }
  t.Blank(1);
  t.Line("  INTEGER PARAMETERS");
  for (int k = 0; k < 13; ++k) {
    std::string name = kIntParamNames[k];
    name.resize(7, ' ');
    t.Line("  " + TraceInt(k + 1, 4) + ") " + name + "=" + TraceInt(a.iprm[k], 8));
  }
}

void WriteInitialListing(Trace& t, const Args& a, const RunState& s, int iprint) {
  const int n = std::max(s.ndv, 0);
  if (iprint >= 2) WriteParameterListing(t, a);
  t.Blank(2);
  t.Line("  -- INITIAL VARIABLES AND BOUNDS");
  WriteVector(t, "LOWER BOUNDS ON THE DECISION VARIABLES (XL-VECTOR)", a.xl, n);
  WriteVector(t, "DECISION VARIABLES (X-VECTOR)", s.x);
  WriteVector(t, "UPPER BOUNDS ON THE DECISION VARIABLES (XU-VECTOR)", a.xu, n);
  t.Blank(2);
  t.Line("  -- INITIAL FUNCTION VALUES");
  t.Blank(1);
  t.Line("  OBJ =" + TraceExp(*a.obj));
  if (s.ncon <= 0) return;
  WriteVector(t, "CONSTRAINT VALUES (G-VECTOR)", a.g, s.ncon);
  bool large = false;
  for (int j = 0; j < s.ncon; ++j) large = large || std::fabs(a.g[j]) > 10;
  if (iprint >= 4 && large) {
    t.Blank(1);
    t.Line("  * * WARNING: SOME CONSTRAINT VALUES EXCEED 10 IN MAGNITUDE.");
    t.Line("  * * NORMALIZE THE CONSTRAINTS TO THE ORDER OF ONE.");
  }
}

void WriteFinalReport(Trace& t, const RunState& s) {
  const Kind kind = static_cast<Kind>(s.kind);
  t.Blank(2);
  t.Line(std::string("  -- OPTIMIZATION RESULTS: ") + MethodTitle(kind));
  t.Blank(1);
  t.Line(std::string("  TERMINATION: ") + EndText(static_cast<EndReason>(s.endReason)));
  t.Line("  ITERATIONS     =" + TraceInt(s.iter, 8));
  // The methods minimise -OBJ when maximising, so the sign is restored for the report.
  t.Line("  OBJ =" + TraceExp(s.maximise ? -s.f : s.f));
  WriteVector(t, "DECISION VARIABLES (X-VECTOR)", s.x);
  if (s.ncon > 0) WriteVector(t, "CONSTRAINT VALUES (G-VECTOR)", s.gv);
  t.Blank(1);
  t.Line("  FUNCTION CALLS =" + TraceInt(s.nFunc, 8));
  if (s.igrad) t.Line("  GRADIENT CALLS =" + TraceInt(s.nGrad, 8));
}

// Hands the point to evaluate to the caller. Every value is finite and inside
// the box by construction; the check keeps a damaged state from ever putting
// anything else into X.
bool HandOut(const Args& a, RunState& s, const std::vector<double>& point, int n) {
  // Every value is checked before any is written, so X is never left partly updated.
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(point[i])) return false;
  }
  for (int i = 0; i < n; ++i) a.x[i] = static_cast<float>(point[i]);
  // xOut records the design handed out, which Consider stores as the best design when its value
  // wins.
  if (&point != &s.xOut) s.xOut.assign(point.begin(), point.begin() + n);
  return true;
}

// Whether design 1 is better than design 2: without constraints the lower
// objective; with them a design that violates no constraint by more than
// CTMIN first, among those the lower OBJ + price sum max(0, G(j)) (so that a
// design that buys a lower objective with a violation inside CTMIN does not
// win, see ViolationPrice), among the others the smaller largest violation.
bool Better(const RunState& s, double ctmin, double f1, const std::vector<double>& g1, double f2,
            const std::vector<double>& g2) {
  // A non-finite value never wins, so two non-finite values compare as not better.
  if (!std::isfinite(f1)) return false;
  if (!std::isfinite(f2)) return true;
  if (s.ncon <= 0) return f1 < f2;
  const double m1 = MaxConstraint(g1), m2 = MaxConstraint(g2);
  if (!std::isfinite(m1)) return false;
  if (!std::isfinite(m2)) return true;
  const bool ok1 = m1 <= ctmin, ok2 = m2 <= ctmin;
  // Feasibility within CTMIN ranks first. With CTMIN 0.003, a design at largest G 0.001 beats one
  // at 0.5 whatever their objectives.
  if (ok1 != ok2) return ok1;
  // Example: f1 10 with G {0.002} at price 3 scores 10.006 and loses to f2 10.005 with no
  // violation.
  if (ok1) return f1 + ViolationPrice(s) * Violation(g1) < f2 + ViolationPrice(s) * Violation(g2);
  // When both violate, the smaller largest violation wins, and the objective breaks a tie.
  return m1 < m2 || (m1 == m2 && f1 < f2);
}

// Keeps the best design seen: the iterate of a method is the best point of
// its searches, but a finite-difference probe can land better still.
void Consider(RunState& s, const Context& ctx, double f) {
  // This is called before the method sees the value, so the best design covers every evaluated
  // point, probes included.
  if (Better(s, ctx.prm.ctmin, f, ctx.gNow, s.fBest, s.gBest)) {
    s.fBest = f;
    s.xBest = s.xOut;
    s.gBest = ctx.gNow;
  }
}

void HandOutConstraints(const Args& a, const std::vector<double>& g) {
  for (size_t j = 0; j < g.size(); ++j) a.g[j] = static_cast<float>(g[j]);
}

// Sends out the finite-difference probe of the first variable from
// s.fdIndex on that has room to move. A variable without room (equal bounds)
// takes no evaluation: its gradient components are 0. False when no variable
// is left to probe.
bool IssueNextProbe(const Args& a, RunState& s, const Context& ctx) {
  for (int i = s.fdIndex; i < ctx.n; ++i) {
    const Probe probe =
        ProbeFor(static_cast<float>(s.x[i]), a.xl[i], a.xu[i], ctx.prm.fdch, ctx.prm.fdchm);
    // A fixed variable gets a zero gradient component, a zero stored probe step or a zero Jacobian
    // column, and takes no evaluation.
    if (probe.step == 0) {
      s.g[i] = 0;
      if (s.kind < static_cast<int32_t>(Kind::kSlp)) s.hPlus[i] = 0;
      if (s.kind >= static_cast<int32_t>(Kind::kSlp)) {
        for (int j = 0; j < ctx.m; ++j) s.jac[static_cast<size_t>(j) * ctx.n + i] = 0;
      }
      continue;
    }
    // fdIndex and fdStep are saved with the state, so the next call knows which component the
    // returned value belongs to.
    s.fdIndex = i;
    s.fdStep = probe.step;
    // The whole current design goes out, then only variable i is replaced by its probe, so xOut
    // matches the point the caller evaluates.
    HandOut(a, s, s.x, ctx.n);
    a.x[i] = probe.x;
    s.xOut[i] = probe.x;
    s.stage = static_cast<int32_t>(Stage::kProbe);
    ++s.nFunc;
    *a.info = 1;
    return true;
  }
  return false;
}

Action OnGradient(RunState& s, Context& ctx) {
  return s.kind >= static_cast<int32_t>(Kind::kSlp) ? ConstrainedOnGradient(s, ctx)
                                                    : UnconstrainedOnGradient(s, ctx);
}

// Carries out what the method asked for.
void Dispatch(const Args& a, RunState& s, Context& ctx, Action act, float callerObj,
              int depth = 0) {
  // A trial that is not finite is never handed out; the run ends as no further descent.
  if (act == Action::kEvaluate && !HandOut(a, s, ctx.trial, ctx.n)) {
    act = Action::kFinish;
    s.endReason = static_cast<int32_t>(EndReason::kNoDescent);
  }
  switch (act) {
    case Action::kEvaluate:
      s.stage = static_cast<int32_t>(Stage::kValue);
      ++s.nFunc;
      *a.info = 1;
      *a.obj = callerObj;
      return;
    case Action::kGradient:
      // With user gradients, the caller gets the current design, its objective in the caller's
      // sign and its G. INFO 2 asks for the gradients in WK.
      if (s.igrad) {
        HandOut(a, s, s.x, ctx.n);
        *a.obj = static_cast<float>(s.maximise ? -s.f : s.f);
        HandOutConstraints(a, s.gv);
        s.stage = static_cast<int32_t>(Stage::kGradient);
        ++s.nGrad;
        *a.info = 2;
      } else {
        // Finite differences start again from the first variable on each gradient request.
        s.fdIndex = 0;
        if (IssueNextProbe(a, s, ctx)) {
          *a.obj = callerObj;
          return;
        }
        // Every variable is fixed: the gradient is complete without a probe.
        // A method that asks again at once has nowhere to go.
        if (++depth > 2) {
          // depth counts gradient requests in a row that leave no probe to issue; the third such
          // request ends the run.
          s.endReason = static_cast<int32_t>(EndReason::kNoDescent);
          Dispatch(a, s, ctx, Action::kFinish, callerObj, depth);
          return;
        }
        // Every component is already 0, so the method receives the gradient at once, within this
        // call.
        Dispatch(a, s, ctx, OnGradient(s, ctx), callerObj, depth);
      }
      return;
    case Action::kFinish: {
      // Without constraints the best design seen (a probe can beat the
      // method's last design). With constraints the method's last design when
      // it violates nothing beyond CTMIN (the best seen could only win by a
      // violation inside the tolerance), otherwise the best seen.
      const bool keepLast = s.ncon > 0 && MaxConstraint(s.gv) <= ctx.prm.ctmin &&
                            std::isfinite(s.f) &&
                            s.endReason != static_cast<int32_t>(EndReason::kTooManyActive) &&
                            s.endReason != static_cast<int32_t>(EndReason::kZeroGradient);
      // Example: when the last design violates by more than CTMIN, a best design inside CTMIN
      // replaces it. After the two method failures, the best seen can replace even a feasible last
      // design.
      if (!keepLast && Better(s, ctx.prm.ctmin, s.fBest, s.gBest, s.f, s.gv)) {
        s.x = s.xBest;
        s.f = s.fBest;
        s.gv = s.gBest;
      }
      HandOut(a, s, s.x, ctx.n);
      // A non-finite final objective leaves OBJ as it stood.
      if (std::isfinite(s.f)) *a.obj = static_cast<float>(s.maximise ? -s.f : s.f);
      HandOutConstraints(a, s.gv);
      // Codes 3 and 5 report the two method failures; the design handed out is still the one
      // chosen above.
      if (s.endReason == static_cast<int32_t>(EndReason::kTooManyActive)) a.iprm[kErrorCode] = 3;
      if (s.endReason == static_cast<int32_t>(EndReason::kZeroGradient)) a.iprm[kErrorCode] = 5;
      s.stage = static_cast<int32_t>(Stage::kEnded);
      *a.info = 0;
      if (ctx.iprint >= 1) WriteFinalReport(*ctx.trace, s);
      return;
    }
  }
}

// Ends a run at its first continuation without handing out a design.
void EndAtFirstContinuation(const Args& a, RunState& s, Context& ctx, EndReason why) {
  // No design is handed out and no final report is written, only one trace line at IPRINT >= 1.
  s.endReason = static_cast<int32_t>(why);
  s.stage = static_cast<int32_t>(Stage::kEnded);
  *a.info = 0;
  if (ctx.iprint >= 1) ctx.trace->Line(std::string("  * * ") + EndText(why) +
                                       " - OPTIMIZATION TERMINATED");
}

void ContinuationCall(const Args& a, Trace& t) {
  RunState s;
  // When the state cannot be loaded or the run has already ended, the call returns INFO 0 without
  // writing the state back.
  if (*a.nrwk < 0 || *a.nriwk < 0 ||
      !LoadState(s, a.wk, *a.nrwk, a.iwk, *a.nriwk, *a.ndv, *a.ncon) ||
      s.stage == static_cast<int32_t>(Stage::kEnded)) {
    *a.info = 0;
    return;
  }
  Context ctx;
  ctx.n = std::max(s.ndv, 0);
  ctx.m = std::max(s.ncon, 0);
  ctx.xl = a.xl;
  ctx.xu = a.xu;
  ctx.prm = ReadParams(a.rprm, a.iprm);
  ctx.trace = &t;
  ctx.iprint = std::min(*a.iprint, 7);

  const float callerObj = *a.obj;
  // The methods minimise, so a maximised objective is negated here and restored wherever OBJ is
  // handed back.
  double f = s.maximise ? -static_cast<double>(callerObj) : static_cast<double>(callerObj);
  // NaN and both infinities become +inf, so the value ranks as worst.
  if (!std::isfinite(f)) f = kInf;
  // G comes with every value; one that is not finite makes the design worse
  // than any other.
  ctx.gNow.assign(ctx.m, 0.0);
  for (int j = 0; j < ctx.m; ++j) ctx.gNow[j] = std::isfinite(a.g[j]) ? a.g[j] : kInf;
  const bool constrained = s.kind >= static_cast<int32_t>(Kind::kSlp);
  // Any non-finite G makes the value +inf, so this design can never count as better.
  if (!std::isfinite(MaxConstraint(ctx.gNow)) && ctx.m > 0) f = kInf;
  // Kept to tell whether this call completed an iteration, for the iteration mark below.
  const int32_t iterBefore = s.iter;

  Action act;
  switch (static_cast<Stage>(s.stage)) {
    case Stage::kInitial: {
      if (ctx.n == 0) {
        EndAtFirstContinuation(a, s, ctx, EndReason::kNoVariables);
        break;
      }
      // A start value that is not finite ends the run with code 6 and X set back to the start
      // design.
      if (!std::isfinite(f)) {
        // Not a converged run: the caller must not take the start design for
        // an optimum.
        HandOut(a, s, s.x, ctx.n);
        EndAtFirstContinuation(a, s, ctx, EndReason::kNonFiniteStart);
        a.iprm[kErrorCode] = 6;
        break;
      }
      s.f = f;
      s.fBest = f;
      if (constrained) s.gv = s.gBest = ctx.gNow;
      FillFromInitial(a.rprm, f, s.x.data(), ctx.n);
      // The parameters are read again after FillFromInitial, which receives RPRM, the start value
      // and the design, so the method sees RPRM as it leaves.
      ctx.prm = ReadParams(a.rprm, a.iprm);
      if (ctx.iprint >= 1) WriteInitialListing(t, a, s, ctx.iprint);
      act = constrained ? ConstrainedBegin(s, ctx) : UnconstrainedBegin(s, ctx);
      Dispatch(a, s, ctx, act, callerObj);
      break;
    }
    case Stage::kValue:
      // Every returned value is weighed for the best design before the method uses it.
      Consider(s, ctx, f);
      act = constrained ? ConstrainedOnValue(s, ctx, f) : UnconstrainedOnValue(s, ctx, f);
      Dispatch(a, s, ctx, act, callerObj);
      break;
    case Stage::kProbe: {
      Consider(s, ctx, f);
      const int i = s.fdIndex;
      // The probe value less the base value, over the applied step: f 10.02, s.f 10 and step 0.01
      // give 2.
      s.g[i] = Difference(f, s.f, s.fdStep);
      // Unconstrained methods also keep the probe value and its step for each variable.
      if (!constrained) s.fPlus[i] = f, s.hPlus[i] = s.fdStep;
      for (int j = 0; j < ctx.m && constrained; ++j) {
        // Each constraint's entry is formed the same way, from G at the probe and G at the base
        // design.
        s.jac[static_cast<size_t>(j) * ctx.n + i] = Difference(ctx.gNow[j], s.gv[j], s.fdStep);
      }
      s.fdIndex = i + 1;
      // If another probe went out, the call ends here; otherwise every component is done and the
      // method receives the gradient.
      if (IssueNextProbe(a, s, ctx)) break;
      Dispatch(a, s, ctx, OnGradient(s, ctx), callerObj);
      break;
    }
    case Stage::kGradient: {
      // The exchange area: the objective's gradient, then each constraint's.
      auto read = [&](size_t k) {
        double v = a.wk[k];
        return std::isfinite(v) ? v : 0.0;
      };
      // The objective's gradient fills WK[0, n); it is negated when maximising, and non-finite
      // entries read as 0.
      for (int i = 0; i < ctx.n; ++i) s.g[i] = s.maximise ? -read(i) : read(i);
      for (int j = 0; j < ctx.m && constrained; ++j) {
        for (int i = 0; i < ctx.n; ++i) {
          // Constraint j fills WK[(j+1)n, (j+2)n); with n 3, constraint 0 is at 3 to 5.
          s.jac[static_cast<size_t>(j) * ctx.n + i] = read(static_cast<size_t>(j + 1) * ctx.n + i);
        }
      }
      act = constrained ? ConstrainedOnGradient(s, ctx) : UnconstrainedOnGradient(s, ctx);
      Dispatch(a, s, ctx, act, callerObj);
      break;
    }
    case Stage::kEnded:
      break;
  }

  // An ended run marks its last iteration. Otherwise the mark is set only when this call completed
  // an iteration, to the index of the one just completed. Any other call leaves the -1 set by
  // MINLO.
  if (s.stage == static_cast<int32_t>(Stage::kEnded)) {
    a.iprm[kIterationMark] = s.iter;
  } else if (s.iter == iterBefore + 1) {
    a.iprm[kIterationMark] = s.iter - 1;
  }
  // The state is saved after every continuation, ended or not, so a later call on an ended run
  // returns at once with INFO 0.
  SaveState(s, a.wk, a.iwk);
}

}  // namespace

}  // namespace kadon::minlo

extern "C" void MINLO(int32_t* INFO, int32_t* METHOD, int32_t* IPRINT, int32_t* NDV,
                      int32_t* NCON, float* X, float* XL, float* XU, float* OBJ, int32_t* MINMAX,
                      float* G, float* RPRM, int32_t* IPRM, float* WK, int32_t* NRWK,
                      int32_t* IWK, int32_t* NRIWK) {
  using namespace kadon::minlo;
  // Without INFO nothing can be reported, so the call does nothing.
  if (!INFO) return;
  const Args a{INFO, METHOD, IPRINT, NDV, NCON, X, XL, XU, OBJ, MINMAX, G, RPRM, IPRM,
               WK,   NRWK,   IWK,    NRIWK};
  if (!Usable(a)) {
    *INFO = 0;
    return;
  }
  try {
    Trace trace(kadon::names::kOptimizerTrace);
    // -1 means no iteration was completed in this call, unless ContinuationCall sets it.
    IPRM[kIterationMark] = -1;
    // INFO <= 0 starts a run; a positive INFO continues the run stored in WK/IWK.
    if (*INFO <= 0) {
      StartCall(a, trace);
    } else {
      ContinuationCall(a, trace);
    }
  } catch (...) {
    // Nothing may cross the C boundary; a run that cannot go on ends.
    *INFO = 0;
  }
}
