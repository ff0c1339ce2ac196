// frmkdrBack: the back-analysis progress window. Three status texts, the
// picture pctDisp with the pressure and displacement of the evaluation just
// run, the picture pctObj with the history of the objective, and seven
// buttons that only set the run command: 매번그리기 6, 건너띄기 7,
// 다시그리기 8, 일시중단 3, 계속 4, 다음역해석 2, 종료 5. The drawings and
// the drivers read the command; closing the window ends the program at once.
//
// Places and sizes are designed in twips and enlarged 1.3 times when the
// window loads, at 15 twips a pixel; both plotting objects draw at page
// scale 1.3 on white pictures that keep their drawing.
#ifndef KADON_RUNNER_BACK_FRMKDRBACK_H
#define KADON_RUNNER_BACK_FRMKDRBACK_H

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "common/clsplot1.h"
#include "platform/core/events.h"
#include "platform/qt/picturebox.h"
#include "runner/back/screenpBack.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace kadon {

class frmkdrBack : public QWidget {
public:
  // `runCommand` is the command the buttons set; it is set to 1 when the
  // window loads.
  explicit frmkdrBack(int16_t& runCommand, QWidget* parent = nullptr);
  ~frmkdrBack() override;

  // The window's side of the progress drawings: its plotting objects, its
  // text boxes, the event loop and the pictures' "drawing finished".
  BackProgressWindow& ProgressWindow() { return progress_; }

  // What closing the window does; by default the program ends at once.
  void SetUnloadAction(std::function<void()> action) { unload_ = std::move(action); }

  // The enlargement of the load.
  static constexpr double kEnlargement = 1.3;

  // The controls, by their names.
  QFrame* frmeBack = nullptr;
  QPlainTextEdit* txtProj = nullptr;
  QPlainTextEdit* txtBack = nullptr;
  QPlainTextEdit* txtDesign = nullptr;
  PictureBox* pctDisp = nullptr;
  PictureBox* pctObj = nullptr;
  QPushButton* cmdEach = nullptr;
  QPushButton* cmdInterval = nullptr;
  QPushButton* cmdRedraw = nullptr;
  QPushButton* cmdStop = nullptr;
  QPushButton* cmdConti = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdEnd = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void Load();
  QPushButton* Button(const char* name, const char* caption, int16_t code);
  void Place(QWidget* w, int left, int top, int width, int height);
  void ShowText(const BackStatus& texts, int which);

  int16_t& runCommand_;
  clsplot1 dispPlot_;
  clsplot1 objPlot_;
  BackProgressWindow progress_;
  // The progress drawings yield several times each, and a search draws
  // after every evaluation: the window hands on its repaints and events at
  // most every kBackRepaintInterval, as the run window does during a back
  // analysis. Every drawing and text is made all the same; the pause loop
  // handles events on its own, unthrottled.
  EventThrottle events_;
  std::function<void()> unload_;
  // The texts last set in txtProj, txtBack and txtDesign.
  std::array<std::string, 3> shownText_;
};

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_FRMKDRBACK_H
