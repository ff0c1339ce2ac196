#include "optimizer/constrained.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "optimizer/qp.h"
#include "optimizer/unconstrained.h"

namespace kadon::minlo {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxPenalty = 1e10;
constexpr double kMinPenalty = 1e-6;
constexpr double kSqpBox = 10;        // scaled units
constexpr int kMaxCorrections = 4;
constexpr int kMaxMeritTrials = 12;
constexpr int kMaxTrustTrials = 30;
constexpr double kOpposite = 0.9999;  // cosine of two rows taken as one equality
constexpr double kSqpStopViolation = 0.01;  // of CTMIN: SQP's stop counts designs within it

bool Is(const RunState& s, Kind k) { return s.kind == static_cast<int32_t>(k); }

double Gy(const RunState& s, int i) { return s.g[i] * s.scale[i]; }

double Ny(const RunState& s, int n, int j, int i) {
  return s.jac[static_cast<size_t>(j) * n + i] * s.scale[i];
}

double MaxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

bool Feasible(const RunState& s, const Context& ctx) {
  return MaxConstraint(s.gv) <= ctx.prm.ctmin;
}

Action Finish(RunState& s, EndReason why) {
  s.phase = static_cast<int32_t>(ConstrainedPhase::kNone);
  s.endReason = static_cast<int32_t>(why);
  return Action::kFinish;
}

// The point x + d in the caller's variables, d in scaled units.
void StepPoint(const RunState& s, Context& ctx, double a) {
  ctx.trial.resize(ctx.n);
  for (int i = 0; i < ctx.n; ++i) {
    double v = a * s.d[i] * s.scale[i];
    ctx.trial[i] = v == 0 ? s.x[i] : ToBox(ctx, i, s.x[i] + v);
  }
}

// ------------------------------------------------------------ sub-problems

// The multipliers of the rows, each net of those of the rows whose gradient
// points the opposite way. An equality is commonly given as the pair h <= 0,
// -h <= 0; when both rows are active only the difference of their
// multipliers is the price of the constraint, and the split between them is
// arbitrary: either half can come out as large as the penalty itself (the
// row whose elastic variable is in use takes exactly the penalty). Counting a
// half as a multiplier would raise the penalty at every step.
std::vector<double> NetMultipliers(const RunState& s, int n, const std::vector<int>& rows,
                                   const std::vector<double>& lambda) {
  const int r = static_cast<int>(rows.size());
  std::vector<double> norm(r, 0.0), net(lambda.begin(), lambda.begin() + r);
  for (int q = 0; q < r; ++q) {
    for (int i = 0; i < n; ++i) norm[q] += Ny(s, n, rows[q], i) * Ny(s, n, rows[q], i);
    norm[q] = std::sqrt(norm[q]);
  }
  for (int q = 0; q < r; ++q) {
    for (int p = 0; p < r; ++p) {
      if (p == q || !(norm[p] > 0) || !(norm[q] > 0)) continue;
      double dot = 0;
      for (int i = 0; i < n; ++i) dot += Ny(s, n, rows[q], i) * Ny(s, n, rows[p], i);
      if (dot <= -kOpposite * norm[p] * norm[q]) net[q] -= lambda[p];
    }
    net[q] = std::max(0.0, net[q]);
  }
  return net;
}

enum class Curvature { kTiny, kIdentity, kMetric };

// Solves the elastic sub-problem of SLP, SQP and the MMFD restoration over
// the constraints in rows (see constrained.h); the step goes to s.d, the kept
// violation to s.elastic, the multipliers to s.lam. False when the solver
// could not even start.
bool ElasticStep(RunState& s, const Context& ctx, Curvature curv, const std::vector<double>& box,
                 const std::vector<int>& rows) {
  const int n = ctx.n;
  const int r = static_cast<int>(rows.size());
  const int nz = n + r;
  QpProblem qp;
  qp.n = nz;
  qp.c.assign(nz, 0.0);
  qp.lo.assign(nz, 0.0);
  qp.hi.assign(nz, kInf);
  qp.a.assign(static_cast<size_t>(r) * nz, 0.0);
  qp.b.assign(r, 0.0);
  std::vector<double> gy(n);
  for (int i = 0; i < n; ++i) gy[i] = Gy(s, i);
  double dBox = 0;
  for (int i = 0; i < n; ++i) {
    double lo = (static_cast<double>(ctx.xl[i]) - s.x[i]) / s.scale[i];
    double hi = (static_cast<double>(ctx.xu[i]) - s.x[i]) / s.scale[i];
    qp.lo[i] = std::max(std::min(lo, 0.0), -box[i]);
    qp.hi[i] = std::min(std::max(hi, 0.0), box[i]);
    qp.c[i] = gy[i];
    dBox = std::max(dBox, box[i]);
  }
  std::vector<double> z0(nz, 0.0);
  double gScale = 1;
  for (int q = 0; q < r; ++q) {
    const int j = rows[q];
    for (int i = 0; i < n; ++i) qp.a[static_cast<size_t>(q) * nz + i] = Ny(s, n, j, i);
    qp.a[static_cast<size_t>(q) * nz + n + q] = -1;
    qp.b[q] = -s.gv[j];
    z0[n + q] = std::max(0.0, s.gv[j]);
    gScale = std::max(gScale, std::fabs(s.gv[j]));
  }
  // The proximal term of a linear programme stays far below its costs.
  const double tiny = 1e-6 * std::max(MaxAbs(gy), 1e-12) / std::max(dBox, 1e-12);
  auto solve = [&](double mu, Curvature c) {
    qp.h.assign(static_cast<size_t>(nz) * nz, 0.0);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        double v = 0;
        if (c == Curvature::kMetric) {
          v = s.h[Packed(i, j)];
        } else if (i == j) {
          v = c == Curvature::kTiny ? tiny : 1.0;
        }
        qp.h[static_cast<size_t>(i) * nz + j] = v;
      }
    }
    for (int q = 0; q < r; ++q) {
      qp.c[n + q] = mu;
      qp.h[static_cast<size_t>(n + q) * nz + n + q] = 1e-6 * mu / gScale;
    }
    return SolveQp(qp, z0);
  };
  auto kept = [&](const QpResult& res) {
    double sum = 0;
    for (int q = 0; q < r; ++q) sum += std::max(0.0, res.z[n + q]);
    return sum;
  };
  QpResult res = solve(s.mu, curv);
  if (res.status == QpStatus::kSingular && curv == Curvature::kMetric) {
    curv = Curvature::kIdentity;  // a damaged metric: fall back to I
    res = solve(s.mu, curv);
  }
  // A violation that the sub-problem keeps may go with a larger penalty, or
  // may be all the linearisation allows within the limits: the penalty grows
  // only while growing it removes a tenth of the violation or more.
  for (int attempt = 0; attempt < 3 && kept(res) > 1e-9 * gScale && s.mu < kMaxPenalty; ++attempt) {
    const double mu = std::min(10 * s.mu, kMaxPenalty);
    QpResult more = solve(mu, curv);
    if (!(kept(more) < 0.9 * kept(res))) break;
    s.mu = mu;
    res = more;
  }
  s.d.assign(res.z.begin(), res.z.begin() + n);
  s.elastic = kept(res);
  std::fill(s.lam.begin(), s.lam.end(), 0.0);
  double biggest = 0;
  const std::vector<double> net = NetMultipliers(s, n, rows, res.lambda);
  for (int q = 0; q < r; ++q) {
    s.lam[rows[q]] = res.lambda[q];
    // Where the elastic variable is in use the multiplier is the penalty
    // itself and says nothing about the constraint.
    if (res.z[n + q] <= 1e-12 * gScale) biggest = std::max(biggest, net[q]);
  }
  if (Is(s, Kind::kSqp) && s.elastic <= 1e-9 * gScale) {
    // Powell's rule: the penalty of the merit follows the multipliers down
    // as well as up. A penalty far above them makes the merit reject full
    // steps that gain on the objective while the constraints' curvature
    // costs a little feasibility, and the run creeps by backtracking.
    s.mu = std::min(std::max({2 * biggest, 0.5 * (s.mu + 2 * biggest), kMinPenalty}), kMaxPenalty);
  } else {
    s.mu = std::min(std::max(s.mu, 2 * biggest), kMaxPenalty);
  }
  s.lamMax = std::max(s.lamMax, biggest);
  return true;
}

