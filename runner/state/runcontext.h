// The state of one analysis run of the runner, kept in one place.
//
// RunModel holds everything an analysis step reads or changes: the counts,
// the model and node tables, the settings and flags. It is a plain copyable
// value, so the back analysis can snapshot it before a group of steps and
// restore it by assignment. RunContext adds what must not be snapshot: the
// open run files, the run's message text and the hooks of the run window.
//
// Every table is used from index 1 (entry 0 stays empty, except the empty
// soil 0 of the soil table), as the records of the input file number them.
#ifndef KADON_RUNNER_STATE_RUNCONTEXT_H
#define KADON_RUNNER_STATE_RUNCONTEXT_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/textfile.h"
#include "common/modelparse.h"
#include "common/noderecords.h"
#include "runner/state/modelrecords.h"
#include "runner/state/pressurerecords.h"

namespace kadon {

// The counts of the run; the run start sizes the tables from them.
struct ModelCounts {
  int StepCount = 0;        // STEP lines of the step section
  int NodeCount = 0;        // wall nodes; elements are NodeCount - 1
  int StrutCount = 0;
  int AnchorCount = 0;
  int SlabCount = 0;
  int SoilCount = 0;
  int ProfileCount = 0;
  int SectionCount = 0;     // vertical wall sections
  int InnerWallCount = 0;
  int EarthPointCount = 0;  // largest number of points of an earth table
  float CurrentStep = 0;    // number of the step being read, as written
};

// The copyable state of a run (see the file comment).
struct RunModel {
  ModelCounts Counts;
  // "M" metric (t, m) or "S" SI (kN, m).
  std::string UnitSystem = "M";

  // The step section of the input file, one entry per line with the blanks
  // and tabs before its first word and the blanks after its last trimmed;
  // the entry after the last line holds "END". Entry 0 is unused.
  std::vector<std::string> StepLines;
  // What each entry of StepLines is, as the parse of the file says.
  std::vector<LineKind> StepLineKinds;
  // Index of the next entry NextStepLine returns.
  int StepCursor = 0;
  // The line number in the input file of entry 1, so that a warning can
  // name the file line of an entry.
  int StepLinesFileLine = 0;

  // Single values of the model.
  std::string ProjectTitle;
  float SolutionOption = 0;  // 1: plastic displacements carry into the next step
  float OutputOption = 0;    // output level of the listing and the trace, 0..4
  float MinSoilSpring = 0;   // smallest spring modulus the updates keep
  float RefillModulus = 0;   // modulus of the refill behind an inner wall
  float RefillGap = 0;       // gap of that refill, m
  IterationSettings Iteration;
  double DivisionInterval = 0.1;  // spacing of the nodes between key depths

  // The depth lists of the run start; emptied once the nodes are assigned.
  DepthLists Depths;

  // What the model file did not give: no line of the SOIL group, no profile
  // layer (from the PROFILE group or from SOIL lines in layer form). Set by
  // the model reader; a wall built otherwise keeps them false.
  bool NoSoilLines = false;
  bool NoProfileLayers = false;
  // The line (from 1) of each model record read so far, by its table's
  // keyword and its number: a record given again, in its table or in a
  // later group of it, replaces the earlier one, which is told.
  std::map<std::pair<std::string, int>, long> RecordGivenLines;

  // Model tables, sized by the run start from the counts.
  std::vector<SoilProp> SoilProps;          // 0..SoilCount
  std::vector<ProfileLayer> ProfileLayers;  // 1..ProfileCount
  std::vector<WallSection> WallSections;    // 1..SectionCount
  std::vector<StrutSupport> StrutSupports;  // 1..StrutCount (one entry when none)
  std::vector<AnchorSupport> AnchorSupports;
  std::vector<SlabSupport> SlabSupports;
  std::vector<InnerWall> InnerWalls;

  // Node and element tables, 1..NodeCount.
  std::vector<WallNode> WallNodes;
  std::vector<ActiveSideNode> ActiveSideNodes;
  std::vector<PassiveSideNode> PassiveSideNodes;
  std::vector<ElementResult> ElementResults;

  // The loads of the steps; entry 1 of each is used.
  std::vector<LoadRecord> LoadList;
  std::vector<LoadRecord> SlopeList;
  std::vector<PressureRecord> PressureList;

  // Settings and state the steps change.
  ExcavationState Excavation;
  float FillTop = -1;  // top of the latest retained-side fill; -1: none
  int16_t VoidFlag = 0;  // -1 once soil was removed as a void
  float ArchingActiveRatio = 0;
  float ArchingResidualRatio = 0;
  float PreviousArchingActiveRatio = 0;
  float PreviousArchingResidualRatio = 0;
  PressureModel Pressure;
  // The other earth-pressure and water settings of the steps.
  PeckSettings Peck;
  EarthTable Earth;
  GroundWater Gwl;
  WaterTable WaterDiagram;
  int WaterLevelChanged = 0;  // the step has a GWL command
  float PreviousWallSideLevel = 0;  // the two levels before the latest GWL
  float PreviousExcavationSideLevel = 0;
  // The step being read and the flags its commands set; the run loop
  // clears the flags before each step (ClearStepFlags).
  std::string StepName;
  int InitialStrutLoadFlag = 0;  // a pre-loaded strut waits for its displacement
  int FillFlag = 0;              // the step has a FILL command
  int GroundSettlementFlag = 0;  // list the ground settlement after the step
  int WallDepthCheckFlag = 0;    // check the wall's embedment after the step
  int BottomCondition = 0;  // wall bottom: 0 free, 1 hinged, 2 fixed
  float MinActiveFactor = 0;
  float WallSideSurcharge = 0;
  float ExcavationSideSurcharge = 0;
  int ShearAveragingFlag = 0;
  int RebuildStiffness = 0;  // the next solution reassembles the beam stiffness
};

// The warnings a run's summary reports: each text once, in the order first
// told. The index makes "told already?" one look-up, so a model with tens
// of thousands of told lines costs no more per warning than one with few.
class WarningList {
public:
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;
  using value_type = std::string;

