#include "runner/state/runutil.h"

#include <cerrno>
#include <cstring>

#include "common/genSub.h"
#include "platform/core/files.h"
#include "platform/core/ui.h"

namespace kadon {

void SkipLeadingTabs() {
  while (!InputLine.empty() && InputLine.front() == '\t') {
    InputLine = TrimBlanks(std::string_view(InputLine).substr(1));
  }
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
