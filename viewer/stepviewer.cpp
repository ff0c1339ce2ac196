/*
 * Shows a graphic result file one step block at a time. StepViewer holds the blocks, the model
 * records and the current step. Act turns a button command into a move of currentStep_, then calls
 * ShowStep, which writes the block to the one-step file, reads it back and has ViewerScreen build
 * the screen drawn in the StepView. ViewSteps loops over WaitForViewerCommand and Act until the
 * end command or a failure ends the program.
 */
#include "viewer/stepviewer.h"

#include <cerrno>
#include <cstring>

#include "common/modelfile.h"
#include "common/numtext.h"
#include "platform/core/events.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon {

namespace {

ScreenSupport InPlaceSupport(float depth, float angle, int16_t flag) {
  // Only a flag of exactly 1 puts a support in place; 0 or any other value leaves it out.
  return ScreenSupport{depth, angle, flag == 1};
}

}  // namespace

void ViewerScreen::Build(const ViewerRecords& r, const Measurements& measurements,
                         const ProfileVoid& profileVoid, const std::string& dataFilePath,
                         const std::string& unitSystem) {
  StepScreen& s = screen_;
  SectionView& section = s.Section;
  section.LayerTops = r.ProfileTops;
  section.FirstLayer = FirstProfileLayer(profileVoid);
  section.WallSideWaterLevel = r.WaterLevels[1].WallSide;
  section.ExcavationSideWaterLevel = r.WaterLevels[1].ExcavationSide;
  section.WaterPressureFirstDepth = r.StepValue4;
  section.ExcavationDepth = r.StepDepth;
  section.FillLevel = r.StepValue5;
  section.Struts.clear();
  for (const SupportState& st : r.StrutStates) {
    section.Struts.push_back(InPlaceSupport(st.Depth, 0, st.Active));
  }
  section.Anchors.clear();
  for (const AnchorState& a : r.AnchorStates) {
    section.Anchors.push_back(InPlaceSupport(a.Depth, a.Angle, a.Active));
  }
  section.Slabs.clear();
  for (const SupportState& sl : r.SlabStates) {
    section.Slabs.push_back(InPlaceSupport(sl.Depth, 0, sl.Active));
  }
  section.InnerWalls.clear();
  for (const WallState& w : r.WallStates) {
    section.InnerWalls.push_back(ScreenInnerWall{w.Top, w.Bottom, w.Installed == 1});
  }

  // Every node table is sized by the node values, and the pressures and element forces are read at
  // the same k, so both must hold at least as many entries as there are node values.
  const size_t n = r.NodeValues.size();
  nodes_.assign(n, WallNode{});
  activeSide_.assign(n, ActiveSideNode{});
  elements_.assign(n, ElementResult{});
  for (size_t k = 0; k < n; ++k) {
    nodes_[k].Depth = r.NodeValues[k].Depth;
    nodes_[k].Disp = r.NodeValues[k].Displacement;
    activeSide_[k].FinalPressure = r.NodePressures[k];
    const ElementForce& e = r.ElementForces[k];
    elements_[k].ShearTop = e.ShearEnd1;
    elements_[k].ShearBottom = e.ShearEnd2;
    elements_[k].MomentTop = e.MomentEnd1;
    elements_[k].MomentBottom = e.MomentEnd2;
  }
  s.Results.NodeCount = r.NodeCount;
  // The result view refers to these member tables, so they must stay as they are while the screen
  // is drawn.
  s.Results.Nodes = nodes_;
  s.Results.ActiveSide = activeSide_;
  s.Results.Elements = elements_;

  s.Measured =
      MeasuredOverlay{&measurements.MeasuredDisplacements, 0, kLastMeasuredRow, kMeasuredPoints};
  s.StepNumber = r.StepNumber;
  s.StepName = r.StepName;
  s.ProjectTitle = r.ProjectTitle;
  s.InputFilePath = dataFilePath;
  s.ForceLabel = ForceUnitLabel(unitSystem);
}

StepViewer::StepViewer(StepView& view, const ViewerStart& start, const Measurements& measurements,
                       int stepBound)
    : view_(view), start_(start), measurements_(measurements), initialBound_(stepBound) {}

int StepViewer::StepBlocksShown() const {
  int n = 0;
  for (int k = 1; k <= blocks_.StepBound; ++k) {
    // Blocks of initial strut loads carry negative numbers: head numbers -1, 1, -2, 2 give 2.
    if (blocks_.HeadNumbers[static_cast<size_t>(k)] > 0) ++n;
  }
  return n;
}

