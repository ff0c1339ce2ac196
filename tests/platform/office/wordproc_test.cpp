// The word-processor stand-in driven by the design report's own call
// sequences, the .odt written and read back. Expected documents are
// written out from the sequences' stated results.
#include "platform/office/wordproc.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/platform/office/odtcheck.h"
#include "tests/support/testutil.h"

namespace kadon::office {
namespace {

using Lines = std::vector<std::string>;

// Qt keeps argc and argv for the application's lifetime, hence the statics; one application serves
// every test in the process.
void EnsureGui() {
  static int argc = 1;
  static char name[] = "office_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

class Office : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureGui();
    doc_ = &app_.Documents().Add();
    sel_ = &app_.GetSelection();
    sel_->Font().SetName("굴림체");
  }
  // Every call rewrites out.odt and checks saving, reading and XML parsing with EXPECT, so a
  // failure is recorded while the dump still runs on whatever was read.
  Lines Dump(bool formats = false) {
    const std::string path = dir_ / "out.odt";
    std::string error;
    EXPECT_TRUE(doc_->SaveAs(path, &error)) << error;
    test::OdtPackage p;
    EXPECT_TRUE(test::ReadOdtPackage(path, p, &error)) << error;
    EXPECT_TRUE(test::XmlPartsParse(p, &error)) << error;
    return test::DumpOdtBody(p, formats);
  }
  // The cells under the selection read back as {center,middle} in the format dump, which the table
  // tests assert.
  void Centre() {
    sel_->SelectCell();
    sel_->ParagraphFormat().SetAlignment(1);
    sel_->Cells().SetVerticalAlignment(1);
  }

