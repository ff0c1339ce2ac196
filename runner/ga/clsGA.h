// clsGA: a self-contained genetic algorithm driven by reverse communication.
//
// The caller owns the design values `gx` of a population and the objective
// values `Fit` of its individuals. It evaluates every individual itself and
// calls GA once per population:
//   1. Info = 0, iGen = 0, GA(...): the initial population comes back in gx,
//      iGen is 1 and Info 1.
//   2. The caller stores the objective of individual k (on gx(k, 1..tndv))
//      in Fit(k), k = 1..tnpop.
//   3. GA(...) with Info not 0: iGen grows by 1. When it exceeds tmaxgen, or
//      the run has stagnated, Info comes back 0 and gx is left as it was.
//      Otherwise the next population comes back in gx and Info keeps the
//      caller's value. On return Fit holds fitness values; after a restart
//      it is replaced by a cleared array with indices 0..tnpop.
//   4. Repeat 2 and 3 until Info comes back 0.
//
// Methods: 6 SimpleGA and 7 MicroGA work on bit strings; 8 HybridGA works on
// real numbers, and 9 is HybridGA with restarts when the population has
// converged. Any other Method runs HybridGA without restarts.
//
// Arrays follow the caller's numbering: gx(i, j) for individual i = 1..tnpop
// and variable j = 1..tndv, Fit(k) for k = 1..tnpop, the bounds and lengths
// given to Initialize for j = 1..tndv. Index 0 is never read or written.
//
// A call outside the contract is refused, never undefined: GA returns Info 0
// at once with gx, Fit and iGen untouched. It refuses when Initialize has not
// run or was given arrays shorter than tndv + 1 or negative sizes; when gx
// (or Fit, on a continuing call) is too small for the population; when tMaxFit is not a positive finite
// number or a bound or tetha is not finite; a real-coded Method after
// Initialize was given a bit-string Method (the real-coded stores then do
// not exist); and a bit-string Method with a variable length outside 1..31.
//
// The bit-string methods need two individuals or more: with fewer, drawing
// the population shows "Error: Cell must have at least two Chromosomes and
// two dimensions." through the UI service and ends the program at once.
// Their mutation runs the window event pump after every bit it visits;
// nothing else in the class yields.
//
// All draws come from the instance's own random source (garandom.h), in a
// fixed order, so runs repeat exactly. The class is plain C++; its trace
// lines go to an injected line sink.
#ifndef KADON_RUNNER_GA_CLSGA_H
#define KADON_RUNNER_GA_CLSGA_H

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runner/ga/gaarray.h"
#include "runner/ga/garandom.h"

namespace kadon {

// Receives one trace line at a time, without its line ending.
using GaLineSink = std::function<void(const std::string& line)>;

class clsGA {
public:
  // The instance draws from `random` (the documented uniform generator when
  // null) and writes its trace lines to `sink` (discarded when empty).
  explicit clsGA(std::unique_ptr<GaRandomSource> random = nullptr, GaLineSink sink = {});

  void SetLineSink(GaLineSink sink) { sink_ = std::move(sink); }

  // Prepares a run: keeps the settings, derives SumLeng and Clen and creates
  // every store cleared. iError becomes 1 for a variable whose bounds are
  // equal, inverted or not finite, and 2 for a variable length below 1; the
  // last error found wins, and without an error iError keeps the value the
  // caller passed. The stagnation state is kept.
  void Initialize(int Method, int tminmax, int tndv, int tnpop, double tpc, double tpm,
                  int tselectmethod, int ttsize, int tmaxgen, double tabsFit, double tdelFit,
                  double tetha, double tMaxFit, std::span<const float> txl,
                  std::span<const float> txu, std::span<const int> tLeng, int& iError);

