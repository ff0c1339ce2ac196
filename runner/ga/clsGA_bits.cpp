// clsGA: the bit-string methods SimpleGA and MicroGA and their operators.
// Declared in runner/ga/clsGA.h.
//
// An individual is a string of bytes 1..R (R = Clen rounded half to even).
// The variables are packed from position 1 without gaps, lowest weight
// first; the bits past SumLeng are spare. The initial fill and the mutation
// cover bytes 1..R; copying and crossover cover bytes 1..floor(Clen), which
// hold every value bit.
//
// Every draw is listed where it is made, unused ones included; the order is
// part of the result. With an odd population the last individual has no
// crossover partner and passes the crossover unchanged.
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/numtext.h"
#include "platform/core/events.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/ga/clsGA.h"

namespace kadon {

void clsGA::SimpleGA(int& Info, int& iGen, GaMatrix& gx, std::vector<double>& Fit, int iError) {
  BitStringGA(false, Info, iGen, gx, Fit);
}

void clsGA::MicroGA(int& Info, int& iGen, GaMatrix& gx, std::vector<double>& Fit, int iError) {
  BitStringGA(true, Info, iGen, gx, Fit);
}

void clsGA::BitStringGA(bool micro, int& Info, int& iGen, GaMatrix& gx,
                        std::vector<double>& Fit) {
  if (!Accepts(false, gx, Fit, Info != 0)) {
    Info = 0;
    return;
  }

  if (Info == 0) {
    ++iGen;
    InitcellSimple();
    Decode(Pop_, gx);
    Info = 1;
    return;
  }

  double best = 0, average = 0, worst = 0;
  int ibest = 1;
  if (!RateGeneration(iGen, Fit, best, average, worst, ibest)) {
    Info = 0;
    return;
  }

  if (micro) {
    double match = 0;
    CheckMatch(ibest, match);
    if (match > 0.97) {
      // The bits have converged on the best: start afresh around it.
      CopyPop(Pop_, ibest, Family_, 1);
      InitcellSimple();
      CopyPop(Family_, 1, Pop_, tnpop_);
      Fit.assign(static_cast<size_t>(tnpop_) + 1, 0.0);
      Decode(Pop_, gx);
      Info = 1;
      return;
    }
  }

  Selection(Fit, ibest);
  Crossover();
  Mutation();
  Elitism(Fit, ibest);
  Decode(Pop_, gx);
}

int clsGA::FillBytes() const { return std::min(roundedClen_, Pop_.Upper2()); }
int clsGA::CopyBytes() const { return std::min(wholeClen_, Pop_.Upper2()); }

void clsGA::InitcellSimple() {
  if (tnpop_ < 2) {
    ShowMessage("Error: Cell must have at least two Chromosomes and two dimensions.");
    EndProgramAtOnce(0);
  }
  random_->Reseed(1);
  const int bytes = FillBytes();
  for (int i = 1; i <= tnpop_; ++i) {
    for (int b = 1; b <= bytes; ++b) {
      const float u = random_->Draw();
      Pop_(i, b) = static_cast<std::uint8_t>(std::floor(256.0f * u));
    }
  }
}

long long clsGA::BitsToInt(const GaBitStrings& pop, int i, int e, int L) {
  // From position e downwards, halving the weight each time.
  long long n = 0;
  long long weight = 1LL << (L - 1);
  for (int p = e; p > e - L; --p) {
    const int c = (p - 1) % 8 + 1;
    if ((pop(i, ByteOfBit(p)) >> (c - 1)) & 1) n += weight;
    weight /= 2;
  }
  return n;
}

double clsGA::DecodedValue(const GaBitStrings& pop, int i, int j) const {
  int e = 0;
  for (int k = 1; k <= j; ++k) e += tLeng_[k];
  const int L = tLeng_[j];
  const double n = static_cast<double>(BitsToInt(pop, i, e, L));
  const double lo = txl_[j];
  const double hi = txu_[j];
  double v = lo + n * (hi - lo) / (std::ldexp(1.0, L) - 1);
  // The all-one string is the upper bound, not a rounding step above it.
  if (lo <= hi) v = std::clamp(v, lo, hi);
  return v;
}

void clsGA::Decode(const GaBitStrings& Pop, GaMatrix& gx) {
  // Without a bit layout (lengths outside 1..31) there is nothing to decode.
  if (!initialized_ || !bitsUsable_) return;
  if (Pop.Upper1() < tnpop_ || Pop.Upper2() < wholeClen_ || gx.Upper1() < tnpop_ ||
      gx.Upper2() < tndv_)
    return;
  for (int i = 1; i <= tnpop_; ++i)
    for (int j = 1; j <= tndv_; ++j) gx(i, j) = DecodedValue(Pop, i, j);
}

void clsGA::CopyPop(const GaBitStrings& Pop1, int i, GaBitStrings& Pop2, int j) {
  const int bytes = std::min({wholeClen_, Pop1.Upper2(), Pop2.Upper2()});
  if (i < 0 || i > Pop1.Upper1() || j < 1 || j > Pop2.Upper1()) return;
  for (int b = 1; b <= bytes; ++b) Pop2(j, b) = Pop1(i, b);
}

void clsGA::Selection(const std::vector<double>& Fit, int ibest) {
  if (tselectmethod_ == 1)
    RwSel(Fit, ibest);
  else
    TtSel(Fit);
}

void clsGA::RwSel(const std::vector<double>& Fit, int ibest) {
  if (tnpop_ < 1 || Fit.size() < static_cast<size_t>(tnpop_) + 1) return;
  double S = 0;
  for (int k = 1; k <= tnpop_; ++k) S += Fit[k];

  if (S == 0) {
    // No fitness to weigh by: pick by index; the first draw is not used.
    for (int i = 1; i <= tnpop_; ++i) {
      random_->Draw();
      const double u2 = random_->Draw();
      const int k = 1 + static_cast<int>(std::floor(0.5 + (tnpop_ - 1) * u2));
      CopyPop(Pop_, k, Pop2_, i);
    }
    return;
  }

  std::vector<double> C(static_cast<size_t>(tnpop_) + 1, 0.0);
  for (int k = 1; k <= tnpop_; ++k) C[k] = C[k - 1] + Fit[k] / S;
  for (int i = 1; i <= tnpop_; ++i) {
    const double u = random_->Draw();
    // A draw at or above the last share (rounding) leaves the slot as it
    // is: all bits 0.
    for (int k = 1; k <= tnpop_; ++k) {
      if (u < C[k]) {
        CopyPop(Pop_, k, Pop2_, i);
        break;
      }
    }
  }
}

void clsGA::TtSel(const std::vector<double>& Fit) {
  if (tnpop_ < 1 || Fit.size() < static_cast<size_t>(tnpop_) + 1) return;
  if (ttsize_ < 2) ttsize_ = 2;
  if (ttsize_ > tnpop_) ttsize_ = tnpop_;
  // Individual 0 is all bits 0: the winner before the first tournament
  // that finds a fitness above 0.
  int winner = 0;
  for (int i = 1; i <= tnpop_ - 1; ++i) {
    double bestFit = 0;
    for (int t = 1; t <= ttsize_; ++t) {
      const double u = random_->Draw();
      const int k = 1 + static_cast<int>(std::floor(0.5 + (tnpop_ - 1) * u));
      if (Fit[k] > bestFit) {
        winner = k;
        bestFit = Fit[k];
      }
    }
    CopyPop(Pop_, winner, Pop2_, i);
  }
  // Pop2(tnpop) stays all bits 0; elitism fills that place.
}

void clsGA::SwapLowBits(std::uint8_t& x, std::uint8_t& y, int k) {
  const unsigned mask = (1u << k) - 1u;
  const unsigned nx = (x & ~mask) | (y & mask);
  const unsigned ny = (y & ~mask) | (x & mask);
  x = static_cast<std::uint8_t>(nx);
  y = static_cast<std::uint8_t>(ny);
}

std::uint8_t clsGA::FlipBit(std::uint8_t x, int c) {
  return static_cast<std::uint8_t>(x ^ (1u << (c - 1)));
}

int clsGA::SameBit(std::uint8_t x, std::uint8_t y, int c) {
  return (((x ^ y) >> (c - 1)) & 1u) ? 0 : 1;
}

void clsGA::Crossover() {
  const int whole = CopyBytes();
  for (int i = 1; i + 1 <= tnpop_; i += 2) {
    CopyPop(Pop2_, i, Family_, 1);
    CopyPop(Pop2_, i + 1, Family_, 2);
    const double u = random_->Draw();
    if (u < tpc_) {
      const double v = random_->Draw();
      const int s = 1 + static_cast<int>(std::floor(SumLeng_ * v));
      const int b = ByteOfBit(s);
      const int k = s % 8;
      // Slot 3: positions 1..s of the second parent, the rest of the first;
      // slot 4 the reverse.
      for (int byte = 1; byte <= std::min(b - 1, whole); ++byte) {
        Family_(3, byte) = Family_(2, byte);
        Family_(4, byte) = Family_(1, byte);
      }
      for (int byte = b + 1; byte <= whole; ++byte) {
        Family_(3, byte) = Family_(1, byte);
        Family_(4, byte) = Family_(2, byte);
      }
      if (b <= whole) {
        if (k == 0) {
          Family_(3, b) = Family_(2, b);
          Family_(4, b) = Family_(1, b);
        } else {
          std::uint8_t x = Family_(1, b);
          std::uint8_t y = Family_(2, b);
          SwapLowBits(x, y, k);
          Family_(3, b) = x;
          Family_(4, b) = y;
        }
      }
    } else {
      CopyPop(Family_, 1, Family_, 3);
      CopyPop(Family_, 2, Family_, 4);
    }
    CopyPop(Family_, 3, Pop2_, i);
    CopyPop(Family_, 4, Pop2_, i + 1);
  }
}

void clsGA::Mutation() {
  const int bytes = FillBytes();
  for (int i = 1; i <= tnpop_; ++i) {
    for (int b = bytes; b >= 1; --b) {
      for (int c = 1; c <= 8; ++c) {
        const double u = random_->Draw();
        if (u < tpm_) {
          random_->Draw();  // made, not used
          Pop2_(i, b) = FlipBit(Pop2_(i, b), c);
        }
        // A bit-string generation is long: let the windows breathe.
        ProcessPendingEvents();
      }
    }
  }
}

void clsGA::Elitism(const std::vector<double>& Fit, int ibest) {
  CopyPop(Pop_, ibest, Family_, 1);
  std::swap(Pop_, Pop2_);
  CopyPop(Family_, 1, Pop_, tnpop_);
  Pop2_.Clear();
}

void clsGA::CheckMatch(int ibest, double& match) {
  match = 0;
  if (ibest < 0 || ibest > Pop_.Upper1()) return;
  const int B = 1 + SumLeng_ / 8;
  const int a = SumLeng_ - 8 * (B - 1);  // value bits in byte B
  long long same = 0, compared = 0;
  for (int i = 1; i <= tnpop_; ++i) {
    for (int byte = 1; byte <= std::min(B - 1, Pop_.Upper2()); ++byte) {
      for (int c = 1; c <= 8; ++c) {
        same += SameBit(Pop_(i, byte), Pop_(ibest, byte), c);
        ++compared;
      }
    }
    if (a > 0 && B <= Pop_.Upper2()) {
      for (int c = 1; c <= a; ++c) {
        same += SameBit(Pop_(i, B), Pop_(ibest, B), c);
        ++compared;
      }
    }
  }
  if (compared > 0) match = static_cast<double>(same) / static_cast<double>(compared);
}

void clsGA::PrintStatus(int iGen, const std::vector<double>& Fit, double best, double average,
                        double worst, int ibest) {
  WriteLine(FmtN(iGen, 3, 0) + FmtN(best, 4, 3) + FmtN(average, 4, 3) + FmtN(worst, 4, 3) +
            FmtN(ibest, 3, 0));
  std::string line = "   x = ";
  if (initialized_ && bitsUsable_ && ibest >= 0 && ibest <= Pop_.Upper1())
    for (int j = 1; j <= tndv_; ++j) line += FmtN(DecodedValue(Pop_, ibest, j), 4, 3);
  WriteLine(line);
}

void clsGA::printgx(const GaBitStrings& Pop, GaMatrix& gx) {
  Decode(Pop, gx);
  for (int i = 1; i <= tnpop_ && i <= gx.Upper1(); ++i) {
    std::string line = FmtN(i, 5, 0);
    for (int j = 1; j <= tndv_ && j <= gx.Upper2(); ++j) line += FmtN(gx(i, j), 7, 4);
    WriteLine(line);
  }
}

}  // namespace kadon