// The projection of the steepest descent onto the tangent of the active
// constraints: min grad f . d + 1/2 |d|^2, grad G_j . d <= 0, d_i kept from
// crossing a bound it sits on.
void ProjectedDirection(RunState& s, const Context& ctx, const std::vector<int>& rows) {
  const int n = ctx.n;
  const int r = static_cast<int>(rows.size());
  QpProblem qp;
  qp.n = n;
  qp.h.assign(static_cast<size_t>(n) * n, 0.0);
  qp.c.resize(n);
  qp.lo.assign(n, -kInf);
  qp.hi.assign(n, kInf);
  for (int i = 0; i < n; ++i) {
    qp.h[static_cast<size_t>(i) * n + i] = 1;
    qp.c[i] = Gy(s, i);
    if (s.x[i] <= ctx.xl[i]) qp.lo[i] = 0;
    if (s.x[i] >= ctx.xu[i]) qp.hi[i] = 0;
  }
  qp.a.assign(static_cast<size_t>(r) * n, 0.0);
  qp.b.assign(r, 0.0);
  for (int q = 0; q < r; ++q) {
    for (int i = 0; i < n; ++i) qp.a[static_cast<size_t>(q) * n + i] = Ny(s, n, rows[q], i);
  }
  QpResult res = SolveQp(qp, std::vector<double>(n, 0.0));
  s.d = res.z;
  std::fill(s.lam.begin(), s.lam.end(), 0.0);
  const std::vector<double> net = NetMultipliers(s, n, rows, res.lambda);
  for (int q = 0; q < r; ++q) {
    s.lam[rows[q]] = res.lambda[q];
    s.lamMax = std::max(s.lamMax, net[q]);
  }
}

// -------------------------------------------------------------- iteration

std::vector<int> ActiveRows(const RunState& s, const Context& ctx) {
  std::vector<int> rows;
  for (int j = 0; j < ctx.m; ++j) {
    if (s.gv[j] >= ctx.prm.ct) rows.push_back(j);
  }
  return rows;
}

