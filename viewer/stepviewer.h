// The viewer's step viewing: the graphic result file cut into its step
// blocks once, then one block at a time shown in the step-result window
// through the runner's step screen, moving between the blocks as the
// window's buttons ask.
//
// A pass over the model section reads the header and the model records
// again and the profile and void records of the analysis input file; the
// first step of a pass is step 1. Showing a step copies its block into the
// one-step file, reads it back and draws it.
//
// StepViewer holds the state and acts on one command at a time, so that a
// test can hand it a command and see the step shown; ViewSteps is the thin
// waiting shell around it.
#ifndef KADON_VIEWER_STEPVIEWER_H
#define KADON_VIEWER_STEPVIEWER_H

#include <cstdint>
#include <string>
#include <vector>

#include "common/clsplot1.h"
#include "common/genSub.h"
#include "common/noderecords.h"
#include "screen/screenp.h"
#include "viewer/graphicresult.h"
#include "viewer/measurements.h"
#include "viewer/profilevoid.h"
#include "viewer/resultfiles.h"
#include "viewer/stepblocks.h"
#include "viewer/viewerstart.h"

namespace kadon {

// What the viewing needs of the step-result window.
class StepView : public StepScreenTexts {
 public:
  // Shows the window (modeless) with its left panel.
  virtual void ShowStepWindow() = 0;
  virtual void SetIterationTexts(const std::string& iteration, const std::string& error) = 0;
  virtual void SetMessageText(const std::string& wholeText) = 0;
  virtual void SetNavigation(bool first, bool previous, bool next, bool last) = 0;
  virtual clsplot1& Plot() = 0;
  // The step screen is complete (the picture may be saved as a snapshot).
  virtual void DrawingFinished() = 0;
};

// The commands the window's buttons set.
enum ViewerCommand : int16_t {
  kViewFirst = 1,
  kViewNext = 2,
  kViewStop = 3,
  kViewContinue = 4,
  kViewEnd = 5,
  kViewPrevious = 9,
  kViewLast = 10,
};

// The step screen of the records in hand, with the node and element tables
// its result view points into.
class ViewerScreen {
 public:
  ViewerScreen() = default;
  ViewerScreen(const ViewerScreen&) = delete;
  ViewerScreen& operator=(const ViewerScreen&) = delete;

  // Fills the screen from the records: the profile drawn from the first
  // layer below a void, the supports in place where their active or
  // installed flag is 1, the measured displacements of steps 0 to 100 with
  // at most 200 points.
  void Build(const ViewerRecords& records, const Measurements& measurements,
             const ProfileVoid& profileVoid, const std::string& dataFilePath,
             const std::string& unitSystem);
  const StepScreen& Screen() const { return screen_; }

 private:
  std::vector<WallNode> nodes_;
  std::vector<ActiveSideNode> activeSide_;
  std::vector<ElementResult> elements_;
  StepScreen screen_;
};

class StepViewer {
 public:
  StepViewer(StepView& view, const ViewerStart& start, const Measurements& measurements,
             int stepBound);

  // Reads the graphic result file and cuts it into its blocks; the bound
  // becomes the blocks present. False, with `failure` set, when the file
  // cannot be read or is damaged.
  bool Prepare(std::string& failure);
  // The same from the graphic result file as the start-up read and judged
  // it (JudgeResultFiles): the file is not read again.
  void Prepare(const GraphicResultFacts& judged);

  // Acts on one command: first, next, continue (as next), previous and last
  // show a step; every other command does nothing. False, with `failure`
  // set, when a file is damaged or the one-step file cannot be written.
  bool Act(int16_t command, std::string& failure);

  // Starts a pass over the model section and shows step 1.
  bool Begin(std::string& failure) { return Act(kViewFirst, failure); }

  int CurrentStep() const { return currentStep_; }
  int StepBound() const { return blocks_.StepBound; }
  // The blocks of construction steps (numbered above 0) among them.
  int StepBlocksShown() const;
  // The blocks of construction steps in the whole file (see StepBlocks).
  int StepsInFile() const { return blocks_.StepsInFile; }
  const ViewerRecords& Records() const { return records_; }
  // The step screen last drawn.
  const StepScreen& Screen() const { return screen_.Screen(); }
  std::string ResultBase() const { return StripExtension(start_.DataFilePath); }

 private:
  bool PassOverModelSection(std::string& failure);
  bool ShowStep(std::string& failure);

  StepView& view_;
  ViewerStart start_;
  const Measurements& measurements_;
  StepBlocks blocks_;
  int initialBound_;
  ViewerRecords records_;
  ProfileVoid void_;
  int currentStep_ = 0;
  ViewerScreen screen_;
};

// Handles the window's events until `runCommand` holds a command the viewer
// acts on (first, next, continue, previous, last or end), and returns it;
// the others (stop, 0) go on waiting, without spinning. In unattended mode
// the user presses next, or end once the last step is shown.
int16_t WaitForViewerCommand(int16_t& runCommand, bool lastStepShown);

// The status the viewer ends with when the user ends it (the end button or
// closing the window): 0, or 1 once the files shown were found not to be
// one whole run's (the user was told in a box and may still look at them).
int& ViewerEndStatus();

// The waiting shell: shows step 1, then waits for the window's command in
// `runCommand` and acts on it, until the end command, which ends the
// program (status ViewerEndStatus()). A failure shows its message and ends
// the program with status 1. In unattended mode the user presses "다음 >" after every step
// shown until the last one, then "종료(&X)".
[[noreturn]] void ViewSteps(StepViewer& viewer, int16_t& runCommand);

}  // namespace kadon

#endif  // KADON_VIEWER_STEPVIEWER_H
