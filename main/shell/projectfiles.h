// The run products of the models in one folder, and the deletion of those
// the current model does not need.
#ifndef KADON_MAIN_SHELL_PROJECTFILES_H
#define KADON_MAIN_SHELL_PROJECTFILES_H

#include <string>
#include <vector>

namespace kadon {

// Whether a file name is a run product: its extension, in any letter case,
// is "kd" followed by anything, or out, tot, plt, dbg, fout, fdbg, fkd1,
// fkd2, fkd3, sav or stepsav. The lock of a run (".<name>.kdr-lock") is
// none: it is the sign that the run goes on.
bool IsRunProduct(const std::string& fileName);

// Whether a run product is one the model `base` keeps: base + ".kd" and one
// character, base.out, base.tot and base.plt (base compared exactly, the
// extension in any letter case).
bool IsKeptRunProduct(const std::string& fileName, const std::string& base);

// Deletes from `folder` every run product (files only) but those the model
// `base` keeps. Directly, without a shell; a file that cannot be deleted
// stays and the rest go on. A run product of a model whose run goes on now
// (its run lock is held) is not touched: the run writes and reads its files
// to its end. Returns the number of files deleted; `passedOver`, when given,
// receives the names (without extension) of the models whose files were
// left for that reason, sorted, each once.
int DeleteUnusedRunProducts(const std::string& folder, const std::string& base,
                            std::vector<std::string>* passedOver = nullptr);

// The box that names the models whose files the clean-up left because
// their runs go on.
std::string PassedOverRunsText(const std::vector<std::string>& models);

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_PROJECTFILES_H