  // One step of the protocol above. iError is passed on and never changed.
  void GA(int& Info, int Method, int& iGen, GaMatrix& gx, std::vector<double>& Fit, int iError);
  void SimpleGA(int& Info, int& iGen, GaMatrix& gx, std::vector<double>& Fit, int iError);
  void MicroGA(int& Info, int& iGen, GaMatrix& gx, std::vector<double>& Fit, int iError);
  void HybridGA(int& Info, int Method, int& iGen, GaMatrix& gx, std::vector<double>& Fit,
                int iError);

  // Objective values to fitness values, in place (larger is better). A
  // non-finite objective counts as the worst of its population.
  void EvalFit(std::vector<double>& Fit);
  // Best, average and worst of Fit(1..tnpop); ibest is the first best and is
  // left alone when no entry exceeds -1e10.
  void status(const std::vector<double>& Fit, double& best, double& average, double& worst,
              int& ibest);
  // Stagnation test: sets Finishing on the fourth stagnant generation in a
  // row; never clears it.
  void Finish(double best, bool& Finishing);
  // Linear fitness scaling with the multiple 2, in place.
  void ScaleFit(std::vector<double>& RawFit);
  // The bookkeeping every method does with a rated population: count the
  // generation, turn the objectives into scaled fitness and take the
  // statistics. False when the run ends here, at the generation limit or on
  // stagnation.
  bool RateGeneration(int& iGen, std::vector<double>& Fit, double& best, double& average,
                      double& worst, int& ibest);

  // Bit-string population. Position p (from 1) is bit ((p - 1) mod 8) + 1
  // of byte 1 + (p - 1) / 8, bit 1 being the least significant. Variable j
  // takes the tLeng(j) positions after those of variables 1..j-1, its lowest
  // position carrying weight 1; positions past SumLeng are spare bits that
  // are drawn and mutated but never decoded or compared.
  //
  // InitcellSimple needs two individuals or more: with fewer it shows its
  // message through the UI service and ends the program at once, drawing
  // nothing.
  void InitcellSimple();
  // gx(i, j) = txl(j) + n * (txu(j) - txl(j)) / (2^tLeng(j) - 1), n the
  // integer of the variable's bits.
  void Decode(const GaBitStrings& Pop, GaMatrix& gx);
  // Roulette-wheel and tournament selection from Pop into Pop2.
  void RwSel(const std::vector<double>& Fit, int ibest);
  void TtSel(const std::vector<double>& Fit);
  // Copies bytes 1..WholeClen of string i of Pop1 to string j of Pop2.
  void CopyPop(const GaBitStrings& Pop1, int i, GaBitStrings& Pop2, int j);
  // The share of value bits of the population equal to those of ibest (0
  // when there are no value bits).
  void CheckMatch(int ibest, double& match);
  // Kept for the interface; does nothing.
  void Debug_PrintFamily() {}

  // Real-coded population: fresh draw, clamping and copying.
  void InitcellHybrid();
  void DecodeHybrid(GaMatrix& PopH, GaMatrix& gx);
  void CopyPopH(const GaMatrix& Pop1, int i, GaMatrix& Pop2, int j);
  void CheckMatchHybrid(double best, double average, double& match);

  // Trace: the generation's statistics and the design of the best.
  void PrintStatus(int iGen, const std::vector<double>& Fit, double best, double average,
                   double worst, int ibest);
  // Decodes Pop into gx (overwriting it), then one line per individual.
  void printgx(const GaBitStrings& Pop, GaMatrix& gx);
  void PrintStatusHybrid(int iGen, const std::vector<double>& Fit, const GaMatrix& gx,
                         double best, double average, double worst, int ibest);

  // Settings and derived sizes.
  int tndv() const { return tndv_; }
  int tnpop() const { return tnpop_; }
  int ttsize() const { return ttsize_; }
  int SumLeng() const { return SumLeng_; }
  double Clen() const { return Clen_; }
  // Clen rounded half to even: the bytes of the initial fill and mutation.
  int RoundedClen() const { return roundedClen_; }
  // The integer part of Clen: the bytes of copying and crossover.
  int WholeClen() const { return wholeClen_; }

