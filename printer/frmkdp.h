// frmKdp: the print program's only window. The user picks steps of the
// graphic result file, sets margins, scales, range, orientation and colour
// mode, may print to a file or choose the printer, and prints; closing the
// window saves the margins and scales (lines 7 and 8 of kadon.cfg) and ends
// the program.
//
// The window is 8650 x 7000 twips (15 twips a pixel), fixed, centred on the
// screen. Handlers are driven by user signals only (clicked, not toggled):
// what the program sets itself never fires them, so no flag needs to guard
// them.
#ifndef KADON_PRINTER_FRMKDP_H
#define KADON_PRINTER_FRMKDP_H

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/clsplot1.h"
#include "printer/resultset.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace kadon {

class PictureBox;
class PrinterTarget;

namespace kdp {

// A pair of up and down buttons beside a text box.
class UpDown : public QWidget {
public:
  UpDown(QWidget* parent, std::function<void(int)> step);
  QToolButton* Up = nullptr;
  QToolButton* Down = nullptr;
};

class frmKdp : public QMainWindow {
public:
  explicit frmKdp(QWidget* parent = nullptr);
  ~frmKdp() override;

  // What the unload does after saving; by default the application quits.
  void SetUnloadAction(std::function<void()> action) { unload_ = std::move(action); }
  // The configuration file the unload rewrites (default: the program
  // folder's kadon.cfg).
  void SetConfigPath(const std::string& path) { configPath_ = path; }

  // --- Commands, as the buttons run them. ---
  void AddSelectedSteps();
  void AddAllSteps();
  void RemoveSelectedSteps();
  void RemoveAllSteps();
  void UpdateListButtons();
  void PrintStart();
  void ChoosePrinter();
  void Exit();
  // The click of the user on chkFile, with the box's new state.
  void PortBoxClicked(bool ticked);
  // Prints the chosen steps on `plot`, initialised for the printer.
  // Throws ResultFileError for a damaged file.
  void GraphToPrinter(clsplot1& plot);
  // The unattended user: AddAll, "인쇄시작" as loaded, "종료".
  void RunUnattendedUser();
  // Whether the last print command stopped on a graphic result file it
  // could not read: the program then ends with status 1.
  bool PrintRefused() const { return printRefused_; }

  // --- The preview view. ---
  // "미리보기/BMP저장": the chosen steps as pages on the screen.
  void Preview();
  // Draws the preview of the current choice on `plot` (set up by the caller).
  // Throws ResultFileError.
  void GraphToScreen(clsplot1& plot);
  // The step of Combo1's current entry, found by its number.
  void PreviewStep(ResultSet& r, clsplot1& plot);
  // Combo1's selection (also tool-bar buttons 1 to 4).
  void ChooseStep();
  // Combo2's selection.
  void Zoom();
  // Tool-bar button 1..9.
  void ToolbarButton(int index);
  void SavePreviewBitmap();
  // The fit factor of the orientation in force: 0.48 landscape, 0.35 portrait.
  double FitFactor() const;
  // Combo2's entry as a zoom factor (the fit factor for "전체화면").
  double ZoomFactor() const;

  // The printer's port now, and the box set to it without a switch.
  std::string CurrentPort() const;
  void SyncPortBox();

  // --- Controls, by their names. ---
  QFrame* frmeList = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* lstAll = nullptr;
  QListWidget* lstSelected = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdAddAll = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdDeleteAll = nullptr;
  QGroupBox* frmePaper = nullptr;
  QGroupBox* Frame5 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txtLeft = nullptr;
  UpDown* UpDownL = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* txtTop = nullptr;
  UpDown* UpDownT = nullptr;
  QGroupBox* Frame4 = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* txtWidth = nullptr;
  UpDown* UpDownW = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* txtHeight = nullptr;
  UpDown* UpDownH = nullptr;
  QGroupBox* Frame1 = nullptr;
  QRadioButton* optStep[2] = {nullptr, nullptr};
  QGroupBox* Frame3 = nullptr;
  QRadioButton* optPrint[2] = {nullptr, nullptr};
  QGroupBox* Frame2 = nullptr;
  QRadioButton* optColor[2] = {nullptr, nullptr};
  QGroupBox* Frame6 = nullptr;
  QCheckBox* chkFile = nullptr;
  QPushButton* cmdPrinter = nullptr;
  QPushButton* cmdPreview = nullptr;
  QPushButton* cmdPrintStart = nullptr;
  QPushButton* cmdExit = nullptr;
  QWidget* Toolbar1 = nullptr;
  // Buttons 1..9 (entry 0 unused; 5 and 8 are spacers).
  std::array<QToolButton*, 10> ToolButtons{};
  QComboBox* Combo1 = nullptr;
  QComboBox* Combo2 = nullptr;
  QFrame* frmePreview = nullptr;
  QFrame* frmeShow1 = nullptr;
  QFrame* frmeShow2 = nullptr;
  PictureBox* pctShow1 = nullptr;
  PictureBox* pctShow2 = nullptr;
  QScrollBar* HScr1 = nullptr;
  QScrollBar* VScr1 = nullptr;
  QScrollBar* HScr2 = nullptr;
  QScrollBar* VScr2 = nullptr;
  QLabel* SBarPanel = nullptr;

  // The status bar's help text (panel 1).
  std::string StatusText() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Load();
  void BuildControls();
  void AddHelp(QWidget* w, const char* text);
  void Step(QLineEdit* box, double delta);
  void Unload();
  std::string PrinterName() const;
  // Switches the port to `wanted`, up to three tries; false when the port
  // in force is not `wanted` afterwards.
  bool SwitchPort(const std::string& wanted);

  void BuildPreview(QWidget* central, const QFont& listFont);
  void LayOutPreview();
  void InitPreviewSurface(double zoom);
  // Sizes a picture for the zoom and sets up its scroll bars.
  void SizePicture(QFrame* frame, PictureBox* picture, QScrollBar* h, QScrollBar* v, double zoom);
  // Runs a preview drawing under the wait cursor; a failure is reported.
  void DrawPreview();
  void CentreSettingsWindow(bool topRule);

  std::unique_ptr<PrinterTarget> printerTarget_;
  clsplot1 PreviewSurface;
  clsplot1 printerPlot_;
  std::map<QObject*, std::string> help_;
  std::function<void()> unload_;
  std::string configPath_;
  // The port in force before this run's last tick; restorable while set.
  std::string savedPort_;
  bool restorePending_ = false;
  bool unloaded_ = false;
  bool printRefused_ = false;
};

}  // namespace kdp
}  // namespace kadon

#endif  // KADON_PRINTER_FRMKDP_H
