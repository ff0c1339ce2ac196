/*
 * Builds the printed or previewed pages of the steps chosen in StepTable by walking SharedInput,
 * the graphic result file. WalkChosenSteps goes through the head lines in file order and counts
 * them. When the count reaches a chosen entry's Ordinal, it checks the block with
 * StepBlockMatches, reads the block's values with ReadStepBlock and calls a draw callback. Any
 * chosen entry it does not draw is collected and shown in one message box at the end. Each walk
 * needs the input placed just after the model section, as OpenResultSet or RewindToFirstStep leave
 * it. In the portrait overlay, page 2 takes a second walk.
 */
#include "printer/pages.h"

#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "printer/pagedraw.h"
#include "printer/printvalues.h"
#include "platform/core/ui.h"
#include "printer/resultreader.h"

namespace kadon::kdp {

// When empty, the preview draws page 2 of a portrait print over the same surface without switching
// pictures.
SecondPageHook PreviewSecondPage;

namespace {

// X positions of the four elevation panels of a landscape page, passed as DrawElevation's last
// argument, both for a single step and for the overlay.
constexpr double kLandscapePanels[] = {95, 150, 205, 260};

// Scans StepTable entries 1 to StepTableCount after `after` for the next chosen one and returns 0
// when there is none, so NextChosen(0) gives the first. For example, with entries 2 and 5 chosen,
// the calls give 2, 5, then 0, which ends a walk.
int NextChosen(int after) {
  for (int i = after + 1; i <= StepTableCount; ++i)
    if (StepTable[static_cast<size_t>(i)].Selected == kStepChosen) return i;
  return 0;
}

// Calls draw(k) for each chosen step whose block the walk reaches and finds
// to be that step's, after reading its values. Returns the chosen entries
// that were not drawn.
template <typename Draw>
std::vector<int> WalkChosenSteps(ResultSet& r, Draw draw) {
  std::vector<int> missed;
  int k = NextChosen(0);
  // Ordinal in the file of the head line just read, counted over every head line so that it can be
  // compared with StepEntry::Ordinal.
  int counter = 1;
  std::string line;
  double number = 0;
  // Stops once no chosen entry is left or the file ends. ReadLine throws ResultFileError on a read
  // error rather than returning false.
  while (k != 0 && SharedInput.ReadLine(line)) {
    // Skips the lines of blocks that are not drawn, and the iteration line that ReadStepBlock
    // leaves after a drawn block.
    if (!IsResultHeadLine(line, number)) continue;
    if (number == kGraphicEndStep) break;
    std::string name;
    const bool haveName = SharedInput.ReadLine(name);
    // Compares only at the chosen entry's position. Blocks in between are passed over without
    // reading their values.
    if (counter == StepTable[static_cast<size_t>(k)].Ordinal) {
      // The position alone is not enough. If the step number or title differ, the analysis has
      // been run again since the list was made, so the entry is counted as missed instead of
      // drawing another step's values.
      if (haveName && StepBlockMatches(number, name, StepTable[static_cast<size_t>(k)])) {
        // The label has the same form as resultreader's Name, so error messages read alike.
        // ReadStepBlock consumes the value line and the tables and throws on a damaged block.
        ReadStepBlock(r, "block " + std::to_string(counter) + " (STEP" + Str(CIntValue(number)) + ")");
        draw(k);
      } else {
        missed.push_back(k);
      }
      // Moves on whether the entry was drawn or missed, since each ordinal comes up only once.
      k = NextChosen(k);
    }
    ++counter;
    // A head line with no name line after it is the file's last line.
    if (!haveName) break;
  }
  // Entries never reached, because the file ended or the end step came first, are added in
  // StepTable order.
  for (; k != 0; k = NextChosen(k)) missed.push_back(k);
  return missed;
}

}  // namespace

// Rounds the head number with CInt. The title comparison re-joins the name line from field 1 on,
// in the same Fields(...,40).Rest(1) form that BuildStepTable stored, so a block that has not
// changed since the table was built matches.
bool StepBlockMatches(double number, const std::string& nameLine, const StepEntry& entry) {
  if (CInt(number) != entry.StepNumber) return false;
  return Upper(TrimBlanks(Fields(nameLine, 40).Rest(1))) == Upper(TrimBlanks(entry.Title));
}

// Names the file being walked (SharedInput.Path()), then puts each missed entry on its own
// CRLF-separated line with its step number and trimmed title.
std::string MissedStepsText(const std::vector<int>& missed) {
  std::string text = "선택한 Step을 그래픽 결과 파일 " + SharedInput.Path() +
                     "에서 찾을 수 없습니다 (목록을 만든 뒤 해석이 다시 실행되었으면 kdp를 다시 "
                     "시작하십시오):";
  for (int k : missed) {
    const StepEntry& e = StepTable[static_cast<size_t>(k)];
    text += std::string(CRLF) + "Step " + std::to_string(e.StepNumber) + " " + TrimBlanks(e.Title);
  }
  return text;
}

namespace {

// Shows no box when every chosen step was drawn.
void TellMissed(const std::vector<int>& missed) {
  if (!missed.empty()) ShowMessage(MissedStepsText(missed), MsgIcon::Exclamation);
}

}  // namespace

// Sets the orientation only on the printer, where it uses the same value as kLandscape. Passes
// laterStep 0 to every diagram, since a single step is always the first on its page.
void DrawLandscapePage(const ResultSet& r, clsplot1& plot, int k) {
  plot.Clear();
  if (PrintingToPrinter) plot.SetOrint(2);
  DrawLandscapeFrame(plot, k);
  for (int i = 1; i <= 4; ++i) DrawElevation(r, i, plot, kLandscapePanels[i - 1]);
  DrawPressureDiagram(r, 0, plot);
  DrawDisplacementDiagram(r, 0, plot);
  DrawShearDiagram(r, 0, plot);
  DrawMomentDiagram(r, 0, plot);
}

// Page 1 carries the two elevations with pressure and displacement, and page 2 repeats the
// elevations with shear and moment. Between them the printer skips to a new page, while the
// preview switches pictures through PreviewSecondPage if it is set.
void DrawPortraitPages(const ResultSet& r, clsplot1& plot, int k) {
  plot.Clear();
  if (PrintingToPrinter) plot.SetOrint(1);
  DrawPortraitFrame(plot, k, 1);
  DrawElevationPortrait(r, plot, 95, 1);
  DrawElevationPortrait(r, plot, 170, 2);
  DrawPressureDiagram(r, 0, plot);
  DrawDisplacementDiagram(r, 0, plot);
  if (PrintingToPrinter) plot.SkipPage();
  else if (PreviewSecondPage) PreviewSecondPage(plot);
  DrawPortraitFrame(plot, k, 2);
  DrawElevationPortrait(r, plot, 95, 1);
  DrawElevationPortrait(r, plot, 170, 2);
  DrawShearDiagram(r, 0, plot);
  DrawMomentDiagram(r, 0, plot);
}

// For each drawn step, clears the surface, draws that step's page or pair of pages in the current
// orientation, and on the printer ends the sheet, so that every step gets sheets of its own.
void PrintSelectedSteps(ResultSet& r, clsplot1& plot) {
  TellMissed(WalkChosenSteps(r, [&](int k) {
    plot.Clear();
    if (PageOrientation == kLandscape) DrawLandscapePage(r, plot, k);
    else DrawPortraitPages(r, plot, k);
    if (PrintingToPrinter) plot.SkipPage();
  }));
}

// The first drawn step lays out the frame and the four elevation panels. Each later one adds
// elevation 5 at every panel position and draws its diagrams with laterStep 1. laterStep is set
// only after a step is drawn, so a missed first entry still leaves the frame to the next step that
// is drawn.
void PrintStepsOverlaid(ResultSet& r, clsplot1& plot) {
  int laterStep = 0;
  const std::vector<int> missed = WalkChosenSteps(r, [&](int k) {
    if (laterStep == 0) {
      plot.Clear();
      if (PrintingToPrinter) plot.SetOrint(2);
      DrawLandscapeFrame(plot, k);
      for (int i = 1; i <= 4; ++i) DrawElevation(r, i, plot, kLandscapePanels[i - 1]);
    } else {
      for (double x : kLandscapePanels) DrawElevation(r, 5, plot, x);
    }
    DrawPressureDiagram(r, laterStep, plot);
    DrawDisplacementDiagram(r, laterStep, plot);
    DrawShearDiagram(r, laterStep, plot);
    DrawMomentDiagram(r, laterStep, plot);
    laterStep = 1;
  });
  // Ends the printer document before the missed box is shown.
  if (PrintingToPrinter) plot.EndPlot();
  TellMissed(missed);
}

// Draws the frame and the base elevations only for the page's first step (laterStep 0). Every step
// adds its overlay curves, plus pressure and displacement on page 1 or shear and moment on page 2.
void DrawPortraitStepCurves(const ResultSet& r, int laterStep, int pageNumber, clsplot1& plot, int k) {
  if (laterStep == 0) {
    DrawPortraitFrame(plot, k, pageNumber);
    DrawStepElevation(r, plot, 95, 1);
    DrawStepElevation(r, plot, 170, 2);
  }
  DrawStepElevationOverlay(r, plot, 95, 1);
  DrawStepElevationOverlay(r, plot, 170, 2);
  if (pageNumber == 1) {
    DrawPressureDiagram(r, laterStep, plot);
    DrawDisplacementDiagram(r, laterStep, plot);
  } else {
    DrawShearDiagram(r, laterStep, plot);
    DrawMomentDiagram(r, laterStep, plot);
  }
}

// Pass 1 draws page 1 for all chosen steps and pass 2 draws page 2. Before pass 2 the file is
// reopened, because the walk consumes it.
void PrintStepsPortrait(ResultSet& r, clsplot1& plot) {
  plot.Clear();
  if (PrintingToPrinter) plot.SetOrint(1);
  int pageNumber = 1;
  int laterStep = 0;
  std::vector<int> missed;
  for (int pass = 1; pass <= 2; ++pass) {
    // Both passes read the same file: the first one tells what it misses.
    const std::vector<int> passMissed = WalkChosenSteps(r, [&](int k) {
      DrawPortraitStepCurves(r, laterStep, pageNumber, plot, k);
      laterStep = 1;
    });
    if (pass == 1) missed = passMissed;
    // Each pass closes the input. On the printer the pass's page then ends, and pass 2 stops here.
    SharedInput.Close();
    if (PrintingToPrinter) plot.SkipPage();
    if (pass == 2) break;
    // Reopens the file and rereads the model section, which leaves the input at the first head
    // line as the walk expects. laterStep goes back to 0 so that page 2's first drawn step draws
    // its frame.
    RewindToFirstStep(r);
    laterStep = 0;
    pageNumber = 2;
    if (PrintingToPrinter) {
      plot.SkipPage();
      plot.Clear();
      plot.SetOrint(1);
    } else if (PreviewSecondPage) {
      PreviewSecondPage(plot);
    }
  }
  SharedInput.Close();
  TellMissed(missed);
}

}  // namespace kadon::kdp
