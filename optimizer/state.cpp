/*
 * Stores a RunState in the caller's WK and IWK and gets it back. Sizer, Saver and Loader are
 * visitors that RunState::Describe walks in one field order, so counting, writing and reading
 * agree. Before reading, LoadState checks the header against the call's dimensions, the storage
 * against the stored method and NCOLA, and the mark in WK. It checks the loaded values afterwards.
 */
#include "optimizer/state.h"

#include <cstring>

namespace kadon::minlo {

namespace {

// Counts the slots the description uses.
class Sizer {
public:
  // Reals are counted as doubles; RequiredStorage turns that count into float slots.
  void Int(int32_t&) { ++ints; }
  void Real(double&) { ++reals; }
  void Ints(std::vector<int32_t>&, int64_t n) { ints += n; }
  void Reals(std::vector<double>&, int64_t n) { reals += n; }
  int64_t ints = 0, reals = 0;
};

// Writes the fields in order: ints into IWK, doubles into pairs of WK slots.
class Saver {
public:
  Saver(float* wk, int32_t* iwk) : wk_(wk), iwk_(iwk) {}
  void Int(int32_t& v) { *iwk_++ = v; }
  // A double fills the bytes of two float slots and is copied bit for bit, so no precision is
  // lost.
  void Real(double& v) {
    std::memcpy(wk_, &v, sizeof v);
    wk_ += 2;
  }
  void Ints(std::vector<int32_t>& v, int64_t n) {
    for (int64_t i = 0; i < n; ++i) Int(v[i]);
  }
  void Reals(std::vector<double>& v, int64_t n) {
    if (n > 0) std::memcpy(wk_, v.data(), n * sizeof(double));
    wk_ += 2 * n;
  }

private:
  float* wk_;
  int32_t* iwk_;
};

class Loader {
public:
  Loader(const float* wk, const int32_t* iwk) : wk_(wk), iwk_(iwk) {}
  void Int(int32_t& v) { v = *iwk_++; }
  void Real(double& v) {
    std::memcpy(&v, wk_, sizeof v);
    wk_ += 2;
  }
  void Ints(std::vector<int32_t>& v, int64_t n) {
    // Resizing gives every vector the length Describe dictates.
    v.resize(n);
    for (int64_t i = 0; i < n; ++i) Int(v[i]);
  }
  void Reals(std::vector<double>& v, int64_t n) {
    v.resize(n);
    if (n > 0) std::memcpy(v.data(), wk_, n * sizeof(double));
    wk_ += 2 * n;
  }

private:
  const float* wk_;
  const int32_t* iwk_;
};

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The fields that address memory or pick code paths must hold values the
// library could have written; anything else means the arrays were damaged.
bool Plausible(const RunState& s) {
  if (!InRange(s.kind, static_cast<int32_t>(Kind::kBfgs), static_cast<int32_t>(Kind::kMmfd))) {
    return false;
  }
  if (!InRange(s.stage, static_cast<int32_t>(Stage::kInitial), static_cast<int32_t>(Stage::kEnded))) {
    return false;
  }
  const int32_t n = s.ndv > 0 ? s.ndv : 0;
  // fdIndex addresses a variable only while a probe is out; with NDV 4 it must lie in 0..3.
  if (s.stage == static_cast<int32_t>(Stage::kProbe) && !InRange(s.fdIndex, 0, n - 1)) return false;
  if (s.iter < 0 || s.nFunc < 0 || s.nGrad < 0) return false;
  if (s.phase < 0 || s.phase > 3) return false;
  // restart reaches at most 1 + i for the last variable, which equals NDV.
  if (!InRange(s.restart, -2, n)) return false;
  return true;
}

}  // namespace

// Example: NDV 10 and NCON 3 give (3 + 1) 10 = 40 slots.
int64_t ExchangeSize(int64_t ndv, int64_t ncon) {
  if (ndv <= 0) return 0;
  return ncon > 0 ? (ncon + 1) * ndv : ndv;
}

Storage RequiredStorage(int32_t ndv, int32_t ncon, Kind kind, int32_t ncola) {
  // This is a blank state with only the fields Describe branches on: the sizes, the method and
  // NCOLA.
  RunState s;
  s.ndv = ndv;
  s.ncon = ncon;
  s.kind = static_cast<int32_t>(kind);
  s.ncola = ncola;
  Sizer z;
  s.Describe(z);
  Storage st;
  st.iwk = z.ints;
  // The count adds one slot for the work mark, plus two slots per double.
  st.wk = ExchangeSize(ndv, ncon) + 1 + 2 * z.reals;
  return st;
}

void SaveState(RunState& s, float* wk, int32_t* iwk) {
  const int64_t e = ExchangeSize(s.ndv, s.ncon);
  // Describe writes the header first, so IWK[0] takes the state's mark and IWK[1..6] the sizes,
  // method and NCOLA that LoadState compares.
  wk[e] = kWorkMark;
  Saver saver(wk + e + 1, iwk);
  s.Describe(saver);
}

bool LoadState(RunState& s, const float* wk, int32_t nrwk, const int32_t* iwk, int32_t nriwk,
               int32_t ndv, int32_t ncon) {
  // nriwk is checked before IWK[0..6] is read.
  if (nriwk < kHeaderInts || iwk[0] != kRunMark) return false;
  if (iwk[1] != ndv || iwk[2] != ncon || iwk[3] != nrwk || iwk[4] != nriwk) return false;
  const int32_t kind = iwk[kKindSlot];
  if (!InRange(kind, static_cast<int32_t>(Kind::kBfgs), static_cast<int32_t>(Kind::kMmfd))) {
    return false;
  }
  // The need is recomputed from the stored method and NCOLA before any field past the header is
  // read. Because it includes E + 1, the mark at WK[E] lies inside the array as well.
  Storage need = RequiredStorage(ndv, ncon, static_cast<Kind>(kind), iwk[6]);
  if (need.wk > nrwk || need.iwk > nriwk) return false;
  if (wk[ExchangeSize(ndv, ncon)] != kWorkMark) return false;
  Loader loader(wk + ExchangeSize(ndv, ncon) + 1, iwk);
  // A fresh state with the header fields set makes Describe take the same branches and lengths as
  // when it saved the state.
  s = RunState();
  s.ndv = ndv;
  s.ncon = ncon;
  s.kind = kind;
  s.ncola = iwk[6];
  s.Describe(loader);
  return Plausible(s);
}

}  // namespace kadon::minlo
