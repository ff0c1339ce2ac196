// The step text as text: the cut of the file, the blocks, the rebuild and
// the line and step commands, without a widget.
#include "main/shell/steptext.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kadon {
namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(StepFileCutTest, CutsAtLineStartsOnly) {
  struct Case {
    const char* text;
    bool ok;
    const char* head;
    const char* steps;
    const char* tail;
  } cases[] = {
      // The model writer's layout.
      {"PROJ A\r\nSTEP 1 EXC1\r\nEXC 2\r\nSTEP 2 EXC2\r\nDESIGN\r\nX\r\nEND\r\n", true,
       "PROJ A\r\n", "STEP 1 EXC1\r\nEXC 2\r\nSTEP 2 EXC2\r\n", "DESIGN\r\nX\r\nEND\r\n"},
      // A title holding STEP, DESIGN and END moves nothing.
      {"EXTENDED STEPWISE DESIGN\r\nSTEP 1 STEPWISE\r\nEND\r\n", true,
       "EXTENDED STEPWISE DESIGN\r\n", "STEP 1 STEPWISE\r\n", "END\r\n"},
      // No STEP line: an empty step text before the end line.
      {"PROJ\r\nSOIL 1\r\nEND\r\n", true, "PROJ\r\nSOIL 1\r\n", "", "END\r\n"},
      // Lower case and leading blanks.
      {"p\r\n  step 1 a\r\n  end", true, "p\r\n", "  step 1 a\r\n", "  end"},
      {"", true, "", "", ""},
      {"PROJ\r\nSOIL\r\n", false, "", "", ""},
      {"PROJ\r\nSTEP 1\r\nEXC 3\r\n", false, "", "", ""},
  };
  for (const Case& c : cases) {
    StepFileCut cut;
    EXPECT_EQ(CutStepFile(T(c.text), cut), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(cut.head, T(c.head)) << c.text;
    EXPECT_EQ(cut.steps, T(c.steps)) << c.text;
    EXPECT_EQ(cut.tail, T(c.tail)) << c.text;
    EXPECT_EQ(JoinStepFile(cut), T(c.text)) << c.text;
  }
}

// The cut is where the file's parse says the steps begin and end: a design
// block between two steps, or one with a step command after it, is shown
// in the step it stands in; a block that closes the steps starts the tail;
// DEG ends the steps as END does; a file without steps takes the typed
// steps after its last record, not before an END among the records.
TEST(StepFileCutTest, TheCutIsWhereTheParseSaysTheStepsBeginAndEnd) {
  struct Case {
    const char* text;
    const char* head;
    const char* steps;
    const char* tail;
    int shown;  // steps on the page
  } cases[] = {
      {"PROJ A\r\nSTEP 1 A\r\nEXCAVATION 2\r\nDESIGN\r\n\r\nDSTRUT 1.5\r\nSTSIZE    H-300x300x10x15\r\n"
       "STEP 2 B\r\nEXCAVATION 4\r\n\r\nEND\r\n",
       "PROJ A\r\n",
       "STEP 1 A\r\nEXCAVATION 2\r\nDESIGN\r\n\r\nDSTRUT 1.5\r\nSTSIZE    H-300x300x10x15\r\nSTEP 2 B\r\n"
       "EXCAVATION 4\r\n\r\n",
       "END\r\n", 2},
      {"P\r\nSTEP 1 A\r\nDESIGN\r\nDSTRUT 1.5\r\nEXCAVATION 3\r\nEND\r\n", "P\r\n",
       "STEP 1 A\r\nDESIGN\r\nDSTRUT 1.5\r\nEXCAVATION 3\r\n", "END\r\n", 1},
      {"P\r\nSTEP 1 A\r\nEXC 2\r\n\r\nDESIGN\r\n\r\nDSTRUT 1.5\r\n\r\nEND\r\n", "P\r\n",
       "STEP 1 A\r\nEXC 2\r\n\r\n", "DESIGN\r\n\r\nDSTRUT 1.5\r\n\r\nEND\r\n", 1},
      {"P\r\nSTEP 1 A\r\nEXC 2\r\nSTEP 2 B\r\nDEG\r\nnote\r\n", "P\r\n", "STEP 1 A\r\nEXC 2\r\nSTEP 2 B\r\n",
       "DEG\r\nnote\r\n", 2},
      {"PROJECT A\r\nVWALL 1 16 .02 .0004 2.1E7 1.5 .4 .4 0\r\n\r\nEND\r\nSTRUT 1 1.5 .01 20 3 0 0 0 0\r\n"
       "\r\nEND\r\n",
       "PROJECT A\r\nVWALL 1 16 .02 .0004 2.1E7 1.5 .4 .4 0\r\n\r\nEND\r\nSTRUT 1 1.5 .01 20 3 0 0 0 0\r\n\r\n", "",
       "END\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StepFileCut cut;
    ASSERT_TRUE(CutStepFile(T(c.text), cut));
    EXPECT_EQ(cut.head, T(c.head));
    EXPECT_EQ(cut.steps, T(c.steps));
    EXPECT_EQ(cut.tail, T(c.tail));
    EXPECT_EQ(JoinStepFile(cut), T(c.text));
    EXPECT_EQ(SplitStepBlocks(cut.steps).Count(), c.shown);
  }
  // The page's rebuild numbers the steps and keeps the design lines as
  // written: a member's size name is the design program's text.
  StepFileCut cut;
  ASSERT_TRUE(CutStepFile(T(cases[0].text), cut));
  EXPECT_EQ(RenumberSteps(cut.steps),
            T("STEP 1 A \r\nEXCAVATION 2\r\nDESIGN\r\n\r\nDSTRUT 1.5\r\nSTSIZE    H-300x300x10x15\r\nSTEP 2 B \r\n"
              "EXCAVATION 4\r\n\r\n"));
  // Steps typed into the model without steps come after its last record.
  ASSERT_TRUE(CutStepFile(T(cases[4].text), cut));
  cut.steps = T("STEP 1 CUT\r\nEXCAVATION 2\r\n");
  EXPECT_EQ(JoinStepFile(cut), T("PROJECT A\r\nVWALL 1 16 .02 .0004 2.1E7 1.5 .4 .4 0\r\n\r\nEND\r\n"
                                 "STRUT 1 1.5 .01 20 3 0 0 0 0\r\n\r\nSTEP 1 CUT\r\nEXCAVATION 2\r\nEND\r\n"));
}

TEST(StepBlocksTest, SplitAndRebuildRenumber) {
  const QString text = T("junk\r\nSTEP 5 exc1\r\nexc 2\r\nSTEP 5, a,b c d e f g h i j\r\nSTEP 9\r\ngwl 1");
  StepTextBlocks b = SplitStepBlocks(text);
  ASSERT_EQ(b.Count(), 3);
  EXPECT_EQ(b.block0, T("JUNK\r\n"));
  EXPECT_EQ(b.startLine, (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(b.startPosition, (std::vector<int>{6, 26, 55}));
  EXPECT_EQ(RebuildStepText(b),
            T("STEP 1 EXC1 \r\nEXC 2\r\nSTEP 2 A B C D E F G H \r\nSTEP 3 \r\nGWL 1\r\n"));
  EXPECT_EQ(StepAtLine(b, 1), 1);
  EXPECT_EQ(StepAtLine(b, 3), 1);
  EXPECT_EQ(StepAtLine(b, 4), 2);
  EXPECT_EQ(StepAtLine(b, 9), 3);
  EXPECT_EQ(StepNumberText(b.blocks[2]), T("9"));
  EXPECT_EQ(UpperAscii(T("abc 토압 z")), T("ABC 토압 Z"));
}

TEST(StepLinesTest, CopyAndDeleteKeepTheCursor) {
  const QString text = T("STEP 1 A\r\nEXC 2\r\nGWL 3\r\n");
  // Line 1 (EXC 2) starts at 10.
  EXPECT_EQ(CopyLine(text, 12), T("STEP 1 A\r\nEXC 2\r\nEXC 2\r\nGWL 3\r\n"));
  EXPECT_EQ(DeleteLine(text, 12), T("STEP 1 A\r\nGWL 3\r\n"));
  EXPECT_EQ(CopyLine(text, 3), text);   // the first line: nothing
  EXPECT_EQ(DeleteLine(text, 3), text);
  // On the empty last line a copy adds an empty line.
  EXPECT_EQ(CopyLine(text, text.size()), text + "\r\n");
  // A last line typed without Enter is ended, not lost.
  EXPECT_EQ(CopyLine(T("STEP 1\r\nEXC 2"), 9), T("STEP 1\r\nEXC 2\r\nEXC 2\r\n"));
  EXPECT_EQ(LineIndexAt(text, 10), 1);
  EXPECT_EQ(LineIndexAt(text, 9), 0);
}

QString FiveSteps() {
  QString t;
  for (int i = 1; i <= 5; ++i) t += "STEP " + QString::number(i) + " S" + QString::number(i) + " \r\nEXC " + QString::number(i) + "\r\n";
  return t;
}

TEST(StepCommandsTest, DeleteStepRenumbersAndFillsTheClipboard) {
  const QString t = FiveSteps();
  const int inStep3 = static_cast<int>(t.indexOf(T("EXC 3")));
  QString clip;
  QString rest = DeleteStep(t, inStep3, clip);
  EXPECT_EQ(clip, T("STEP 3 S3 \r\nEXC 3\r"));
  EXPECT_EQ(rest, T("STEP 1 S1 \r\nEXC 1\r\nSTEP 2 S2 \r\nEXC 2\r\nSTEP 3 S4 \r\nEXC 4\r\n"
                    "STEP 4 S5 \r\nEXC 5\r\n"));
  EXPECT_FALSE(rest.contains(T("\n\n")));
}

TEST(StepCommandsTest, InsertACopyByItsNumber) {
  QString four;
  for (int i = 1; i <= 4; ++i) four += "STEP " + QString::number(i) + " S" + QString::number(i) + " \r\nX\r\n";
  struct Case {
    const char* number;
    const char* names;  // the step names in order afterwards
  } cases[] = {{"2", "S1 C S2 S3 S4"}, {"9", "S1 S2 S3 S4 C"}, {"0", "C S1 S2 S3 S4"},
               {"4", "S1 S2 S3 C S4"}, {"abc", "C S1 S2 S3 S4"}};
  for (const Case& c : cases) {
    QString out = InsertStepCopy(four, T(c.number), T("C"), T("Y\r\nZ"));
    StepTextBlocks b = SplitStepBlocks(out);
    ASSERT_EQ(b.Count(), 5) << c.number;
    QStringList names;
    for (int i = 0; i < 5; ++i) {
      const QString& block = b.blocks[static_cast<size_t>(i)];
      EXPECT_TRUE(block.startsWith("STEP " + QString::number(i + 1) + " ")) << c.number;
      names << block.section(u' ', 2, 2).trimmed();
      if (names.back() == u"C") {
        EXPECT_TRUE(block.endsWith(T("\r\nY\r\nZ\r\n"))) << c.number;
      }
    }
    EXPECT_EQ(names.join(u' '), T(c.names)) << c.number;
  }
}

TEST(StepCommandsTest, AddALineToAStep) {
  const QString t = FiveSteps();
  QString out;
  EXPECT_FALSE(AddLineToStep(t, 7, T("GWL 1"), out));
  ASSERT_TRUE(AddLineToStep(t, 3, T("gwl 1 "), out));
  EXPECT_TRUE(out.contains(T("STEP 3 S3 \r\nEXC 3\r\nGWL 1 \r\nSTEP 4")));
}

TEST(StepCommandsTest, TheCommandListEntryOfALine) {
  struct Case {
    const char* line;
    int index;
  } cases[] = {
      {"PECK1 0.2", 4},        {"peck 1", 3},        {"PECKX", 0},
      {"CON STR 1", 16},       {"REM,ANC 1", 22},
      {"CONSTRUCTION STRUT 1", 16}, {"CONST ANCHOR 2", 17}, {"CONSTRUCTION 3", 15},
      {"REMOVE", 20},          {"REMOVE SLAB 1", 23}, {"ARCHING 1", 0},
      {"", 0},                 {"EXCAVATION 5.0", 14}, {"SLIP", 27},
      {"GWL 3 4", 8},          {"INSERTION CHECK", 25},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkIndexForLine(T(c.line)), c.index) << c.line;
  EXPECT_EQ(StepCommands().size(), 28u);
  EXPECT_EQ(LineFieldsText(T("PECK1 0.2")), T("PECK1 0.2 "));
}

}  // namespace
}  // namespace kadon
