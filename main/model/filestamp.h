// What a page read of a file, so that its save does not undo another
// page's save of the same file: every page rewrites the whole file from
// what it read when it opened.
#ifndef KADON_MAIN_MODEL_FILESTAMP_H
#define KADON_MAIN_MODEL_FILESTAMP_H

#include <cstdint>
#include <string>

namespace kadon {

// A file as it stood: an atomic rewrite puts a new file in its place (a new
// identity), an edit in place changes its size or modification time.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file now (links followed); exists false when it is not there.
FileStamp StampOf(const std::string& path);

// True when the page may write `path`: the file is still what the page read
// (`read`), or another save has changed it since and the user answers "yes"
// to replacing that version ("no", the default, cancels the save).
bool MayReplaceSince(const std::string& path, const FileStamp& read);

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_FILESTAMP_H