std::vector<int> AllRows(const Context& ctx) {
  std::vector<int> rows(ctx.m);
  for (int j = 0; j < ctx.m; ++j) rows[j] = j;
  return rows;
}

Action Accept(RunState& s, Context& ctx, const std::vector<double>& x, double f,
              const std::vector<double>& gv) {
  s.xPrev = s.x;
  s.gPrev = s.g;
  s.haveStep = 1;
  s.x = x;
  s.f = f;
  s.gv = gv;
  s.firstStep = 0;
  s.phase = static_cast<int32_t>(ConstrainedPhase::kNone);
  TraceIteration(s, ctx);
  const bool sequential = Is(s, Kind::kSlp) || Is(s, Kind::kSqp);
  // SQP's steps shrink the violation of the active constraints fast once
  // they are full steps; a small change of OBJ at a design that still uses
  // most of CTMIN is a step the merit cut short, not the end, and the run
  // would stop on the wrong side of a constraint.
  const double stopViolation = Is(s, Kind::kSqp) ? kSqpStopViolation * ctx.prm.ctmin : ctx.prm.ctmin;
  if (MaxConstraint(s.gv) <= stopViolation) {
    EndReason why =
        sequential
            ? CountChange(s, s.fIterStart, s.f, ctx.prm.dabstr, ctx.prm.delstr, ctx.prm.itrmst)
            : CountChange(s, s.fIterStart, s.f, ctx.prm.dabobj, ctx.prm.delobj, ctx.prm.itrmop);
    if (why != EndReason::kNone) return Finish(s, why);
  } else {
    s.relCount = s.absCount = 0;
  }
  if (s.iter >= ctx.prm.itmax) return Finish(s, EndReason::kIterationLimit);
  return BeginIteration(s, ctx);
}

// No step from x: the end at a feasible design; at an infeasible one the
// method starts afresh in the next iteration.
Action NoStep(RunState& s, Context& ctx) {
  s.phase = static_cast<int32_t>(ConstrainedPhase::kNone);
  if (Feasible(s, ctx)) return Finish(s, EndReason::kNoDescent);
  s.hReady = 0;
  s.rho = ctx.prm.rmvlmz;
  std::fill(s.moves.begin(), s.moves.end(), ctx.prm.rmvlmz);
  s.workingFailed = 0;
  s.mu = std::min(10 * s.mu, kMaxPenalty);
  s.relCount = s.absCount = 0;
  s.sinceRestart = 0;
  s.firstStep = 1;
  TraceIteration(s, ctx);
  if (s.iter >= ctx.prm.itmax) return Finish(s, EndReason::kIterationLimit);
  return BeginIteration(s, ctx);
}

double Merit(const RunState& s, double f, const std::vector<double>& g) {
  double v = f + s.mu * Violation(g);
  return std::isfinite(v) ? v : kInf;
}

// The Gram matrix of the scaled constraint gradients of `rows` (k x k, row
// by row), its diagonal raised by 1e-10 of its trace so that rows that are
// nearly dependent still solve; `trace` gets the trace before the raise.
std::vector<double> RowGram(const RunState& s, int n, const std::vector<int>& rows,
                            double& trace) {
  const int k = static_cast<int>(rows.size());
  std::vector<double> m(static_cast<size_t>(k) * k, 0.0);
  trace = 0;
  for (int a = 0; a < k; ++a) {
    for (int b = 0; b < k; ++b) {
      double sum = 0;
      for (int i = 0; i < n; ++i) sum += Ny(s, n, rows[a], i) * Ny(s, n, rows[b], i);
      m[static_cast<size_t>(a) * k + b] = sum;
    }
    trace += m[static_cast<size_t>(a) * k + a];
  }
  for (int a = 0; a < k; ++a) m[static_cast<size_t>(a) * k + a] += 1e-10 * trace;
  return m;
}

// Moves the trial just evaluated back onto the constraints in v: the least
// change (in scaled units) that zeroes their linearisation, with the
// gradients at x, into ctx.trial. False when no such move changes the design.
bool Correct(RunState& s, Context& ctx, const std::vector<int>& v) {
  const int n = ctx.n;
  const int k = static_cast<int>(v.size());
  double trace = 0;
  std::vector<double> m = RowGram(s, n, v, trace), r(k);
  for (int a = 0; a < k; ++a) r[a] = ctx.gNow[v[a]];
  if (!(trace > 0)) return false;
  if (!SolveLinear(m, r, k)) return false;
  ctx.trial.resize(n);
  for (int i = 0; i < n; ++i) {
    double delta = 0;
    for (int a = 0; a < k; ++a) delta -= Ny(s, n, v[a], i) * r[a];
    ctx.trial[i] = ToBox(ctx, i, s.xOut[i] + delta * s.scale[i]);
  }
  return !SamePoint(ctx.trial, s.xOut);
}

// The constraints that the step s.d meets with equality in its linearisation.
std::vector<int> TightRows(const RunState& s, const Context& ctx) {
  const int n = ctx.n;
  std::vector<int> rows;
  for (int j = 0; j < ctx.m; ++j) {
    double g = s.gv[j];
    for (int i = 0; i < n; ++i) g += Ny(s, n, j, i) * s.d[i];
    if (g >= -1e-9 * (1 + std::fabs(s.gv[j]))) rows.push_back(j);
  }
  return rows;
}

