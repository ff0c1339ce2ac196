/*
 * Builds the model page into a main window and registers that builder once as a window extension.
 * BuildModelPage places the page in the window's model frame. It gives the page callbacks for
 * hiding the other pages and for saving to a dat file. It also registers the page as an edit
 * holder, so the window can query, save or discard the page's unsaved edits.
 */
#include "main/editor/modelpage_plugin.h"

#include <QVBoxLayout>

#include "main/editor/frmeModel.h"
#include "main/shell/mdikadon.h"

namespace kadon {

frmeModel* BuildModelPage(mdiKadon& window) {
  auto* layout = new QVBoxLayout(window.frmeModel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* page = new frmeModel(window.Fields, window.Navigator, window.frmeModel);
  layout->addWidget(page);
  page->SetFrame(window.frmeModel);
  page->SetEscapeShortcutEnabled(false);
  page->UsePopupMenu(window.mnuMPopup);
  mdiKadon* w = &window;
  page->SetHideOtherPages([w, page] {
    w->Picture1->hide();
    w->frmePrintMode->hide();
    w->frmeStep->hide();
    w->SetCancelButton(page->cmdModelCancel);
  });
  page->SetSaveToDat([w](const std::string& path) { return w->SaveToDat(path); });
  window.OnCurrentFileChange([page] { page->CloseUnsaved(); });
  window.AddEditHolder({kModelPageName, true, [page] { return page->HasUnsavedEdits(); },
                        [page] {
                          page->cmdModelSave_Click();
                          // The save counts as done only if the page is no longer visible after
                          // its save handler runs.
                          return !page->isVisible();
                        },
                        [page] { page->CloseUnsaved(); }, [page] { return page->OpenedFile(); }});
  window.SetCommand(QStringLiteral("mnuModel"), [page] { page->mnuModel_Click(); });
  return page;
}

void InstallModelPage() {
  // The flag keeps repeated calls from adding the extension twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  KdWindowExtensions().push_back([](mdiKadon& window) { BuildModelPage(window); });
}

}  // namespace kadon