  // The mix-ratio table with n rows of five fields.
  void MixRatio(const std::vector<Lines>& rows) {
    const int n = static_cast<int>(rows.size());
    sel_->TypeText("결정되어야 하며, 토질별 배합비의 개략치는 다음과 같다.");
    sel_->TypeParagraph();
    sel_->TypeParagraph();
    // The table has n + 1 rows (the header plus one per data row) by 5 columns; the tests expect
    // "T (n+1)×5", so n = 0 gives a header-only table.
    app_.ActiveDocument().Tables().Add(sel_->Range(), n + 1, 5, 1, 0);
    sel_->MoveDown(5, n, 1);
    sel_->MoveRight(1, 4, 1);
    Centre();
    sel_->MoveLeft(1, 1);
    const char* heads[] = {"토 질", "시멘트 (kg)", "Bentonite (kg)", "물 (ℓ)",
                           "현장 Core 시험에의한 일축압축강도 (kg/㎠)"};
    for (int c = 0; c < 5; ++c) {
      sel_->TypeText(heads[c]);
      if (c < 4) sel_->MoveRight(1, 1);
    }
    sel_->MoveLeft(1, 61);
    sel_->MoveDown(5, 1);
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < 5; ++c) {
        sel_->TypeText(rows[r][c]);
        if (c < 4) sel_->MoveRight(1, 1);
      }
      // There is no move after the last row; the MoveDown after the loop leaves the table, so the
      // caller types below it.
      if (r < n - 1) {
        sel_->MoveDown(5, 1);
        sel_->MoveLeft(1, 4);
      }
    }
    sel_->MoveDown(5, 1);
  }

  // The soil-layer table with n rows of eight cells.
  void SoilLayers(const std::vector<Lines>& rows) {
    const int n = static_cast<int>(rows.size());
    // Six columns become eight. The splits below divide two header cells into two rows and, on
    // every later row, the same two cells into two columns, which the expectations read as ^2, >2
    // and ~ places.
    app_.ActiveDocument().Tables().Add(sel_->Range(), n + 1, 6, 1, 0);
    sel_->MoveRight(1, 2);
    sel_->Cells().Split(2, 1, false);
    sel_->MoveRight(1, 1);
    sel_->Cells().Split(2, 1, false);
    sel_->MoveLeft(1, 1);
    sel_->MoveDown(5, 1);
    sel_->MoveLeft(1, 1);
    sel_->Cells().Split(1, 2, false);
    sel_->MoveRight(1, 1);
    sel_->Cells().Split(1, 2, false);
    sel_->MoveLeft(1, 1);
    sel_->MoveDown(5, 1);
    sel_->MoveLeft(1, 1);
    // This loop makes n − 1 passes, and the two splits after it handle the last row, so all n data
    // rows are split.
    for (int i = 1; i <= n - 1; ++i) {
      sel_->Cells().Split(1, 2, false);
      sel_->MoveRight(1, 1);
      sel_->Cells().Split(1, 2, false);
      sel_->MoveDown(5, 1);
      sel_->MoveLeft(1, 1);
    }
    sel_->Cells().Split(1, 2, false);
    sel_->MoveRight(1, 1);
    sel_->Cells().Split(1, 2, false);
    sel_->MoveLeft(1, 5);
    sel_->MoveUp(5, n);
    sel_->MoveDown(5, n, 1);
    sel_->MoveRight(1, 7, 1);
    Centre();
    sel_->MoveLeft(1, 1);
    sel_->TypeText("지층번호");
    sel_->MoveRight(1, 1);
    sel_->TypeText("심도");
    sel_->TypeParagraph();
    sel_->TypeText("(m)");
    sel_->MoveRight(1, 1);
    sel_->TypeText("토층상부");
    sel_->MoveRight(1, 1);
    sel_->TypeText("토층하부");
    sel_->MoveRight(1, 1);
    // The expectations read this back in the header as [τ]^2.
    sel_->InsertSymbol("Symbol", -3980, true);
    app_.ActiveWindow().ActivePane().SetVerticalPercentScrolled(0);
    sel_->MoveRight(1, 1);
    sel_->TypeText("지층명");
    sel_->MoveLeft(1, 7);
    sel_->MoveDown(5, 1);
    sel_->MoveLeft(1, 3);
    sel_->TypeText("C");
    sel_->MoveRight(1, 1);
    sel_->TypeText("Phi");
    sel_->MoveRight(1, 1);
    sel_->TypeText("C");
    sel_->MoveRight(1, 1);
    sel_->TypeText("Phi");
    sel_->MoveDown(5, 1);
    sel_->MoveLeft(1, 5);
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < 8; ++c) {
        sel_->TypeText(rows[r][c]);
        if (c < 7) sel_->MoveRight(1, 1);
      }
      if (r < n - 1) {
        sel_->MoveDown(5, 1);
        sel_->MoveLeft(1, 7);
      }
    }
    sel_->MoveDown(5, 1);
    // This paragraph is the "P []" the expectations list before the caller's text.
    sel_->TypeParagraph();
  }

  // The anchor data (keep false) or anchor length (keep true) table.
  void SevenColumns(bool lengthTable, const std::vector<Lines>& rows) {
    const int n = static_cast<int>(rows.size());
    app_.ActiveDocument().Tables().Add(sel_->Range(), n + 1, 7, 1, 0);
    // Only the length table asks for rows not to break across pages; its header row alone is
    // expected to read "R keep".
    if (lengthTable) sel_->Rows().SetAllowBreakAcrossPages(false);
    sel_->MoveDown(5, n, 1);
    sel_->MoveRight(1, 6, 1);
    Centre();
    sel_->MoveLeft(1, 1);
    const Lines data = {"앵커심도", "심도 (m)", "간격 (m)", "자유장 (m)", "각도 (˚)",
                        "초기인장력 (t/ea)", "축력 (t/ea)"};
    const Lines length = {"앵커      번호", "Strand    갯수", "자유장     (m)", "정착장     (m)",
                          "총앵커길이 (m)", "계산상 J.F. (t)", "시험앵커 J.F. (t)"};
    const Lines& heads = lengthTable ? length : data;
    for (int c = 0; c < 7; ++c) {
      sel_->TypeText(heads[c]);
      if (c < 6) sel_->MoveRight(1, 1);
    }
    sel_->MoveLeft(1, lengthTable ? 75 : 52);
    sel_->MoveDown(5, 1);
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < 7; ++c) {
        sel_->TypeText(rows[r][c]);
        if (c < 6) sel_->MoveRight(1, 1);
      }
      if (r < n - 1) {
        sel_->MoveDown(5, 1);
        sel_->MoveLeft(1, 6);
      }
    }
    sel_->MoveDown(5, 1);
  }

  Application app_;
  // doc_ and sel_ refer to objects obtained from app_ and are repointed by every SetUp call.
  Document* doc_ = nullptr;
  Selection* sel_ = nullptr;
  test::ScratchDir dir_;
};