// ------------------------------------------------------------------- SLP

void UpdateLagrangianHessian(RunState& s, int n) {
  std::vector<double> sv(n), yv(n), bs(n, 0.0);
  for (int i = 0; i < n; ++i) {
    double lag = s.g[i];
    for (size_t j = 0; j < s.lam.size(); ++j) lag += s.lam[j] * s.jac[j * n + i];
    sv[i] = (s.x[i] - s.xPrev[i]) / s.scale[i];
    yv[i] = (lag - s.lagPrev[i]) * s.scale[i];
  }
  double ss = 0, sy = 0, yy = 0;
  for (int i = 0; i < n; ++i) ss += sv[i] * sv[i], sy += sv[i] * yv[i], yy += yv[i] * yv[i];
  if (!(ss > 0) || !std::isfinite(sy) || !std::isfinite(yy)) return;
  if (!s.hReady) {
    // The first estimate takes the size of the curvature just seen.
    double d0 = sy > 0 ? yy / sy : 1.0;
    if (!(d0 > 0) || !std::isfinite(d0)) d0 = 1;
    std::fill(s.h.begin(), s.h.end(), 0.0);
    for (int i = 0; i < n; ++i) s.h[Packed(i, i)] = d0;
    s.hReady = 1;
  }
  double sbs = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) bs[i] += s.h[Packed(i, j)] * sv[j];
    sbs += sv[i] * bs[i];
  }
  if (!(sbs > 0)) return;
  // Powell's damping keeps B positive definite on a step of negative
  // curvature of the Lagrangian.
  if (sy < 0.2 * sbs) {
    double theta = 0.8 * sbs / (sbs - sy);
    for (int i = 0; i < n; ++i) yv[i] = theta * yv[i] + (1 - theta) * bs[i];
    sy = 0;
    for (int i = 0; i < n; ++i) sy += sv[i] * yv[i];
  }
  if (!(sy > 0)) return;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i <= j; ++i) {
      s.h[Packed(i, j)] += yv[i] * yv[j] / sy - bs[i] * bs[j] / sbs;
    }
  }
}


// The equality-constrained step on the working set that the linear
// programme found: min grad f . d + 1/2 d'Bd with the binding linearised
// constraints held as equalities and the variables that the programme put on
// a bound of the design held there. False when the system is singular.
bool WorkingSetStep(const RunState& s, const Context& ctx, const std::vector<double>& lo,
                    const std::vector<double>& hi, std::vector<double>& d) {
  const int n = ctx.n;
  // The rows the programme's step meets with equality (a multiplier can be 0
  // on a degenerate vertex, so tightness decides).
  const std::vector<int> rows = TightRows(s, ctx);
  std::vector<int> fixed(n, 0);
  for (int i = 0; i < n; ++i) {
    if (s.d[i] <= lo[i] || s.d[i] >= hi[i]) fixed[i] = 1;
  }
  std::vector<int> freeVars;
  for (int i = 0; i < n; ++i) {
    if (!fixed[i]) freeVars.push_back(i);
  }
  const int nf = static_cast<int>(freeVars.size());
  const int r = static_cast<int>(rows.size());
  const int k = nf + r;
  if (nf == 0) return false;
  std::vector<double> m(static_cast<size_t>(k) * k, 0.0), rhs(k, 0.0);
  for (int a = 0; a < nf; ++a) {
    const int i = freeVars[a];
    double v = -Gy(s, i);
    for (int b = 0; b < n; ++b) {
      const double bij = s.h[Packed(i, b)];
      if (fixed[b]) {
        v -= bij * s.d[b];
      }
    }
    for (int b = 0; b < nf; ++b) m[static_cast<size_t>(a) * k + b] = s.h[Packed(i, freeVars[b])];
    rhs[a] = v;
  }
  for (int q = 0; q < r; ++q) {
    const int j = rows[q];
    double v = -s.gv[j];
    for (int i = 0; i < n; ++i) {
      if (fixed[i]) v -= Ny(s, n, j, i) * s.d[i];
    }
    for (int a = 0; a < nf; ++a) {
      const double c = Ny(s, n, j, freeVars[a]);
      m[static_cast<size_t>(a) * k + nf + q] = c;
      m[static_cast<size_t>(nf + q) * k + a] = c;
    }
    rhs[nf + q] = v;
  }
  if (!SolveLinear(m, rhs, k)) return false;
  d = s.d;
  for (int a = 0; a < nf; ++a) d[freeVars[a]] = rhs[a];
  return true;
}

// Least-squares multipliers of the rows the programme's step meets: those of
// the programme itself belong to its vertex, where the move limits take part
// of the objective's gradient, and would teach the metric a wrong curvature.
void LeastSquaresMultipliers(RunState& s, const Context& ctx) {
  const int n = ctx.n;
  const std::vector<int> rows = TightRows(s, ctx);
  std::fill(s.lam.begin(), s.lam.end(), 0.0);
  const int k = static_cast<int>(rows.size());
  if (k == 0) return;
  double trace = 0;
  std::vector<double> m = RowGram(s, n, rows, trace), r(k, 0.0);
  for (int a = 0; a < k; ++a) {
    for (int i = 0; i < n; ++i) r[a] -= Ny(s, n, rows[a], i) * Gy(s, i);
  }
  if (!(trace > 0) || !SolveLinear(m, r, k)) return;
  for (int a = 0; a < k; ++a) {
    s.lam[rows[a]] = std::max(0.0, r[a]);
    s.lamMax = std::max(s.lamMax, s.lam[rows[a]]);
  }
}

