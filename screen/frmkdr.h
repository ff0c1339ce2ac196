// frmkdr: the step-result window of the runner, also the viewer's window.
//
// A left panel with the run's texts and buttons, and the picture pctPlot on
// which the step screen is drawn. The buttons only set the run command
// (the viewer steps with the navigation buttons, the runner pauses,
// continues and ends with the others); the run reads it at its wait points.
// Closing the window ends the program at once, as the end button does.
//
// Places and sizes are designed in twips for a 9600 x 7200 twip screen and
// scaled, when the window loads, by the real screen's size: horizontal
// scale = screen width in twips / 9600, vertical = height in twips / 7200,
// at 15 twips a pixel.
#ifndef KADON_SCREEN_FRMKDR_H
#define KADON_SCREEN_FRMKDR_H

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "common/clsplot1.h"
#include "platform/qt/picturebox.h"
#include "screen/runwindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace kadon {

class frmkdr : public QWidget, public RunWindow {
public:
  // `runCommand` is the command the buttons set; it is set to 1 when the
  // window loads.
  explicit frmkdr(int16_t& runCommand, QWidget* parent = nullptr);
  ~frmkdr() override;

  // --- RunWindow ---
  void SetCaption(const std::string& caption) override;
  void DisableNavigation() override;
  void ShowRun() override;
  void HideRun() override;
  void SetFileText(const std::string& text) override;
  void SetProjectText(const std::string& text) override;
  void SetStepNoText(const std::string& text) override;
  void SetStepNameText(const std::string& text) override;
  void SetIterationTexts(const std::string& iteration, const std::string& error) override;
  void SetMessageText(const std::string& wholeText) override;
  void AppendMessageText(const std::string& addition) override;
  clsplot1& Plot() override { return plot_; }
  void DrawingFinished() override;

  // What closing the window does; by default the program ends at once.
  // The runner sets its own end, which also removes the run's stale total
  // summary: the window does not know the run.
  void SetUnloadAction(std::function<void()> action) { unload_ = std::move(action); }

  // The scales of the load, from the screen.
  double HorizontalScale() const { return hScale_; }
  double VerticalScale() const { return vScale_; }

  // The controls, by their names.
  QFrame* frme1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QPlainTextEdit* txtFile = nullptr;
  QPlainTextEdit* txtproj = nullptr;
  QLineEdit* txtStepNo = nullptr;
  QPlainTextEdit* txtStepName = nullptr;
  QLineEdit* txtIter = nullptr;
  QLineEdit* txtError = nullptr;
  QPlainTextEdit* txtMsg = nullptr;
  QPushButton* cmdStop = nullptr;
  QPushButton* cmdConti = nullptr;
  QPushButton* cmdFirst = nullptr;
  QPushButton* cmdPrev = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdLast = nullptr;
  QPushButton* cmdEnd = nullptr;
  PictureBox* pctPlot = nullptr;
  QTextEdit* Richtxt = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Load();
  QPushButton* Button(QWidget* parent, const char* name, const char* caption, int16_t code);
  // Places a control at twips of its parent, scaled.
  void Place(QWidget* w, int left, int top, int width, int height);

  int16_t& runCommand_;
  double hScale_ = 1;
  double vScale_ = 1;
  clsplot1 plot_;
  std::function<void()> unload_;
};

}  // namespace kadon

#endif  // KADON_SCREEN_FRMKDR_H
