// clsGA: the real-coded method HybridGA and its operators.
// Declared in runner/ga/clsGA.h.
//
// Individuals are vectors of design values. One generation moves every
// individual towards the best (selection), blends pairs (crossover), pushes
// values towards a bound by a step that shrinks as the best fitness nears
// tMaxFit (mutation) and keeps the best individual (elitism). Method 9 also
// restarts from a fresh population when the average fitness has come within
// a drawn threshold of the best.
//
// Every draw is listed where it is made; the order is part of the result.
#include <cmath>
#include <utility>

#include "common/numtext.h"
#include "runner/ga/clsGA.h"

namespace kadon {

namespace {

// Below this step factor the selection move gives up and keeps the
// individual: only bounds that admit no value at all (inverted bounds) get
// this far, since any factor of at most 1 lands between the individual and
// the best.
constexpr double kSmallestStep = 1e-6;

}  // namespace

void clsGA::HybridGA(int& Info, int Method, int& iGen, GaMatrix& gx, std::vector<double>& Fit,
                     int iError) {
  if (!Accepts(true, gx, Fit, Info != 0)) {
    Info = 0;
    return;
  }

  if (Info == 0) {
    ++iGen;
    InitcellHybrid();
    // The caller may seed individual 1 with a known design.
    if (tndv_ >= 1 && gx(1, 1) != 0) {
      for (int j = 1; j <= tndv_; ++j) PopH_(1, j) = gx(1, j);
    }
    DecodeHybrid(PopH_, gx);
    Info = 1;
    return;
  }

  double best = 0, average = 0, worst = 0;
  int ibest = 1;
  if (!RateGeneration(iGen, Fit, best, average, worst, ibest)) {
    Info = 0;
    return;
  }

  if (Method == 9) {
    double match = 0;
    CheckMatchHybrid(best, average, match);
    const double r = random_->Draw();
    if (match > 0.99 + 0.01 * r) {
      CopyPopH(PopH_, ibest, FamilyH_, 1);
      InitcellHybrid();
      CopyPopH(FamilyH_, 1, PopH_, tnpop_);
      Fit.assign(static_cast<size_t>(tnpop_) + 1, 0.0);
      DecodeHybrid(PopH_, gx);
      return;
    }
  }

  SelectionHybrid(Fit, ibest, tetha_);
  CrossoverHybrid();
  MutationHybrid(iGen, best, tMaxFit_);
  ElitismHybrid(Fit, ibest);
  DecodeHybrid(PopH_, gx);
}

void clsGA::InitcellHybrid() {
  random_->Reseed(1);
  for (int i = 1; i <= tnpop_; ++i) {
    for (int j = 1; j <= tndv_; ++j) {
      const float u = random_->Draw();
      // Single precision, as the bounds are kept.
      const float width = txu_[j] - txl_[j];
      const float scaled = width * u;
      const float value = scaled + txl_[j];
      PopH_(i, j) = value;
    }
  }
}

void clsGA::DecodeHybrid(GaMatrix& PopH, GaMatrix& gx) {
  if (PopH.Upper1() < tnpop_ || PopH.Upper2() < tndv_ || gx.Upper1() < tnpop_ ||
      gx.Upper2() < tndv_)
    return;
  for (int i = 1; i <= tnpop_; ++i) {
    for (int j = 1; j <= tndv_; ++j) {
      double v = PopH(i, j);
      // A NaN (only from arithmetic overflow on absurd settings) must never
      // reach the caller's design.
      if (std::isnan(v)) v = txl_[j];
      if (v < txl_[j]) v = txl_[j];
      if (v > txu_[j]) v = txu_[j];
      PopH(i, j) = v;
      gx(i, j) = v;
    }
  }
}

void clsGA::CopyPopH(const GaMatrix& Pop1, int i, GaMatrix& Pop2, int j) {
  if (!Pop1.Holds(i, tndv_) || !Pop2.Holds(j, tndv_) || i < 1 || j < 1) return;
  for (int k = 1; k <= tndv_; ++k) Pop2(j, k) = Pop1(i, k);
}

void clsGA::CheckMatchHybrid(double best, double average, double& match) {
  match = best > 1e-10 ? average / best : 0.0;
}

void clsGA::SelectionHybrid(const std::vector<double>& Fit, int ibest, double tetha) {
  const double fstar = Fit[ibest];
  if (!(fstar > 0)) {
    // No fitness to steer by: pick individuals by index.
    for (int i = 1; i <= tnpop_; ++i) {
      const double u = random_->Draw();
      const int k = 1 + static_cast<int>(std::floor(0.5 + (tnpop_ - 1) * u));
      CopyPopH(PopH_, k, PopH2_, i);
    }
    return;
  }

  for (int i = 1; i <= tnpop_; ++i) {
    double theta = tetha;
    const double d = 1.0 - Fit[i] / fstar;
    for (;;) {
      bool inside = true;
      for (int j = 1; j <= tndv_; ++j) {
        const double x = PopH_(i, j);
        const double v = x + (PopH_(ibest, j) - x) * d * theta;
        PopH2_(i, j) = v;
        if (!(v >= txl_[j] && v <= txu_[j])) {
          inside = false;
          break;
        }
      }
      if (inside) break;
      theta *= 0.8;
      if (std::fabs(theta) < kSmallestStep) {
        CopyPopH(PopH_, i, PopH2_, i);
        break;
      }
    }
  }
}

void clsGA::CrossoverHybrid() {
  for (int m = 1; m <= tnpop_ / 2; ++m) {
    const int i1 = 2 * m - 1;
    const int i2 = 2 * m;
    const double u = random_->Draw();
    if (!(u <= tpc_)) continue;
    const double v = random_->Draw();
    const int k = 1 + static_cast<int>(std::floor(0.5 + (tndv_ - 1) * v));
    const double a = random_->Draw();
    const double b = random_->Draw();
    if (k < 1 || k > tndv_) continue;  // no variables: the draws are made all the same
    const double x1 = PopH2_(i1, k);
    const double x2 = PopH2_(i2, k);
    PopH2_(i2, k) = (1 - b) * x2 + b * x1;
    PopH2_(i1, k) = (1 - a) * x1 + a * x2;
    for (int j = k + 1; j <= tndv_; ++j) std::swap(PopH2_(i1, j), PopH2_(i2, j));
  }
}

void clsGA::MutationHybrid(int iGen, double best, double tMaxFit) {
  // The step vanishes as the best fitness reaches tMaxFit.
  const double f = std::pow(1.0 - best / tMaxFit, 4.0);
  for (int i = 1; i <= tnpop_; ++i) {
    for (int j = 1; j <= tndv_; ++j) {
      const double u0 = random_->Draw();
      if (!(u0 <= tpm_)) continue;
      const double u = random_->Draw();
      const double s = random_->Draw();
      double& x = PopH2_(i, j);
      if (CIntValue(s) == 1)
        x = x + f * u * (txu_[j] - x);
      else
        x = x - f * u * (x - txl_[j]);
    }
  }
}

void clsGA::ElitismHybrid(const std::vector<double>& Fit, int ibest) {
  CopyPopH(PopH_, ibest, FamilyH_, 1);
  std::swap(PopH_, PopH2_);
  CopyPopH(FamilyH_, 1, PopH_, tnpop_);
  PopH2_.Clear();
}

}  // namespace kadon