const char* const kMixHeader =
    "R [토 질] [시멘트 (kg)] [Bentonite (kg)] [물 (ℓ)] [현장 Core 시험에의한 일축압축강도 (kg/㎠)]";

TEST_F(Office, MixRatioTableForNoneTwoAndTwentyRows) {
  for (int n : {0, 2, 20}) {
    SCOPED_TRACE(n);
    // SetUp runs again on each pass, so every n is written from a newly added document with sel_
    // refreshed.
    SetUp();
    std::vector<Lines> rows;
    Lines expected = {"P [결정되어야 하며, 토질별 배합비의 개략치는 다음과 같다.]", "P []",
                      "T " + std::to_string(n + 1) + "×5", kMixHeader};
    for (int r = 1; r <= n; ++r) {
      const std::string k = std::to_string(r);
      rows.push_back({"s" + k, "c" + k, "b" + k, "w" + k, "q" + k});
      expected.push_back("R [s" + k + "] [c" + k + "] [b" + k + "] [w" + k + "] [q" + k + "]");
    }
    MixRatio(rows);
    sel_->TypeText("after");
    expected.push_back("P [after]");
    EXPECT_EQ(Dump(), expected);
    // Every cell centred both ways.
    for (const std::string& line : Dump(true)) {
      // Only row lines carry cell formats, and each cell adds one {horizontal,vertical} group.
      if (line[0] != 'R') continue;
      size_t cells = 0, centred = 0;
      for (size_t at = line.find('{'); at != std::string::npos; at = line.find('{', at + 1)) {
        ++cells;
        // "{center,middle}" is 15 characters, so the compare covers exactly one group.
        if (line.compare(at, 15, "{center,middle}") == 0) ++centred;
      }
      EXPECT_EQ(cells, 5u);
      EXPECT_EQ(centred, 5u) << line;
    }
  }
}

TEST_F(Office, SoilLayerTableForOneTwoAndThreeRows) {
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    SetUp();
    std::vector<Lines> rows;
    // The grid is n data rows plus two header rows, by 8 columns. Header cells span both header
    // rows (^2), except the two split ones, which span two columns (>2) over their C and Phi
    // cells; "~" marks each covered place.
    Lines expected = {"T " + std::to_string(n + 2) + "×8",
                      "R [지층번호]^2 [심도\\n(m)]^2 [토층상부]>2 ~ [토층하부]>2 ~ [τ]^2 [지층명]^2",
                      "R ~ ~ [C] [Phi] [C] [Phi] ~ ~"};
    for (int r = 1; r <= n; ++r) {
      Lines row;
      std::string line = "R";
      for (int c = 1; c <= 8; ++c) {
        row.push_back(std::to_string(r) + "." + std::to_string(c));
        line += " [" + row.back() + "]";
      }
      rows.push_back(row);
      expected.push_back(line);
    }
    // These are the empty paragraph SoilLayers ends with, then the text typed after it.
    expected.push_back("P []");
    expected.push_back("P [below]");
    SoilLayers(rows);
    sel_->TypeText("below");
    EXPECT_EQ(Dump(), expected);
    for (const std::string& line : Dump(true)) {
      if (line[0] != 'R') continue;
      for (size_t at = line.find('{'); at != std::string::npos; at = line.find('{', at + 1)) {
        // Unlike the mix-ratio test, this does not count the groups per row; it checks only that
        // each group is centred.
        EXPECT_EQ(line.compare(at, 15, "{center,middle}"), 0) << line;
      }
    }
  }
}

