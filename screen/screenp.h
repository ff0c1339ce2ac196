// The step screen: the picture of one analysed construction step in the
// step-result window. A framed caption with the step number and four panels
// on a common depth scale, each the section view of the wall (soil layer
// tops, fill, water levels, excavation level, supports in place) with one
// result diagram over it: earth pressure (upper left), wall displacement
// with the measured displacements of the step (upper right), shear force
// (lower left) and bending moment (lower right).
//
// The drawing is shared by the runner, which draws every step it analyses,
// and the viewer, which draws the steps of a graphic result file. Both hand
// in the same plain views: the runner builds them from its run tables, the
// viewer from the file. Nothing here reads a run's state directly.
//
// Tables in the views are used from index 1 (entry 0 is ignored), as every
// table of the suite counts from 1.
//
// Coordinates: the page is 95.5 mm wide and 120 mm high. A panel window
// runs across the page in world x from 0 to 1 and shows depth d (m) at world
// y = -d, from the top of the wall (y = 0) to the wall bottom D (the last
// node's depth). The wall stands at the panel centre xc; the retained side
// is to its right, the excavation side to its left.
#ifndef KADON_SCREEN_SCREENP_H
#define KADON_SCREEN_SCREENP_H

#include <span>
#include <string>
#include <vector>

#include "common/clsplot1.h"
#include "common/meapoint.h"
#include "common/noderecords.h"

namespace kadon {

// A strut, anchor or slab as the section view draws it.
struct ScreenSupport {
  float Depth = 0;
  float Angle = 0;       // anchors: inclination below the horizontal, degrees
  bool InPlace = false;  // drawn only while in place
};

struct ScreenInnerWall {
  float Top = 0;
  float Bottom = 0;
  bool InPlace = false;
};

// What the section view of a panel shows.
struct SectionView {
  // Top depth of each profile layer, from layer 1.
  std::vector<float> LayerTops;
  // The first layer drawn: 1 in the runner; the viewer starts below the
  // layers a void has emptied. The first layer drawn marks the ground
  // surface in its own colour.
  int FirstLayer = 1;
  float WallSideWaterLevel = 0;
  float ExcavationSideWaterLevel = 0;
  // First depth of the water-pressure diagram of a WATER PRESSURE command;
  // when not 0 it is where the retained-side water mark stands.
  float WaterPressureFirstDepth = 0;
  float ExcavationDepth = 0;
  float FillLevel = -1;  // top of the retained-side fill; below 0: none
  std::vector<ScreenSupport> Struts;   // from index 1
  std::vector<ScreenSupport> Anchors;  // from index 1
  std::vector<ScreenSupport> Slabs;    // from index 1
  std::vector<ScreenInnerWall> InnerWalls;  // from index 1
};

// The step's results, as node and element tables from index 1.
struct StepResultsView {
  int NodeCount = 0;
  std::span<const WallNode> Nodes;             // Depth, Disp
  std::span<const ActiveSideNode> ActiveSide;  // FinalPressure
  std::span<const ElementResult> Elements;     // ShearTop/Bottom, MomentTop/Bottom

  // The node count the tables really hold (a short table is not read past
  // its end).
  int UsableNodes() const;
  // Depth of the last usable node: the wall bottom D.
  double WallBottom() const;
};

// The measured displacements drawn over the displacement diagram and the
// limits of the table they come from: the runner's table holds steps 1 to
// 60 with 80 points a set, the viewer's steps 0 to 100 with 200 points.
struct MeasuredOverlay {
  const MeasuredSets* Sets = nullptr;  // null: an empty table
  int FirstStep = 1;
  int LastStep = 60;
  int MaxPoints = 80;
};

// The four texts of the step-result window that the step screen fills.
class StepScreenTexts {
public:
  virtual ~StepScreenTexts() = default;
  virtual void SetFileText(const std::string& text) = 0;
  virtual void SetProjectText(const std::string& text) = 0;
  virtual void SetStepNoText(const std::string& text) = 0;
  virtual void SetStepNameText(const std::string& text) = 0;
};

// Everything one step screen shows.
struct StepScreen {
  SectionView Section;
  StepResultsView Results;
  MeasuredOverlay Measured;
  double StepNumber = 0;  // negative in the pass of the initial strut loads
  std::string StepName;
  std::string ProjectTitle;
  std::string InputFilePath;
  std::string ForceLabel = " (t";  // " (t" metric, "(kN" SI
};

// Colour n (0 to 15) of the standard 16-colour palette; other numbers give
// black.
Colour PaletteColour(int n);

// The constants of the layout.
inline constexpr double kScreenPageWidth = 95.5;   // mm
inline constexpr double kScreenPageHeight = 120;   // mm
inline constexpr double kScreenWidthUnit = 0.8;    // Wd, world x

// How the panels are drawn: the step screen's style by default (a black
// picture); the back-analysis progress window draws the same panels on a
// white picture with its own colours, thicknesses and displacement scale.
struct PanelStyle {
  int WallColour = -1;           // palette colour of the wall; -1: blue (0, 0, 255)
  double WallThickness = 1;
  int OtherLayerTopColour = 14;  // the first layer drawn is always colour 13
  double LayerTopThickness = 1;
  double FillThickness = 1;
  int CurveColour = 11;          // the pressure and displacement curves
  double CurveThickness = 1;
  int MeasuredColour = 15;
  // The back analysis's displacement scale: the measured points of the
  // step count in the largest value, and the scale uses at least `ScaleFloor`.
  bool MeasuredWidensScale = false;
  double ScaleFloor = 0;
};
// The panels of the back-analysis progress window.
PanelStyle BackPanelStyle();

// The window texts, then the whole screen: cleared, frame, caption and the
// four panels. `texts` may be null (nothing to fill).
void DrawStepScreen(clsplot1& plot, StepScreenTexts* texts, const StepScreen& screen);

// The section view of one panel into the current window, at the panel
// centre xc; D is the wall bottom, V = 1.2 D the vertical size unit of the
// symbols, Wd their width unit. Leaves the fore colour at colour 6.
void DrawSectionPanel(clsplot1& plot, const SectionView& section, double D, double xc,
                      double V, double Wd, const PanelStyle& style = {});

// The four diagrams, each scaled to its own largest absolute value, with
// title and maxima text in the fore colour in force and the curve in
// colour 11.
void DrawPressurePanel(clsplot1& plot, const StepResultsView& results,
                       const std::string& forceLabel, double xc, double V, double Wd,
                       const PanelStyle& style = {});
void DrawDisplacementPanel(clsplot1& plot, const StepResultsView& results,
                           const MeasuredOverlay& measured, double stepNumber, double xc,
                           double V, double Wd, const PanelStyle& style = {});
void DrawShearPanel(clsplot1& plot, const StepResultsView& results,
                    const std::string& forceLabel, double xc, double V, double Wd);
void DrawMomentPanel(clsplot1& plot, const StepResultsView& results,
                     const std::string& forceLabel, double xc, double V, double Wd);

// The caption of the screen: "현재STEP : 3", and "현재STEP :-2" for a
// negative step (the minus sign takes the blank's place).
std::string StepCaption(double stepNumber);
// The step number as the window and the caption show it ("3", "-2").
std::string StepNumberText(double stepNumber);

}  // namespace kadon

#endif  // KADON_SCREEN_SCREENP_H
