// The one UI service through which every message box, input box, file or
// printer dialog, About box, beep and wait cursor of the suite goes.
//
// The interface is Qt-free so that the engine and the file formats can
// report through it. Each windowed program installs the Qt implementation
// at start. Without one, or with KADON_UNATTENDED=1, the unattended service
// answers: each box is logged as one line to KADON_MSGLOG (standard error
// when unset or when the log cannot be written) and answered from
// KADON_ANSWERS or with its default.
#ifndef KADON_PLATFORM_UI_H
#define KADON_PLATFORM_UI_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadon {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MsgStyle {
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
  // The button that Enter presses, by its place among `buttons` counted
  // from 0 (the first button is 0); a place beyond them means the first.
  int defaultButton = 0;
};

struct FileDialogRequest {
  std::string title;
  std::string filter;        // "Data (*.dat)|*.dat|All (*.*)|*.*" style
  std::string initialFolder;
  std::string initialName;
};

class UiService {
public:
  virtual ~UiService() = default;

  virtual MsgAnswer MessageBox(const std::string& text, MsgStyle style,
                               const std::string& title = "") = 0;
  // The entered text, or nullopt when cancelled.
  virtual std::optional<std::string> InputBox(const std::string& prompt,
                                              const std::string& title,
                                              const std::string& defaultText) = 0;
  // The chosen path, or nullopt when cancelled.
  virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;
  // True when the user confirmed the printer dialog.
  virtual bool PrinterDialog(const std::string& title) = 0;
  // The printer dialog without its print-to-file box, opened on `current`:
  // the chosen printer's name, or nullopt when cancelled. By default the
  // plain dialog, which keeps `current`.
  virtual std::optional<std::string> ChoosePrinter(const std::string& title,
                                                   const std::string& current) {
    if (!PrinterDialog(title)) return std::nullopt;
    return current;
  }
  virtual void About(const std::string& text, const std::string& title) = 0;
  virtual void Beep() = 0;
  virtual void SetWaitCursor(bool on) = 0;
};

// The service in force: the installed one, else the unattended one.
UiService& Ui();
// Installs a service (e.g. the Qt one). With KADON_UNATTENDED=1 the
// unattended service stays in force whatever is installed.
void InstallUiService(std::unique_ptr<UiService> service);
bool IsUnattended();

// The name logged as the program in unattended message lines (default: the
// executable's name).
void SetProgramName(const std::string& name);
const std::string& ProgramName();

// Takes the wait cursor for its lifetime and gives it back however the
// scope is left. Every take is counted, also in unattended mode, so a test
// can see that a command gave it back.
class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
// How many wait cursors are taken now.
int WaitCursorDepth();

// Convenience: an OK box with an icon.
inline void ShowMessage(const std::string& text, MsgIcon icon = MsgIcon::None,
                        const std::string& title = "") {
  Ui().MessageBox(text, MsgStyle{MsgButtons::Ok, icon, 0}, title);
}

// The unattended service. Exposed for tests, which may re-read the
// environment after changing it.
class UnattendedUiService : public UiService {
public:
  UnattendedUiService();  // reads KADON_MSGLOG and KADON_ANSWERS
  MsgAnswer MessageBox(const std::string& text, MsgStyle style,
                       const std::string& title) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  bool PrinterDialog(const std::string& title) override;
  // Answer "cancel" or "no" cancels; "ok" or no answer keeps `current`; any
  // other answer is the chosen printer's name. The log line's answer is
  // "cancel", "ok" (current kept) or the chosen name.
  std::optional<std::string> ChoosePrinter(const std::string& title,
                                           const std::string& current) override;
  void About(const std::string& text, const std::string& title) override;
  void Beep() override;
  void SetWaitCursor(bool on) override;

private:
  std::optional<std::string> NextAnswer();
  void Log(const std::string& kind, const std::string& style, const std::string& text,
           const std::string& answer);
  std::string logPath_;
  std::vector<std::string> answers_;
  size_t nextAnswer_ = 0;
};

// Writes `line` as a line of its own to standard error and, in unattended
// mode, to the message log (KADON_MSGLOG; standard error holds it already
// when that is unset): what a program reports besides its boxes, for
// whoever runs it from a script.
void ReportStatusLine(const std::string& line);

// Re-reads the environment: a fresh unattended service replaces the one in
// force (tests use it after setting KADON_MSGLOG / KADON_ANSWERS).
void ResetUiServiceForTesting();

}  // namespace kadon

#endif  // KADON_PLATFORM_UI_H
