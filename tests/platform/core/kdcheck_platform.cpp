// kdcheck subcommands of the platform layer.
#include <cstdio>

#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

// The one argument is converted to CP949, its bytes are printed as two-digit uppercase hex, and
// then Cp949Length of the UTF-8 argument is printed; any argument count other than one returns 2.
KdcheckCommand cp949Cmd(
    "cp949", "cp949 TEXT", "the CP949 bytes of TEXT in hex, then its byte length",
    [](const std::vector<std::string>& args) {
      if (args.size() != 1) return 2;
      std::string bytes = Utf8ToCp949(args[0]);
      std::string hex;
      for (unsigned char c : bytes) {
        char buf[4];
        // The blank is added only once hex holds a byte, so the bytes C5 E4 print as "C5 E4"; buf
        // has room for the blank, the two digits and the terminator.
        std::snprintf(buf, sizeof buf, "%s%02X", hex.empty() ? "" : " ", c);
        hex += buf;
      }
      PrintBracketed(hex);
      std::printf("%ld\n", Cp949Length(args[0]));
      return 0;
    });

// A missing TEXT returns 2. An unknown button word falls to Ok and an unknown icon word to None,
// while words left out keep MsgStyle's own defaults.
KdcheckCommand msgboxCmd(
    "msgbox", "msgbox TEXT [ok|okcancel|yesno|yesnocancel] [critical|question|exclamation|information]",
    "shows one box through the UI service (logged to KADON_MSGLOG) and prints [answer]",
    [](const std::vector<std::string>& args) {
      if (args.empty()) return 2;
      MsgStyle style;
      if (args.size() > 1) {
        const std::string& b = args[1];
        style.buttons = b == "okcancel" ? MsgButtons::OkCancel
                        : b == "yesno" ? MsgButtons::YesNo
                        : b == "yesnocancel" ? MsgButtons::YesNoCancel : MsgButtons::Ok;
      }
      if (args.size() > 2) {
        const std::string& i = args[2];
        style.icon = i == "critical" ? MsgIcon::Critical
                     : i == "question" ? MsgIcon::Question
                     : i == "exclamation" ? MsgIcon::Exclamation
                     : i == "information" ? MsgIcon::Information : MsgIcon::None;
      }
      // The answer's integer value indexes this list, so its order must follow the order of
      // MsgAnswer's values.
      static const char* words[] = {"ok", "cancel", "yes", "no", "retry", "abort", "ignore"};
      PrintBracketed(words[static_cast<int>(Ui().MessageBox(args[0], style))]);
      return 0;
    });

}  // namespace
}  // namespace kadon
