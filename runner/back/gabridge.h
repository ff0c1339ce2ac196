// How a back-analysis group is searched with the genetic algorithm in run
// mode 3: the bridge between the driver's group loop and the class clsGA.
//
// The driver and the bridge talk by reverse communication, as with the
// optimizer: on every return of GaStep the design variables X (in
// MinloArgs, with their codes and bounds from SetDesignVariables) hold the
// design the driver is to analyse, already written into the current column
// of the parameter tables; the driver re-runs the group's steps, leaves the
// objective in OBJ and calls again until the group is finished. The bridge
// hands the class one whole population at a time (six individuals, the
// first of the group's first population being the group's start design),
// hands out its individuals one per call, and after each population its
// best once more:
//
//   Info  Finished  X holds                                  then
//   1     false     individual k of the current population   analyse, call again
//   2     false     the best of the population just rated    analyse, call again
//   0     true      the individual whose objective fell      last analysis
//                   below 0.2
//   1     true      the best of the last population (the     last analysis
//                   class finished: 500 populations or
//                   stagnation; or every individual of the
//                   population scored the cap, nothing
//                   converged: the driver then analyses the
//                   group's start design)
//   2     true      the best of the last population (the     last analysis
//                   user asked for the next group)
//
// Every evaluated individual whose objective is 0.2 or more leaves one line
// in the trace file, at every output level: the evaluation count, the
// objective and the design, without separators.
#ifndef KADON_RUNNER_BACK_GABRIDGE_H
#define KADON_RUNNER_BACK_GABRIDGE_H

#include <memory>
#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "runner/back/minlobridge.h"
#include "runner/back/paramtables.h"
#include "runner/ga/clsGA.h"

namespace kadon {

// The settings the bridge gives the class.
inline constexpr int kGaMethod = 9;  // real-coded, with restarts
inline constexpr int kGaPopulation = 6;
inline constexpr int kGaGenerations = 500;
inline constexpr int kGaBitLength = 12;
// An objective below this ends the group at once.
inline constexpr float kGaGoodEnough = 0.2f;

// The data of the bridge, kept for the whole run: the class object (and
// with it its random generator and its stagnation state) is made once and
// never replaced, so that two runs with the same inputs repeat exactly.
struct GaArrays {
  GaMatrix gx;              // individuals 1..npop by variables 1..NDV
  std::vector<double> Fit;  // 1..npop: objectives, or the class's fitness values
  std::vector<int> tLeng;   // 1..NDV
  std::unique_ptr<clsGA> Ga;
  int Pointer = 0;  // the individual last handed out; 0 after each class call
};

// The state of one group's search, kept by the driver and set back at the
// start of every group (Method and Npop are set by InitGa).
struct GaSearch {
  int Method = 0;
  int Info = 0;
  int Npop = 0;
  bool Finished = false;
  int Generation = 0;  // iGen of the class
  int EvalCount = 0;   // individuals of populations handed out in this group
  int Error = 0;       // passed on to the class, never changed
};

// The start of a group, after SetDesignVariables: Method 9 and a population
// of 6, gx and Fit made afresh and cleared, every bit length 12, and the
// class (made at the first call, its trace lines going to `trace` when
// given) initialised with the group's variables and bounds. The class's
// error code is not looked at: equal bounds leave the variable at its bound.
void InitGa(GaArrays& ga, GaSearch& search, const MinloArgs& args, TextWriter* trace);

// One step of the bridge (see the file comment). OBJ is the objective of
// the design analysed since the call before; one that is not a finite
// number counts as 10,000,000 here, in Fit, in the test against 0.2 and in
// the trace line. RunCommand 2 (next group) is honoured only once a
// population and its best have been analysed, and RunCommand is set back to
// 0 whenever a group ends; a 2 still pending at the group's first call was
// made after the previous group ended and is dropped.
void GaStep(TextWriter& trace, const BackCounts& counts, GaArrays& ga, GaSearch& search,
            MinloArgs& args, LayerParamTable& layers, SupportParamTable& supports);

// The trace line of one evaluated design.
std::string GaTraceLine(int evalCount, float obj, const MinloArgs& args);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_GABRIDGE_H
