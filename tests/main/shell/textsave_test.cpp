// The text page's saving, saving under another name, print-mode frame and
// printing in both modes.
#include <sys/stat.h>

#include <cmath>
#include <dirent.h>

#include "common/genSub.h"
#include "common/recordingtarget.h"
#include "main/model/config.h"
#include "main/shell/textprint.h"
#include "platform/core/files.h"
#include "platform/core/gccwarnings.h"
#include "platform/core/printerrecord.h"
#include "platform/core/textfile.h"
#include "tests/main/shell/kdtest.h"

namespace kadon::test {
namespace {

// Fixture for the text-page tests. Each test starts with wall1.dat in a models folder under home,
// and with a kadon.cfg whose last line names that file. The first test's save writes wall1.dat, so
// that file is what Start() shows.
class TextSaveTest : public KdTest {
protected:
  void SetUp() override {
    KdTest::SetUp();
    m = home + "/models";
    MakeFolder(m);
    model = m + "/wall1.dat";
    // CR LF line ends, which the byte-for-byte checks below compare against, so the unedited model
    // reads back as "WALL1\r\nSTEP 1 EXC\r\nEND\r\n".
    WriteCrLf(model, {"WALL1", "STEP 1 EXC", "END"});
    // Nine lines with the model path last. After a save under another name the file has ten lines,
    // with the new path at index 8 and this one pushed down to index 9.
    ASSERT_TRUE(WriteAllLinesAtomic(home + "/kadon.cfg",
                                    {"Notepad.exe", "M.exe", "", "", "", "1", "인쇄   0      0",
                                     "확대   1      1", model}));
  }
  // m is the models folder and model is the wall1.dat path inside it.
  std::string m, model;
};

// An edited model is written with CR LF ends and the typed text after them. An unedited listing is
// written back untouched, including its form feeds and its missing final break.
TEST_F(TextSaveTest, SaveWritesTheEditedTextAndKeepsAnUneditedFileByteForByte) {
  mdiKadon& w = Start();
  w.Richtxt->moveCursor(QTextCursor::End);
  w.Richtxt->insertPlainText(QString::fromUtf8("토압"));
  w.cmdSave_Click();
  // The Hangul was inserted after the final CR LF, so it comes last as the four bytes shown, with
  // no line break added after it.
  EXPECT_EQ(ReadBytes(model), "WALL1\r\nSTEP 1 EXC\r\nEND\r\n\xC5\xE4\xBE\xD0");

  // A listing with form feeds, Hangul and no final line break.
  const std::string listing = m + "/wall1.out";
  // Form feeds, an encoded Hangul run and no trailing CR LF. Any change made on load or save to
  // line ends, encoding or the last line would alter at least one of these bytes.
  const std::string bytes = "\x0C\r\n\r\n  K A D O N \xC5\xE4\xBE\xD0\r\n\x0C\r\nlast";
  WriteBytes(listing, bytes);
  // Shows wall1.out, the listing beside the current model; the save that follows must not rewrite
  // it.
  w.mnuOutput_Click();
  w.cmdSave_Click();
  EXPECT_EQ(ReadBytes(listing), bytes);
}

// FailNextCommitForTesting makes the next atomic commit fail. The save must then log exactly one
// box naming the model's path, and the file must keep its old bytes.
TEST_F(TextSaveTest, AFailedSaveIsReportedAndLeavesTheFile) {
  mdiKadon& w = Start();
  w.SetRichText("changed\r\n");
  ClearLog();
  AtomicTextFile::FailNextCommitForTesting();
  w.cmdSave_Click();
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find(model), std::string::npos);
  EXPECT_EQ(ReadBytes(model), "WALL1\r\nSTEP 1 EXC\r\nEND\r\n");
}

TEST_F(TextSaveTest, SaveUnderAnotherName) {
  mdiKadon& w = Start();
  // A listing: another extension gives the message and the dialog again.
  WriteCrLf(m + "/wall1.out", {"listing"});
  w.mnuOutput_Click();
  ClearLog();
  // Answers feed the boxes in order: the file dialog gets x.txt, the extension message gets ok,
  // and the repeated dialog gets cancel, which gives three logged boxes.
  Answers(m + "/x.txt,ok,cancel");
  w.cmdSaveAs_Click();
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].kind, "save");
  EXPECT_EQ(log[0].text, "다른 이름으로 저장");
  // Filter in "description|pattern" pairs; .out comes first because the page shows a listing.
  EXPECT_EQ(log[0].style, "OUT Files (*.out)|*.out|All Files (*.*)|*.*");
  EXPECT_EQ(log[1].text, "확장자가 .out인 파일을 선택 하십시오");
  // Cancelling the repeated dialog after the wrong extension writes nothing.
  EXPECT_FALSE(FileExists(m + "/x.txt"));

  // The model as wall2.dat: written, shown, made current.
  w.mnuInput_Click();
  const std::string wall2 = m + "/wall2.dat";
  Answers(wall2);
  w.cmdSaveAs_Click();
  // The page was unedited, so the copy holds exactly the model's bytes.
  EXPECT_EQ(ReadBytes(wall2), "WALL1\r\nSTEP 1 EXC\r\nEND\r\n");
  EXPECT_EQ(w.lblFileName->text().toStdString(), wall2);
  // FileItem(4) is the first recent-file menu entry, shown with the "&1 " prefix ahead of the new
  // path.
  EXPECT_EQ(w.FileItem(4)->text().toStdString(), "&1 " + wall2);
  std::vector<std::string> cfg;
  ReadAllLines(home + "/kadon.cfg", cfg);
  // Nine lines become ten: the new path takes index 8 and the old model moves to index 9.
  ASSERT_EQ(cfg.size(), 10u);
  EXPECT_EQ(cfg[8], wall2);
  EXPECT_EQ(cfg[9], model);
  w.SetRichText("EDITED\r\n");
  // Save now goes to wall2.dat, the current file, and leaves wall1.dat alone.
  w.cmdSave_Click();
  EXPECT_EQ(ReadBytes(wall2), "EDITED\r\n");
  EXPECT_EQ(ReadBytes(model), "WALL1\r\nSTEP 1 EXC\r\nEND\r\n");

  // A .back: neither the list nor the configuration file changes.
  WriteCrLf(m + "/wall2.back", {"STE 1"});
  // Shows wall2.back, the .back file beside the current model wall2.dat.
  w.mnuBack_Click();
  const std::string before = ReadBytes(home + "/kadon.cfg");
  Answers(m + "/copy.back");
  w.cmdSaveAs_Click();
  EXPECT_EQ(ReadBytes(m + "/copy.back"), "STE 1\r\n");
  EXPECT_EQ(ReadBytes(home + "/kadon.cfg"), before);
  // RecentFiles is indexed from 1 here; slot 1 still holds wall2.dat after the .back copy.
  EXPECT_EQ(RecentFiles[1], wall2);

  // An existing target: cancel, no (dialog again), yes.
  WriteCrLf(m + "/old.back", {"OLD"});
  ClearLog();
  // Cancel at the overwrite question writes nothing, so the log holds the dialog and then the
  // question.
  Answers(m + "/old.back,cancel");
  w.cmdSaveAs_Click();
  EXPECT_EQ(ReadBytes(m + "/old.back"), "OLD\r\n");
  log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].text,
            "파일 " + m + "/old.back 이(가) 이미있습니다.\\r\\n덧 씌워서 저장하시겠습니까 ? ");
  ClearLog();
  // No returns to the dialog, which is then cancelled: dialog, question, dialog, three boxes in
  // all.
  Answers(m + "/old.back,no,cancel");
  w.cmdSaveAs_Click();
  EXPECT_EQ(Log().size(), 3u);
  EXPECT_EQ(ReadBytes(m + "/old.back"), "OLD\r\n");
  // Yes overwrites old.back with the .back page's text.
  Answers(m + "/old.back,yes");
  w.cmdSaveAs_Click();
  EXPECT_EQ(ReadBytes(m + "/old.back"), "STE 1\r\n");
}

