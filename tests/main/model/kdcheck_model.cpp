// kdcheck subcommands of the main program's project files: the member
// library and the configuration file.
#include <cstdio>
#include <string>
#include <vector>

#include "main/model/config.h"
#include "main/model/memberlib.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/textfile.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

using Args = std::vector<std::string>;

// Prints the usage line to stderr and returns 2, the status each subcommand here gives for bad
// arguments. 1 is kept for a file that cannot be written or read.
int Usage(const char* text) {
  std::fprintf(stderr, "usage: kdcheck %s\n", text);
  return 2;
}

// A file of a program folder. The folder named on the command line is
// taken from the folder kdcheck was started in (FolderFromStartFolder), as
// the paths written into kadon.cfg are read by programs in other folders.
std::string InFolder(const std::string& folder, const char* name) {
  // Joins the folder and the name with one '/'. For example, "out" and the config name give "out/"
  // followed by that name.
  return folder + "/" + name;
}

// Prints the kinds from index 1. The loop stops at the first kind with an empty name, or at the
// end of the array, so no kind after an empty one is printed. With sizes, each size 1 to SizeCount
// follows on its own line with its properties 1 to 8 at nine significant digits.
template <size_t N>
void PrintKinds(const char* section, const std::array<MemberLibraryKind, N>& kinds, bool sizes) {
  for (size_t k = 1; k < N && !kinds[k].KindName.empty(); ++k) {
    std::printf("%s %zu [%s] %d\n", section, k, kinds[k].KindName.c_str(), kinds[k].SizeCount);
    if (!sizes) continue;
    for (int s = 1; s <= kinds[k].SizeCount; ++s) {
      const MemberLibrarySize& size = kinds[k].Sizes[s];
      std::printf("  %d [%s]", s, size.SizeName.c_str());
      for (int p = 1; p <= 8; ++p) std::printf(" %.9g", size.Properties[p]);
      std::printf("\n");
    }
  }
}

const KdcheckCommand mtlLoad(
    "mtl-load", "mtl-load DIR [--sizes]",
    "loads DIR/kadon.mtl (writing the default library first when it is missing); prints "
    "\"SECTION k [kind] sizes\" per kind, with --sizes every size and its 8 properties",
    [](const Args& a) {
      // Takes DIR alone, or DIR followed by exactly "--sizes"; any other argument list is a usage
      // error.
      if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "--sizes")) {
        return Usage("mtl-load DIR [--sizes]");
      }
      // The library is cleared first so that no kind from an earlier load is left in the arrays.
      ClearMemberLibrary();
      LoadMemberLibrary(InFolder(FolderFromStartFolder(a[0]), names::kMemberLibraryFile));
      bool sizes = a.size() == 2;
      PrintKinds("VWALL", MemberLibrary.WallKinds, sizes);
      PrintKinds("STRUT", MemberLibrary.StrutKinds, sizes);
      PrintKinds("WALE", MemberLibrary.WaleKinds, sizes);
      PrintKinds("ANCHOR", MemberLibrary.AnchorKinds, sizes);
      return 0;
    });

const KdcheckCommand mtlDefault(
    "mtl-default", "mtl-default DIR",
    "writes the built-in default library as DIR/kadon.mtl (replacing it); prints [path] or "
    "fails with status 1",
    [](const Args& a) {
      if (a.size() != 1) return Usage("mtl-default DIR");
      std::string path = InFolder(FolderFromStartFolder(a[0]), names::kMemberLibraryFile);
      // Only a return value of 1 counts as success; any other value reports the path and returns
      // 1.
      if (WriteDefaultMemberLibrary(path) != 1) {
        std::fprintf(stderr, "kdcheck: cannot write %s\n", path.c_str());
        return 1;
      }
      PrintBracketed(path);
      return 0;
    });

// Returns 1 when the file cannot be read. Otherwise it prints every line in brackets and returns
// 0.
int PrintFile(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadAllLines(path, lines)) {
    std::fprintf(stderr, "kdcheck: cannot read %s\n", path.c_str());
    return 1;
  }
  for (const std::string& line : lines) PrintBracketed(line);
  return 0;
}

const KdcheckCommand cfgDefault(
    "cfg-default", "cfg-default DIR",
    "writes the first-run DIR/kadon.cfg (line 9 DIR/data/ss1.DAT) and creates DIR/data; "
    "prints every line of the file in brackets",
    [](const Args& a) {
      if (a.size() != 1) return Usage("cfg-default DIR");
      const std::string folder = FolderFromStartFolder(a[0]);
      if (!WriteDefaultConfig(folder)) {
        std::fprintf(stderr, "kdcheck: cannot write %s\n", InFolder(folder, names::kConfigFile).c_str());
        return 1;
      }
      return PrintFile(InFolder(folder, names::kConfigFile));
    });

const KdcheckCommand cfgSave(
    "cfg-save", "cfg-save DIR [--editor TEXT] [--runmode M] [--recent PATH...]",
    "rewrites DIR/kadon.cfg as the main program does (start values, then the options; lines 7 "
    "and 8 read back from the file); prints every line in brackets and \"offset X Y scale X Y\"; "
    "status 1 when the rewrite failed",
    [](const Args& a) {
      if (a.empty()) return Usage("cfg-save DIR [--editor TEXT] [--runmode M] [--recent PATH...]");
      const std::string folder = FolderFromStartFolder(a[0]);
      // The start values are set first, so any option given afterwards replaces the matching start
      // value.
      SetConfigStartValues(folder);
      for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--editor" && i + 1 < a.size()) {
          ConfigRecord.EditorProgram = a[++i];
        } else if (a[i] == "--runmode" && i + 1 < a.size()) {
          ConfigRecord.RunMode = a[++i];
        } else if (a[i] == "--recent") {
          // The rest are the recent files; an empty argument is an empty entry.
          size_t n = a.size() - i - 1;
          // More than kMaxRecentFiles paths is a usage error, and nothing is saved.
          if (n > static_cast<size_t>(kMaxRecentFiles)) return Usage("cfg-save ... --recent at most 5 paths");
          RecentFiles = {};
          // The paths fill the entries from 1 upward, and the entries after them stay empty. For
          // example, "--recent a b" sets entries 1 and 2 and clears the rest.
          for (size_t k = 1; k <= n; ++k) RecentFiles[k] = a[i + k];
          // Every argument after --recent is taken as a path, even one spelled like an option.
          break;
        } else {
          return Usage("cfg-save DIR [--editor TEXT] [--runmode M] [--recent PATH...]");
        }
      }
      // If the save fails, the command returns 1 without printing the file or the offsets.
      if (!SaveConfig(InFolder(folder, names::kConfigFile))) return 1;
      int status = PrintFile(InFolder(folder, names::kConfigFile));
      // The offset and scale are printed after the file lines. The status returned is still the
      // one from reading the file.
      std::printf("offset %.9g %.9g scale %.9g %.9g\n", ConfigRecord.PrintOffsetX,
                  ConfigRecord.PrintOffsetY, ConfigRecord.PrintScaleX, ConfigRecord.PrintScaleY);
      return status;
    });

}  // namespace
}  // namespace kadon