TEST_F(Office, AnchorDataAndLengthTables) {
  SevenColumns(false, {{"1", "2.5", "1.8", "6", "30", "20", "25"},
                       {"2", "5.5", "1.8", "5", "30", "20", "26"}});
  sel_->TypeText("between");
  sel_->TypeParagraph();
  SevenColumns(true, {{"1", "3", "7.5", "8", "15.5", "40", "48"}});
  // The expected lines are the data table's three rows, the paragraph between, the length table's
  // two rows, and a closing empty paragraph.
  const Lines expected = {
      "T 3×7",
      "R [앵커심도] [심도 (m)] [간격 (m)] [자유장 (m)] [각도 (˚)] [초기인장력 (t/ea)] [축력 (t/ea)]",
      "R [1] [2.5] [1.8] [6] [30] [20] [25]",
      "R [2] [5.5] [1.8] [5] [30] [20] [26]",
      "P [between]",
      "T 2×7",
      "R [앵커      번호] [Strand    갯수] [자유장     (m)] [정착장     (m)] [총앵커길이 (m)] "
      "[계산상 J.F. (t)] [시험앵커 J.F. (t)]",
      "R [1] [3] [7.5] [8] [15.5] [40] [48]",
      "P []"};
  EXPECT_EQ(Dump(), expected);
  const Lines formats = Dump(true);
  // Indexes 0 and 5 are the tables' "T" lines, so 1 and 6 are the header rows and 7 is the length
  // table's data row; format mode adds no lines, only suffixes.
  EXPECT_EQ(formats[1].rfind("R [", 0), 0u) << "the data table's header is not kept";
  EXPECT_EQ(formats[6].rfind("R keep [", 0), 0u);
  EXPECT_EQ(formats[7].rfind("R [", 0), 0u);
}

TEST_F(Office, FormattedBlockAndTheParagraphAfterIt) {
  sel_->TypeText("line 1");
  sel_->TypeParagraph();
  // The keyboard switches between lines must not change the result: all three lines are expected
  // with the same format.
  app_.Keyboard(1033);
  sel_->TypeText("line 2");
  sel_->TypeParagraph();
  app_.Keyboard(1042);
  sel_->TypeText("line 3");
  // The expectations require these moves to take in all three paragraphs, since each one reads
  // back with the format set below.
  sel_->MoveUp(5, 2);
  sel_->HomeKey(5);
  sel_->MoveDown(5, 3, 1);
  ParagraphFormatRef f = sel_->ParagraphFormat();
  f.SetLeftIndent(app_.CentimetersToPoints(0));
  f.SetRightIndent(app_.CentimetersToPoints(0));
  f.SetSpaceBefore(0);
  f.SetSpaceBeforeAuto(0);
  f.SetSpaceAfter(0);
  f.SetSpaceAfterAuto(0);
  f.SetLineSpacingRule(4);
  f.SetLineSpacing(11);
  f.SetAlignment(3);
  f.SetWidowControl(0);
  f.SetKeepWithNext(0);
  f.SetKeepTogether(0);
  f.SetPageBreakBefore(0);
  f.SetNoLineNumber(0);
  f.SetHyphenation(1);
  f.SetFirstLineIndent(app_.CentimetersToPoints(0));
  f.SetOutlineLevel(10);
  f.SetBaseLineAlignment(4);
  app_.ActiveWindow().ActivePane().SmallScroll(12);
  sel_->MoveRight(1, 1);
  sel_->TypeParagraph();
  // The new paragraph keeps justify, but its line height is expected back as 100%.
  sel_->ParagraphFormat().SetLineSpacingRule(0);
  sel_->TypeText("next");
  const Lines d = Dump(true);
  // The dump holds exactly the three formatted paragraphs and "next"; no extra empty paragraph is
  // written.
  ASSERT_EQ(d.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    // rfind(x, 0) is 0 only when the line starts with x, so the fonts field and anything after
    // widows go unchecked.
    EXPECT_EQ(d[i].rfind("P [line " + std::to_string(i + 1) + "] align=justify lh=11.000pt "
                         "ml=0.000pt mr=0.000pt ti=0.000pt mt=0.000pt mb=0.000pt widows=0", 0), 0u)
        << d[i];
  }
  EXPECT_EQ(d[3].rfind("P [next] align=justify lh=100% ", 0), 0u) << d[3];
}

