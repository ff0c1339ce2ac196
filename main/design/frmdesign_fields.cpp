// The entry fields of every page of the design window: the defaults an
// empty box takes when a member kind is chosen, and the help texts and
// Enter chains of the pages' boxes.
#include "main/design/frmdesign.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <vector>

#include "main/design/designboxes.h"
#include "main/design/designhelp.h"
#include "main/shell/fieldbehaviour.h"

namespace kadon {
using namespace designform;

void frmDesign::DefaultDataTxt(const QString& code) {
  if (code == "DVW") {
    // Letter case counts here: a kind "hp..." gets no defaults.
    const std::string letters = wallPage->cmbDVwFrame->currentText().left(2).toStdString();
    bool family = false;
    for (const char* f : {"HP", "SP", "CI", "SC", "DW"}) family = family || letters == f;
    if (!family) return;
    WithFamilyBoxes(letters, [this](auto&, const auto& boxes) { FillDefaults(*wallPage, boxes); });
    FillIfEmpty(wallPage->txtDVwallUsed, "1");
  } else if (code == "DST") {
    FillDefaults(*strutPage, kStrutBoxes);
  } else if (code == "DWA") {
    FillDefaults(*walePage, kWaleBoxes);
    // After a change of the wale kind the simple beam is always chosen.
    if (!walePage->optDWaleHalfFix->isChecked()) walePage->optDWaleHalfFix->setChecked(true);
  } else if (code == "TIM") {
    FillDefaults(*timberPage, kTimberBoxes);
  } else if (code == "DAN") {
    FillDefaults(*anchorPage, kAnchorBoxes);
  }
}

void frmDesign::ConnectFieldBehaviour() {
  Fields.SetHelpBox(txtDesignHelp);
  auto* behaviour = new FieldBehaviour(Fields, Navigator, this);
  // The help texts of the tables' boxes, and each chain, its last box
  // leading to the modify button; Up stays.
  std::vector<std::vector<QWidget*>> chains;
  ForEveryTable(*this, [&](const auto& owner, const auto& boxes) {
    int last = 0;
    for (const auto& b : boxes) {
      if (b.help) {
        Fields.SetHelpText(QString::fromLatin1(b.name),
                           QString::fromUtf8(b.help).replace('\n', QStringLiteral("\r\n")));
      }
      last = std::max(last, b.chain);
    }
    for (int c = 1; c <= last; ++c) {
      chains.emplace_back();
      for (const auto& b : boxes) {
        if (b.chain == c) chains.back().push_back(owner.*b.box);
      }
    }
  });
  for (const auto& chain : chains) {
    for (size_t k = 0; k < chain.size(); ++k) {
      QWidget* next = k + 1 < chain.size() ? chain[k + 1] : cmdDesignAdjust;
      behaviour->AddTextBox(chain[k], chain[k], next);
    }
  }
  behaviour->AddTextBox(anchorPage->txtDAncDepth, anchorPage->txtDAncDepth, anchorPage->txtDAnctau);
  // The friction box only types over; it has no chain.
  behaviour->AddTextBox(anchorPage->txtDAnctau, anchorPage->txtDAnctau, anchorPage->txtDAnctau);
  for (QWidget* combo : {static_cast<QWidget*>(wallPage->cmbDVwFrame), static_cast<QWidget*>(wallPage->cmbDVwSize),
                         static_cast<QWidget*>(strutPage->cmbDStrutFrame), static_cast<QWidget*>(strutPage->cmbDStrutSize),
                         static_cast<QWidget*>(walePage->cmbDWaleFrame), static_cast<QWidget*>(walePage->cmbDWaleSize),
                         static_cast<QWidget*>(anchorPage->cmbDAncFrame), static_cast<QWidget*>(anchorPage->cmbDAncSize),
                         static_cast<QWidget*>(anchorPage->cmbDAncSoilNo)}) {
    behaviour->AddHelpOnly(combo);
  }
  for (QTableWidget* list : {wallPage->ViewDVwall, strutPage->ViewDStrut, walePage->ViewDWale, timberPage->ViewDTimber, anchorPage->ViewDAnchor}) {
    behaviour->AddHelpOnly(list);
  }
  behaviour->AddHelpOnly(tabDesign, tabDesign->tabBar());
  behaviour->AddHelpBox(txtDesignHelp);
  for (QRadioButton* option : {anchorPage->optDAncNoSf, anchorPage->optDAncSf, walePage->optDWaleFix, walePage->optDWaleHalfFix}) {
    option->installEventFilter(this);
  }
  cmdDesignAdjust->installEventFilter(this);
  // The three D-wall boxes explain the design method chosen when they get
  // the focus.
  auto methodHelp = [this] {
    const bool allow = wallPage->optAllow->isChecked();
    for (const char* box : {"txtDDwStSf", "txtDDwLtSf", "txtDDwSisa"}) {
      Fields.SetHelpText(QString::fromLatin1(box), DWallHelpText(QString::fromLatin1(box), allow));
    }
  };
  connect(wallPage->optAllow, &QRadioButton::toggled, this, methodHelp);
  methodHelp();
}

}  // namespace kadon