// Saving the model under a new .dat name hides the model and step frames.
TEST_F(TextSaveTest, SaveAsAnotherModelClosesThePages) {
  mdiKadon& w = Start();
  w.frmeModel->show();
  w.frmeStep->show();
  Answers(m + "/wall3.dat");
  w.cmdSaveAs_Click();
  EXPECT_FALSE(w.frmeModel->isVisible());
  EXPECT_FALSE(w.frmeStep->isVisible());
}

TEST_F(TextSaveTest, PrintModeFrame) {
  mdiKadon& w = Start();
  // Defaults before the frame is opened: eight fonts, four styles, six sizes, and the user mode
  // checked.
  EXPECT_EQ(w.cmbFont->count(), 8);
  EXPECT_EQ(w.cmbFont->currentText().toStdString(), "굴림체");
  EXPECT_EQ(w.cmbFont->itemText(7).toStdString(), "바탕체");
  EXPECT_EQ(w.cmbFontStyle->count(), 4);
  EXPECT_EQ(w.cmbFontStyle->currentIndex(), 0);
  EXPECT_EQ(w.cmbFontStyle->itemText(3).toStdString(), "굵게기울임꼴");
  EXPECT_EQ(w.cmbSize->count(), 6);
  EXPECT_EQ(w.cmbSize->currentText().toStdString(), "10");
  EXPECT_TRUE(w.optUser->isChecked());

  w.mnuPrintMode_Click();
  EXPECT_TRUE(w.frmePrintMode->isVisible());
  EXPECT_EQ(w.txtLmr->text().toStdString(), "10");
  // Centred across an 800-pixel width: x = (800 − width) / 2.
  EXPECT_EQ(w.frmePrintMode->x(), (800 - w.frmePrintMode->width()) / 2);
  QWidget* fast[] = {w.frmeFast, w.lblLmr, w.txtLmr};
  QWidget* user[] = {w.frmeUser, w.lblFont, w.lblFontStyle, w.lblSize, w.cmbFont,
                     w.cmbFontStyle, w.cmbSize, w.frmeEffect, w.chk1, w.chk2};
  // With the user mode checked, only the user group is enabled; clicking optFast swaps the two
  // groups.
  for (QWidget* c : fast) EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  for (QWidget* c : user) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
  w.optFast->click();
  for (QWidget* c : fast) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
  for (QWidget* c : user) EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();

  struct Case {
    const char* text;
    int margin;
  } cases[] = {{"11.5", 12}, {"10.5", 10}, {"abc", 0}, {"99999", 32767}, {"3", 3}};
  for (const Case& c : cases) {
    // Each case reopens the frame, since cmdModeSave_Click closes it.
    w.mnuPrintMode_Click();
    w.txtLmr->setText(c.text);
    w.cmdModeSave_Click();
    EXPECT_EQ(w.FastPrintMargin(), c.margin) << c.text;
    EXPECT_FALSE(w.frmePrintMode->isVisible());
  }
  // Cancel keeps the margin; Esc presses it.
  w.mnuPrintMode_Click();
  w.txtLmr->setText("7");
  // Escape acts as Cancel: the frame hides, the "7" is dropped, and the margin stays at 3 from the
  // last case. optFast, clicked earlier, stays checked.
  QTest::keyClick(w.txtLmr, Qt::Key_Escape);
  EXPECT_FALSE(w.frmePrintMode->isVisible());
  EXPECT_EQ(w.FastPrintMargin(), 3);
  EXPECT_TRUE(w.optFast->isChecked());
}

