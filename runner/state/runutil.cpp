#include "runner/state/runutil.h"

#include <cerrno>
#include <cstring>

#include "common/genSub.h"
#include "platform/core/files.h"
#include "platform/core/ui.h"

namespace kadon {

void SkipLeadingTabs() {
  if (InputLine.empty() || InputLine.front() != '\t') return;
  // Each tab takes the blanks after it, and the next tab then leads: the
  // whole run of tabs and blanks goes at once (one pass, however long the
  // run), then the trailing blanks.
  const size_t first = InputLine.find_first_not_of("\t ");
  InputLine = first == std::string::npos ? std::string() : TrimBlanks(std::string_view(InputLine).substr(first));
}

void ShowCopyFailure(const std::string& files, int error) {
  ShowMessage(std::string("파일 복사에 실패했습니다") + CRLF + files + " (" +
              std::strerror(error != 0 ? error : EIO) + ")");
}

bool CopyFileChecked(const std::string& source, const std::string& target) {
  if (CopyFile(source, target)) return true;
  ShowCopyFailure(source + " -> " + target, errno);
  return false;
}

}  // namespace kadon