Action SlpStep(RunState& s, Context& ctx) {
  const int n = ctx.n;
  ElasticStep(s, ctx, Curvature::kTiny, s.moves, AllRows(ctx));
  LeastSquaresMultipliers(s, ctx);
  for (int i = 0; i < n; ++i) {
    double lag = s.g[i];
    for (int j = 0; j < ctx.m; ++j) lag += s.lam[j] * s.jac[static_cast<size_t>(j) * n + i];
    s.lagPrev[i] = lag;
  }
  const double viol = Violation(s.gv);
  s.phi0 = Merit(s, s.f, s.gv);
  // The linear model's prediction for the programme's own step.
  double slope = 0;
  for (int i = 0; i < n; ++i) slope += Gy(s, i) * s.d[i];
  s.dpred = -slope + s.mu * (viol - s.elastic);
  // Once the metric has curvature, the step on the programme's working set
  // replaces the vertex step when it stays within RMVLMZ and the bounds and
  // its quadratic model of the merit predicts a decrease; if that step fails
  // at this design, the vertex steps take over until the next iteration.
  s.workingStep = 0;
  std::vector<double> lo(n), hi(n), eq;
  for (int i = 0; i < n; ++i) {
    lo[i] = std::min(0.0, (static_cast<double>(ctx.xl[i]) - s.x[i]) / s.scale[i]);
    hi[i] = std::max(0.0, (static_cast<double>(ctx.xu[i]) - s.x[i]) / s.scale[i]);
  }
  if (s.hReady && !s.workingFailed && s.elastic == 0 && WorkingSetStep(s, ctx, lo, hi, eq)) {
    bool inside = true;
    double lin = 0, quad = 0;
    for (int i = 0; i < n; ++i) {
      inside = inside && std::fabs(eq[i]) <= ctx.prm.rmvlmz && eq[i] >= lo[i] && eq[i] <= hi[i];
      lin += Gy(s, i) * eq[i];
      for (int b = 0; b < n; ++b) quad += 0.5 * eq[i] * s.h[Packed(i, b)] * eq[b];
    }
    double kept = 0;
    for (int j = 0; j < ctx.m; ++j) {
      double g = s.gv[j];
      for (int i = 0; i < n; ++i) g += Ny(s, n, j, i) * eq[i];
      kept += std::max(0.0, g);
    }
    const double pred = -(lin + quad) + s.mu * (viol - kept);
    if (inside && pred > 0 && std::isfinite(pred)) {
      s.d = eq;
      s.dpred = pred;
      s.workingStep = 1;
    }
  }
  if (MaxAbs(s.d) <= 1e-10 || !(s.dpred > 1e-12 * (1 + std::fabs(s.phi0)))) return NoStep(s, ctx);
  StepPoint(s, ctx, 1);
  if (SamePoint(ctx.trial, s.x)) return NoStep(s, ctx);
  s.corrections = 0;
  s.phase = static_cast<int32_t>(ConstrainedPhase::kTrust);
  return Action::kEvaluate;
}

Action SlpOnValue(RunState& s, Context& ctx, double f) {
  const int n = ctx.n;
  const double phi = Merit(s, f, ctx.gNow);
  const double ratio = (s.phi0 - phi) / s.dpred;
  // A step that the curvature of the constraints spoiled (it left them
  // violated more than before) is tried once more with a second-order
  // correction that takes the trial back onto the constraints it met.
  if (ratio < 0.25 && !s.corrections && std::isfinite(f) &&
      Violation(ctx.gNow) > Violation(s.gv) && Correct(s, ctx, TightRows(s, ctx))) {
    s.corrections = 1;
    return Action::kEvaluate;
  }
  if (ratio >= 0.1) {
    for (int i = 0; i < n && !s.workingStep; ++i) {
      if (ratio < 0.25) {
        s.moves[i] *= 0.5;
      } else if (ratio > 0.75 && std::fabs(s.d[i]) >= 0.99 * s.moves[i]) {
        s.moves[i] = std::min(2 * s.moves[i], ctx.prm.rmvlmz);
      }
    }
    s.workingFailed = 0;
    std::vector<double> x(s.xOut.begin(), s.xOut.end());
    return Accept(s, ctx, x, f, ctx.gNow);
  }
  if (s.workingStep) {
    s.workingFailed = 1;  // the vertex step from the same programme next
    if (++s.trialCount >= kMaxTrustTrials) return NoStep(s, ctx);
    return SlpStep(s, ctx);
  }
  // Every limit shrinks below half the longest move of the failed step.
  const double longest = MaxAbs(s.d);
  double largest = 0;
  for (int i = 0; i < n; ++i) {
    s.moves[i] = 0.5 * std::min(s.moves[i], longest);
    largest = std::max(largest, s.moves[i]);
  }
  if (++s.trialCount >= kMaxTrustTrials || largest < 1e-7) return NoStep(s, ctx);
  return SlpStep(s, ctx);
}

