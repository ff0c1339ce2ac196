// clsGA: settings, protocol, fitness, statistics and the stagnation stop.
#include "runner/ga/clsGA.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/numtext.h"

namespace kadon {

clsGA::clsGA(std::unique_ptr<GaRandomSource> random, GaLineSink sink)
    : random_(random ? std::move(random) : std::make_unique<GaUniformGenerator>()),
      sink_(std::move(sink)) {}

void clsGA::WriteLine(const std::string& line) {
  if (sink_) sink_(line);
}

void clsGA::Initialize(int Method, int tminmax, int tndv, int tnpop, double tpc, double tpm,
                       int tselectmethod, int ttsize, int tmaxgen, double tabsFit,
                       double tdelFit, double tetha, double tMaxFit,
                       std::span<const float> txl, std::span<const float> txu,
                       std::span<const int> tLeng, int& iError) {
  tminmax_ = tminmax;
  tndv_ = tndv;
  tnpop_ = tnpop;
  tpc_ = tpc;
  tpm_ = tpm;
  tselectmethod_ = tselectmethod;
  ttsize_ = ttsize;
  tmaxgen_ = tmaxgen;
  tabsFit_ = tabsFit;
  tdelFit_ = tdelFit;
  tetha_ = tetha;
  tMaxFit_ = tMaxFit;

  // Arrays the caller numbers from 1 must reach index tndv; otherwise the
  // instance keeps no run and GA refuses every call.
  const size_t needed = static_cast<size_t>(std::max(tndv, 0)) + 1;
  initialized_ = tndv >= 0 && tnpop >= 0 && txl.size() >= needed && txu.size() >= needed &&
                 tLeng.size() >= needed;
  const int ndv = initialized_ ? tndv : 0;
  const int npop = initialized_ ? tnpop : 0;

  long long sum = 0;
  bitsUsable_ = true;
  for (int j = 1; j <= ndv; ++j) {
    sum += tLeng[j];
    if (tLeng[j] < 1 || tLeng[j] > 31) bitsUsable_ = false;
  }
  SumLeng_ = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  Clen_ = 1.0 + SumLeng_ / 8.0;
  roundedClen_ = static_cast<int>(std::clamp(CIntValue(Clen_), -1e9, 1e9));
  wholeClen_ = static_cast<int>(std::clamp(std::floor(Clen_), -1e9, 1e9));

  // Lengths outside 1..31 make no bit layout; they must not make the stores
  // absurdly large or negative either. Valid layouts never reach the cap.
  const long long byteCap = 2 + (31LL * ndv) / 8;
  const int bytes = static_cast<int>(std::clamp<long long>(roundedClen_, 0, byteCap));
  Pop_.Resize(npop, bytes);
  Pop2_.Resize(npop, bytes);
  Family_.Resize(4, bytes);

  txl_.assign(static_cast<size_t>(ndv) + 1, 0.0f);
  txu_.assign(static_cast<size_t>(ndv) + 1, 0.0f);
  tLeng_.assign(static_cast<size_t>(ndv) + 1, 0);
  boundsUsable_ = true;
  for (int j = 1; j <= ndv; ++j) {
    txl_[j] = txl[j];
    txu_[j] = txu[j];
    tLeng_[j] = tLeng[j];
    const bool finite = std::isfinite(txl_[j]) && std::isfinite(txu_[j]);
    if (!finite) boundsUsable_ = false;
    // Equal bounds leave nothing to search; inverted or non-finite bounds
    // (an upper bound from an at-rest coefficient can fall below the
    // lower one) cannot be searched either.
    if (!finite || txl_[j] == txu_[j] || txl_[j] > txu_[j]) iError = 1;
    if (tLeng_[j] < 1) iError = 2;
  }

  hasRealStores_ = Method == 8 || Method == 9;
  if (hasRealStores_) {
    PopH_.Resize(npop, ndv);
    PopH2_.Resize(npop, ndv);
    FamilyH_.Resize(4, ndv);
  } else {
    PopH_ = GaMatrix();
    PopH2_ = GaMatrix();
    FamilyH_ = GaMatrix();
  }
}

bool clsGA::Accepts(bool realCoded, const GaMatrix& gx, const std::vector<double>& Fit,
                    bool continuing) const {
  if (!initialized_ || !boundsUsable_) return false;
  if (!(std::isfinite(tMaxFit_) && tMaxFit_ > 0)) return false;
  if (realCoded) {
    if (!hasRealStores_ || !std::isfinite(tetha_) || tnpop_ < 1) return false;
  } else if (!bitsUsable_) {
    return false;
  }
  if (gx.Upper1() < tnpop_ || gx.Upper2() < tndv_) return false;
  if (continuing && (tnpop_ < 1 || Fit.size() < static_cast<size_t>(tnpop_) + 1)) return false;
  return true;
}

void clsGA::GA(int& Info, int Method, int& iGen, GaMatrix& gx, std::vector<double>& Fit,
               int iError) {
  if (Method == 6)
    SimpleGA(Info, iGen, gx, Fit, iError);
  else if (Method == 7)
    MicroGA(Info, iGen, gx, Fit, iError);
  else
    HybridGA(Info, Method, iGen, gx, Fit, iError);
}

void clsGA::EvalFit(std::vector<double>& Fit) {
  if (tnpop_ < 1 || Fit.size() < static_cast<size_t>(tnpop_) + 1) return;
  const bool minimise = tminmax_ == -1;

  // A non-finite objective counts as the worst of its population: when
  // maximising it takes the least finite objective (0 when there is none);
  // when minimising it gets fitness 0 below and is left out of the shift.
  if (!minimise) {
    double least = 0;
    bool any = false;
    for (int i = 1; i <= tnpop_; ++i) {
      if (std::isfinite(Fit[i]) && (!any || Fit[i] < least)) {
        least = Fit[i];
        any = true;
      }
    }
    for (int i = 1; i <= tnpop_; ++i)
      if (!std::isfinite(Fit[i])) Fit[i] = least;
  }

  double m = 10000;
  for (int i = 1; i <= tnpop_; ++i)
    if (std::isfinite(Fit[i]) && Fit[i] <= m) m = Fit[i];
  if (m < 0)
    for (int i = 1; i <= tnpop_; ++i)
      if (std::isfinite(Fit[i])) Fit[i] -= m;

  if (minimise) {
    for (int i = 1; i <= tnpop_; ++i)
      Fit[i] = std::isfinite(Fit[i]) ? 1.0 / (Fit[i] + 1.0 / tMaxFit_) : 0.0;
  }
}

void clsGA::status(const std::vector<double>& Fit, double& best, double& average,
                   double& worst, int& ibest) {
  best = -1e10;
  worst = 1e10;
  average = 0;
  if (tnpop_ < 1 || Fit.size() < static_cast<size_t>(tnpop_) + 1) return;
  for (int i = 1; i <= tnpop_; ++i) {
    if (Fit[i] > best) {
      best = Fit[i];
      ibest = i;
    }
    if (Fit[i] < worst) worst = Fit[i];
    average += Fit[i];
  }
  average /= tnpop_;
}

void clsGA::Finish(double best, bool& Finishing) {
  // Only near the greatest fitness does a small change of the best mean
  // that the search has stopped improving. A best of 0 has no relative
  // change and never counts as stagnant.
  bool stagnant = false;
  if (best != 0 && best > 0.99 * tMaxFit_) {
    stagnant = std::fabs(best - lastBest_) < tabsFit_ ||
               std::fabs((best - lastBest_) / best) < tdelFit_;
  }
  if (stagnant) {
    if (stagnantCount_ < std::numeric_limits<int>::max()) ++stagnantCount_;
  } else {
    stagnantCount_ = 0;
  }
  lastBest_ = best;
  if (stagnantCount_ > 3) Finishing = true;
}

bool clsGA::RateGeneration(int& iGen, std::vector<double>& Fit, double& best,
                           double& average, double& worst, int& ibest) {
  ++iGen;
  if (iGen > tmaxgen_) return false;
  EvalFit(Fit);
  status(Fit, best, average, worst, ibest);
  bool Finishing = false;
  Finish(best, Finishing);
  if (Finishing) return false;
  ScaleFit(Fit);
  return true;
}

void clsGA::ScaleFit(std::vector<double>& RawFit) {
  constexpr double kMultiple = 2.0;
  if (tnpop_ < 1 || RawFit.size() < static_cast<size_t>(tnpop_) + 1) return;
  double fmin = 1e10, fmax = -1e10, sum = 0;
  for (int i = 1; i <= tnpop_; ++i) {
    const double f = RawFit[i];
    if (f < fmin) fmin = f;
    if (f > fmax) fmax = f;
    sum += f;
  }
  const double avg = sum / tnpop_;
  if (fmax - fmin < 0.001) return;

  double a, b;
  if (fmin >= (kMultiple * avg - fmax) / (kMultiple - 1)) {
    // The average stays, the maximum becomes twice the average.
    double d = fmax - avg;
    if (d < 0.001) d = 0.001;
    a = (kMultiple - 1) * avg / d;
    b = avg * (fmax - kMultiple * avg) / d;
  } else {
    // Stretching that far would make the worst negative: the minimum goes
    // to 0 and the average stays.
    double d = avg - fmin;
    if (d < 0.001) d = 0.001;
    a = avg / d;
    b = -fmin * avg / d;
  }
  // Fitness values beyond the double range (only possible when maximising
  // huge objectives) are left unscaled rather than turned into NaN.
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  for (int i = 1; i <= tnpop_; ++i) RawFit[i] = a * RawFit[i] + b;
}

void clsGA::PrintStatusHybrid(int iGen, const std::vector<double>& Fit, const GaMatrix& gx,
                              double best, double average, double worst, int ibest) {
  WriteLine(FmtN(iGen, 3, 0) + FmtN(best, 4, 3) + FmtN(average, 4, 3) + FmtN(worst, 4, 3) +
            FmtN(ibest, 3, 0));
  std::string line = "   x = ";
  for (int j = 1; j <= tndv_; ++j)
    if (gx.Holds(ibest, j)) line += FmtN(gx(ibest, j), 4, 3);
  WriteLine(line);
}

}  // namespace kadon
