// Calls by name and the plotting scripts of the developer harness.
#include <fstream>

#include "tests/common/plotscript.h"
#include "tests/common/plottest.h"

namespace kadon {
namespace {

// Reads the file one line at a time; a file that cannot be opened yields an empty vector, so a
// missing expected file fails the comparison rather than throwing.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Runs a fixture script as `kdcheck plot` does and returns its output.
std::vector<std::string> RunScript(const std::string& path) {
  std::vector<PlotScriptLine> lines;
  std::string error;
  // EXPECT rather than ASSERT: gtest's ASSERT macros return from the enclosing function, which
  // only works in a void function. A parse failure is recorded and the output gathered so far is
  // still returned.
  EXPECT_TRUE(ReadPlotScript(path, lines, error)) << error;
  std::vector<std::string> out;
  // One sink collects the target's records, the runner's lines and the summary, so they appear in
  // call order.
  auto print = [&out](const std::string& l) { out.push_back(l); };
  RecordingTarget rec;
  rec.SetSink(print);
  clsplot1 plot;
  // Whatever kind the script asks for, the one recording target is returned after PoseAs(kind), so
  // every page kind logs into the same output.
  auto resolver = [&rec](int kind) -> DrawTarget* {
    rec.PoseAs(kind);
    return &rec;
  };
  EXPECT_TRUE(RunPlotScript(plot, lines, resolver, print, nullptr, error)) << error;
  // The summary lines follow the script's own output and are part of the expected file.
  PrintPlotSummary(plot, print);
  return out;
}

TEST(PlotScript, WorkedScriptGivesTheHandWorkedLog) {
  for (const char* name : {"core", "text"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string(KADON_TEST_DATA) + "/plot/" + name;
    // Compares line by line with the hand-worked file beside each script.
    EXPECT_EQ(RunScript(base + ".plot"), ReadLines(base + ".expected"));
  }
}

TEST(PlotScript, ParsesTextsTablesBooleansAndComments) {
  PlotScriptLine line;
  std::string error;
  // A doubled quote inside a text gives one quote, and a # inside quotes is kept as text. A table
  // may separate its numbers with commas or spaces.
  ASSERT_TRUE(ParsePlotScriptLine(
      "  ptext \"a \"\"b\"\" # c\" 1 -2.5e1 [1, 2 3] True False # comment", line, error))
      << error;
  EXPECT_EQ(line.name, "ptext");
  ASSERT_EQ(line.args.size(), 6u);
  EXPECT_EQ(line.args[0].text, "a \"b\" # c");
  EXPECT_EQ(line.args[1].number, 1);
  EXPECT_EQ(line.args[2].number, -25);
  EXPECT_EQ(line.args[3].table, (std::vector<double>{1, 2, 3}));
  // True parses to -1 and False to 0.
  EXPECT_EQ(line.args[4].number, -1);
  EXPECT_EQ(line.args[5].number, 0);

  // A line holding only a comment still parses, with an empty name.
  ASSERT_TRUE(ParsePlotScriptLine("   # only a comment", line, error));
  EXPECT_TRUE(line.name.empty());

  struct Bad {
    const char* text;
    const char* why;
  };
  for (const Bad& b : {Bad{"ptext \"open", "closing quote"}, Bad{"pline 1 2 x", "not a number"},
                       Bad{"ppolyline [1 2", "closing ]"}, Bad{"ppolyline [1 z] [1 2] 2 1", "table"},
                       Bad{"\"name\" 1", "member name"}}) {
    // Each bad line must be refused, and its error must contain the given phrase.
    EXPECT_FALSE(ParsePlotScriptLine(b.text, line, error)) << b.text;
    EXPECT_NE(error.find(b.why), std::string::npos) << error;
  }
}

TEST(PlotScript, CallsByNameCheckNamesAndArguments) {
  PlotOn t;
  // Names are matched without regard to case: PLINE and pline are one member.
  PlotCallResult r = CallPlotMember(t.plot, "PLINE", {PlotArg::Num(0), PlotArg::Num(0),
                                                      PlotArg::Num(1), PlotArg::Num(0),
                                                      PlotArg::Num(0), PlotArg::Num(1)},
                                    nullptr);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ValueAfter(Entries(t.rec, "Line").at(0), "color"), "32768");

  r = CallPlotMember(t.plot, "nosuch", {}, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("no member named nosuch"), std::string::npos);

  t.rec.ClearLog();
  r = CallPlotMember(t.plot, "pline", {PlotArg::Num(0)}, nullptr);  // too few
  EXPECT_FALSE(r.ok);
  // A short argument list is refused with the member's parameter list in the error.
  EXPECT_NE(r.error.find("x1 y1 x2 y2 Thick [test]"), std::string::npos);
  r = CallPlotMember(t.plot, "setPrinterType", {PlotArg::Num(1)}, nullptr);  // not a text
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("must be a text"), std::string::npos);
  EXPECT_TRUE(t.rec.Log().empty());  // refused calls call nothing

  // cx returns a value: world x 10 maps to 567 twips, at 56.7 twips a unit here.
  r = CallPlotMember(t.plot, "cx", {PlotArg::Num(10)}, nullptr);
  ASSERT_TRUE(r.value.has_value());
  EXPECT_DOUBLE_EQ(*r.value, 567);

  // Tables are given from their first element.
  r = CallPlotMember(t.plot, "ppolyline",
                     {PlotArg::List({1, 2, 3}), PlotArg::List({0, 1, 0}), PlotArg::Num(3),
                      PlotArg::Num(0)},
                     nullptr);
  ASSERT_TRUE(r.ok);
  // Three points make two segments, and the pen is left at the last point, x 3.
  EXPECT_EQ(Segs(t.rec).size(), 2u);
  EXPECT_EQ(t.plot.LastX(), 3);
}

TEST(PlotScript, EveryPublicMemberCanBeCalledByName) {
  std::vector<std::string> names;
  // The first word of each signature is the member's name.
  for (const std::string& s : PlotMemberSignatures()) names.push_back(Words(s).at(0));
  for (const char* member :
       {"Curxs", "Curys", "LastX", "LastY", "pKind", "cx", "cy", "ChangeOrint", "pbox",
        "pinitialize", "pcircle", "pcircledot", "pline", "ppolyline", "plinedot", "plinemmto",
        "plinerelto", "plineto", "plwidth", "pmovemmto", "pmoverelto", "pmoveto", "pwindow",
        "ticmark", "parrow", "SetOrint", "setBlackWhite", "setPrinterType", "GetPrinterMode",
        "GetPrinterMode1"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), member), names.end()) << member;
  }
}

}  // namespace
}  // namespace kadon
