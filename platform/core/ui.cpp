/*
 * Picks the UI service in force and implements the unattended one. Ui() returns the installed
 * service unless KADON_UNATTENDED is "1" or nothing is installed; otherwise it creates an
 * UnattendedUiService on first need and keeps it in a process-wide state. That service splits
 * KADON_ANSWERS at commas into a queue and takes at most one answer per box. It writes each box as
 * one tab-separated, escaped line to KADON_MSGLOG, or to standard error. WaitCursor keeps a global
 * count of takes and tells the service in force about each take and each release.
 */
#include "platform/core/ui.h"

#include "platform/core/files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kadon {
namespace {

struct UiState {
  std::unique_ptr<UiService> installed;
  std::unique_ptr<UnattendedUiService> unattended;
  std::string programName;
};

// Created on first use through a function-local static, so a box raised while another part of the
// program is still being initialised also finds the state.
UiState& State() {
  static UiState* state = new UiState;  // lives until exit: boxes may come late
  return *state;
}

// Backslash is escaped too, so an escaped tab or line end cannot be confused with text that held a
// backslash. For example a tab inside "a<TAB>b" becomes the two characters backslash and t, which
// keeps each log line one line with exactly five tab-separated fields.
std::string Escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Appends one line to the message log `path`; false when it cannot be
// written (its folder missing, no right to write, a full disk), so that the
// caller can put the line where it is still seen. Opened per line so that
// the log is complete even if the program ends abruptly right after a box.
bool AppendToMessageLog(const std::string& path, const std::string& line) {
  // Binary append, so the "\n" ending the line is written as it stands. fclose runs even after a
  // failed fputs, and the result is false when either of them failed.
  FILE* f = std::fopen(path.c_str(), "ab");
  if (f == nullptr) return false;
  const bool written = std::fputs(line.c_str(), f) >= 0;
  return std::fclose(f) == 0 && written;
}

const char* IconWord(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical: return "critical";
    case MsgIcon::Question: return "question";
    case MsgIcon::Exclamation: return "exclamation";
    case MsgIcon::Information: return "information";
    case MsgIcon::None: break;
  }
  return "";
}

const char* ButtonsWord(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return "ok";
    case MsgButtons::OkCancel: return "okcancel";
    case MsgButtons::YesNo: return "yesno";
    case MsgButtons::YesNoCancel: return "yesnocancel";
    case MsgButtons::RetryCancel: return "retrycancel";
    case MsgButtons::AbortRetryIgnore: return "abortretryignore";
  }
  // Reached only for a value outside the enumeration; it is logged as "ok".
  return "ok";
}

// The order of the answers matters: MsgStyle::defaultButton is a place in this list.
std::vector<MsgAnswer> ButtonList(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return {MsgAnswer::Ok};
    case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore:
      return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
  }
  // An out-of-range value behaves as a single OK button.
  return {MsgAnswer::Ok};
}

const char* AnswerWord(MsgAnswer a) {
  switch (a) {
    case MsgAnswer::Ok: return "ok";
    case MsgAnswer::Cancel: return "cancel";
    case MsgAnswer::Yes: return "yes";
    case MsgAnswer::No: return "no";
    case MsgAnswer::Retry: return "retry";
    case MsgAnswer::Abort: return "abort";
    case MsgAnswer::Ignore: return "ignore";
  }
  return "ok";
}

// MsgIcon::None gives no word, so Critical with YesNo logs "critical yesno" and None with YesNo
// logs just "yesno".
std::string StyleText(MsgStyle style) {
  std::string icon = IconWord(style.icon);
  std::string buttons = ButtonsWord(style.buttons);
  return icon.empty() ? buttons : icon + " " + buttons;
}

std::string ExecutableName() {
  char buf[4096];
  // readlink does not end the text with a NUL, so the byte count n builds the string. Failure, or
  // an empty result, gives "kadon".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "kadon";
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.find_last_of('/');
  // Only the part after the last slash is kept: "/opt/bin/kadonedit" gives "kadonedit".
  return slash == std::string::npos ? exe : exe.substr(slash + 1);
}

}  // namespace

bool IsUnattended() {
  const char* v = std::getenv("KADON_UNATTENDED");
  // Only the exact value "1" counts; "true", "yes" or "01" leave the installed service in force.
  return v != nullptr && std::strcmp(v, "1") == 0;
}

UiService& Ui() {
  UiState& s = State();
  // The environment is read on every call, so setting KADON_UNATTENDED later takes effect at the
  // next box. The installed service is kept, only bypassed.
  if (s.installed && !IsUnattended()) return *s.installed;
  if (!s.unattended) s.unattended = std::make_unique<UnattendedUiService>();
  return *s.unattended;
}

void InstallUiService(std::unique_ptr<UiService> service) {
  State().installed = std::move(service);
}

// Only the unattended service is replaced; an installed service stays installed.
void ResetUiServiceForTesting() { State().unattended = std::make_unique<UnattendedUiService>(); }

void SetProgramName(const std::string& name) { State().programName = name; }

const std::string& ProgramName() {
  UiState& s = State();
  // Resolved lazily and cached; an empty name set later is resolved again on the next call.
  if (s.programName.empty()) s.programName = ExecutableName();
  return s.programName;
}

// ---------------------------------------------------------------- unattended

