// The step-result window as the run sees it: the run shows it, writes its
// texts, draws the step screen on its picture and tells it when a drawing
// is finished. The window itself (Qt) implements this; tests use stand-ins.
#ifndef KADON_SCREEN_RUNWINDOW_H
#define KADON_SCREEN_RUNWINDOW_H

#include <string>

#include "common/clsplot1.h"
#include "screen/screenp.h"

namespace kadon {

class RunWindow : public StepScreenTexts {
public:
  // The window's caption.
  virtual void SetCaption(const std::string& caption) = 0;
  // Disables the step navigation buttons, which the runner never uses.
  virtual void DisableNavigation() = 0;
  // Shows the window and its left panel.
  virtual void ShowRun() = 0;
  // Hides the window (the back analysis hides it while it searches its
  // groups); ShowRun shows it again.
  virtual void HideRun() {}
  // The current iteration number and largest change, as plain number texts.
  virtual void SetIterationTexts(const std::string& iteration, const std::string& error) = 0;
  // The whole text of the run's messages (line breaks CR LF).
  virtual void SetMessageText(const std::string& wholeText) = 0;
  // Adds `addition` (CR LF and a message) at the end of the text shown: the
  // box then shows what SetMessageText of the whole text would.
  virtual void AppendMessageText(const std::string& addition) = 0;
  // The plotting object bound to the step screen's picture.
  virtual clsplot1& Plot() = 0;
  // The step screen is complete (the picture may be saved as a snapshot).
  virtual void DrawingFinished() = 0;
};

}  // namespace kadon

#endif  // KADON_SCREEN_RUNWINDOW_H
