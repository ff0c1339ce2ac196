/*
 * Calls members of the plotting class clsplot1 by name, with positional arguments held as data. A
 * single static table maps each member name to its argument-type string, its parameter text and a
 * lambda that unpacks the arguments through ArgReader and calls the member. CallPlotMember finds
 * the table entry, checks the argument count and kinds against the type string, and invokes the
 * lambda only after every check passes. PlotMemberSignatures walks the same table, so the table
 * order is also the listing order.
 */
#include "common/plotcalls.h"

#include <cctype>

#include "common/genSub.h"
#include "common/numtext.h"

namespace kadon {

namespace {

// Unchecked accessors over the argument vector. They read by index without testing kind or bounds,
// because CallPlotMember has already matched count and kinds. Has is the only test, used for
// optional trailing arguments. The reader keeps a reference, so it must not outlive the vector it
// was built from.
class ArgReader {
public:
  ArgReader(const std::vector<PlotArg>& args) : args_(args) {}
  bool Has(size_t i) const { return i < args_.size(); }
  double N(size_t i) const { return args_[i].number; }
  // Any nonzero number is true, NaN included, since NaN != 0 holds.
  bool B(size_t i) const { return args_[i].number != 0; }
  // Turns a number into a colour. A negative value or NaN gives 0, because NaN fails the v >= 0
  // test. A value above the 32-bit range is clamped to 0xFFFFFFFF.
  Colour C(size_t i) const {
    const double v = args_[i].number;
    if (!(v >= 0)) return 0;
    if (v > 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<Colour>(v);
  }
  const std::string& S(size_t i) const { return args_[i].text; }
  // A table given from its first element, placed at element 1.
  std::vector<double> T(size_t i) const {
    // Element 0 is padding, so the first given value lands at index 1: {5, 7} becomes {0, 5, 7}.
    std::vector<double> t(1, 0.0);
    t.insert(t.end(), args_[i].table.begin(), args_[i].table.end());
    return t;
  }

private:
  const std::vector<PlotArg>& args_;
};

using Invoke = std::function<std::optional<double>(clsplot1&, const ArgReader&,
                                                   const PlotTargetResolver&)>;

// One callable member. name is matched case-insensitively. params is the human-readable argument
// list used in error messages and signatures. types drives the count and kind checks.
struct Member {
  const char* name;
  // One letter per argument: n number, s text, t table; the arguments after
  // '|' may be left out.
  const char* types;
  const char* params;
  Invoke invoke;
};

// Gives lambdas that return nothing the same std::optional<double> return type as the
// value-returning ones, matching Invoke.
std::optional<double> None() { return std::nullopt; }

// Built once on the first call and shared afterwards. Lookup takes the first case-insensitive
// match, so names must stay distinct ignoring case. Entries returning a value (Curxs, cx and so
// on) give it through the optional, while drawing calls give nullopt.
const std::vector<Member>& Members() {
  using A = const ArgReader&;
  using R = const PlotTargetResolver&;
  static const std::vector<Member> members = {
      {"Curxs", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.Curxs()); }},
      {"Curys", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.Curys()); }},
      {"LastX", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.LastX()); }},
      {"LastY", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.LastY()); }},
      {"pKind", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.pKind()); }},
      {"cx", "n", "X", [](clsplot1& p, A a, R) { return std::optional<double>(p.cx(a.N(0))); }},
      {"cy", "n", "Y", [](clsplot1& p, A a, R) { return std::optional<double>(p.cy(a.N(0))); }},
      {"ChangeOrint", "n", "orient",
       [](clsplot1& p, A a, R) { p.ChangeOrint(a.N(0)); return None(); }},
      {"pbox", "nnnnn", "x1 y1 x2 y2 Thick",
       [](clsplot1& p, A a, R) { p.pbox(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4)); return None(); }},
      {"pinitialize", "nnnnn", "xorg1 yorg1 xnlg1 ynlg1 outport1",
       [](clsplot1& p, A a, R r) {
         // The resolver is optional: an empty std::function tests false and pinitialize then gets
         // a null target. Otherwise the fifth argument, converted by CInt, picks the target kind.
         DrawTarget* t = r ? r(CInt(a.N(4))) : nullptr;
         p.pinitialize(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), t);
         return None();
       }},
      {"pcircle", "nnnnnn", "X Y r a1 a2 th",
       [](clsplot1& p, A a, R) {
         p.pcircle(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5));
         return None();
       }},
      {"pcircledot", "nnnnnnnn", "X Y r a1 a2 th l1 l2",
       [](clsplot1& p, A a, R) {
         p.pcircledot(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5), a.N(6), a.N(7));
         return None();
       }},
      {"pline", "nnnnn|n", "x1 y1 x2 y2 Thick [test]",
       [](clsplot1& p, A a, R) {
         // The sixth argument is optional, and when it is left out the test flag is false.
         p.pline(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.Has(5) && a.B(5));
         return None();
       }},
      {"ppolyline", "ttnn", "[Xp] [Yp] np Thick",
       [](clsplot1& p, A a, R) {
         // Both tables are padded so that element 1 holds the first point.
         const std::vector<double> xs = a.T(0), ys = a.T(1);
         p.ppolyline(xs, ys, a.N(2), a.N(3));
         return None();
       }},
      {"plinedot", "nnnnnnn", "x1 y1 x2 y2 Thick l1 l2",
       [](clsplot1& p, A a, R) {
         p.plinedot(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5), a.N(6));
         return None();
       }},
      {"plinemmto", "nnnnn", "X mx Y my Thick",
       [](clsplot1& p, A a, R) {
         p.plinemmto(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4));
         return None();
       }},
      {"plinerelto", "nnn", "ux uy Thick",
       [](clsplot1& p, A a, R) { p.plinerelto(a.N(0), a.N(1), a.N(2)); return None(); }},
      {"plineto", "nnn", "x2 y2 Thick",
       [](clsplot1& p, A a, R) { p.plineto(a.N(0), a.N(1), a.N(2)); return None(); }},
      {"plwidth", "n", "lw", [](clsplot1& p, A a, R) { p.plwidth(a.N(0)); return None(); }},
      {"pmovemmto", "nnnn", "X mx Y my",
       [](clsplot1& p, A a, R) { p.pmovemmto(a.N(0), a.N(1), a.N(2), a.N(3)); return None(); }},
      {"pmoverelto", "nn", "ux uy",
       [](clsplot1& p, A a, R) { p.pmoverelto(a.N(0), a.N(1)); return None(); }},
      {"pmoveto", "nn", "X Y",
       [](clsplot1& p, A a, R) { p.pmoveto(a.N(0), a.N(1)); return None(); }},
      {"pwindow", "nnnnnnnnn", "xbot xubot xtop xutop ybot yubot ytop yutop mode",
       [](clsplot1& p, A a, R) {
         p.pwindow(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5), a.N(6), a.N(7), a.N(8));
         return None();
       }},
      {"ticmark", "nnnnn", "X Y size typ Thick",
       [](clsplot1& p, A a, R) {
         p.ticmark(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4));
         return None();
       }},
      {"parrow", "nnnnnn", "X Y L w ang1 th",
       [](clsplot1& p, A a, R) {
         p.parrow(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5));
         return None();
       }},
      {"SetOrint", "n", "orint", [](clsplot1& p, A a, R) { p.SetOrint(a.N(0)); return None(); }},
      {"setBlackWhite", "n", "black",
       [](clsplot1& p, A a, R) { p.setBlackWhite(a.B(0)); return None(); }},
      {"setPrinterType", "s", "\"t\"",
       [](clsplot1& p, A a, R) { p.setPrinterType(a.S(0)); return None(); }},
      {"GetPrinterMode", "n", "Flag",
       [](clsplot1& p, A a, R) { p.GetPrinterMode(a.B(0)); return None(); }},
      {"GetPrinterMode1", "n", "Flag",
       [](clsplot1& p, A a, R) { p.GetPrinterMode1(a.B(0)); return None(); }},
      {"ChangeFont", "s", "\"FontName\"",
       [](clsplot1& p, A a, R) { p.ChangeFont(a.S(0)); return None(); }},
      {"pclear", "n", "mode", [](clsplot1& p, A a, R) { p.pclear(a.N(0)); return None(); }},
      {"pfill", "nnnnn", "x1 y1 x2 y2 color",
       [](clsplot1& p, A a, R) { p.pfill(a.N(0), a.N(1), a.N(2), a.N(3), a.C(4)); return None(); }},
      {"pFillBox", "nnnnn", "x1 y1 x2 y2 color",
       [](clsplot1& p, A a, R) {
         p.pFillBox(a.N(0), a.N(1), a.N(2), a.N(3), a.C(4));
         return None();
       }},
      {"pFillCircle", "nnnn", "X Y r color",
       [](clsplot1& p, A a, R) { p.pFillCircle(a.N(0), a.N(1), a.N(2), a.C(3)); return None(); }},
      {"pFillEllipse", "nnnnnn", "X Y r ang e color",
       [](clsplot1& p, A a, R) {
         p.pFillEllipse(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.C(5));
         return None();
       }},
      {"pFillPoly", "ttnn", "[X] [Y] n color",
       [](clsplot1& p, A a, R) {
         const std::vector<double> xs = a.T(0), ys = a.T(1);
         p.pFillPoly(xs, ys, a.N(2), a.C(3));
         return None();
       }},
      {"pformvalue", "nnnsn", "v X Y \"fmt\" Height",
       [](clsplot1& p, A a, R) {
         p.pformvalue(a.N(0), a.N(1), a.N(2), a.S(3), a.N(4));
         return None();
       }},
      {"pgrid", "nnnnnnnnnnnnnnn",
       "xbot xubot xtop xutop xdiv xdiv1 ybot yubot ytop yutop ydiv ydiv1 mode maincolor subcolor",
       [](clsplot1& p, A a, R) {
         p.pgrid(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5), a.N(6), a.N(7), a.N(8), a.N(9),
                 a.N(10), a.N(11), a.N(12), a.C(13), a.C(14));
         return None();
       }},
      {"ptext", "snnn", "\"ts\" X Y Height",
       [](clsplot1& p, A a, R) { p.ptext(a.S(0), a.N(1), a.N(2), a.N(3)); return None(); }},
      {"ptextR", "snnnn|s", "\"ts\" X Y ang Height [\"FontName\"]",
       [](clsplot1& p, A a, R) {
         // A missing font name is passed as an empty string.
         p.ptextR(a.S(0), a.N(1), a.N(2), a.N(3), a.N(4), a.Has(5) ? a.S(5) : std::string());
         return None();
       }},
      {"ptextRt", "snnn", "\"ts\" X Y Height",
       [](clsplot1& p, A a, R) { p.ptextRt(a.S(0), a.N(1), a.N(2), a.N(3)); return None(); }},
      {"ptextC", "snnnn", "\"ts\" a b Y Height",
       [](clsplot1& p, A a, R) {
         p.ptextC(a.S(0), a.N(1), a.N(2), a.N(3), a.N(4));
         return None();
       }},
      {"pvtext", "snnnnn", "\"t\" X Y space hanmode Height",
       [](clsplot1& p, A a, R) {
         p.pvtext(a.S(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5));
         return None();
       }},
      {"ptheight", "n", "th", [](clsplot1& p, A a, R) { p.ptheight(a.N(0)); return None(); }},
      {"pvalue", "nnnnnn", "v X Y n f Height",
       [](clsplot1& p, A a, R) {
         p.pvalue(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5));
         return None();
       }},
      {"SkipPage", "", "", [](clsplot1& p, A, R) { p.SkipPage(); return None(); }},
      {"SkipPage1", "", "", [](clsplot1& p, A, R) { p.SkipPage1(); return None(); }},
      {"EndPlot", "", "", [](clsplot1& p, A, R) { p.EndPlot(); return None(); }},
      {"Clear", "", "", [](clsplot1& p, A, R) { p.Clear(); return None(); }},
      {"ChangeFontStyle", "ns", "mode \"truefalse\"",
       [](clsplot1& p, A a, R) { p.ChangeFontStyle(a.N(0), a.S(1)); return None(); }},
      {"pfillMode", "n", "mode", [](clsplot1& p, A a, R) { p.pfillMode(a.N(0)); return None(); }},
      {"ChangeColor", "nn", "color BackorFore",
       [](clsplot1& p, A a, R) { p.ChangeColor(a.C(0), a.N(1)); return None(); }},
      {"pfloodfill", "nnnn", "X Y BorderColor FillColor",
       [](clsplot1& p, A a, R) { p.pfloodfill(a.N(0), a.N(1), a.C(2), a.C(3)); return None(); }},
      {"plotpicture", "snn", "\"file\" X Y",
       [](clsplot1& p, A a, R) {
         // A true return from the member is reported as -1 and false as 0.
         return std::optional<double>(p.plotpicture(a.S(0), a.N(1), a.N(2)) ? -1 : 0);
       }},
      {"PaintPicture", "snn", "\"file\" X Y",
       [](clsplot1& p, A a, R) {
         // The picture is loaded through the plot's bound target. With no target, pic stays null
         // and its raw pointer is passed on.
         std::shared_ptr<Picture> pic =
             p.Target() != nullptr ? p.Target()->LoadPicture(a.S(0)) : nullptr;
         return std::optional<double>(p.PaintPicture(pic.get(), a.N(1), a.N(2)) ? -1 : 0);
       }},
      {"PrintPicture", "snn|n", "\"file\" X Y [per]",
       [](clsplot1& p, A a, R) {
         // A missing fourth argument is passed as 0.
         return std::optional<double>(
             p.PrintPicture(a.S(0), a.N(1), a.N(2), a.Has(3) ? a.N(3) : 0) ? -1 : 0);
       }},
  };
  return members;
}

