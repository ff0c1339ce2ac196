/*
 * Adapts the runner's frmkdr window to the StepView interface the viewer drives, with run controls
 * disabled.
 */
#include "viewer/kdv/viewwindow.h"

#include <QPushButton>

#include "platform/core/textfile.h"
#include "viewer/stepviewer.h"

namespace kadon {

ViewWindow::ViewWindow(int16_t& runCommand) : window_(std::make_unique<frmkdr>(runCommand)) {
  window_->SetCaption("Kadon Graphic 보기");
  // There is no run to stop or continue while viewing.
  window_->cmdStop->setEnabled(false);
  window_->cmdConti->setEnabled(false);
  // Closing the window ends the program at once with the viewer's end status.
  window_->SetUnloadAction([] { EndProgramAtOnce(ViewerEndStatus()); });
}

ViewWindow::~ViewWindow() = default;

void ViewWindow::SetNavigation(bool first, bool previous, bool next, bool last) {
  window_->cmdFirst->setEnabled(first);
  window_->cmdPrev->setEnabled(previous);
  window_->cmdNext->setEnabled(next);
  window_->cmdLast->setEnabled(last);
}

}  // namespace kadon
