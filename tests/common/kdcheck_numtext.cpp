// kdcheck subcommands of the number text: each form of one value, printed in
// brackets so that its blanks show.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

using Args = std::vector<std::string>;

// A single read straight from its decimal text (correctly rounded), not
// through a double.
float ParseSingle(const std::string& s) {
  // The result starts at zero so that it is defined whatever path returns it.
  float f = 0;
  const char* b = s.data();
  // std::from_chars does not accept a leading '+', so one plus sign is stepped over before
  // parsing.
  if (!s.empty() && s[0] == '+') ++b;
  auto r = std::from_chars(b, s.data() + s.size(), f);
  // If the parse fails or leaves text unread (for example "1.5x" or an empty argument), the whole
  // original text is read again by LeadingNumberSingle, so a partial number still gives its
  // leading value.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return LeadingNumberSingle(s);
  return f;
}

// Returns 2, which each command passes back as its exit status to mark wrong arguments.
int Usage(const char* text) {
  std::fprintf(stderr, "usage: kdcheck %s\n", text);
  return 2;
}

// Reads the leading number and cuts it towards zero with Fix before narrowing, so "7.9" gives 7
// and "-2.5" gives -2.
int ToInt(const std::string& s) { return static_cast<int>(Fix(LeadingNumber(s))); }

const KdcheckCommand fmtn(
    "fmtn", "fmtn [--single|--text] VALUE NINT NDEC",
    "[text] of FmtN: VALUE as a double, a single (--single) or a text (--text)",
    [](const Args& a) {
      // The flagged forms need four arguments and the plain form three; the flags are checked
      // first, so a flag is taken as a flag only with exactly four arguments.
      if (a.size() == 4 && a[0] == "--single") {
        // The value is parsed straight to a single, so FmtN's float overload gets the exact single
        // and never a double rounded to one.
        PrintBracketed(FmtN(ParseSingle(a[1]), ToInt(a[2]), ToInt(a[3])));
      } else if (a.size() == 4 && a[0] == "--text") {
        // Passing a string_view picks FmtN's text overload, which receives the value as written,
        // unparsed.
        PrintBracketed(FmtN(std::string_view(a[1]), ToInt(a[2]), ToInt(a[3])));
      } else if (a.size() == 3) {
        PrintBracketed(FmtN(LeadingNumber(a[0]), ToInt(a[1]), ToInt(a[2])));
      } else {
        return Usage("fmtn [--single|--text] VALUE NINT NDEC");
      }
      return 0;
    });

// Str and CStr share their argument forms.
int GeneralForm(const Args& a, bool cstr) {
  // The usage line names the command that was actually called.
  const char* usage = cstr ? "cstr [--single|--int] NUMBER" : "str [--single|--int] NUMBER";
  if (a.size() == 2 && a[0] == "--single") {
    const float v = ParseSingle(a[1]);
    PrintBracketed(cstr ? CStr(v) : Str(v));
  } else if (a.size() == 2 && a[0] == "--int") {
    // The integer form truncates the leading number and makes it a long long, so the integer
    // overload of Str or CStr is chosen.
    const long long v = static_cast<long long>(Fix(LeadingNumber(a[1])));
    PrintBracketed(cstr ? CStr(v) : Str(v));
  } else if (a.size() == 1) {
    const double v = LeadingNumber(a[0]);
    PrintBracketed(cstr ? CStr(v) : Str(v));
  } else {
    return Usage(usage);
  }
  return 0;
}

// str and cstr share every argument form and differ only in the flag passed to GeneralForm.
const KdcheckCommand str("str", "str [--single|--int] NUMBER",
                         "[text] of the plain number text (sign slot; double unless told)",
                         [](const Args& a) { return GeneralForm(a, false); });
const KdcheckCommand cstr("cstr", "cstr [--single|--int] NUMBER",
                          "[text] of the text-box number text (no sign slot, 0 before the point)",
                          [](const Args& a) { return GeneralForm(a, true); });

const KdcheckCommand zone(
    "zone", "zone ITEM [,|; ITEM]...",
    "[line] in print-zone form; an ITEM is i:INT, s:SINGLE, d:DOUBLE or t:TEXT, and "
    "\",\" and \";\" are arguments of their own",
    [](const Args& a) {
      // The zone collects items and separators in argument order and builds one line from them.
      PrintZone z;
      for (const auto& item : a) {
        if (item == ",") {
          z.Comma();
        } else if (item == ";") {
          z.Semicolon();
        } else if (item.size() >= 2 && item[1] == ':') {
          const std::string v = item.substr(2);
          switch (item[0]) {
            // 'i' truncates like the int forms above, so "i:3.7" prints as the integer 3.
            case 'i': z.Num(static_cast<long long>(Fix(LeadingNumber(v)))); break;
            case 's': z.Num(ParseSingle(v)); break;
            case 'd': z.Num(LeadingNumber(v)); break;
            case 't': z.Text(v); break;
            // Any unknown type letter stops the whole command with a usage error, and nothing is
            // printed.
            default: return Usage("zone ITEM [,|; ITEM]...");
          }
        } else {
          return Usage("zone ITEM [,|; ITEM]...");
        }
      }
      // The line is printed only after every item was accepted.
      PrintBracketed(z.str());
      return 0;
    });

const KdcheckCommand cint("cint", "cint NUMBER", "the 16-bit integer, rounded half to even",
                          [](const Args& a) {
                            if (a.size() != 1) return Usage("cint NUMBER");
                            std::printf("%d\n", CInt(LeadingNumber(a[0])));
                            return 0;
                          });
const KdcheckCommand intCmd("int", "int NUMBER", "the largest whole number not above NUMBER",
                            [](const Args& a) {
                              if (a.size() != 1) return Usage("int NUMBER");
                              // The result of Int is shown through CStr, so it appears in the
                              // text-box number form.
                              std::printf("%s\n", CStr(Int(LeadingNumber(a[0]))).c_str());
                              return 0;
                            });
const KdcheckCommand fix("fix", "fix NUMBER", "NUMBER truncated towards zero",
                         [](const Args& a) {
                           if (a.size() != 1) return Usage("fix NUMBER");
                           std::printf("%s\n", CStr(Fix(LeadingNumber(a[0]))).c_str());
                           return 0;
                         });
const KdcheckCommand val(
    "val", "val TEXT",
    "the leading number of TEXT: \"double D single S\", each in its shortest exact form",
    [](const Args& a) {
      if (a.size() != 1) return Usage("val TEXT");
      // to_chars without a format writes the shortest text that reads back to the same value. Its
      // end is one byte short of the buffer, so the terminating zero always fits.
      char d[40];
      char s[40];
      *std::to_chars(d, d + sizeof d - 1, LeadingNumber(a[0])).ptr = '\0';
      *std::to_chars(s, s + sizeof s - 1, LeadingNumberSingle(a[0])).ptr = '\0';
      std::printf("double %s single %s\n", d, s);
      return 0;
    });

}  // namespace
}  // namespace kadon