  WarningList() = default;
  WarningList(const std::vector<std::string>& texts) { *this = texts; }  // NOLINT: a list is its texts
  WarningList& operator=(const std::vector<std::string>& texts) {
    texts_.clear();
    index_.clear();
    for (const std::string& t : texts) Add(t);
    return *this;
  }
  operator const std::vector<std::string>&() const { return texts_; }  // NOLINT
  const std::vector<std::string>& Texts() const { return texts_; }

  // Adds `text` unless the list holds it already; true when it was added.
  bool Add(const std::string& text) {
    if (!index_.insert(text).second) return false;
    texts_.push_back(text);
    return true;
  }
  size_t size() const { return texts_.size(); }
  bool empty() const { return texts_.empty(); }
  const_iterator begin() const { return texts_.begin(); }
  const_iterator end() const { return texts_.end(); }
  const std::string& back() const { return texts_.back(); }
  const std::string& operator[](size_t i) const { return texts_[i]; }
  friend bool operator==(const WarningList& a, const std::vector<std::string>& b) { return a.texts_ == b; }

private:
  std::vector<std::string> texts_;
  std::unordered_set<std::string> index_;
};

// Callbacks through which the run window follows the run. All may be empty.
struct RunContext;
struct RunHooks {
  // The run's message text changed (the window shows the whole text).
  std::function<void(const std::string& wholeText)> MessageTextChanged;
  // A message was added: `addition` (CR LF and the message) follows the
  // text the window shows. Set, it is called instead of MessageTextChanged,
  // so each message crosses to the window once, not the whole text again.
  std::function<void(const std::string& addition)> MessageAppended;
  // The node list is built: the window shows the input path and title.
  std::function<void(RunContext&)> ShowInputTitle;
  // The window's pause button is honoured once before the model is read.
  std::function<void(RunContext&)> WaitWhilePaused;
  // The model is complete: the header of the graphic result file.
  std::function<void(RunContext&)> WriteGraphicHeader;
  // Each iteration of a step begins: its number and the error of the one
  // before (plain number texts).
  std::function<void(const std::string& iteration, const std::string& error)> ShowIteration;
  // Each iteration lets the windows handle their events through this;
  // empty: at every iteration.
  std::function<void()> ProcessEvents;
};

// One run: the copyable model plus the open files and the message text.
struct RunContext : RunModel {
  RunContext() = default;
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  // Restores a snapshot taken as `RunModel snapshot = ctx;`.
  void Restore(const RunModel& snapshot) { static_cast<RunModel&>(*this) = snapshot; }

  std::string InputFilePath;
  // The input file's bytes, read once when the run files open: every pass
  // over the model reads these, never the file again, so a read error
  // cannot be lost between passes nor a save that lands meanwhile give a
  // model of two versions. After the preparation, the rewritten bytes.
  std::string InputBytes;
  TextReader Input;    // the input file's stream while the run files open
  // The input file's lines (UTF-8) after the preparation, and their one
  // parse: the first pass, the model reader and the step reader read these.
  std::vector<std::string> InputLines;
  ModelFileParse InputParse;
  // ReadInputLine's place among InputLines: the lines it has given, and the
  // line it gives none at or beyond.
  int InputCursor = 0;
  int InputLimit = 0;
  TextWriter Listing;  // <base>.out
  TextWriter Trace;    // <base>.dbg
  // The start of the run opens the trace for appending rather than
  // emptying it (the genetic algorithm's back analysis keeps the traces of
  // earlier runs).
  bool TraceKeepsEarlierRuns = false;

  // Every warning and error of the run, each preceded by CR LF: what the
  // run window's message box shows.
  std::string MessageText;
  // Set when the run was refused; nothing more is read or computed.
  bool Refused = false;

  // What the run's summary reports: the text of every warning (each once),
  // and the steps that stopped at their iteration limit, in order, each
  // once. Kept out of the snapshot: a restored model does not take back
  // what the user must be told.
  WarningList Warnings;
  std::vector<int> NotConvergedSteps;
  // Set while the search of a back analysis analyses steps again (its
  // restart pre-run and the runs of its groups, hundreds of them): the
  // warnings and notes of those steps are counted as ever, but told in the
  // listing and the message text by the final run alone, which analyses
  // every step once. Errors are told all the same.
  bool RepeatsSteps = false;

  RunHooks Hooks;
};

// 10 for SI units, 1 otherwise: the metric defaults, moduli and range limits
// are multiplied by it.
inline float UnitFactor(const RunModel& model) { return model.UnitSystem == "S" ? 10.0f : 1.0f; }

}  // namespace kadon

#endif  // KADON_RUNNER_STATE_RUNCONTEXT_H
