// Plugs the design window and the design report into the main window of
// kd: "Design 데이터 수정" asks to save the edits of the window's pages,
// hides them and opens the design window; "Ms Word 형식" writes the design
// report of the current model. While the design window is open it owns its
// file's tables: a page of the main window that reads or rewrites that
// file, and a command that makes another model current, first ask it to
// leave (writing the file); the program's end asks to save its entries.
#ifndef KADON_MAIN_DESIGN_DESIGN_PLUGIN_H
#define KADON_MAIN_DESIGN_DESIGN_PLUGIN_H

namespace kadon {

class mdiKadon;

// Adds both commands to every main window that StartKd makes from now on.
void InstallDesignCommands();
// Plugs them into `window` (what the installed extension does).
void PlugDesignCommands(mdiKadon& window);

}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGN_PLUGIN_H