// ------------------------------------------- SQP and the MMFD restoration

Action MeritTrial(RunState& s, Context& ctx) {
  StepPoint(s, ctx, s.alpha);
  if (SamePoint(ctx.trial, s.x)) return NoStep(s, ctx);
  s.phase = static_cast<int32_t>(ConstrainedPhase::kMerit);
  s.corrections = 0;
  return Action::kEvaluate;
}

// A step of SQP (metric B) or of the restoration (B = I) over rows, then the
// backtracking search on the merit.
Action MeritStep(RunState& s, Context& ctx, bool metric, const std::vector<int>& rows) {
  const int n = ctx.n;
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool useMetric = metric && s.hReady;
    ElasticStep(s, ctx, useMetric ? Curvature::kMetric : Curvature::kIdentity,
                std::vector<double>(n, kSqpBox), rows);
    double slope = 0;
    for (int i = 0; i < n; ++i) slope += Gy(s, i) * s.d[i];
    s.phi0 = Merit(s, s.f, s.gv);
    s.dpred = slope - s.mu * (Violation(s.gv) - s.elastic);
    for (int i = 0; i < n; ++i) {
      double lag = s.g[i];
      for (int j = 0; j < ctx.m; ++j) lag += s.lam[j] * s.jac[static_cast<size_t>(j) * n + i];
      s.lagPrev[i] = lag;
    }
    if (MaxAbs(s.d) <= 1e-10) return NoStep(s, ctx);
    if (s.dpred < -1e-14 * (1 + std::fabs(s.phi0))) {
      s.alpha = 1;
      s.trialCount = 0;
      return MeritTrial(s, ctx);
    }
    if (!useMetric) break;
    s.hReady = 0;  // a metric that gives no descent is forgotten
  }
  return NoStep(s, ctx);
}

Action MeritOnValue(RunState& s, Context& ctx, double f) {
  double phi = Merit(s, f, ctx.gNow);
  if (phi <= s.phi0 + 0.1 * s.alpha * s.dpred) {
    std::vector<double> x(s.xOut.begin(), s.xOut.end());
    return Accept(s, ctx, x, f, ctx.gNow);
  }
  // A full SQP step that the curvature of the constraints spoiled (it left
  // them violated more than before; near the solution the merit then
  // rejects the very step that would converge, and the run creeps along the
  // constraints by backtracking) is tried once more with a second-order
  // correction onto the constraints the step met.
  const bool sqp = Is(s, Kind::kSqp);
  if (sqp && s.alpha == 1 && !s.corrections && std::isfinite(f) &&
      Violation(ctx.gNow) > Violation(s.gv) && Correct(s, ctx, TightRows(s, ctx))) {
    s.corrections = 1;
    s.fTrial = phi;  // the merit of the full step, for the backtracking
    return Action::kEvaluate;
  }
  if (++s.trialCount >= kMaxMeritTrials) return NoStep(s, ctx);
  // Backtracking goes on along the line from the full step's merit, not
  // from the corrected point's.
  if (s.corrections) phi = s.fTrial;
  double next = 0.2 * s.alpha;
  if (std::isfinite(phi)) {
    double c = (phi - s.phi0 - s.dpred * s.alpha) / (s.alpha * s.alpha);
    next = c > 0 ? -s.dpred / (2 * c) : 0.5 * s.alpha;
    next = std::clamp(next, 0.1 * s.alpha, 0.5 * s.alpha);
  }
  s.alpha = next;
  return MeritTrial(s, ctx);
}

// ------------------------------------------------------------------ MMFD

// Fletcher-Reeves direction while no constraint is active (as the method
// without constraints does it).
void ConjugateDirection(RunState& s, const Context& ctx, bool sameActive) {
  const int n = ctx.n;
  bool changed = false;
  int nFree = 0;
  double gg = 0;
  for (int i = 0; i < n; ++i) {
    double gy = Gy(s, i);
    bool atLo = s.x[i] <= ctx.xl[i], atHi = s.x[i] >= ctx.xu[i];
    int32_t held = (atLo && atHi) || (atLo && gy > 0) || (atHi && gy < 0) ? 1 : 0;
    changed = changed || held != s.blocked[i];
    s.blocked[i] = held;
    if (!held) ++nFree, gg += gy * gy;
  }
  bool restart = s.sinceRestart == 0 || changed || !sameActive || s.sinceRestart >= nFree;
  double ggPrev = 0, cross = 0;
  if (!restart) {
    for (int i = 0; i < n; ++i) {
      if (s.blocked[i]) continue;
      double gp = s.gPrev[i] * s.scale[i];
      ggPrev += gp * gp;
      cross += gp * Gy(s, i);
    }
    restart = !(ggPrev > 0) || std::fabs(cross) >= 0.2 * gg;
  }
  const double beta = restart ? 0 : gg / ggPrev;
  double slope = 0;
  for (int i = 0; i < n; ++i) {
    s.d[i] = s.blocked[i] ? 0 : -Gy(s, i) + beta * s.d[i];
    slope += Gy(s, i) * s.d[i];
  }
  s.steepest = restart ? 1 : 0;
  s.sinceRestart = restart ? 1 : s.sinceRestart + 1;
  if (!(slope < 0)) {
    for (int i = 0; i < n; ++i) s.d[i] = s.blocked[i] ? 0 : -Gy(s, i);
    s.steepest = 1;
    s.sinceRestart = 1;
  }
}

