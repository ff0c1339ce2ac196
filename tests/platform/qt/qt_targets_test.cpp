// The Qt drawing targets, headless: pixels read back from a small picture
// and pages counted in the printer's PDF files. Positions at 15 twips a
// pixel and 56.7 twips a millimetre, worked out by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "common/clsplot1.h"
#include "platform/core/ui.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/printertarget.h"
#include "platform/qt/qtdrawtarget.h"

namespace kadon {
namespace {

namespace fs = std::filesystem;

void EnsureApp() {
  static std::unique_ptr<QApplication> app = [] {
    // Headless, whatever the environment the test was started in.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("KADON_UNATTENDED", "1", 1);
    static int argc = 1;
    static char name[] = "qt_targets_test";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
  }();
}

// A fresh empty folder for the files of one test.
fs::path TempFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("kadon-plot-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

int PdfPages(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const std::regex page("/Type\\s*/Page(?![a-zA-Z])");
  return static_cast<int>(std::distance(std::sregex_iterator(data.begin(), data.end(), page),
                                        std::sregex_iterator()));
}

std::vector<fs::path> Files(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

QRgb Pixel(ImageTarget& t, int x, int y) { return t.Image().pixel(x, y) & 0xFFFFFF; }

// The bounding box of the pixels that are not white.
QRect Inked(const QImage& img) {
  int minX = img.width(), minY = img.height(), maxX = -1, maxY = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  return maxX < 0 ? QRect() : QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

class QtTargets : public ::testing::Test {
protected:
  void SetUp() override { EnsureApp(); }
};

TEST_F(QtTargets, WorkedPictureFillRestoresTheForeColour) {
  ImageTarget pic(400, 300);
  clsplot1 p;
  p.pinitialize(0, 0, 1, 1, 2, &pic);
  p.GetPrinterMode1(true);
  p.pFillBox(10, 10, 30, 20, 255);  // x 37.8..113.4, y 37.8..75.6 pixels
  p.pline(0, 50, 50, 50, 1);        // 50 mm = 2835 twips = 189 pixels
  EXPECT_EQ(Pixel(pic, 75, 56), 0xFF0000u);   // red
  EXPECT_EQ(Pixel(pic, 20, 20), 0xFFFFFFu);   // white
  EXPECT_EQ(Pixel(pic, 100, 189), 0x000000u); // black line after the fill
  EXPECT_EQ(Pixel(pic, 37, 56), 0xFFFFFFu);   // just left of the box
  EXPECT_EQ(Pixel(pic, 114, 56), 0xFFFFFFu);  // just right of it
  EXPECT_EQ(Pixel(pic, 195, 189), 0xFFFFFFu); // past the line's end
}

TEST_F(QtTargets, DrawModesOnThePicture) {
  ImageTarget pic(50, 50);
  pic.SetDrawMode(kDrawModeInvert);
  pic.FilledBox(0, 0, 300, 300, 255);  // white inverted to black
  pic.SetDrawMode(kDrawModeBlack);
  pic.FilledBox(300, 300, 600, 600, 255);
  pic.SetDrawMode(kDrawModeXorPen);
  pic.FilledBox(600, 0, 750, 150, Rgb(255, 0, 0));  // white xor red = cyan
  EXPECT_EQ(Pixel(pic, 10, 10), 0x000000u);
  EXPECT_EQ(Pixel(pic, 30, 30), 0x000000u);
  EXPECT_EQ(Pixel(pic, 45, 5), 0x00FFFFu);
  EXPECT_EQ(Pixel(pic, 45, 45), 0xFFFFFFu);
}

TEST_F(QtTargets, ArcsRunCounterClockwiseOnTheScreen) {
  ImageTarget pic(100, 100);
  pic.SetDrawWidth(3);
  pic.Arc(750, 750, 600, 0, 3.141592654 / 2, 0);  // centre (50, 50), radius 40 px
  EXPECT_EQ(Pixel(pic, 78, 22), 0x000000u);   // upper right: drawn
  EXPECT_EQ(Pixel(pic, 78, 78), 0xFFFFFFu);   // lower right: not
  EXPECT_EQ(Pixel(pic, 22, 22), 0xFFFFFFu);   // upper left: not
}

TEST_F(QtTargets, FloodFillStaysInsideItsBorder) {
  ImageTarget pic(200, 150);
  clsplot1 p;
  p.pinitialize(0, 0, 1, 1, 2, &pic);
  p.setBlackWhite(true);
  p.ChangeColor(Rgb(0, 0, 255), 2);
  p.pbox(10, 10, 30, 30, 1);  // pixels 37.8..113.4
  p.pfloodfill(20, 20, Rgb(0, 0, 255), Rgb(255, 0, 0));
  EXPECT_EQ(Pixel(pic, 75, 75), 0xFF0000u);
  EXPECT_EQ(Pixel(pic, 40, 40), 0xFF0000u);
  EXPECT_EQ(Pixel(pic, 120, 75), 0xFFFFFFu);  // outside
  EXPECT_EQ(Pixel(pic, 5, 5), 0xFFFFFFu);
  // The border itself (the line at y 37.8 lies on row 37 or 38) is kept.
  EXPECT_TRUE(Pixel(pic, 75, 37) == 0x0000FFu || Pixel(pic, 75, 38) == 0x0000FFu);
  EXPECT_EQ(pic.FillStyle(), 1);              // restored
  // A start on the border, or outside the picture, does nothing.
  pic.FloodFill(75, Pixel(pic, 75, 37) == 0x0000FFu ? 37 : 38, Rgb(0, 0, 255));
  pic.FloodFill(-5, 1000, Rgb(0, 0, 255));
  EXPECT_EQ(Pixel(pic, 5, 5), 0xFFFFFFu);
}

TEST_F(QtTargets, HangulRendersWithTheMappedNanumFace) {
  EXPECT_EQ(MappedFontFamily("굴림체"), "NanumGothicCoding");
  EXPECT_EQ(MappedFontFamily("굴림"), "NanumGothic");
  EXPECT_EQ(MappedFontFamily("바탕"), "NanumMyeongjo");
  EXPECT_EQ(MappedFontFamily("바탕체"), "NanumMyeongjo");
  EXPECT_EQ(MappedFontFamily("DejaVu Sans"), "DejaVu Sans");

  ImageTarget pic(200, 60);
  PrinterTarget printer;
  for (DrawTarget* t : std::initializer_list<DrawTarget*>{&pic, &printer}) {
    clsplot1 p;
    p.pinitialize(0, 0, 1, 1, t == &pic ? 2 : 1, t);
    p.ptheight(12);
    EXPECT_EQ(QFontInfo(static_cast<QtDrawTarget*>(t)->CurrentFont()).family(),
              "NanumGothicCoding");
  }
  // Two different syllables give two different pictures: no missing-glyph
  // boxes.
  auto draw = [](const std::string& text) {
    ImageTarget one(60, 40);
    clsplot1 p;
    p.pinitialize(0, 0, 1, 1, 2, &one);
    p.ptext(text, 2, 8, 14);
    return one.Image().copy();
  };
  const QImage ga = draw("가"), na = draw("나");
  EXPECT_FALSE(Inked(ga).isNull());
  EXPECT_NE(ga, na);
}

TEST_F(QtTargets, TurnedTextWritesUpwardsAndKeepsTheFont) {
  ImageTarget pic(200, 200);
  clsplot1 p;
  p.pinitialize(0, 0, 1, 1, 2, &pic);
  p.ChangeFontStyle(1, "T");
  p.ptheight(12);
  const QFont before = pic.CurrentFont();
  p.ptextR("ABCDEFGH", 20, 40, 90, 12);  // reference pixel (76, 151)
  const QFont after = pic.CurrentFont();
  EXPECT_EQ(after.family(), before.family());
  EXPECT_EQ(after.pointSizeF(), before.pointSizeF());
  EXPECT_TRUE(after.bold());
  EXPECT_EQ(after, before);
  const QRect ink = Inked(pic.Image());
  ASSERT_FALSE(ink.isNull());
  EXPECT_GT(ink.height(), 3 * ink.width());  // a column of text
  EXPECT_LE(ink.bottom(), 152);              // going up from the reference
  EXPECT_GE(ink.left(), 74);                 // to its right: the text's top
}

TEST_F(QtTargets, PicturesLoadAtNinetySixDotsAnInch) {
  const fs::path dir = TempFolder("pictures");
  QImage img(96, 48, QImage::Format_RGB32);
  img.fill(QColor(0, 128, 0));
  ASSERT_TRUE(img.save(QString::fromStdString((dir / "p.png").string())));
  ImageTarget pic(300, 200);
  std::shared_ptr<Picture> loaded = pic.LoadPicture((dir / "p.png").string());
  ASSERT_TRUE(loaded);
  EXPECT_DOUBLE_EQ(loaded->Width(), 2540);
  EXPECT_DOUBLE_EQ(loaded->Height(), 1270);
  clsplot1 p;
  p.pinitialize(0, 0, 1, 1, 2, &pic);
  ASSERT_TRUE(p.PrintPicture((dir / "p.png").string(), 0, 0, 50));  // 48 x 24 pixels
  EXPECT_EQ(Pixel(pic, 47, 23), 0x008000u);
  EXPECT_EQ(Pixel(pic, 49, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(pic, 10, 25), 0xFFFFFFu);
  EXPECT_FALSE(p.plotpicture((dir / "missing.png").string(), 0, 0));
  EXPECT_FALSE(p.plotpicture("/etc/hostname", 0, 0));
  fs::remove_all(dir);
}

TEST_F(QtTargets, NothingCrashesOnWildValues) {
  ImageTarget pic(50, 50);
  PrinterTarget printer;
  const double nan = std::nan("");
  for (QtDrawTarget* t : std::initializer_list<QtDrawTarget*>{&pic}) {
    t->SetDrawWidth(1e12);
    t->Line(-1e300, 0, 1e300, 5, 0);
    t->Line(nan, 0, 5, 5, 0);
    t->SetDrawWidth(2);
    t->Box(-1e20, -1e20, 1e20, 1e20, 0);
    t->FilledBox(nan, 0, 1e308, -1e308, 0);
    t->Circle(100, 100, -1e30, 0);
    t->Circle(100, 100, -300, 0);
    t->Arc(100, 100, 300, -100, 1e9, 0);
    t->Arc(100, 100, 300, nan, 1, 0);
    t->SetCurrentX(1e300);
    t->Print("");
    t->Print("far away");
    t->SetFontSize(1e9);
    EXPECT_GT(t->TextHeight("A"), 0);
    LogFont lf;
    lf.height = -2147483647;
    lf.escapement = 2147483647;
    t->TextOutRotated(lf, 10, 10, "AB", 2);
    t->TextOutRotated(lf, 10, 10, "", 0);
  }
  clsplot1 p;
  p.pinitialize(0, 0, 1, 1, 2, &pic);
  std::shared_ptr<Picture> none;
  EXPECT_FALSE(p.PaintPicture(none.get(), 1, 1));
}

TEST_F(QtTargets, SnapshotsOfFinishedDrawingsAreNumberedPerPicture) {
  const fs::path dir = TempFolder("snapshots");
  setenv("KADON_SNAPSHOT_DIR", dir.c_str(), 1);
  SetProgramName("kdcheck");
  PictureBox box("demo", 120, 80);
  clsplot1 p;
  p.pinitialize(0, 0, 1, 1, 2, &box.Target());
  p.pline(0, 0, 10, 10, 1);
  EXPECT_EQ(box.DrawingFinished(), (dir / "kdcheck-demo-0001.png").string());
  p.Clear();
  EXPECT_EQ(box.DrawingFinished(), (dir / "kdcheck-demo-0002.png").string());
  ImageTarget other(10, 10, "steps");
  other.DrawingFinished();
  EXPECT_EQ(Files(dir), (std::vector<fs::path>{"kdcheck-demo-0001.png", "kdcheck-demo-0002.png",
                                               "kdcheck-steps-0001.png"}));
  QImage first(QString::fromStdString((dir / "kdcheck-demo-0001.png").string()));
  EXPECT_EQ(first.size(), QSize(120, 80));
  EXPECT_EQ(first.pixel(20, 20) & 0xFFFFFF, 0u);  // the diagonal line
  unsetenv("KADON_SNAPSHOT_DIR");
  EXPECT_EQ(box.DrawingFinished(), "");
  fs::remove_all(dir);
}

// --- Printing --------------------------------------------------------------

struct PrintCase {
  const char* name;
  std::vector<std::string> pages;  // the script between pinitialize and the end
  std::vector<int> pagesPerFile;
};

TEST_F(QtTargets, PrinterDocumentsGoToNumberedPdfFiles) {
  const PrintCase cases[] = {
      {"new page", {"A", "SkipPage1", "B", "EndPlot"}, {2}},
      {"skip page", {"A", "SkipPage", "B", "EndPlot"}, {1, 1}},
      {"clear only", {"Clear"}, {}},
      {"end only", {"EndPlot"}, {}},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = TempFolder("print");
    setenv("KADON_PRINT_TO_FILE", (dir / "doc%d.pdf").c_str(), 1);
    {
      PrinterTarget printer;
      clsplot1 p;
      p.pinitialize(0, 0, 1, 1, 1, &printer);
      for (const std::string& step : c.pages) {
        if (step == "SkipPage1") p.SkipPage1();
        else if (step == "SkipPage") p.SkipPage();
        else if (step == "EndPlot") p.EndPlot();
        else if (step == "Clear") p.Clear();
        else p.ptext(step, 10, 10, 10);
      }
    }
    std::vector<fs::path> files = Files(dir);
    ASSERT_EQ(files.size(), c.pagesPerFile.size());
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(PdfPages(dir / files[i]), c.pagesPerFile[i]);
    unsetenv("KADON_PRINT_TO_FILE");
    fs::remove_all(dir);
  }
}

// A PDF document cut short by a full disk (every write past 1,500 bytes of
// a file fails) is a failed print, and no cut file is left to pass for a
// print; the next document, with room again, is written whole.
TEST_F(QtTargets, ACutPdfFileIsNotLeft) {
  const fs::path dir = TempFolder("cut");
  setenv("KADON_PRINT_TO_FILE", (dir / "doc%d.pdf").c_str(), 1);
  struct rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "full disk" : "room again");
    struct rlimit limit = before;
    if (full) limit.rlim_cur = 1500;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    {
      PrinterTarget printer;
      clsplot1 p;
      p.pinitialize(0, 0, 1, 1, 1, &printer);
      for (int k = 0; k < 40; ++k) p.ptext("지하 2층 벽체 " + std::to_string(k), 10, 10 + 5 * k, 10);
      p.EndPlot();
    }
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  }
  signal(SIGXFSZ, oldHandler);
  unsetenv("KADON_PRINT_TO_FILE");
  // Documents are numbered in the process: the one left is the second.
  const std::vector<fs::path> files = Files(dir);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(PdfPages(dir / files[0]), 1);
  fs::remove_all(dir);
}

// A polygon filled on the printer leaves no background inside it: the page
// is rasterised at 100 dots an inch and every pixel inside the square, away
// from its edge, carries the fill colour.
TEST_F(QtTargets, FilledPolygonOnThePrinterIsSolid) {
  const fs::path dir = TempFolder("fill");
  setenv("KADON_PRINT_TO_FILE", (dir / "fill%d.pdf").c_str(), 1);
  {
    PrinterTarget printer;
    clsplot1 p;
    p.pinitialize(5, 5, 1, 1, 1, &printer);
    p.GetPrinterMode1(1);
    const double xs[] = {0, 0, 40, 40, 0}, ys[] = {0, 0, 0, 40, 40};  // a 40 mm square
    p.pFillPoly(xs, ys, 4, 0x0000FF);  // red, as the plotting class codes it
    p.EndPlot();
  }
  unsetenv("KADON_PRINT_TO_FILE");
  ASSERT_TRUE(fs::exists(dir / "fill1.pdf"));
  QProcess raster;
  raster.start("pdftoppm", {"-r", "100", "-png", "-singlefile", QString::fromStdString((dir / "fill1.pdf").string()),
                            QString::fromStdString((dir / "page").string())});
  ASSERT_TRUE(raster.waitForFinished(30000));
  ASSERT_EQ(raster.exitCode(), 0);
  QImage page(QString::fromStdString((dir / "page.png").string()));
  ASSERT_FALSE(page.isNull());
  const QRect box = Inked(page);
  ASSERT_GT(box.width(), 150);
  ASSERT_GT(box.height(), 150);
  int background = 0;
  for (int y = box.top() + 3; y <= box.bottom() - 3; ++y)
    for (int x = box.left() + 3; x <= box.right() - 3; ++x)
      background += (page.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_EQ(background, 0) << "inside " << box.width() << " x " << box.height() << " pixels";
  fs::remove_all(dir);
}

TEST_F(QtTargets, PrintToFilePortAsksForTheFileName) {
  const fs::path dir = TempFolder("port");
  const std::string answer = (dir / "chosen.pdf").string();
  setenv("KADON_ANSWERS", answer.c_str(), 1);
  setenv("KADON_MSGLOG", (dir / "msg.log").c_str(), 1);
  ResetUiServiceForTesting();
  {
    PrinterTarget printer;
    printer.SetPort("FILE:");
    clsplot1 p;
    p.pinitialize(0, 0, 1, 1, 1, &printer);
    p.SetOrint(2);
    p.ptext("A", 10, 10, 10);
    p.EndPlot();
    EXPECT_EQ(printer.LastFile(), answer);
    EXPECT_GT(printer.Printer().pageLayout().fullRectPoints().width(),
              printer.Printer().pageLayout().fullRectPoints().height());  // landscape
    // With no answer left the document is dropped, with a logged message.
    p.ptext("B", 10, 10, 10);
    p.EndPlot();
  }
  EXPECT_EQ(PdfPages(answer), 1);
  std::ifstream log(dir / "msg.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("not printed"), std::string::npos);
  unsetenv("KADON_ANSWERS");
  unsetenv("KADON_MSGLOG");
  ResetUiServiceForTesting();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kadon
