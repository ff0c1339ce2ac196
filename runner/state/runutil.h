// Small utility procedures of the runner: the tab remover of the readers and
// a checked file copy. The text and number helpers they share with the other
// programs are in common/textutil.h.
#ifndef KADON_RUNNER_STATE_RUNUTIL_H
#define KADON_RUNNER_STATE_RUNUTIL_H

#include <string>

#include "common/textutil.h"

namespace kadon {

// Removes the leading tabs of InputLine; after each removed tab the
// leading and trailing blanks go too. A line not starting with a tab is
// left as it is.
void SkipLeadingTabs();

// Copies source over target. On failure shows "파일 복사에 실패했습니다"
// with both paths and the system's reason, and returns false.
bool CopyFileChecked(const std::string& source, const std::string& target);
// The box of a failed copy: "파일 복사에 실패했습니다", a line break, then
// `files` (the path or paths the copy was about) and the system's text of
// `error` in brackets.
void ShowCopyFailure(const std::string& files, int error);

}  // namespace kadon

#endif  // KADON_RUNNER_STATE_RUNUTIL_H