TEST_F(Office, PictureStandsInItsParagraphBeforeTheText) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  const std::string bmp = dir_ / "pic.bmp";
  ASSERT_TRUE(image.save(QString::fromStdString(bmp), "BMP"));
  sel_->TypeText("title");
  sel_->TypeParagraph();
  EXPECT_TRUE(sel_->InlineShapes().AddPicture(bmp, false, true));
  sel_->TypeText("그림");
  // The picture's marker comes before the text typed after it, at the picture's 40 × 20 pixel
  // size.
  EXPECT_EQ(Dump(), (Lines{"P [title]", "P [{IMG 40×20}그림]"}));
  // A file that is no picture inserts nothing.
  test::WriteBytes(dir_ / "bad.bmp", "BM not a picture");
  EXPECT_FALSE(sel_->InlineShapes().AddPicture(dir_ / "bad.bmp", false, true));
}

TEST_F(Office, BlanksTabsFormFeedsAndControlCharacters) {
  sel_->TypeText(" lead   three\ttab trail ");
  sel_->TypeParagraph();
  sel_->TypeText("\fnew page");
  sel_->TypeParagraph();
  sel_->TypeText(std::string("bell\x07 and \x01nul") + "<&>");
  // Blanks at both ends and in runs are kept, and the tab reads back as \t. The form feed becomes
  // a page break before its paragraph, the two control characters vanish, and <&> survives XML
  // escaping.
  EXPECT_EQ(Dump(), (Lines{"P [ lead   three\\ttab trail ]", "P {PB}[new page]",
                           "P [bell and nul<&>]"}));
}

TEST_F(Office, FontsAndTheTauSymbol) {
  app_.ActiveDocument().Tables().Add(sel_->Range(), 1, 1, 1, 0);
  sel_->InsertSymbol("Symbol", -3980, true);
  const Lines d = Dump(true);
  ASSERT_GE(d.size(), 2u);
  // d[0] is the "T 1×1" line, so d[1] is the table's only row.
  EXPECT_NE(d[1].find("[τ]"), std::string::npos) << d[1];
  sel_->MoveDown(5, 1);
  sel_->TypeText("한글 text");
  const Lines after = Dump(true);
  // SetUp selects 굴림체, yet the paragraph typed below the table is expected to name the same font
  // in all three slots.
  EXPECT_NE(after.back().find("fonts=NanumGothicCoding/NanumGothicCoding/NanumGothicCoding"),
            std::string::npos)
      << after.back();
}

TEST_F(Office, PackageHasItsMimetypeFirstAndStoredAndAManifestOfEveryEntry) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  const std::string png = dir_ / "p.png";
  image.save(QString::fromStdString(png), "PNG");
  sel_->InlineShapes().AddPicture(png, false, true);
  const std::string path = dir_ / "pkg.odt";
  ASSERT_TRUE(doc_->SaveAs(path));
  const std::string bytes = test::ReadBytes(path);
  // The first local header names "mimetype", stored, then its content.
  EXPECT_EQ(bytes.substr(30, 8), "mimetype");
  EXPECT_EQ(bytes.substr(38, 39), "application/vnd.oasis.opendocument.text");
  test::OdtPackage p;
  ASSERT_TRUE(test::ReadOdtPackage(path, p, nullptr));
  ASSERT_FALSE(p.names.empty());
  EXPECT_EQ(p.names[0], "mimetype");
  EXPECT_TRUE(p.stored[0]);
  const std::string& manifest = p.entries["META-INF/manifest.xml"];
  // mimetype and the manifest itself need no manifest entry; every other entry, the picture
  // included, must be listed by full path.
  for (const std::string& name : p.names) {
    if (name == "mimetype" || name == "META-INF/manifest.xml") continue;
    EXPECT_NE(manifest.find("manifest:full-path=\"" + name + "\""), std::string::npos) << name;
  }
  EXPECT_TRUE(p.entries.count("styles.xml"));
  EXPECT_NE(p.entries["styles.xml"].find("21cm"), std::string::npos);
}

