// The two-dimensional arrays of the genetic algorithm: the caller's design
// values `gx`, the real-coded populations and the bit-string populations.
//
// Both directions are indexed from 0 up to an inclusive upper index, as the
// populations are numbered from 1 with an unused row and column 0. Reading
// or writing outside the array is a programming error (checked in debug
// builds); the class checks the caller's arrays before it uses them.
#ifndef KADON_RUNNER_GA_GAARRAY_H
#define KADON_RUNNER_GA_GAARRAY_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kadon {

template <class T>
class GaArray2D {
public:
  GaArray2D() = default;
  // Rows 0..upper1 by columns 0..upper2, all cleared. A negative upper index
  // gives an empty array.
  GaArray2D(int upper1, int upper2) { Resize(upper1, upper2); }

  void Resize(int upper1, int upper2) {
    upper1_ = std::max(upper1, -1);
    upper2_ = std::max(upper2, -1);
    data_.assign(static_cast<size_t>(upper1_ + 1) * static_cast<size_t>(upper2_ + 1), T{});
  }
  void Clear() { std::fill(data_.begin(), data_.end(), T{}); }

  // Highest valid index of each direction (-1 when empty).
  int Upper1() const { return upper1_; }
  int Upper2() const { return upper2_; }
  bool Holds(int i, int j) const { return i >= 0 && i <= upper1_ && j >= 0 && j <= upper2_; }

  T& operator()(int i, int j) {
    assert(Holds(i, j));
    return data_[Index(i, j)];
  }
  const T& operator()(int i, int j) const {
    assert(Holds(i, j));
    return data_[Index(i, j)];
  }

  bool operator==(const GaArray2D&) const = default;

private:
  size_t Index(int i, int j) const {
    return static_cast<size_t>(i) * static_cast<size_t>(upper2_ + 1) + static_cast<size_t>(j);
  }

  int upper1_ = -1;
  int upper2_ = -1;
  std::vector<T> data_;
};

// gx(i, j): variable j of individual i; also the real-coded populations.
using GaMatrix = GaArray2D<double>;
// A bit-string population: byte b of individual i.
using GaBitStrings = GaArray2D<std::uint8_t>;

}  // namespace kadon

#endif  // KADON_RUNNER_GA_GAARRAY_H