UnattendedUiService::UnattendedUiService() {
  logPath_ = PathVariable("KADON_MSGLOG");
  // An unset or empty KADON_ANSWERS gives no answers. "yes,,no" gives three answers, the middle
  // one empty, and a trailing comma gives a last empty answer.
  if (const char* answers = std::getenv("KADON_ANSWERS"); answers != nullptr && *answers) {
    std::string all = answers;
    size_t start = 0;
    for (;;) {
      size_t comma = all.find(',', start);
      answers_.push_back(all.substr(start, comma == std::string::npos ? std::string::npos
                                                                      : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
}

std::optional<std::string> UnattendedUiService::NextAnswer() {
  // Once every answer is used, each further box gets nullopt and falls back to its default.
  if (nextAnswer_ >= answers_.size()) return std::nullopt;
  return answers_[nextAnswer_++];
}

void UnattendedUiService::Log(const std::string& kind, const std::string& style,
                              const std::string& text, const std::string& answer) {
  std::string line = Escape(ProgramName()) + "\t" + kind + "\t" + Escape(style) + "\t" +
                     Escape(text) + "\t" + Escape(answer) + "\n";
  // Without a log, or with one that cannot be written, the line goes to
  // standard error: a box answered unseen must still be told somewhere.
  if (logPath_.empty() || !AppendToMessageLog(logPath_, line)) std::fputs(line.c_str(), stderr);
}

MsgAnswer UnattendedUiService::MessageBox(const std::string& text, MsgStyle style,
                                          const std::string& /*title*/) {
  std::vector<MsgAnswer> buttons = ButtonList(style.buttons);
  int def = style.defaultButton;
  // A place outside the buttons means the first one. With YesNo and defaultButton 5 the default is
  // Yes.
  if (def < 0 || def >= static_cast<int>(buttons.size())) def = 0;
  MsgAnswer answer = buttons[static_cast<size_t>(def)];
  // An answer replaces the default only when it names one of this box's buttons. With YesNo,
  // default No and answer "cancel", the box still returns No, but the answer is used up.
  if (auto given = NextAnswer()) {
    for (MsgAnswer b : buttons)
      if (*given == AnswerWord(b)) answer = b;
  }
  Log("msgbox", StyleText(style), text, AnswerWord(answer));
  return answer;
}

std::optional<std::string> UnattendedUiService::InputBox(const std::string& prompt,
                                                         const std::string& /*title*/,
                                                         const std::string& defaultText) {
  std::optional<std::string> result = defaultText;
  if (auto given = NextAnswer()) {
    // "cancel" cancels, "ok" keeps defaultText, and any other answer is the entered text.
    if (*given == "cancel")
      result.reset();
    else if (*given != "ok")
      result = *given;
  }
  Log("input", "okcancel", prompt, result ? *result : "cancel");
  return result;
}

std::optional<std::string> UnattendedUiService::OpenFileDialog(const FileDialogRequest& request) {
  std::optional<std::string> result;
  // Unlike the printer dialog, a file dialog with no answer left is cancelled, and any answer
  // other than "cancel" or "no" is the path.
  if (auto given = NextAnswer(); given && *given != "cancel" && *given != "no") result = *given;
  Log("open", request.filter, request.title, result ? *result : "cancel");
  return result;
}

std::optional<std::string> UnattendedUiService::SaveFileDialog(const FileDialogRequest& request) {
  std::optional<std::string> result;
  if (auto given = NextAnswer(); given && *given != "cancel" && *given != "no") result = *given;
  Log("save", request.filter, request.title, result ? *result : "cancel");
  return result;
}

bool UnattendedUiService::PrinterDialog(const std::string& title) {
  bool ok = true;
  // With no answer left the printer dialog counts as confirmed.
  if (auto given = NextAnswer()) ok = !(*given == "cancel" || *given == "no");
  Log("printer", "okcancel", title, ok ? "ok" : "cancel");
  return ok;
}

std::optional<std::string> UnattendedUiService::ChoosePrinter(const std::string& title,
                                                             const std::string& current) {
  std::optional<std::string> chosen = current;
  std::string logged = "ok";  // OK on the printer already chosen
  if (auto given = NextAnswer()) {
    if (*given == "cancel" || *given == "no") {
      chosen.reset();
      logged = "cancel";
    } else if (*given != "ok" && *given != "yes") {
      chosen = *given;
      logged = *given;
    }
  }
  Log("printer", "okcancel", title, logged);
  return chosen;
}

void UnattendedUiService::About(const std::string& text, const std::string& /*title*/) {
  // The answer is taken and ignored, so the answers given after it still line up with the boxes
  // that follow.
  NextAnswer();
  Log("about", "ok", text, "ok");
}

// A beep is logged with empty fields but takes no answer.
void UnattendedUiService::Beep() { Log("beep", "", "", ""); }

void UnattendedUiService::SetWaitCursor(bool) {}

namespace {
// Number of WaitCursor objects alive now; shared by every WaitCursor and read by WaitCursorDepth.
int waitCursorDepth = 0;
}  // namespace

WaitCursor::WaitCursor() {
  // The count rises even when the unattended service ignores the cursor, which is what lets a test
  // check that each take was given back.
  ++waitCursorDepth;
  Ui().SetWaitCursor(true);
}

WaitCursor::~WaitCursor() {
  --waitCursorDepth;
  Ui().SetWaitCursor(false);
}

int WaitCursorDepth() { return waitCursorDepth; }

void ReportStatusLine(const std::string& line) {
  // Flushed at once, so the line appears on standard error in step with the log lines that other
  // boxes append.
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
  if (!IsUnattended()) return;
  // Standard error holds the line already, whether the log takes it or not.
  if (const std::string log = PathVariable("KADON_MSGLOG"); !log.empty()) AppendToMessageLog(log, line + "\n");
}

}  // namespace kadon