// The raw print command is a stub that copies the file it is given.
class FastPrintTest : public TextSaveTest {
protected:
  // The stub copies its second argument onto its first. KADON_RAW_PRINT holds the stub followed by
  // dir/printed, and the file being printed arrives as the second argument, so dir/printed ends up
  // holding exactly what was sent.
  void SetUp() override {
    TextSaveTest::SetUp();
    stub = dir / "stub.sh";
    WriteBytes(stub, "#!/bin/sh\ncp \"$2\" \"$1\"\n");
    // Execute bits, so the stub can run as a command.
    chmod(stub.c_str(), 0755);
    setenv("KADON_RAW_PRINT", (stub + " " + (dir / "printed")).c_str(), 1);
  }
  void TearDown() override {
    // Unset before the base teardown so that no later test inherits the stub.
    unsetenv("KADON_RAW_PRINT");
    TextSaveTest::TearDown();
  }
  // Opens the frame, picks fast mode, sets the margin and saves, which leaves fast printing chosen
  // with that margin.
  void ChooseFast(mdiKadon& w, const std::string& margin) {
    w.mnuPrintMode_Click();
    w.optFast->click();
    w.txtLmr->setText(QString::fromStdString(margin));
    w.cmdModeSave_Click();
  }
  std::string stub;
};