  // The stores, read-only.
  const GaBitStrings& Pop() const { return Pop_; }
  const GaBitStrings& Pop2() const { return Pop2_; }
  const GaBitStrings& Family() const { return Family_; }
  const GaMatrix& PopH() const { return PopH_; }
  const GaMatrix& PopH2() const { return PopH2_; }
  const GaMatrix& FamilyH() const { return FamilyH_; }
  bool HasRealStores() const { return hasRealStores_; }

  // Stagnation state: consecutive stagnant generations and the previous best.
  int StagnantCount() const { return stagnantCount_; }
  double LastBest() const { return lastBest_; }

private:
  friend struct GaTestAccess;

  // The generation's operators of the real-coded method, in call order.
  void SelectionHybrid(const std::vector<double>& Fit, int ibest, double tetha);
  void CrossoverHybrid();
  void MutationHybrid(int iGen, double best, double tMaxFit);
  void ElitismHybrid(const std::vector<double>& Fit, int ibest);

  // The bit-string operators, in call order.
  void Selection(const std::vector<double>& Fit, int ibest);
  void Crossover();
  void Mutation();
  void Elitism(const std::vector<double>& Fit, int ibest);
  // Both bit-string loops; `micro` adds the restart on converged bits.
  void BitStringGA(bool micro, int& Info, int& iGen, GaMatrix& gx, std::vector<double>& Fit);

  // Bit-level helpers.
  // The integer of the L positions e - L + 1 .. e of string i.
  static long long BitsToInt(const GaBitStrings& pop, int i, int e, int L);
  static int ByteOfBit(int p) { return 1 + (p - 1) / 8; }
  static void SwapLowBits(std::uint8_t& x, std::uint8_t& y, int k);
  static std::uint8_t FlipBit(std::uint8_t x, int c);
  static int SameBit(std::uint8_t x, std::uint8_t y, int c);
  // Variable j of string i of `pop`, decoded.
  double DecodedValue(const GaBitStrings& pop, int i, int j) const;
  // Bytes of the initial fill and mutation, and of copying and crossover,
  // within the stores.
  int FillBytes() const;
  int CopyBytes() const;

  // Whether a GA call with this Method and these arrays is within the
  // contract; `continuing` also checks Fit.
  bool Accepts(bool realCoded, const GaMatrix& gx, const std::vector<double>& Fit,
               bool continuing) const;
  void WriteLine(const std::string& line);

  std::unique_ptr<GaRandomSource> random_;
  GaLineSink sink_;

  // Settings.
  bool initialized_ = false;
  int tminmax_ = -1;
  int tndv_ = 0;
  int tnpop_ = 0;
  double tpc_ = 0;
  double tpm_ = 0;
  int tselectmethod_ = 0;
  int ttsize_ = 0;
  int tmaxgen_ = 0;
  double tabsFit_ = 0;
  double tdelFit_ = 0;
  double tetha_ = 0;
  double tMaxFit_ = 0;
  std::vector<float> txl_;  // 0..tndv
  std::vector<float> txu_;  // 0..tndv
  std::vector<int> tLeng_;  // 0..tndv

  // Derived sizes.
  int SumLeng_ = 0;
  double Clen_ = 1;
  int roundedClen_ = 1;
  int wholeClen_ = 1;
  bool boundsUsable_ = false;  // every bound finite
  bool bitsUsable_ = false;    // every length within 1..31

  // Stores.
  GaBitStrings Pop_;
  GaBitStrings Pop2_;
  GaBitStrings Family_;
  GaMatrix PopH_;
  GaMatrix PopH2_;
  GaMatrix FamilyH_;
  bool hasRealStores_ = false;

  // Stagnation state; it outlives Initialize.
  int stagnantCount_ = 0;
  double lastBest_ = 0;
};

}  // namespace kadon

#endif  // KADON_RUNNER_GA_CLSGA_H
