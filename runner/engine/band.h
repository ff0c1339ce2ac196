// The banded linear system of one solution of the wall.
//
// Node k of the wall has its horizontal displacement at equation 2k - 1 and
// its rotation at 2k, so an element couples four consecutive equations and
// the symmetric system matrix fits in its upper band of four columns:
//
//   band(row, col) = K(row, row + col - 1),   col 1 the diagonal.
//
// Entries that would reach beyond the last equation are never read or
// written by the reduction and the substitution. The reduction is Gauss
// elimination without pivoting (the matrix of a beam on springs is positive
// definite when the model is sound); a zero or negative pivot is reported
// by its equation number, so that a singular model gives a message and not
// a column of NaN.
#ifndef KADON_RUNNER_ENGINE_BAND_H
#define KADON_RUNNER_ENGINE_BAND_H

#include <cstddef>
#include <vector>

namespace kadon {

// Columns of the upper band: the diagonal and three entries to its right.
inline constexpr int kBandWidth = 4;

// The upper band of a symmetric matrix, rows 1 to Equations(), columns 1 to
// kBandWidth, all entries 0 after Resize.
template <typename T>
class UpperBand {
public:
  UpperBand() = default;
  explicit UpperBand(int equations) { Resize(equations); }

  // The one place that maps (row, column) of the band to storage.
  static constexpr std::size_t Index(int row, int col) {
    return static_cast<std::size_t>(row - 1) * kBandWidth + static_cast<std::size_t>(col - 1);
  }

  void Resize(int equations) {
    equations_ = equations < 0 ? 0 : equations;
    data_.assign(static_cast<std::size_t>(equations_) * kBandWidth, T(0));
  }
  void Clear() { data_.assign(data_.size(), T(0)); }
  int Equations() const { return equations_; }

  T& operator()(int row, int col) { return data_[Index(row, col)]; }
  const T& operator()(int row, int col) const { return data_[Index(row, col)]; }

private:
  int equations_ = 0;
  std::vector<T> data_;
};

// The system matrix of one solution (double precision): the kept element
// stiffness plus the springs of the solution; BandSolve overwrites it with
// its reduced form (pivots in column 1, multipliers in columns 2 to 4).
using BandMatrix = UpperBand<double>;
// The assembled stiffness of the beam elements alone, kept from solution
// to solution until an element's stiffness changes. The element values
// are single precision, as the element records are, but their sums are
// kept in double: a wall at a division of 0.1 m has diagonal entries near
// 1e8, where a single-precision sum rounds away the small springs of
// yielded soil and breaks the balance of a rigid movement of the wall, so
// that sound models gave rounding-driven displacements and false
// zero-or-negative pivots.
using StiffnessBand = UpperBand<double>;

// The right-hand side of one solution, then its solution: entries 1 to N
// (entry 0 unused), displacement of node k at 2k - 1, rotation at 2k.
using LoadVector = std::vector<double>;

// A zero or negative pivot met by the reduction.
struct BadPivot {
  int Equation = 0;
  double Value = 0;
};

// Reduces `a` in place. A row whose pivot is zero or negative is reported
// in `badPivots` (appended, in row order) and left unreduced; the reduction
// goes on with the next row. Returns true when no pivot was bad.
bool BandSolve(BandMatrix& a, std::vector<BadPivot>& badPivots);

// Turns `b` (entries 1 to a.Equations()) into the solution of the system
// that BandSolve reduced into `a`. A row whose pivot is 0 is passed over.
void BandSubstitute(const BandMatrix& a, LoadVector& b);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_BAND_H