TEST_F(FastPrintTest, MarginsAndPagesOfTheRawCopy) {
  mdiKadon& w = Start();
  WriteCrLf(m + "/notes.txt", {"one", "", "two"});
  Answers(m + "/notes.txt");
  // The file is shown on the page but refused as a model, and the label carries the "* 파일명: "
  // prefix.
  w.mnuFileItem_Click(2);  // shown, then refused as a model
  ASSERT_EQ(w.lblFileName->text().toStdString(), "* 파일명: " + m + "/notes.txt");

  ChooseFast(w, "0");
  w.cmdPrint_Click();
  EXPECT_EQ(ReadBytes(dir / "printed"), "one\r\n\r\ntwo\r\n");
  ChooseFast(w, "3");
  w.cmdPrint_Click();
  // A margin of 3 prefixes every line with three spaces, the empty line too; each line keeps its
  // CR LF.
  EXPECT_EQ(ReadBytes(dir / "printed"), "   one\r\n   \r\n   two\r\n");

  // A model of exactly 57 lines, its kind in mixed case.
  std::vector<std::string> lines;
  // A .Dat file in mixed case is still printed as a model. Four empty lines lead, each line gets
  // the margin of 2, and the copy ends with a form feed, four empty lines and a second form feed.
  std::string expected = "\r\n\r\n\r\n\r\n";
  for (int i = 1; i <= 57; ++i) {
    KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
    lines.push_back("L" + std::to_string(i));
    KADON_GCC12_RESTRICT_ON
    expected += "  L" + std::to_string(i) + "\r\n";
  }
  expected += "\x0C\r\n\r\n\r\n\r\n\r\n\x0C\r\n";
  WriteCrLf(m + "/wall1.Dat", lines);
  w.FileEdit(QString::fromStdString(m + "/wall1.Dat"));
  ChooseFast(w, "2");
  w.cmdPrint_Click();
  EXPECT_EQ(ReadBytes(dir / "printed"), expected);

  // No copy is left anywhere in sight.
  for (const std::string& folder : {m, home, CurrentFolder()}) {
    for (const char* name : {"temp", "tt.tot", "code.bat"}) {
      EXPECT_FALSE(FileExists(folder + "/" + name)) << folder << "/" << name;
    }
  }
  // A command that cannot be started: one box.
  setenv("KADON_RAW_PRINT", (dir / "no-such-command").c_str(), 1);
  ClearLog();
  w.cmdPrint_Click();
  EXPECT_EQ(Log().size(), 1u);
}

