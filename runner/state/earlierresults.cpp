#include "runner/state/earlierresults.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/genSub.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/programend.h"
#include "platform/core/ui.h"

namespace kadon {

namespace {

constexpr const char* kResultExtensions[] = {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"};
// The files a run rewrites through a temporary file beside them.
constexpr const char* kRewrittenExtensions[] = {".tot", ".sav", ".savstate", ".stepsav"};

EarlierResults* g_current = nullptr;

std::string Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

// ".<name><ext>." followed by the six characters a temporary name ends in.
bool IsTemporaryOf(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

}  // namespace

std::string KeptResultPath(const std::string& path) {
  const size_t sep = path.find_last_of('/');
  const std::string folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
  const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  return folder + "." + name + ".kept";
}

std::string RecoverInterruptedRun(const std::string& base, RunNote note) {
  // A run that finished, or ended leaving a set-aside file behind, had let
  // its earlier results go: what it set aside is older than its results.
  const bool remove = note != RunNote::None;
  // A restart pair replaced part way is one pair again before anything
  // else: the earlier pair, kept beside it, goes back in its place.
  std::string pair;
  const std::string record = RewriteTargetOf(base + kRestartPairFiles[0]);
  const std::string restart = RewriteTargetOf(base + kRestartPairFiles[1]);
  const int pairBack = RecoverPair(record, restart);
  if (pairBack > 0) {
    pair = "THE RESTART FILE " + base + ".sav AND ITS RECORD " + base +
           ".savstate IT WAS REPLACING ARE PUT BACK AS THEY WERE";
  } else if (pairBack < 0) {
    pair = "THE RESTART FILE " + base + ".sav AND ITS RECORD " + base + ".savstate IT WAS REPLACING CANNOT BE PUT BACK (" +
           Reason(errno) + "; THE EARLIER PAIR WAITS AS " + PairKeptPath(record, true) + " AND " +
           PairKeptPath(restart, true) + ")";
  }
  std::string done, failed;
  auto recover = [&](const char* ext) {
    const std::string target = RewriteTargetOf(base + ext);
    const std::string kept = KeptResultPath(target);
    if (!IsRegularFile(kept)) return;
    const bool ok = remove ? DeleteFile(kept) : RenameFile(kept, target);
    if (ok) {
      done += std::string(done.empty() ? "" : ", ") + ext;
    } else {
      failed += std::string(failed.empty() ? "" : "; ") + ext + " (" + Reason(errno) + "; it waits as " + kept + ")";
    }
  };
  for (const char* ext : kResultExtensions) recover(ext);
  for (const char* ext : kFirstRunFiles) recover(ext);
  for (const char* ext : kRestartPairFiles) recover(ext);
  if (done.empty() && failed.empty()) {
    return pair.empty() ? "" : "RUN FILE : A RUN OF " + base + " ENDED WITHOUT ITS END; " + pair;
  }
  std::string line = "RUN FILE : A RUN OF " + base;
  switch (note) {
    case RunNote::None: line += " ENDED WITHOUT ITS END; THE EARLIER RESULTS IT HAD SET ASIDE ARE PUT BACK"; break;
    case RunNote::Finished:
      line += " ENDED WITHOUT ITS END; IT HAD FINISHED ITS RESULTS, THE EARLIER RESULTS IT HAD SET ASIDE ARE REMOVED";
      break;
    case RunNote::LeftBehind:
      line += " COULD NOT REMOVE THE EARLIER RESULTS IT HAD SET ASIDE; OLDER THAN THE RESULTS IN THEIR PLACE, THEY "
              "ARE REMOVED, NOT PUT BACK";
      break;
  }
  if (!done.empty()) line += " (" + done + ")";
  if (!failed.empty()) line += std::string(remove ? "; NOT REMOVED: " : "; NOT PUT BACK: ") + failed;
  if (!pair.empty()) line += "; " + pair;
  return line;
}

void ClearStaleRunFiles(const std::string& base) {
  const size_t sep = base.find_last_of('/');
  const std::string folder = sep == std::string::npos ? "." : base.substr(0, sep + 1);
  const std::string name = sep == std::string::npos ? base : base.substr(sep + 1);
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() < name.size() + 2 || entry[0] != '.') continue;
    for (const char* ext : kRewrittenExtensions) {
      if (!IsTemporaryOf(entry, "." + name + ext + ".")) continue;
      const std::string path = it->path().string();
      if (IsRegularFile(path)) DeleteFile(path);
    }
  }
}

EarlierResults::Kept EarlierResults::SetAsideOne(const std::string& path, bool appends) {
  Kept file;
  file.Path = path;
  file.Resolved = RewriteTargetOf(file.Path);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(file.Resolved, ec);
  if (!std::filesystem::exists(status)) return file;
  // Only a regular file is set aside; anything else (a device, a folder)
  // is left to the run as it stands, and so is a file the user may not
  // write: the run cannot replace it either, and says so.
  if (!std::filesystem::is_regular_file(status) || !MayRewrite(file.Resolved)) {
    file.Path.clear();
    return file;
  }
  if (appends) {
    file.Size = std::filesystem::file_size(file.Resolved, ec);
    if (ec) {
      file.Path.clear();
      return file;
    }
    file.Way = How::Appended;
    return file;
  }
  file.Aside = KeptResultPath(file.Resolved);
  if (RenameFile(file.Resolved, file.Aside)) {
    file.Way = How::Renamed;
    return file;
  }
  // A folder that takes no new file still lets the run write the file in
  // place: it is held, and put back the same way.
  file.Aside.clear();
  if (!ReadWholeFile(file.Resolved, file.Bytes)) {
    file.Path.clear();
    return file;
  }
  file.Way = How::Held;
  return file;
}

EarlierResults::EarlierResults(const std::string& base, bool traceAppends) {
  for (const char* ext : kResultExtensions) {
    Kept file = SetAsideOne(base + ext, traceAppends && std::string(ext) == ".dbg");
    if (!file.Path.empty()) files_.push_back(std::move(file));
  }
}

void EarlierResults::SetAsideToo(const std::string& base, const char* const* extensions, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    Kept file = SetAsideOne(base + extensions[i], false);
    if (file.Path.empty()) continue;
    file.RemoveNew = true;
    files_.push_back(std::move(file));
  }
}

