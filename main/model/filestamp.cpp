#include "main/model/filestamp.h"

#include <sys/stat.h>

#include "common/genSub.h"
#include "platform/core/ui.h"

namespace kadon {

FileStamp StampOf(const std::string& path) {
  FileStamp s;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<int64_t>(st.st_size);
  s.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  s.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return s;
}

bool MayReplaceSince(const std::string& path, const FileStamp& read) {
  if (StampOf(path) == read) return true;
  const MsgAnswer answer = Ui().MessageBox(
      path + CRLF + "이 파일은 이 창이 읽은 뒤에 다른 창에서 저장되었습니다." + CRLF +
          "그 내용을 이 창의 내용으로 바꾸겠습니까 ?",
      MsgStyle{MsgButtons::YesNo, MsgIcon::Exclamation, 1}, "KADON Program");
  return answer == MsgAnswer::Yes;
}

}  // namespace kadon