// Documents of a recording: the Print lines of each document that drew.
std::vector<std::vector<std::string>> Documents(const RecordingTarget& target) {
  // Starts with one open document. Print lines join the last document, and an EndDoc opens a new
  // one only after a document that drew, so documents with no lines are merged away.
  std::vector<std::vector<std::string>> docs(1);
  for (const std::string& line : target.Log()) {
    if (line.rfind("Print ", 0) == 0) docs.back().push_back(line);
    if (line == "EndDoc" && !docs.back().empty()) docs.emplace_back();
  }
  // Drops the document left open after the last EndDoc. Print lines with no EndDoc after them go
  // with it, and an empty log gives no documents.
  docs.pop_back();
  return docs;
}

// "Print "text" at X Y size S": the text and the position in mm of the
// line's base (the print position is 0.8 text heights of 20 twips a point
// above it).
struct PrintedLine {
  std::string text;
  double x, y;
};
// Text is taken between the first and last quote. Twips become mm at 56.7 a mm, and y is raised by
// 0.8 × 20 × size twips to the base. Example: size 10 adds 160, so y = 1541 gives (1541 + 160) /
// 56.7 = 30 mm.
PrintedLine Parse(const std::string& line, int size) {
  size_t q1 = line.find('"'), q2 = line.rfind('"');
  PrintedLine p;
  p.text = line.substr(q1 + 1, q2 - q1 - 1);
  double x = 0, y = 0;
  // If the scan fails, x and y stay 0.
  std::sscanf(line.c_str() + q2 + 1, " at %lf %lf", &x, &y);
  p.x = x / 56.7;
  p.y = (y + 0.8 * 20 * size) / 56.7;
  return p;
}

class PagePrintTest : public TextSaveTest {
protected:
  // Shows the file on the page, sends page printing to the recorder and clears its log, so only
  // this print's commands remain.
  void PrintShown(mdiKadon& w, const std::string& path) {
    w.FileEdit(QString::fromStdString(path));
    w.SetPrinterTargetForTesting(&target);
    target.ClearLog();
    w.cmdPrint_Click();
  }
  RecordingTarget target{1};
};

// 130 lines split 62, 62 and 6 across three documents. Every line sits at x = 30 mm, and the lines
// step 4 mm down from 30 mm, so the 62nd line of a page is at 274 mm.
TEST_F(PagePrintTest, ATextOf130LinesGivesPagesOf62) {
  mdiKadon& w = Start();
  std::vector<std::string> lines;
  for (int i = 1; i <= 130; ++i) lines.push_back("line " + std::to_string(i));
  WriteCrLf(m + "/long.txt", lines);
  // Style index 3 is bold italic, as the next test shows; chk2 turns on the underline checked
  // below.
  w.cmbFontStyle->setCurrentIndex(3);
  w.chk2->setChecked(true);
  PrintShown(w, m + "/long.txt");
  auto docs = Documents(target);
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].size(), 62u);
  EXPECT_EQ(docs[1].size(), 62u);
  EXPECT_EQ(docs[2].size(), 6u);
  int n = 0;
  for (const auto& doc : docs) {
    for (size_t k = 0; k < doc.size(); ++k) {
      PrintedLine p = Parse(doc[k], 10);
      EXPECT_EQ(p.text, "line " + std::to_string(++n));
      EXPECT_NEAR(p.x, 30, 1e-6);
      EXPECT_NEAR(p.y, 30 + 4.0 * static_cast<double>(k), 1e-6);
    }
  }
  const auto& log = target.Log();
  auto has = [&](const std::string& l) { return std::find(log.begin(), log.end(), l) != log.end(); };
  // Either font name is accepted.
  EXPECT_TRUE(has("FontName NanumGothicCoding") || has("FontName 굴림체"));
  EXPECT_TRUE(has("FontBold 1"));
  EXPECT_TRUE(has("FontItalic 1"));
  EXPECT_TRUE(has("FontUnderline 1"));
  EXPECT_FALSE(has("FontStrikethru 1"));
}

