// Drives the optimizer entry the way the runner does: the library is loaded
// by file with dlopen and the entry found with dlsym, nothing linked. The
// caller's arrays carry sentinels past their dimensions, so that a test can
// tell whether anything outside them was touched.
#ifndef KADON_TESTS_OPTIMIZER_MINLO_HARNESS_H
#define KADON_TESTS_OPTIMIZER_MINLO_HARNESS_H

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "optimizer/minlo.h"

namespace kadon::test {

inline std::string MinloPath() { return std::string(KADON_BIN_DIR) + "/libminlo.so"; }

// The entry of the built library, loaded once per test program.
inline MinloEntry Minlo() {
  static MinloEntry entry = [] {
    void* lib = dlopen(MinloPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      std::fprintf(stderr, "cannot load %s: %s\n", MinloPath().c_str(), dlerror());
      std::abort();
    }
    auto e = reinterpret_cast<MinloEntry>(dlsym(lib, kMinloEntryName));
    if (!e) std::abort();
    return e;
  }();
  return entry;
}

inline constexpr int kPad = 8;
inline constexpr float kFloatSentinel = -7777.25f;
inline constexpr int32_t kIntSentinel = 0x5EED5EED;

// The seventeen arguments as a caller holds them.
struct MinloArgs {
  int32_t info = 0, method = 0, iprint = 0, ndv = 0, ncon = 0, minmax = 0, nrwk = 0, nriwk = 0;
  float obj = 0;
  std::vector<float> x, xl, xu, g, rprm, wk;
  std::vector<int32_t> iprm, iwk;

  MinloArgs(int n, int m, int wkSize, int iwkSize)
      : ndv(n), ncon(m), nrwk(wkSize), nriwk(iwkSize),
        x(n + kPad, kFloatSentinel), xl(n + kPad, kFloatSentinel),
        xu(n + kPad, kFloatSentinel), g(std::max(m, 0) + kPad, kFloatSentinel),
        rprm(20, 0.0f), wk(std::max(wkSize, 0) + kPad, kFloatSentinel), iprm(20, 0),
        iwk(std::max(iwkSize, 0) + kPad, kIntSentinel) {}

  void Call() {
    Minlo()(&info, &method, &iprint, &ndv, &ncon, x.data(), xl.data(), xu.data(), &obj, &minmax,
            g.data(), rprm.data(), iprm.data(), wk.data(), &nrwk, iwk.data(), &nriwk);
  }

  void SetBox(const std::vector<float>& x0, float lo, float hi) {
    for (size_t i = 0; i < x0.size(); ++i) x[i] = x0[i], xl[i] = lo, xu[i] = hi;
  }

  std::vector<float> X() const { return std::vector<float>(x.begin(), x.begin() + ndv); }

  // True when nothing past X(NDV), G(NCON), WK(NRWK) and IWK(NRIWK) changed.
  bool SentinelsIntact() const {
    auto tail = [](const auto& v, size_t from, auto sentinel) {
      for (size_t i = from; i < v.size(); ++i) {
        if (!(v[i] == sentinel)) return false;
      }
      return true;
    };
    return tail(x, std::max(ndv, 0), kFloatSentinel) && tail(g, std::max(ncon, 0), kFloatSentinel) &&
           tail(wk, std::max(nrwk, 0), kFloatSentinel) && tail(iwk, std::max(nriwk, 0), kIntSentinel);
  }
};

// A problem: OBJ (and G) at x. The gradient callback, when given, writes the
// exchange layout: objective gradient, then each constraint's.
struct Problem {
  std::function<double(const float* x, float* g)> eval;
  std::function<void(const float* x, float* wk)> gradient;
};

// One return of the entry as the caller saw it.
struct Return {
  int32_t info;
  std::vector<float> x;
  float obj;
  int32_t mark;
  int32_t code;
};

struct Outcome {
  std::vector<Return> returns;
  const Return& last() const { return returns.back(); }
  int Count(int info) const {
    int k = 0;
    for (const Return& r : returns) k += r.info == info;
    return k;
  }
};

// Makes the start call and answers every request until the run ends (or
// maxCalls calls were made). `after` runs after each return.
inline Outcome Drive(MinloArgs& a, const Problem& p, int maxCalls = 20000,
                     const std::function<void(MinloArgs&)>& after = {}) {
  Outcome out;
  a.info = 0;
  for (int call = 0; call < maxCalls; ++call) {
    a.Call();
    out.returns.push_back({a.info, a.X(), a.obj, a.iprm[18], a.iprm[17]});
    if (after) after(a);
    if (a.info == 0) break;
    if (a.info == 1) {
      a.obj = static_cast<float>(p.eval(a.x.data(), a.g.data()));
    } else if (a.info == 2) {
      p.gradient(a.x.data(), a.wk.data());
    }
  }
  return out;
}

}  // namespace kadon::test

#endif  // KADON_TESTS_OPTIMIZER_MINLO_HARNESS_H
