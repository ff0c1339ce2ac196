// The parameter arrays RPRM and IPRM: their defaults, written back into the
// caller's arrays, and the values the methods read from them on every call.
#ifndef KADON_OPTIMIZER_PARAMS_H
#define KADON_OPTIMIZER_PARAMS_H

#include <cstdint>

namespace kadon::minlo {

inline constexpr int kParamCount = 20;

// Positions in RPRM and IPRM, numbered from 0 (RPRM(1) is RPRM[0]).
enum RealParam {
  kCt = 0, kCtMin, kDabObj, kDelObj, kDObj1, kDObj2, kDx1, kDx2, kFdch, kFdchm,
  kRmvlmz, kDabStr, kDelStr
};
enum IntParam {
  kIGrad = 0, kIScal, kItMax, kItrmop, kIWrite, kNcola, kIGMax, kJtMax, kItrmst,
  kJPrint, kIPrnt1, kIPrnt2, kJWrite, kErrorCode = 17, kIterationMark = 18
};

// Names in the parameter listing of the trace.
extern const char* const kRealParamNames[13];
extern const char* const kIntParamNames[13];

// Writes the defaults of the start call into every unset entry: an RPRM
// entry of magnitude below 1e-20 (or not a number), an IPRM entry of 0. The
// entries filled from the initial objective and design (DABOBJ, DOBJ2, DX2,
// DABSTR) are left for FillFromInitial. ncola is the value the storage rule
// computes for an unset NCOLA.
void ApplyStartDefaults(float* rprm, int32_t* iprm, int32_t ndv, int32_t ncola);

// The first continuation: fills DABOBJ, DOBJ2, DX2 and DABSTR where they
// still hold a value below 1e-20 (negative counts as unset), from the initial
// objective (in the methods' sign) and the design.
void FillFromInitial(float* rprm, double obj, const double* x, int n);

// The parameters as the methods use them, read from RPRM/IPRM on every
// continuation call. Values that would break a method (not a number, zero or
// negative where only a positive value makes sense) fall back to the
// defaults, so that a damaged array cannot stall or derail a run.
struct Params {
  double ct, ctmin, dabobj, delobj, dobj1, dobj2, dx1, dx2, fdch, fdchm, rmvlmz, dabstr, delstr;
  int32_t iscal, itmax, itrmop, jtmax, itrmst;
};
Params ReadParams(const float* rprm, const int32_t* iprm);

}  // namespace kadon::minlo

#endif  // KADON_OPTIMIZER_PARAMS_H
