#include "runner/state/earlierresults.h"

#include <filesystem>
#include <system_error>

#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon {

EarlierResults::EarlierResults(const std::string& base) {
  for (const char* ext : {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"}) {
    Kept file{base + ext, false, {}};
    std::error_code ec;
    const auto status = std::filesystem::status(file.Path, ec);
    if (std::filesystem::exists(status)) {
      // Only a regular file is kept; anything else (a device, a folder)
      // is left to the run as it stands.
      if (!std::filesystem::is_regular_file(status)) continue;
      // The checked reader: a read error is no file's end, and throws
      // nothing.
      if (!ReadWholeFile(file.Path, file.Bytes)) continue;
      file.Existed = true;
    }
    files_.push_back(std::move(file));
  }
}

namespace {
EarlierResults* g_current = nullptr;
}  // namespace

EarlierResults::~EarlierResults() {
  if (g_current == this) g_current = nullptr;
}

EarlierResults* EarlierResults::Current() { return g_current; }

void EarlierResults::MakeCurrent() { g_current = this; }

void EarlierResults::PutBack(bool removeNew) const {
  for (const Kept& f : files_) {
    if (!f.Existed) {
      if (removeNew && FileExists(f.Path) && !DeleteFile(f.Path)) {
        ShowMessage("RUN FILE : CANNOT REMOVE " + f.Path, MsgIcon::Critical);
      }
      continue;
    }
    std::string now;
    if (ReadWholeFile(f.Path, now) && now == f.Bytes) continue;  // untouched
    AtomicTextFile file;
    bool written = file.Begin(f.Path);
    if (written) {
      file.Writer().WriteRaw(f.Bytes);
      written = file.Commit();
    } else {
      // A folder that takes no new file still let the run write the file
      // in place: it is put back the same way.
      file.Abandon();
      TextWriter inPlace;
      written = MayRewrite(f.Path) && inPlace.Open(f.Path);
      if (written) {
        inPlace.WriteRaw(f.Bytes);
        written = inPlace.Close();
      }
    }
    if (!written) {
      ShowMessage("RUN FILE : CANNOT PUT BACK THE EARLIER " + f.Path, MsgIcon::Critical);
    }
  }
}

}  // namespace kadon