std::string EarlierResults::KeepInPlace(const std::string& base, const char* const* extensions, size_t count) {
  std::vector<Kept> kept;
  for (size_t i = 0; i < count; ++i) {
    Kept file;
    file.Path = base + extensions[i];
    file.Resolved = RewriteTargetOf(file.Path);
    file.RemoveNew = true;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file.Resolved, ec);
    if (std::filesystem::exists(status)) {
      // Anything but a regular file (a folder in its place) is no earlier
      // file: the run cannot replace it either, and says so.
      if (!std::filesystem::is_regular_file(status)) continue;
      file.Aside = KeptResultPath(file.Resolved);
      if (!KeepAlsoAs(file.Resolved, file.Aside)) {
        const int error = errno;
        for (const Kept& k : kept) {
          if (k.Way == How::Linked) DeleteFile(k.Aside);
        }
        errno = error;
        return file.Path;
      }
      file.Way = How::Linked;
    }
    kept.push_back(std::move(file));
  }
  for (Kept& k : kept) files_.push_back(std::move(k));
  return "";
}

EarlierResults::~EarlierResults() {
  if (g_current == this) {
    g_current = nullptr;
    SetEndProgramAction(this, {});
  }
}

EarlierResults* EarlierResults::Current() { return g_current; }

void EarlierResults::MakeCurrent() {
  g_current = this;
  SetEndProgramAction(this, [](int status) {
    EarlierResults* kept = Current();
    if (kept == nullptr) return;
    if (status != 0) {
      kept->PutBack(false);
    } else {
      kept->Discard();
    }
  });
}

bool EarlierResults::PutBack(bool removeNew) {
  std::string failed;
  auto fail = [&failed](const std::string& text) { failed += "\r\n" + text; };
  for (const Kept& f : files_) {
    switch (f.Way) {
      case How::None:
        if ((removeNew || f.RemoveNew) && IsRegularFile(f.Resolved) && !DeleteFile(f.Resolved)) {
          fail(f.Path + ": the run's file cannot be removed (" + Reason(errno) + ")");
        }
        break;
      case How::Renamed:
      case How::Linked:
        // The rename replaces whatever the run made in its place.
        if (!RenameFile(f.Aside, f.Resolved)) {
          fail(f.Path + " (" + Reason(errno) + "); the earlier file is kept as " + f.Aside);
        }
        break;
      case How::Appended: {
        std::error_code ec;
        const std::uintmax_t now = std::filesystem::file_size(f.Resolved, ec);
        if (!ec && now > f.Size) std::filesystem::resize_file(f.Resolved, f.Size, ec);
        if (ec) fail(f.Path + " (" + ec.message() + ")");
        break;
      }
      case How::Held: {
        std::string now;
        if (ReadWholeFile(f.Path, now) && now == f.Bytes) break;  // untouched
        TextWriter inPlace;
        bool written = MayRewrite(f.Resolved) && inPlace.Open(f.Resolved);
        if (written) {
          inPlace.WriteRaw(f.Bytes);
          written = inPlace.Close();
        }
        if (!written) fail(f.Path + " (" + Reason(inPlace.ErrorCode() != 0 ? inPlace.ErrorCode() : errno) + ")");
        break;
      }
    }
  }
  files_.clear();
  if (failed.empty()) return true;
  ShowMessage("RUN FILE : THE EARLIER RESULTS CANNOT ALL BE PUT BACK" + failed, MsgIcon::Critical);
  return false;
}

bool EarlierResults::KeepsAny() const {
  for (const Kept& f : files_) {
    if (f.Way != How::None && f.Way != How::Linked) return true;
  }
  return false;
}

bool EarlierResults::Discard() {
  std::string failed;
  for (const Kept& f : files_) {
    if ((f.Way != How::Renamed && f.Way != How::Linked) || DeleteFile(f.Aside)) continue;
    const int error = errno;
    if (FileExists(f.Aside)) failed += "\r\n" + f.Aside + " (" + Reason(error) + ")";
  }
  files_.clear();
  if (failed.empty()) return true;
  // Left there, it would be taken for the earlier results of a run that
  // did not end, and put back over this run's.
  if (leftBehind_) leftBehind_();
  ShowMessage("RUN FILE : THE EARLIER RESULTS SET ASIDE CANNOT ALL BE REMOVED; THE RUN'S RESULTS ARE WHOLE, AND "
              "THE NEXT RUN OF THE MODEL REMOVES THESE FILES, OLDER THAN THEM, AND DOES NOT PUT THEM BACK" +
                  failed,
              MsgIcon::Critical);
  return false;
}

}  // namespace kadon