std::vector<double> PathDirection(const RunState& s, int n) {
  std::vector<double> p(n);
  for (int i = 0; i < n; ++i) p[i] = s.d[i] * s.scale[i];
  return p;
}

Action FeasibleSearchTrial(RunState& s, Context& ctx, SearchStep step);

// The part of v (scaled) tangent to the constraints in rows at x.
std::vector<double> Tangential(const RunState& s, const Context& ctx, const std::vector<int>& rows,
                               std::vector<double> v) {
  const int n = ctx.n;
  const int k = static_cast<int>(rows.size());
  if (k == 0) return v;
  double trace = 0;
  std::vector<double> m = RowGram(s, n, rows, trace), r(k, 0.0);
  for (int a = 0; a < k; ++a) {
    for (int i = 0; i < n; ++i) r[a] += Ny(s, n, rows[a], i) * v[i];
  }
  if (!(trace > 0) || !SolveLinear(m, r, k)) return v;
  for (int i = 0; i < n; ++i) {
    for (int a = 0; a < k; ++a) v[i] -= Ny(s, n, rows[a], i) * r[a];
  }
  return v;
}

Action MmfdFeasibleStep(RunState& s, Context& ctx, bool sameActive) {
  const int n = ctx.n;
  const std::vector<int> rows = ActiveRows(s, ctx);
  if (rows.empty()) {
    ConjugateDirection(s, ctx, sameActive);
  } else {
    // The projected steepest descent; while the active set stays the same,
    // made conjugate (Fletcher-Reeves) to the last direction carried onto
    // the current tangent.
    const std::vector<double> dPrev = s.d;
    ProjectedDirection(s, ctx, rows);
    std::vector<int> binding;
    for (int j : rows) {
      if (s.lam[j] > 0) binding.push_back(j);
    }
    double pg = 0;
    for (int i = 0; i < n; ++i) pg += s.d[i] * s.d[i];
    const int freeDims = n - static_cast<int>(binding.size());
    bool conjugate = sameActive && s.sinceRestart >= 1 && s.sinceRestart < freeDims &&
                     s.normPrev > 0 && pg > 0;
    if (conjugate) {
      const std::vector<double> carried = Tangential(s, ctx, binding, dPrev);
      const double beta = pg / s.normPrev;
      std::vector<double> d(n);
      double slope = 0;
      for (int i = 0; i < n; ++i) {
        d[i] = s.d[i] + beta * carried[i];
        slope += Gy(s, i) * d[i];
      }
      conjugate = slope < 0 && std::isfinite(slope);
      if (conjugate) s.d = d;
    }
    s.steepest = conjugate ? 0 : 1;
    s.sinceRestart = conjugate ? s.sinceRestart + 1 : 1;
    s.normPrev = pg;
  }
  std::vector<double> gy(n);
  for (int i = 0; i < n; ++i) gy[i] = Gy(s, i);
  if (MaxAbs(s.d) <= 1e-9 * (1 + MaxAbs(gy))) return NoStep(s, ctx);
  std::vector<double> p = PathDirection(s, n);
  double s0 = 0;
  for (int i = 0; i < n; ++i) s0 += s.g[i] * p[i];
  const double amax = PathEnd(ctx, s.x, p);
  if (!(s0 < 0) || !(amax > 0)) return NoStep(s, ctx);
  double a1 = s.firstStep || s.alphaPrev <= 0 ? FirstStep(s, ctx, p, s0)
                                              : s.alphaPrev * s.slopePrev / s0;
  if (!(a1 > 0) || !std::isfinite(a1)) a1 = FirstStep(s, ctx, p, s0);
  // A first trial no further than where an inactive constraint is predicted
  // to reach 0.
  for (int j = 0; j < ctx.m; ++j) {
    if (s.gv[j] >= ctx.prm.ct) continue;
    double rate = 0;
    for (int i = 0; i < n; ++i) rate += s.jac[static_cast<size_t>(j) * n + i] * p[i];
    if (rate > 0) a1 = std::min(a1, -s.gv[j] / rate);
  }
  // The search weighs each feasible trial with its violations priced, so that
  // it does not buy objective with violations inside the tolerance CTMIN.
  StartSearch(s.ls, s.f + ViolationPrice(s) * Violation(s.gv), s0, a1, amax,
              SearchMode::kAccurate);
  s.xTrial = s.x;
  s.gTrial = s.gv;
  s.fTrial = s.f;
  s.phase = static_cast<int32_t>(ConstrainedPhase::kFeasible);
  return FeasibleSearchTrial(s, ctx, SearchStep::kTrial);
}

Action FeasibleSearchDone(RunState& s, Context& ctx) {
  s.alphaPrev = s.ls.abest;
  s.slopePrev = s.ls.s0;
  std::vector<double> x = s.xTrial, g = s.gTrial;
  return Accept(s, ctx, x, s.fTrial, g);
}

