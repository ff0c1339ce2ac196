/*
 * Sets the defaults of RPRM and IPRM in two stages and reads a checked copy of them on every call.
 * ApplyStartDefaults runs at the start call and skips the four real entries that depend on the
 * start objective and design. FillFromInitial fills those four once that objective is known.
 * ReadParams then turns both arrays into a Params value, replacing unusable entries by fallbacks
 * without writing back.
 */
#include "optimizer/params.h"

#include <algorithm>
#include <cmath>

namespace kadon::minlo {

const char* const kRealParamNames[13] = {"CT",    "CTMIN", "DABOBJ", "DELOBJ", "DOBJ1",
                                         "DOBJ2", "DX1",   "DX2",    "FDCH",   "FDCHM",
                                         "RMVLMZ", "DABSTR", "DELSTR"};
const char* const kIntParamNames[13] = {"IGRAD",  "ISCAL",  "ITMAX",  "ITRMOP", "IWRITE",
                                        "NCOLA",  "IGMAX",  "JTMAX",  "ITRMST", "JPRINT",
                                        "IPRNT1", "IPRNT2", "JWRITE"};

namespace {

// Defaults of the start call; entries filled at the first continuation are
// marked by a NaN here and skipped.
constexpr float kLater = NAN;
// A NaN at positions 2, 5, 7 and 11 (DABOBJ, DOBJ2, DX2, DABSTR) makes ApplyStartDefaults skip
// that entry, so FillFromInitial can fill it later.
constexpr float kRealDefaults[kParamCount] = {-0.03f, 0.003f, kLater, 0.001f, 0.1f,
                                              kLater, 0.01f,  kLater, 0.001f, 0.0001f,
                                              0.4f,   kLater, 0.001f, 0,      0,
                                              0,      0,      0,      0,      0};
// The -1 entries at ISCAL and NCOLA are never copied, because ApplyStartDefaults gives those two
// entries their own values.
constexpr int32_t kIntDefaults[kParamCount] = {0, -1 /* NDV */, 100, 2, 6, -1 /* storage rule */,
                                               0, 50, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr float kCtMinFloor = 1e-6f;

// An RPRM entry counts as unset at the start call below this magnitude; a
// value that is not a number is unset too.
bool UnsetAtStart(float v) { return !(std::fabs(v) >= 1e-20f); }

// At the first continuation a negative value counts as unset as well.
bool UnsetLater(float v) { return !(v >= 1e-20f); }

double Positive(float v, double fallback) {
  return std::isfinite(v) && v > 0 ? static_cast<double>(v) : fallback;
}

double NonNegative(float v, double fallback) {
  return std::isfinite(v) && v >= 0 ? static_cast<double>(v) : fallback;
}

}  // namespace

void ApplyStartDefaults(float* rprm, int32_t* iprm, int32_t ndv, int32_t ncola) {
  for (int k = 0; k < kParamCount; ++k) {
    if (!std::isnan(kRealDefaults[k]) && UnsetAtStart(rprm[k])) rprm[k] = kRealDefaults[k];
  }
  // The floor applies whether CTMIN was defaulted or given by the caller: a NaN or 1e-7 both
  // become 1e-6.
  if (!(rprm[kCtMin] >= kCtMinFloor)) rprm[kCtMin] = kCtMinFloor;
  for (int k = 0; k < kParamCount; ++k) {
    // The error code and the iteration mark are outputs and get no default; a nonzero entry
    // belongs to the caller and is kept.
    if (k == kErrorCode || k == kIterationMark || iprm[k] != 0) continue;
    if (k == kIScal) {
      iprm[k] = ndv > 0 ? ndv : 0;
    } else if (k == kNcola) {
      iprm[k] = ncola;
    } else {
      iprm[k] = kIntDefaults[k];
    }
  }
}

void FillFromInitial(float* rprm, double obj, const double* x, int n) {
  double a = std::fabs(obj);
  double largest = 0;
  for (int i = 0; i < n; ++i) largest = std::max(largest, std::fabs(x[i]));
  // Example: an initial OBJ of -500 and a largest |X(i)| of 3 give DABOBJ 0.05, DOBJ2 100, DX2 0.6
  // and DABSTR 0.05; an all-zero design gives DX2 0.
  if (UnsetLater(rprm[kDabObj])) rprm[kDabObj] = static_cast<float>(std::max(1e-10, 1e-4 * a));
  if (UnsetLater(rprm[kDObj2])) rprm[kDObj2] = static_cast<float>(std::max(0.2, 0.2 * a));
  if (UnsetLater(rprm[kDx2])) rprm[kDx2] = static_cast<float>(0.2 * largest);
  if (UnsetLater(rprm[kDabStr])) rprm[kDabStr] = static_cast<float>(std::max(1e-10, 1e-4 * a));
}

Params ReadParams(const float* rprm, const int32_t* iprm) {
  Params p;
  p.ct = std::isfinite(rprm[kCt]) ? rprm[kCt] : -0.03;
  // CTMIN gets its floor again here, so an array changed between calls still cannot bring it below
  // 1e-6.
  p.ctmin = std::isfinite(rprm[kCtMin]) ? std::max<double>(rprm[kCtMin], kCtMinFloor) : 0.003;
  p.dabobj = NonNegative(rprm[kDabObj], 1e-10);
  p.delobj = NonNegative(rprm[kDelObj], 0.001);
  p.dobj1 = Positive(rprm[kDObj1], 0.1);
  p.dobj2 = Positive(rprm[kDObj2], 0.2);
  p.dx1 = Positive(rprm[kDx1], 0.01);
  p.dx2 = NonNegative(rprm[kDx2], 0);
  p.fdch = Positive(rprm[kFdch], 0.001);
  p.fdchm = Positive(rprm[kFdchm], 0.0001);
  p.rmvlmz = Positive(rprm[kRmvlmz], 0.4);
  p.dabstr = NonNegative(rprm[kDabStr], 1e-10);
  p.delstr = NonNegative(rprm[kDelStr], 0.001);
  // Integer entries other than JTMAX are taken as they stand.
  p.iscal = iprm[kIScal];
  p.itmax = iprm[kItMax];
  p.itrmop = iprm[kItrmop];
  p.jtmax = iprm[kJtMax] >= 1 ? iprm[kJtMax] : 50;
  p.itrmst = iprm[kItrmst];
  return p;
}

}  // namespace kadon::minlo
