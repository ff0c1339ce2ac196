// The run products of the models in one folder, and the deletion of those
// the current model does not need.
#ifndef KADON_MAIN_SHELL_PROJECTFILES_H
#define KADON_MAIN_SHELL_PROJECTFILES_H

#include <string>

namespace kadon {

// Whether a file name is a run product: its extension, in any letter case,
// is "kd" followed by anything, or out, tot, plt, dbg, fout, fdbg, fkd1,
// fkd2, fkd3, sav or stepsav.
bool IsRunProduct(const std::string& fileName);

// Whether a run product is one the model `base` keeps: base + ".kd" and one
// character, base.out, base.tot and base.plt (base compared exactly, the
// extension in any letter case).
bool IsKeptRunProduct(const std::string& fileName, const std::string& base);

// Deletes from `folder` every run product (files only) but those the model
// `base` keeps. Directly, without a shell; a file that cannot be deleted
// stays and the rest go on. Returns the number of files deleted.
int DeleteUnusedRunProducts(const std::string& folder, const std::string& base);

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_PROJECTFILES_H
