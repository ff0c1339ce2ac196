// Builds the model page into the main window of kd: the page fills the
// window's model frame, "Model 데이터 수정" opens it, its cancel button
// answers Esc while it is open, and a change of the current file closes it.
#ifndef KADON_MAIN_EDITOR_MODELPAGE_PLUGIN_H
#define KADON_MAIN_EDITOR_MODELPAGE_PLUGIN_H

namespace kadon {

class frmeModel;
class mdiKadon;

// Adds the page to every main window that StartKd makes from now on.
void InstallModelPage();
// Builds the page into `window` (what the installed extension does).
frmeModel* BuildModelPage(mdiKadon& window);

}  // namespace kadon

#endif  // KADON_MAIN_EDITOR_MODELPAGE_PLUGIN_H