bool StepViewer::Prepare(std::string& failure) {
  return SplitStepBlocks(ResultBase() + ".kd2", initialBound_, blocks_, failure);
}

void StepViewer::Prepare(const GraphicResultFacts& judged) { CutStepBlocks(judged, initialBound_, blocks_); }

bool StepViewer::Act(int16_t command, std::string& failure) {
  switch (command) {
    case kViewFirst:
      return PassOverModelSection(failure) && ShowStep(failure);
    case kViewNext:
    case kViewContinue:
      return ShowStep(failure);
    case kViewPrevious:
      // ShowStep adds one first, so taking two goes back one step: from step 3 this shows step 2,
      // and from step 1 it falls below 1, so step 1 is shown again after a new pass.
      currentStep_ -= 2;
      return ShowStep(failure);
    case kViewLast:
      currentStep_ = StepBound() - 1;
      return ShowStep(failure);
    default:
      return true;
  }
}

bool StepViewer::PassOverModelSection(std::string& failure) {
  currentStep_ = 0;
  if (!ReadGraphicModel(ResultBase() + ".kd2", records_, failure)) return false;
  if (!ReadProfileVoid(start_.DataFilePath, void_)) {
    failure = start_.DataFilePath + ": the file cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

bool StepViewer::ShowStep(std::string& failure) {
  ++currentStep_;
  // Leaving the range either way, by next from the last step or by previous from step 1, starts
  // again at step 1 after a fresh pass over the model section.
  if (currentStep_ > StepBound() || currentStep_ < 1) {
    if (!PassOverModelSection(failure)) return false;
    ++currentStep_;
  }
  // This check comes after the wrap, so a file with no block fails here rather than reading a
  // chunk that is not there.
  if (StepBound() < 1) {
    failure = ResultBase() + ".kd2: the file holds no step block";
    return false;
  }
  view_.Plot().Clear();

  const std::string kdx2 = ResultBase() + ".kdx2";
  // If the write fails, the read is skipped and records_ keeps the previous step's values.
  if (!WriteOneStepFile(kdx2, blocks_.StepChunks[static_cast<size_t>(currentStep_)], failure) ||
      !ReadOneStepFile(kdx2, ResultBase() + ".kd2", records_, failure)) {
    return false;
  }

  screen_.Build(records_, measurements_, void_, start_.DataFilePath, start_.UnitSystem);
  DrawStepScreen(view_.Plot(), &view_, screen_.Screen());
  view_.DrawingFinished();

  view_.ShowStepWindow();
  view_.SetIterationTexts(CStr(records_.StepIterations), CStr(records_.StepMaxError));
  view_.SetMessageText(records_.StepMessage);
  if (currentStep_ == 1) {
    view_.SetNavigation(false, false, true, true);
  } else if (currentStep_ == StepBound()) {
    view_.SetNavigation(true, true, false, false);
  } else {
    view_.SetNavigation(true, true, true, true);
  }
  return true;
}

int16_t WaitForViewerCommand(int16_t& runCommand, bool lastStepShown) {
  for (;;) {
    ProcessPendingEvents();
    if (IsUnattended() && runCommand == 0) {
      // The unattended user steps through every block, then ends.
      runCommand = lastStepShown ? kViewEnd : kViewNext;
    }
    switch (runCommand) {
      case kViewFirst:
      case kViewNext:
      case kViewContinue:
      case kViewEnd:
      case kViewPrevious:
      case kViewLast:
        return runCommand;
      default:
        WaitForEvents();
    }
  }
}

int& ViewerEndStatus() {
  // This is a function-local static, so every caller reads and sets the same status for the whole
  // run of the program.
  static int status = 0;
  return status;
}

void ViewSteps(StepViewer& viewer, int16_t& runCommand) {
  std::string failure;
  auto fail = [&failure] {
    ShowMessage(failure);
    EndProgramAtOnce(1);
  };
  // It is cleared before the first step, so a button pressed earlier is not taken as a command.
  runCommand = 0;
  if (!viewer.Begin(failure)) fail();
  for (;;) {
    const int16_t command =
        WaitForViewerCommand(runCommand, viewer.CurrentStep() == viewer.StepBound());
    if (command == kViewEnd) EndProgramAtOnce(ViewerEndStatus());
    // It is cleared once taken, so the next wait needs a new press instead of repeating this
    // command.
    runCommand = 0;
    if (!viewer.Act(command, failure)) fail();
  }
}

}  // namespace kadon
