// The step-result window of the runner as the viewer uses it: captioned
// "Kadon Graphic 보기", its stop and continue buttons disabled, the
// navigation buttons set for the step shown.
#ifndef KADON_VIEWER_KDV_VIEWWINDOW_H
#define KADON_VIEWER_KDV_VIEWWINDOW_H

#include <cstdint>
#include <memory>

#include "screen/frmkdr.h"
#include "viewer/stepviewer.h"

namespace kadon {

class ViewWindow : public StepView {
 public:
  // Loads the window, hidden; its buttons set `runCommand`.
  explicit ViewWindow(int16_t& runCommand);
  ~ViewWindow() override;

  frmkdr& Window() { return *window_; }

  void SetFileText(const std::string& text) override { window_->SetFileText(text); }
  void SetProjectText(const std::string& text) override { window_->SetProjectText(text); }
  void SetStepNoText(const std::string& text) override { window_->SetStepNoText(text); }
  void SetStepNameText(const std::string& text) override { window_->SetStepNameText(text); }
  void ShowStepWindow() override { window_->ShowRun(); }
  void SetIterationTexts(const std::string& iteration, const std::string& error) override {
    window_->SetIterationTexts(iteration, error);
  }
  void SetMessageText(const std::string& wholeText) override { window_->SetMessageText(wholeText); }
  void SetNavigation(bool first, bool previous, bool next, bool last) override;
  clsplot1& Plot() override { return window_->Plot(); }
  void DrawingFinished() override { window_->DrawingFinished(); }

 private:
  std::unique_ptr<frmkdr> window_;
};

}  // namespace kadon

#endif  // KADON_VIEWER_KDV_VIEWWINDOW_H
