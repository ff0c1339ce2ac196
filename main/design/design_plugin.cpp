#include "main/design/design_plugin.h"

#include "main/design/frmdesign.h"
#include "main/model/config.h"
#include "main/report/designreport.h"
#include "main/shell/mdikadon.h"

namespace kadon {

void PlugDesignCommands(mdiKadon& window) {
  mdiKadon* w = &window;
  window.SetCommand(QStringLiteral("mnuEditDesign"), [w] {
    // The main window shows none of its pages while the design window is
    // open: a page's edits are saved or dropped at the user's word first.
    if (!w->AskToSaveEdits(false)) return;
    w->Picture1->hide();
    w->frmePrintMode->hide();
    w->frmeStep->hide();
    w->frmeModel->hide();
    frmDesign::OpenFromMenu(w);
  });
  // The window belongs to the file it was opened on: another file closes it.
  window.OnCurrentFileChange([] {
    if (frmDesign* design = frmDesign::Instance()) design->CloseWithoutSaving();
  });
  // While the window is open it owns the file's tables: a page that reads
  // or rewrites that file asks it to leave first.
  window.SetTablesOwner([](const std::string& path) {
    frmDesign* design = frmDesign::Instance();
    if (design == nullptr || !design->isVisible() || design->OpenedFile() != path) return true;
    return design->AskToLeave();
  });
  // Its entries are asked for at the program's end. The title bar's close
  // is the user's own cancel and asks nothing.
  window.AddEditHolder({kDesignWindowName, false,
                        [] {
                          frmDesign* design = frmDesign::Instance();
                          return design != nullptr && design->HasUnsavedEdits();
                        },
                        [] {
                          frmDesign* design = frmDesign::Instance();
                          if (design == nullptr) return true;
                          design->cmdDesignSave_Click(1);
                          return !design->isVisible();
                        },
                        [] {
                          if (frmDesign* design = frmDesign::Instance()) design->CloseWithoutSaving();
                        },
                        [] {
                          frmDesign* design = frmDesign::Instance();
                          return design != nullptr ? design->OpenedFile() : std::string();
                        }});
  window.SetCommand(QStringLiteral("mnuDesignOutputWord"), [] { RunDesignReport(RecentFiles[1]); });
}

void InstallDesignCommands() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  KdWindowExtensions().push_back([](mdiKadon& window) { PlugDesignCommands(window); });
}

}  // namespace kadon
