// The random source of the genetic algorithm.
//
// Every run of a back analysis must repeat exactly: the same calls with the
// same objective values give the same populations in every execution and on
// every build. So the class draws from a generator of its own, never from
// rand(), std::random_device, the clock, addresses or the environment, and
// nothing outside the class draws from it.
//
// GaUniformGenerator, the generator every clsGA uses unless a test hands it
// another source:
//   - State: 64 bits, set to kStartState when the generator is created.
//   - Draw: the state advances by SplitMix64 (add 0x9E3779B97F4A7C15, then
//     the SplitMix64 finaliser). The draw is the top 24 bits of the output
//     times 2^-24, as a 32-bit float: exact in 32 bits, in [0, 1) and never
//     1.0. (A double draw rounded to float could round up to 1.0.)
//   - Re-seed with n: the number is mixed into the current state,
//         state = finaliser(state XOR finaliser(n + 0x9E3779B97F4A7C15)),
//     so re-seeding never restores a start state. Every population
//     initialisation re-seeds with 1; the draws after a restart therefore
//     differ from those of the first initialisation, and the initial
//     population of a later run on the same instance depends on everything
//     drawn before it.
//
// GaScriptedSource serves chosen values and records every draw and re-seed,
// so that tests can check which draws an operator makes and in what order.
#ifndef KADON_RUNNER_GA_GARANDOM_H
#define KADON_RUNNER_GA_GARANDOM_H

#include <cstdint>
#include <string>
#include <vector>

namespace kadon {

class GaRandomSource {
public:
  virtual ~GaRandomSource() = default;
  // A uniform draw in [0, 1).
  virtual float Draw() = 0;
  // Mixes n into the source's state (see above).
  virtual void Reseed(std::int64_t n) = 0;
};

class GaUniformGenerator final : public GaRandomSource {
public:
  // "KADON-GA" in ASCII.
  static constexpr std::uint64_t kStartState = 0x4B41444F4E2D4741ULL;
  static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

  GaUniformGenerator() = default;
  // Starts from a chosen state (tests compare with published SplitMix64
  // outputs).
  explicit GaUniformGenerator(std::uint64_t state) : state_(state) {}

  float Draw() override;
  void Reseed(std::int64_t n) override;

  std::uint64_t State() const { return state_; }
  // The SplitMix64 output finaliser.
  static std::uint64_t Finalise(std::uint64_t z);

private:
  std::uint64_t state_ = kStartState;
};

class GaScriptedSource final : public GaRandomSource {
public:
  // Serves `values` in order, then `fill` for every further draw.
  explicit GaScriptedSource(std::vector<float> values = {}, float fill = 0.25f);

  float Draw() override;
  void Reseed(std::int64_t n) override;

  // Appends values to be served after those not yet drawn.
  void Append(const std::vector<float>& values);
  void SetFill(float fill) { fill_ = fill; }

  long Draws() const { return draws_; }
  long Reseeds() const { return reseeds_; }
  // One character per event in order: 'S' a re-seed, '.' a draw.
  const std::string& Events() const { return events_; }
  const std::vector<std::int64_t>& SeedValues() const { return seedValues_; }
  void ClearLog();

private:
  std::vector<float> values_;
  size_t next_ = 0;
  float fill_;
  long draws_ = 0;
  long reseeds_ = 0;
  std::string events_;
  std::vector<std::int64_t> seedValues_;
};

}  // namespace kadon

#endif  // KADON_RUNNER_GA_GARANDOM_H