// Case-insensitive equality. The unsigned char cast keeps std::tolower defined for bytes above
// 127, and differing lengths fail before any character is compared.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Any type letter other than s or t, including n, reads as a number.
const char* KindName(char type) {
  switch (type) {
    case 's': return "a text";
    case 't': return "a table";
    default: return "a number";
  }
}

}  // namespace

// Every refusal returns with ok false and an error, before anything is called.
PlotCallResult CallPlotMember(clsplot1& plot, std::string_view name,
                              const std::vector<PlotArg>& args,
                              const PlotTargetResolver& resolver) {
  PlotCallResult result;
  const Member* member = nullptr;
  for (const Member& m : Members()) {
    if (SameName(m.name, name)) {
      member = &m;
      break;
    }
  }
  if (member == nullptr) {
    result.error = "no member named " + std::string(name);
    return result;
  }
  // Letters before '|' are required and the rest are optional. For "nnnnn|n" the bar is at 5, so
  // required is 5 and total is 6. Without a bar, both equal the string length.
  const std::string types = member->types;
  const size_t bar = types.find('|');
  const size_t required = bar == std::string::npos ? types.size() : bar;
  const size_t total = bar == std::string::npos ? types.size() : types.size() - 1;
  if (args.size() < required || args.size() > total) {
    // For a member with no parameters, params is empty and the message reads e.g. "Curxs takes no
    // arguments".
    result.error = std::string(member->name) + " takes " + member->params;
    if (std::string(member->params).empty()) result.error += "no arguments";
    return result;
  }
  size_t t = 0;
  // t walks the type string alongside i, stepping over the bar once. For pline with six arguments,
  // i = 5 meets '|' at t = 5 and checks t = 6. The earlier count check keeps t inside the string.
  for (size_t i = 0; i < args.size(); ++i, ++t) {
    if (types[t] == '|') ++t;
    const char want = types[t];
    const PlotArg::Kind kind = want == 's'   ? PlotArg::Kind::Text
                               : want == 't' ? PlotArg::Kind::Table
                                             : PlotArg::Kind::Number;
    if (args[i].kind != kind) {
      // Argument positions in the message are 1-based.
      result.error = std::string(member->name) + ": argument " + std::to_string(i + 1) +
                     " must be " + KindName(want) + " (" + member->params + ")";
      return result;
    }
  }
  // value is nullopt for members that only draw or set state.
  result.value = member->invoke(plot, ArgReader(args), resolver);
  result.ok = true;
  return result;
}

// Lines follow table order. A member without parameters is listed by its name alone, with no
// trailing space.
std::vector<std::string> PlotMemberSignatures() {
  std::vector<std::string> lines;
  for (const Member& m : Members()) {
    std::string line = m.name;
    if (*m.params != '\0') line += std::string(" ") + m.params;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace kadon
