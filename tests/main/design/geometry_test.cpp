// Every field the engineer can reach is seen whole: on every page of the
// design window and of the model page (and on the main window's other
// pages), every visible widget lies inside its parent, and the lists show
// their rows.
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

#include "main/design/design_plugin.h"
#include "main/design/frmdesign.h"
#include "main/editor/frmeModel.h"
#include "main/editor/modelpage_plugin.h"
#include "tests/main/design/pagestest.h"
#include "tests/main/shell/kdtest.h"

namespace kadon::test {
namespace {

const std::string kExample = std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat";

std::string Name(QWidget* w) {
  return w->objectName().toStdString() + " (" + w->metaObject()->className() + ")";
}

// "parent/child: geometry" for each shown widget below `top` that reaches
// out of its parent's rectangle; a label whose text is cut; a list that
// shows fewer than four rows or needs a horizontal scroll bar.
void Outside(QWidget* top, const std::string& page, std::vector<std::string>& found) {
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(top) || w->isWindow()) continue;
    QWidget* parent = w->parentWidget();
    if (parent == nullptr) continue;
    if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
      // The widest word (a wrapped label) or line must fit.
      int widest = 0;
      const QStringList pieces = label->text().split(
          label->wordWrap() ? QRegularExpression(QStringLiteral("[\\s]+")) : QRegularExpression(QStringLiteral("\n")));
      for (const QString& piece : pieces) {
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(piece));
      }
      const int lines = label->wordWrap() ? 1 : static_cast<int>(pieces.size());
      if (widest > label->contentsRect().width() ||
          lines * label->fontMetrics().lineSpacing() > label->contentsRect().height()) {
        found.push_back(page + ": " + Name(w) + " cuts \"" + label->text().toStdString() + "\"");
      }
    }
    if (auto* list = qobject_cast<QTableWidget*>(w); list && !w->objectName().isEmpty()) {
      // Measured as if the vertical scroll bar were shown, which rows
      // beyond the fourth bring.
      const int rowHeight = list->verticalHeader()->defaultSectionSize();
      const int frame = 2 * list->frameWidth();
      const int rows = (list->height() - frame - list->horizontalHeader()->height()) / rowHeight;
      const int width = list->width() - frame - list->verticalScrollBar()->sizeHint().width();
      int columns = 0;
      for (int c = 0; c < list->columnCount(); ++c) columns += list->columnWidth(c);
      if (rows < 4) found.push_back(page + ": " + Name(w) + " shows " + std::to_string(rows) + " rows");
      if (columns > width) {
        found.push_back(page + ": " + Name(w) + " columns " + std::to_string(columns) + " > " +
                        std::to_string(width));
      }
    }
    if (!parent->rect().contains(w->geometry())) {
      const QRect g = w->geometry();
        found.push_back(page + ": " + parent->objectName().toStdString() + "/" + Name(w) + " " +
                      std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
                      std::to_string(g.width()) + "x" + std::to_string(g.height()) + " in " +
                      std::to_string(parent->width()) + "x" + std::to_string(parent->height()));
    }
  }
}

using Geometry = KdPagesTest;

TEST_F(Geometry, EveryShownWidgetLiesInsideItsParent) {
  mdiKadon& w = Start();
  const std::string path = home + "/m/wall.dat";
  std::filesystem::copy_file(kExample, path);
  w.AddRecentFile(QString::fromStdString(path));
  std::vector<std::string> found;

  w.mnuEditDesign_Click();
  frmDesign* d = frmDesign::Instance();
  ASSERT_NE(d, nullptr);
  for (int tab = 0; tab < d->tabDesign->count(); ++tab) {
    d->tabDesign->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    const std::string name = "design tab " + std::to_string(tab);
    Outside(d, name, found);
    // The option panels that the chosen kind shows (each wall family's, the
    // corner strut's) stand in one place: each is walked shown.
    QWidget* shown = d->tabDesign->currentWidget();
    for (QGroupBox* panel : shown->findChildren<QGroupBox*>()) {
      if (panel->isVisibleTo(shown)) continue;
      panel->setVisible(true);
      Outside(panel, name + " " + panel->objectName().toStdString(), found);
      if (!panel->parentWidget()->rect().contains(panel->geometry())) {
        found.push_back(name + ": " + Name(panel) + " outside its parent");
      }
      panel->setVisible(false);
    }
  }
  d->cmdDesignSave_Click(1);

  w.mnuModel_Click();
  auto* page = w.findChild<frmeModel*>();
  ASSERT_NE(page, nullptr);
  for (int tab = 0; tab < page->SSTab1->count(); ++tab) {
    page->SSTab1->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    Outside(w.frmeModel, "model tab " + std::to_string(tab), found);
  }
  page->cmdModelCancel_Click();
  w.mnuStep_Click();
  Outside(w.frmeStep, "step page", found);
  w.cmdStepCancel_Click();
  w.mnuPrintMode_Click();
  Outside(w.frmePrintMode, "print mode", found);
  EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}

