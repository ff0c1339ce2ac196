#include "printer/pages.h"

#include "common/genSub.h"
#include "common/textutil.h"
#include "printer/pagedraw.h"
#include "printer/printvalues.h"
#include "printer/resultreader.h"

namespace kadon::kdp {

SecondPageHook PreviewSecondPage;

namespace {

constexpr double kLandscapePanels[] = {95, 150, 205, 260};

// The first `n` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& s, int n) {
  size_t i = 0;
  for (int c = 0; c < n && i < s.size(); ++c) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

int NextChosen(int after) {
  for (int i = after + 1; i <= StepTableCount; ++i)
    if (StepTable[static_cast<size_t>(i)].Selected == kStepChosen) return i;
  return 0;
}

// Calls draw(k) for each chosen step that the walk reaches and whose name
// passes the check, after reading its values.
template <typename Draw>
void WalkChosenSteps(ResultSet& r, Draw draw) {
  int k = NextChosen(0);
  int counter = 1;
  std::string line;
  double number = 0;
  while (SharedInput.ReadLine(line)) {
    if (!IsResultHeadLine(line, number)) continue;
    if (number == kGraphicEndStep) break;
    std::string name;
    const bool haveName = SharedInput.ReadLine(name);
    if (k != 0 && counter == StepTable[static_cast<size_t>(k)].Ordinal) {
      if (haveName && StepNameMatches(name, StepTable[static_cast<size_t>(k)].Title)) {
        ReadStepBlock(r, "block " + std::to_string(counter) + " (STEP" + Str(CIntValue(number)) + ")");
        draw(k);
      }
      if (const int next = NextChosen(k); next != 0) k = next;
    }
    ++counter;
    if (!haveName) break;
  }
}

}  // namespace

bool StepNameMatches(const std::string& nameLine, const std::string& title) {
  InputLine = nameLine;
  SplitFields(3);
  return TrimBlanks(Upper(FirstCharacters(FieldText[1], 3))) == TrimBlanks(Upper(FirstCharacters(title, 3)));
}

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

void PrintSelectedSteps(ResultSet& r, clsplot1& plot) {
  WalkChosenSteps(r, [&](int k) {
    plot.Clear();
    if (PageOrientation == kLandscape) DrawLandscapePage(r, plot, k);
    else DrawPortraitPages(r, plot, k);
    if (PrintingToPrinter) plot.SkipPage();
  });
}

void PrintStepsOverlaid(ResultSet& r, clsplot1& plot) {
  int laterStep = 0;
  WalkChosenSteps(r, [&](int k) {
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
  if (PrintingToPrinter) plot.EndPlot();
}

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

void PrintStepsPortrait(ResultSet& r, clsplot1& plot) {
  plot.Clear();
  if (PrintingToPrinter) plot.SetOrint(1);
  int pageNumber = 1;
  int laterStep = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    WalkChosenSteps(r, [&](int k) {
      DrawPortraitStepCurves(r, laterStep, pageNumber, plot, k);
      laterStep = 1;
    });
    SharedInput.Close();
    if (PrintingToPrinter) plot.SkipPage();
    if (pass == 2) break;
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
}

}  // namespace kadon::kdp
