/*
 * Implements the two random sources: the generator adds kGolden to its state and finalises it for
 * each draw, and the scripted source serves queued values, then a fill, logging each draw and
 * re-seed.
 */
#include "runner/ga/garandom.h"

#include <utility>

namespace kadon {

std::uint64_t GaUniformGenerator::Finalise(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

float GaUniformGenerator::Draw() {
  state_ += kGolden;
  const std::uint64_t top24 = Finalise(state_) >> 40;
  // 24 bits fit a float's significand, so the product is exact and below 1.
  return static_cast<float>(top24) * (1.0f / 16777216.0f);
}

void GaUniformGenerator::Reseed(std::int64_t n) {
  // The current state is XORed in, not replaced, so the same n at different points gives different
  // states.
  const std::uint64_t mixed = Finalise(static_cast<std::uint64_t>(n) + kGolden);
  state_ = Finalise(state_ ^ mixed);
}

GaScriptedSource::GaScriptedSource(std::vector<float> values, float fill)
    : values_(std::move(values)), fill_(fill) {}

float GaScriptedSource::Draw() {
  ++draws_;
  events_ += '.';
  // Past the queue every draw returns fill_; Append lets later draws resume at next_.
  if (next_ < values_.size()) return values_[next_++];
  return fill_;
}

void GaScriptedSource::Reseed(std::int64_t n) {
  ++reseeds_;
  events_ += 'S';
  seedValues_.push_back(n);
}

void GaScriptedSource::Append(const std::vector<float>& values) {
  values_.insert(values_.end(), values.begin(), values.end());
}

void GaScriptedSource::ClearLog() {
  draws_ = 0;
  reseeds_ = 0;
  events_.clear();
  seedValues_.clear();
}

}  // namespace kadon