Action FeasibleSearchFailed(RunState& s, Context& ctx) {
  if (!s.steepest) {
    s.sinceRestart = 0;  // retry along the steepest direction
    return MmfdFeasibleStep(s, ctx, false);
  }
  return NoStep(s, ctx);
}

Action FeasibleSearchTrial(RunState& s, Context& ctx, SearchStep step) {
  const std::vector<double> p = PathDirection(s, ctx.n);
  for (int guard = 0; guard <= kMaxEvaluations; ++guard) {
    if (step == SearchStep::kDone) return FeasibleSearchDone(s, ctx);
    if (step == SearchStep::kFailed) return FeasibleSearchFailed(s, ctx);
    const bool stale = TrialIsStale(s, ctx, p);
    if (!stale) {
      s.corrections = 0;
      return Action::kEvaluate;
    }
    step = StopAtResolution(s.ls);
  }
  return FeasibleSearchDone(s, ctx);
}

Action FeasibleOnValue(RunState& s, Context& ctx, double f) {
  const bool finite = std::isfinite(f) && std::isfinite(MaxConstraint(ctx.gNow));
  const bool feasible = finite && MaxConstraint(ctx.gNow) <= ctx.prm.ctmin;
  // The trial goes back onto the surface of the constraints that bind the
  // direction (their multipliers are positive) and onto any it violates.
  std::vector<int> off;
  for (int j = 0; j < ctx.m; ++j) {
    const bool binding = s.lam[j] > 0 && std::fabs(ctx.gNow[j]) > 0.1 * ctx.prm.ctmin;
    if (binding || ctx.gNow[j] > ctx.prm.ctmin) off.push_back(j);
  }
  if (finite && !off.empty() && s.corrections < kMaxCorrections && Correct(s, ctx, off)) {
    ++s.corrections;
    return Action::kEvaluate;
  }
  if (feasible) {
    const double price = ViolationPrice(s);
    const double phi = f + price * Violation(ctx.gNow);
    if (phi < s.fTrial + price * Violation(s.gTrial)) {
      s.fTrial = f;
      s.xTrial = s.xOut;
      s.gTrial = ctx.gNow;
    }
    return FeasibleSearchTrial(s, ctx, TakeValue(s.ls, phi));
  }
  return FeasibleSearchTrial(s, ctx, TakeValue(s.ls, kInf));
}

}  // namespace

Action ConstrainedBegin(RunState& s, Context& ctx) {
  s.mu = 0;
  s.rho = ctx.prm.rmvlmz;
  std::fill(s.moves.begin(), s.moves.end(), ctx.prm.rmvlmz);
  s.hReady = 0;
  s.firstStep = 1;
  s.sinceRestart = 0;
  return BeginIteration(s, ctx);
}

Action ConstrainedOnGradient(RunState& s, Context& ctx) {
  const int n = ctx.n;
  std::vector<int> rows = ActiveRows(s, ctx);
  bool sameActive = static_cast<int32_t>(rows.size()) == s.activeCount;
  for (size_t q = 0; q < rows.size() && sameActive; ++q) {
    sameActive = q < s.active.size() && s.active[q] == rows[q] + 1;
  }
  s.activeCount = static_cast<int32_t>(rows.size());
  std::fill(s.active.begin(), s.active.end(), 0);
  for (size_t q = 0; q < rows.size() && q < s.active.size(); ++q) s.active[q] = rows[q] + 1;
  if (s.activeCount > s.ncola) return Finish(s, EndReason::kTooManyActive);
  for (int j = 0; j < ctx.m; ++j) {
    if (!(s.gv[j] > ctx.prm.ctmin)) continue;
    bool zero = true;
    for (int i = 0; i < n && zero; ++i) zero = std::fabs(s.jac[static_cast<size_t>(j) * n + i]) < 1e-10;
    if (zero) return Finish(s, EndReason::kZeroGradient);
  }
  if (s.mu <= 0) {
    double big = 0;
    for (int i = 0; i < n; ++i) big = std::max(big, std::fabs(Gy(s, i)));
    s.mu = std::min(10 * std::max(1.0, big), kMaxPenalty);
  }
  s.trialCount = 0;
  if (Is(s, Kind::kSlp)) {
    if (s.haveStep) UpdateLagrangianHessian(s, n);
    return SlpStep(s, ctx);
  }
  if (Is(s, Kind::kSqp)) {
    if (s.haveStep) UpdateLagrangianHessian(s, n);
    return MeritStep(s, ctx, true, AllRows(ctx));
  }
  if (Feasible(s, ctx)) return MmfdFeasibleStep(s, ctx, sameActive);
  s.sinceRestart = 0;
  return MeritStep(s, ctx, false, rows);
}

Action ConstrainedOnValue(RunState& s, Context& ctx, double f) {
  switch (static_cast<ConstrainedPhase>(s.phase)) {
    case ConstrainedPhase::kTrust: return SlpOnValue(s, ctx, f);
    case ConstrainedPhase::kMerit: return MeritOnValue(s, ctx, f);
    case ConstrainedPhase::kFeasible: return FeasibleOnValue(s, ctx, f);
    case ConstrainedPhase::kNone: break;
  }
  return NoStep(s, ctx);
}

}  // namespace kadon::minlo