// PageLeftEdge narrows as the size grows, from 36 mm at size 7 to 25 mm at size 12. The style
// index maps to regular, italic, bold and bold italic, and strikethrough is set only in the case
// that asks for it.
TEST_F(PagePrintTest, LeftEdgeBySizeAndStyleByIndex) {
  struct Size {
    int size;
    double x;
  } sizes[] = {{7, 36}, {8, 34}, {9, 32}, {10, 30}, {11, 28}, {12, 25}};
  // Exact equality, so the edges must come out as these whole millimetres.
  for (const Size& s : sizes) EXPECT_EQ(PageLeftEdge(s.size), s.x);
  struct Style {
    int index;
    bool bold, italic;
  } styles[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}};
  for (const Style& st : styles) {
    RecordingTarget t(1);
    PagePrintSettings settings;
    settings.styleIndex = st.index;
    settings.strikethrough = st.index == 2;
    PrintTextPages({"x"}, "TXT", settings, &t);
    // The last setting of each attribute before the line is printed.
    bool bold = false, italic = false, strike = false;
    for (const std::string& l : t.Log()) {
      if (l.rfind("Print ", 0) == 0) break;
      if (l.rfind("FontBold ", 0) == 0) bold = l.back() == '1';
      if (l.rfind("FontItalic ", 0) == 0) italic = l.back() == '1';
      if (l.rfind("FontStrikethru ", 0) == 0) strike = l.back() == '1';
    }
    EXPECT_EQ(bold, st.bold) << st.index;
    EXPECT_EQ(italic, st.italic) << st.index;
    EXPECT_EQ(strike, st.index == 2) << st.index;
  }
}

TEST_F(PagePrintTest, ListingsAndTotalSummaries) {
  // Five spaces and 39 hyphens make the echo line, which starts a new document in the middle of
  // the first page.
  const std::string hyphens(39, '-');
  // Two listing pages, each opened by a form feed and its banner; the echo
  // line in the middle of the first.
  const std::vector<std::string> listing{
      "\x0C", "", "", "   K A D O N  page 1", "a1", "     " + hyphens, "a2",
      "\x0C", "", "", "   K A D O N  page 2", "b1"};
  // Form-feed lines and the empty lines after them are not printed. Each banner or echo line opens
  // a document, which gives three documents for two pages.
  const std::vector<std::vector<std::string>> expected{
      {"   K A D O N  page 1", "a1"}, {"     " + hyphens, "a2"}, {"   K A D O N  page 2", "b1"}};
  auto texts = [](const std::vector<std::vector<std::string>>& docs) {
    std::vector<std::vector<std::string>> out;
    for (const auto& d : docs) {
      out.emplace_back();
      for (const auto& l : d) out.back().push_back(Parse(l, 10).text);
    }
    return out;
  };
  RecordingTarget t(1);
  PrintTextPages(listing, "OUT", PagePrintSettings{}, &t);
  EXPECT_EQ(texts(Documents(t)), expected);

  RecordingTarget tot(1);
  // For TOT the leading empty lines are skipped, and the trailing form feed makes no empty
  // document.
  PrintTextPages({"", "", "     K A D O N total", "t1", "\x0C"}, "TOT", PagePrintSettings{}, &tot);
  EXPECT_EQ(texts(Documents(tot)),
            (std::vector<std::vector<std::string>>{{"     K A D O N total", "t1"}}));
  RecordingTarget none(1);
  // A TOT text without the title line prints nothing.
  PrintTextPages({"", "no title"}, "TOT", PagePrintSettings{}, &none);
  EXPECT_TRUE(Documents(none).empty());
}

