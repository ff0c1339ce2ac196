// What a page read of a file, so that its save does not undo another
// page's save of the same file: every page rewrites the whole file from
// what it read when it opened.
#ifndef KADON_MAIN_MODEL_FILESTAMP_H
#define KADON_MAIN_MODEL_FILESTAMP_H

#include <cstdint>
#include <string>

namespace kadon {

// A file as it stood: whether it was there, and its contents (their length
// and a digest). A touch, or a rewrite with the same bytes, is no change.
struct FileStamp {
  bool exists = false;
  int64_t size = 0;
  uint64_t digest = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file now (links followed); exists false when it is not
// there or cannot be read.
FileStamp StampOf(const std::string& path);

// Every page of kd that writes a file says so here, so that another page's
// question can tell a save of kd's from another program's change.
void NoteOwnWrite(const std::string& path);

// True when the page may write `path`: the file still holds what the page
// read (`read`), or it changed since and the user answers "yes" to
// replacing that version ("no", the default, cancels the save). The
// question says what happened: another window of kd saved the file,
// another program changed it, or it was deleted.
bool MayReplaceSince(const std::string& path, const FileStamp& read);

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_FILESTAMP_H