TEST_F(Office, WriteFailureLeavesTheOldFileAndNoTemporary) {
  const std::string path = dir_ / "old.odt";
  test::WriteBytes(path, "old");
  // A directory named folder.odt and a path whose parent does not exist are the two unwritable
  // targets.
  std::filesystem::create_directory(dir_ / "folder.odt");
  std::string error;
  EXPECT_FALSE(doc_->SaveAs(dir_ / "folder.odt", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(doc_->SaveAs(dir_ / "missing/x.odt", &error));
  EXPECT_EQ(test::ReadBytes(path), "old");
  // No temporary whose name contains .kadon-odt may remain in the directory after the failed
  // saves.
  for (const std::string& entry : dir_.Entries()) {
    EXPECT_EQ(entry.find(".kadon-odt"), std::string::npos) << entry;
  }
}

// A report is written with the permissions of any other file the programs
// write: a new one readable by all, a rewritten one keeping those it had.
TEST_F(Office, ReportKeepsTheUsualFilePermissions) {
  namespace fs = std::filesystem;
  sel_->TypeText("text");
  const std::string path = dir_ / "perm.odt";
  ASSERT_TRUE(doc_->SaveAs(path));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
  // After the file is changed to 0640, a second save over it must keep 0640 rather than go back to
  // 0644.
  fs::permissions(path, fs::perms(0640));
  ASSERT_TRUE(doc_->SaveAs(path));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
}

TEST_F(Office, CallsOutsideTheReportsUseGiveADefinedDocument) {
  // These moves run on an empty document, before any text exists.
  sel_->MoveLeft(1, 5);
  sel_->MoveUp(5, 3);
  sel_->TypeText("abc");
  sel_->MoveLeft(1, 2, 1);
  sel_->TypeText("X");  // typed at the start of the selection
  app_.ActiveDocument().Tables().Add(sel_->Range(), 1, 3, 1, 0);
  sel_->MoveRight(1, 1, 1);
  sel_->SelectCell();
  sel_->Cells().Split(1, 2, false);  // a cell of three columns is not one split
  sel_->Cells().Split(3, 3, false);
  app_.ActiveDocument().Tables().Add(sel_->Range(), 2, 2, 1, 0);  // no table in a table
  const Lines d = Dump();
  // X lands between a and bc without replacing anything.
  EXPECT_EQ(d[0], "P [aXbc]");
  // Only the first table's single row is checked, not its column count after the splits.
  EXPECT_EQ(d[1].rfind("T 1×", 0), 0u);
}

// The office suite users open these files with is the judge of last resort.
TEST_F(Office, LibreOfficeConvertsTheSequencesToAPdfHoldingTheirTexts) {
  // command -v exits non-zero when the program is not on PATH, so the test is skipped unless both
  // tools are found.
  if (std::system("command -v soffice >/dev/null 2>&1") != 0 ||
      std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
  }
  MixRatio({{"sand", "250", "20", "300", "5"}});
  sel_->TypeText("tail line");
  sel_->TypeParagraph();
  SoilLayers({{"1", "3.5", "0", "30", "0", "30", "4", "fill"}});
  SevenColumns(true, {{"1", "3", "7.5", "8", "15.5", "40", "48"}});
  const std::string odt = dir_ / "lo.odt";
  ASSERT_TRUE(doc_->SaveAs(odt));
  // HOME points at the scratch directory, so soffice creates its user profile there; the command
  // succeeds only if both the conversion and pdftotext succeed.
  const std::string cmd = "cd '" + dir_.path() + "' && HOME='" + dir_.path() +
                          "' soffice --headless --convert-to pdf --outdir '" + dir_.path() +
                          "' lo.odt >/dev/null 2>&1 && pdftotext -layout lo.pdf lo.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = test::ReadBytes(dir_ / "lo.txt");
  // At least one text from each sequence is checked: the mix-ratio header and row, the paragraph,
  // the soil table and the length table.
  for (const char* s : {"Bentonite (kg)", "sand", "tail line", "지층번호", "토층상부", "Phi",
                        "fill", "시험앵커", "15.5"}) {
    EXPECT_NE(text.find(s), std::string::npos) << s;
  }
}

}  // namespace
}  // namespace kadon::office