TEST_F(PagePrintTest, ThreePdfFilesEndToEnd) {
  mdiKadon& w = Start();
  std::vector<std::string> lines;
  for (int i = 1; i <= 130; ++i) lines.push_back("line " + std::to_string(i));
  WriteCrLf(m + "/long.txt", lines);
  MakeFolder(dir / "pdf");
  // %d in the pattern gives one PDF per document, so 130 lines make three files.
  setenv("KADON_PRINT_TO_FILE", (dir / "pdf/page%d.pdf").c_str(), 1);
  auto pdfs = [&] {
    int count = 0;
    if (DIR* d = opendir((dir / "pdf").c_str())) {
      while (dirent* e = readdir(d)) count += std::string(e->d_name).find(".pdf") != std::string::npos;
      closedir(d);
    }
    return count;
  };
  w.FileEdit(QString::fromStdString(m + "/long.txt"));
  w.cmdPrint_Click();
  EXPECT_EQ(pdfs(), 3);
  // A listing whose first line is its page head: the page break its banner
  // forces before anything is drawn makes no empty document.
  WriteCrLf(m + "/wall1.out", {"\x0C", "", "", "   K A D O N  page 1", "a1", "\x0C", "", "",
                               "   K A D O N  page 2", "b1"});
  w.mnuOutput_Click();
  w.cmdPrint_Click();
  unsetenv("KADON_PRINT_TO_FILE");
  // The two-page listing adds two PDFs to the three, and no empty document is made by the banner's
  // page break.
  EXPECT_EQ(pdfs(), 5);
}

TEST_F(TextSaveTest, PrinterChoice) {
  mdiKadon& w = Start();
  ClearLog();
  Answers("ok");
  // Each printer selection logs one "printer" box carrying its answer.
  w.mnuPrinterSelect_Click();
  Answers("cancel");
  w.mnuPrinterSelect_Click();
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, "printer");
  EXPECT_EQ(log[0].answer, "ok");
  EXPECT_EQ(log[1].answer, "cancel");
}

// The printer chosen in the dialog is the one the page printing goes to: a
// printer whose port is the file port asks for a file per document, which
// shows where the pages went. A cancelled dialog keeps the printer.
TEST_F(TextSaveTest, PagesPrintOnThePrinterChosenUntilAnotherIsChosen) {
  std::vector<unsigned char> block;
  // The "filer" record must be readable before it is replaced.
  ASSERT_EQ(ReadPrinterRecordBlock("filer", block), PrinterRecordStatus::Ok);
  // Name, NUL, "FILE:", NUL: twelve bytes given with an explicit length, because the embedded NULs
  // would cut a C string short.
  const std::string fileRecord("filer\0FILE:\0", 12);
  ASSERT_EQ(WritePrinterRecordBlock("filer", {fileRecord.begin(), fileRecord.end()}),
            PrinterRecordStatus::Ok);
  // The record bytes before any choice; choosing filer must change them.
  const std::string recordBefore = ReadBytes(PrinterRecordPath());
  mdiKadon& w = Start();
  WriteCrLf(m + "/note.txt", {"first line", "second line"});
  w.FileEdit(QString::fromStdString(m + "/note.txt"));

  ClearLog();
  const std::string first = dir / "first.pdf";
  // The printer dialog picks filer, and the "파일로 인쇄" save box that printing then opens gets
  // first.pdf.
  Answers("filer," + first);
  w.mnuPrinterSelect_Click();
  EXPECT_EQ(CurrentPrinterName("system"), "filer");
  w.cmdPrint_Click();
  EXPECT_TRUE(FileExists(first));
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, "printer");
  EXPECT_EQ(log[0].answer, "filer");
  EXPECT_EQ(log[1].kind, "save");
  EXPECT_EQ(log[1].text, "파일로 인쇄");

  const std::string recordChosen = ReadBytes(PrinterRecordPath());
  EXPECT_NE(recordChosen, recordBefore);
  const std::string second = dir / "second.pdf";
  // Cancel keeps filer: the record stays as chosen, and printing still asks for a file.
  Answers("cancel," + second);
  w.mnuPrinterSelect_Click();
  EXPECT_EQ(ReadBytes(PrinterRecordPath()), recordChosen);
  w.cmdPrint_Click();
  EXPECT_TRUE(FileExists(second));
}

}  // namespace
}  // namespace kadon::test
