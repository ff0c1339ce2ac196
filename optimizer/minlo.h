// The optimizer library libminlo.so and its one entry, MINLO.
//
// MINLO minimises (or maximises) an objective over bounded design variables,
// optionally under inequality constraints, by reverse communication: it never
// evaluates anything itself. Every return either asks the caller to evaluate
// the objective (and constraints) at X and call again, asks for gradients, or
// reports that the run has ended. Between two calls the whole state of a run
// lives in the caller's WK and IWK; the library keeps nothing of its own, so
// runs on different arrays may interleave freely.
//
// All seventeen arguments pass by address. Arrays numbered from 1 below are
// passed by their first element: X(1) is X[0].
//
//   INFO    in/out  0 on the start call of a run. On return: 1 = evaluate OBJ
//                   (and G) at X and call again; 2 = gradients wanted (only
//                   with IPRM(1) >= 1); 0 = the run has ended (see IPRM(18)).
//   METHOD  in/out  without constraints: <= 1 BFGS variable metric, >= 2
//                   Fletcher-Reeves conjugate gradients. With constraints:
//                   2 sequential linear programming, 3 sequential quadratic
//                   programming, any other value the modified method of
//                   feasible directions. Rewritten by the start call only when
//                   IPRINT >= 1 (< 0 becomes 1; >= 4 with constraints becomes
//                   3; >= 3 without constraints becomes 2).
//   IPRINT  in/out  report level in the trace file, 0 = none; above 7 is set
//                   to 7 by the start call. 1: control block, initial values
//                   and final report; 2: also the parameters and one line
//                   per iteration; 3 and more: also X at every iteration.
//   NDV     in      number of design variables (0 allowed: the run ends at
//                   the first continuation).
//   NCON    in      number of constraints; 0 or less = bounds only.
//   X       in/out  NDV design variables: on INFO 1 the point to evaluate; on
//                   the final return the best design found (with
//                   constraints: the design the method ended at when it
//                   violates no constraint beyond CTMIN, else the best one
//                   seen, feasible first, then the lowest objective).
//   XL, XU  in      NDV lower and upper bounds (finite).
//   OBJ     in/out  objective at X, set by the caller before each
//                   continuation; 0 after the start call; on the final return
//                   the objective of the final X, always in the caller's
//                   sign (G likewise holds that design's constraint values).
//   MINMAX  in      >= 1 maximise, otherwise minimise.
//   G       in/out  NCON constraint values at X (a valid address even when
//                   NCON is 0). G(j) <= 0 means satisfied. Constraint j is
//                   active when G(j) >= CT (RPRM(1), negative, default -0.03)
//                   and violated when G(j) > CTMIN (RPRM(2), default 0.003,
//                   never below 1e-6). Normalise constraints to order 1, for
//                   instance (stress - allowed) / allowed.
//   RPRM    in/out  20 real parameters; an entry of magnitude below 1e-20
//                   takes its default at the start call and the default is
//                   written back: 1 CT -0.03, 2 CTMIN 0.003, 3 DABOBJ
//                   max(1e-10, 1e-4 |initial OBJ|), 4 DELOBJ 0.001, 5 DOBJ1
//                   0.1, 6 DOBJ2 max(0.2, 0.2 |initial OBJ|), 7 DX1 0.01,
//                   8 DX2 0.2 max |initial X(i)|, 9 FDCH 0.001, 10 FDCHM
//                   0.0001, 11 RMVLMZ 0.4, 12 DABSTR as DABOBJ, 13 DELSTR
//                   0.001, 14-20 0. Entries 3, 6, 8 and 12 are filled at the
//                   first continuation call (a negative value counts as unset
//                   there).
//   IPRM    in/out  20 integer parameters; an entry of 0 takes its default:
//                   1 IGRAD 0 (finite differences), 2 ISCAL NDV, 3 ITMAX 100,
//                   4 ITRMOP 2, 5 IWRITE 6, 6 NCOLA (room for that many
//                   active or violated constraints at once; default NCON, so
//                   that the default never ends a run with code 3), 7 IGMAX 0,
//                   8 JTMAX 50, 9 ITRMST 2, 10-20 0. Outputs: IPRM(18) the
//                   error code, IPRM(19) the iteration mark.
//   WK      work    NRWK reals; WK(1..NDV), with constraints WK(1..(NCON +
//                   1) NDV), is the gradient exchange area (see Gradients).
//   NRWK    in      dimension of WK.
//   IWK     work    NRIWK integers.
//   NRIWK   in      dimension of IWK.
//
// Error codes in IPRM(18), cleared by every start call:
//   0  none.
//   1  WK or IWK too small (start call; X untouched).
//   2  XL(i) > XU(i) + 1e-6, or a bound that is not finite (start call).
//   3  more constraints active or violated at one design (G(j) >= CT) than
//      NCOLA allows.
//   4  a sub-problem needs more room than the storage laid out. The storage
//      check of the start call reserves the room of every sub-problem, so
//      this code is never set; it stays reserved.
//   5  a violated constraint whose gradient is zero (every component below
//      1e-10 in magnitude): no direction can reduce it.
//   6  the objective, or a constraint, at the start design is not a finite
//      number: the run ends at its first continuation with X the start
//      design, which is no optimum.
// A run that ends with 3, 4 or 5 returns INFO 0 with X the best design found
// so far: feasible first, then the lowest objective.
//
// Iteration mark IPRM(19): -1 on the start call and on every call that began
// no iteration; the number of completed iterations on a call that began one
// (so the first continuation returns 0); the number of iterations on the
// return that ends the run.
//
// Stopping. Without constraints, and for the feasible-directions method,
// after each iteration the relative change 1 - |OBJ| / max(|previous OBJ|,
// 1e-10) is compared with DELOBJ and the absolute change |previous OBJ| -
// |OBJ| with DABOBJ; each comparison counts the consecutive iterations whose
// change in magnitude is no more than its limit, and the run ends when either
// count reaches ITRMOP. Sequential linear and quadratic programming count the
// same way against DELSTR, DABSTR and ITRMST. With constraints a count only
// grows at a design that violates no constraint by more than CTMIN. ITMAX
// caps every method. A method also ends when it can no longer reduce the
// objective (zero projected gradient, or no decrease along the steepest
// usable direction); with constraints only at a design that violates none by
// more than CTMIN: at any other design the method starts afresh and the run
// goes on, to ITMAX at worst.
//
// Gradients. With IPRM(1) = 0 each gradient is a sweep of forward
// differences, one variable at a time in the order 1 to NDV (NDV returns
// with INFO 1): step = FDCH |X(i)|, at least FDCHM, taken downward when X(i)
// + step would pass XU(i). With IPRM(1) >= 1 a return with INFO 2 asks for
// the gradients at X instead: the caller writes the objective gradient into
// WK(1..NDV) and, with constraints, the gradient of constraint j into
// WK(j NDV + 1 .. (j + 1) NDV) for j = 1..NCON, and calls again. The entry
// keeps no state in that area.
//
// Non-finite values: an OBJ or G(j) that is NaN or infinite makes that
// design worse than every design with finite values; it is never accepted and
// no such value reaches X.
//
// Trace: every call appends its texts to the file minlo.txt in the current
// folder (created when missing, never truncated, closed before the call
// returns). Lines end in CR LF. When the file cannot be opened the call goes
// on without a trace.
#ifndef KADON_OPTIMIZER_MINLO_H
#define KADON_OPTIMIZER_MINLO_H

#include <stdint.h>

#define KADON_MINLO_EXPORT __attribute__((visibility("default")))

extern "C" KADON_MINLO_EXPORT void MINLO(int32_t* INFO, int32_t* METHOD, int32_t* IPRINT,
                                         int32_t* NDV, int32_t* NCON, float* X, float* XL,
                                         float* XU, float* OBJ, int32_t* MINMAX, float* G,
                                         float* RPRM, int32_t* IPRM, float* WK, int32_t* NRWK,
                                         int32_t* IWK, int32_t* NRIWK);

namespace kadon {

// The entry as a caller that binds it by name (dlsym) holds it.
using MinloEntry = void (*)(int32_t* INFO, int32_t* METHOD, int32_t* IPRINT, int32_t* NDV,
                            int32_t* NCON, float* X, float* XL, float* XU, float* OBJ,
                            int32_t* MINMAX, float* G, float* RPRM, int32_t* IPRM, float* WK,
                            int32_t* NRWK, int32_t* IWK, int32_t* NRIWK);

// The name under which the library exports the entry.
inline constexpr const char* kMinloEntryName = "MINLO";

}  // namespace kadon

#endif  // KADON_OPTIMIZER_MINLO_H