// The pages drawn on the workspace's dark grey take the window colour, so
// that the print-mode frame's disabled captions stay readable.
TEST_F(Geometry, PagesStandOnTheWindowColour) {
  mdiKadon& w = Start();
  w.mnuPrintMode_Click();
  QCoreApplication::processEvents();
  const QColor window = QApplication::palette().color(QPalette::Window);
  EXPECT_NE(w.Picture2->palette().color(QPalette::Window), window);
  for (QWidget* page : {static_cast<QWidget*>(w.frmePrintMode), static_cast<QWidget*>(w.frmeStep),
                        static_cast<QWidget*>(w.Picture1), static_cast<QWidget*>(w.frmeModel)}) {
    EXPECT_EQ(page->palette().color(QPalette::Window), window) << page->objectName().toStdString();
  }
  // The frame's drawn background is the window's (the style shades a group
  // box a little), far from the workspace's.
  const QImage image = w.frmePrintMode->grab().toImage();
  const int background = qGray(image.pixelColor(image.width() / 2, 8).rgb());
  const int workspace = qGray(w.Picture2->palette().color(QPalette::Window).rgb());
  EXPECT_LE(std::abs(background - qGray(window.rgb())), 8);
  // The fast-print margin caption is disabled while page printing is chosen:
  // it stands out from the frame at least as it would from a plain window.
  ASSERT_FALSE(w.lblLmr->isEnabled());
  const int text = qGray(w.lblLmr->palette().color(QPalette::Disabled, QPalette::WindowText).rgb());
  EXPECT_GT(std::abs(text - background), 40) << text << " on " << background;
  EXPECT_GT(std::abs(text - background), std::abs(text - workspace))
      << text << " on " << background << ", workspace " << workspace;
}

// The soil list's captions start at the pixel where the values under them
// start, in the list as it draws its text.
TEST_F(Geometry, SoilCaptionsStandOverTheirValues) {
  mdiKadon& w = Start();
  const std::string path = home + "/m/wall.dat";
  std::filesystem::copy_file(kExample, path);
  w.AddRecentFile(QString::fromStdString(path));
  w.mnuModel_Click();
  auto* page = w.findChild<frmeModel*>();
  ASSERT_NE(page, nullptr);
  page->SSTab1->setCurrentIndex(1);
  QCoreApplication::processEvents();
  QListWidget* list = page->lstSoil;
  ASSERT_GE(list->count(), 4);
  const QFontMetrics fm(list->font());
  const int textMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  QWidget* tab = page->SSTab1->currentWidget();
  auto listX = [&](int line, int index) {
    const QRect item = list->visualItemRect(list->item(line));
    return list->viewport()->mapTo(tab, item.topLeft()).x() + textMargin +
           fm.horizontalAdvance(list->item(line)->text().left(index));
  };
  auto captionX = [&](QLabel* label, const QString& caption) {
    const int index = static_cast<int>(label->text().indexOf(caption));
    EXPECT_GE(index, 0) << caption.toStdString();
    return label->mapTo(tab, label->contentsRect().topLeft()).x() +
           fm.horizontalAdvance(label->text().left(index));
  };
  EXPECT_EQ(captionX(page->lblSoilHeader1, QString::fromUtf8("토질명칭")),
            listX(0, static_cast<int>(list->item(0)->text().indexOf(QString::fromUtf8("모래")))));
  // "1.8      1       0       30 ...": the values' starts.
  const QString values = list->item(1)->text();
  const char* captions[8] = {"γt", "γsub", "상단의C", "상단의Φ", "상단의ks", "하단의C", "하단의Φ", "하단의ks"};
  int from = 0;
  for (const char* caption : captions) {
    while (from < values.size() && values[from] == u' ') ++from;
    EXPECT_EQ(captionX(page->lblSoilHeader2, QString::fromUtf8(caption)), listX(1, from)) << caption;
    while (from < values.size() && values[from] != u' ') ++from;
  }
}

}  // namespace
}  // namespace kadon::test
