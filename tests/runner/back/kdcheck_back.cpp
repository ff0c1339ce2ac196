// kdcheck sav-dump and sav-patch: the restart file of a back analysis
// shown as numbers, and rewritten with some entries changed (how the
// scenarios of the back-analysis tests prepare a restart file).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/numtext.h"
#include "platform/core/textfile.h"
#include "runner/back/snapshot.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

// Reads in binary so no line-end translation alters the packed bytes that UnpackRestartFile
// checks; false only when the file cannot be opened.
bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The whole file, or a message and false.
bool LoadRestart(const std::string& path, RestartHeader& header, LayerParamTable& layers,
                 SupportParamTable& supports) {
  std::string bytes;
  if (!ReadWhole(path, bytes)) {
    std::fprintf(stderr, "kdcheck: cannot read %s\n", path.c_str());
    return false;
  }
  // The byte count in the message tells a short or cut file apart from one that cannot be read at
  // all.
  if (!UnpackRestartFile(bytes, header, layers, supports)) {
    std::fprintf(stderr, "kdcheck: %s is not a whole restart file (%zu bytes)\n", path.c_str(),
                 bytes.size());
    return false;
  }
  return true;
}

// Accepts only text that is wholly a base-10 number: "12" gives 12, while "12x" and "" are
// refused.
bool ParseInt(const std::string& text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0') return false;
  value = static_cast<int>(v);
  return true;
}

// Same rule as ParseInt, but value is written even when the text is refused, so callers must check
// the result first.
bool ParseFloat(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

// N, P and S set how much is printed: columns 1..N+1 of layer rows 1..P+1 and support rows 1..S.
// For example, N = 2 and P = 1 prints three columns for each of layers 1 and 2. Returns 2 on bad
// arguments, 1 when the file cannot be loaded, 0 otherwise.
int SavDump(const std::vector<std::string>& args) {
  int n = 0, p = 0, s = 0;
  if (args.size() != 4 || !ParseInt(args[1], n) || !ParseInt(args[2], p) ||
      !ParseInt(args[3], s)) {
    std::fprintf(stderr, "usage: kdcheck sav-dump FILE N P S\n");
    return 2;
  }
  RestartHeader header;
  // Static storage, so the tables outlive the call; each call reads the file into them again.
  static LayerParamTable layers;
  static SupportParamTable supports;
  if (!LoadRestart(args[0], header, layers, supports)) return 1;
  const std::pair<const char*, const TaggedNumber*> numbers[] = {
      {"step-count", &header.StepCount},
      {"restart-step", &header.RestartStep},
      {"profile-count", &header.ProfileCount},
      {"support-count", &header.SupportCount}};
  for (const auto& [name, number] : numbers) {
    // %.9g gives enough significant digits to bring a float back exactly, so a dumped value can be
    // fed to sav-patch unchanged.
    std::printf("%s code %d value %.9g\n", name, number->Code, number->Value);
  }
  for (int L = 1; L <= p + 1; ++L) {
    for (int k = 1; k <= n + 1; ++k) {
      std::printf("layer %d step %d", L, k);
      // Each field is reached through the member pointer listed in kLayerFields, so the printed
      // names are the same names sav-patch accepts as FIELD.
      for (const LayerField& f : kLayerFields) {
        std::printf(" %s %.9g", f.Name, static_cast<double>(layers.At(k, L).*(f.Member)));
      }
      std::printf("\n");
    }
  }
  for (int i = 1; i <= s; ++i) {
    for (int k = 1; k <= n + 1; ++k) {
      std::printf("support %d step %d", i, k);
      for (const SupportField& f : kSupportFields) {
        std::printf(" %s %.9g", f.Name, static_cast<double>(supports.At(k, i).*(f.Member)));
      }
      std::printf("\n");
    }
  }
  return 0;
}

// Finds the field by exact name and sets it through its member pointer; false when no name
// matches, leaving the record as it was.
template <typename Fields, typename Record>
bool SetField(const Fields& fields, Record& record, const std::string& name, float value) {
  for (const auto& f : fields) {
    if (name == f.Name) {
      record.*(f.Member) = value;
      return true;
    }
  }
  return false;
}

int SavPatch(const std::vector<std::string>& args) {
  const char* usage =
      "usage: kdcheck sav-patch FILE [--restart-step V] [--layer L K FIELD VALUE]... "
      "[--support I K FIELD VALUE]...\n";
  if (args.empty()) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  RestartHeader header;
  static LayerParamTable layers;
  static SupportParamTable supports;
  if (!LoadRestart(args[0], header, layers, supports)) return 1;
  // Options are taken left to right, and each one consumes its own arguments: two for
  // --restart-step, five for --layer or --support.
  for (std::size_t a = 1; a < args.size();) {
    const std::string& option = args[a];
    if (option == "--restart-step" && a + 1 < args.size()) {
      float v = 0;
      if (!ParseFloat(args[a + 1], v)) break;
      // Only the value changes; the number keeps its type code.
      header.RestartStep.Value = v;
      a += 2;
      continue;
    }
    const bool layer = option == "--layer";
    // a + 4 < args.size() ensures all four following arguments exist: "--layer 2 3 Ka 0.4"
    // starting at index 1 needs index 5.
    if ((layer || option == "--support") && a + 4 < args.size()) {
      int row = 0, step = 0;
      float v = 0;
      if (!ParseInt(args[a + 1], row) || !ParseInt(args[a + 2], step) ||
          !ParseFloat(args[a + 4], v)) {
        break;
      }
      // The row limit depends on the table, while the step-column limit is the same for both.
      const int rows = layer ? kBackLayerRows : kBackSupports;
      if (row < 1 || row > rows || step < 1 || step > kBackStepColumns) {
        std::fprintf(stderr, "kdcheck: %s %d %d lies outside the table\n", option.c_str(), row,
                     step);
        return 2;
      }
      const bool known = layer ? SetField(kLayerFields, layers.At(step, row), args[a + 3], v)
                               : SetField(kSupportFields, supports.At(step, row), args[a + 3], v);
      if (!known) {
        std::fprintf(stderr, "kdcheck: no field %s in the %s table\n", args[a + 3].c_str(),
                     layer ? "layer" : "support");
        return 2;
      }
      a += 5;
      continue;
    }
    std::fprintf(stderr, "kdcheck: cannot read the option %s\n%s", option.c_str(), usage);
    return 2;
  }
  // The record of the model beside the file names the file it belongs to:
  // a patched file stays one with its record, as a run writes the pair.
  std::vector<StateDigest> states;
  // The state record is read before the rewrite so it can be written back afterwards; a missing or
  // damaged record is not recreated.
  const bool recorded = ReadRestartStateFile(args[0], states) != RestartRecord::MissingOrDamaged;
  // The old file stays in place until Commit succeeds, so a failed rewrite leaves it whole.
  AtomicTextFile file;
  if (!file.Begin(args[0])) {
    std::fprintf(stderr, "kdcheck: cannot rewrite %s\n", args[0].c_str());
    return 1;
  }
  file.Writer().WriteRaw(PackRestartFile(header, layers, supports));
  if (!file.Commit()) {
    std::fprintf(stderr, "kdcheck: cannot rewrite %s (%s)\n", args[0].c_str(),
                 std::strerror(file.ErrorCode()));
    return 1;
  }
  // Writing the record after the commit ties it to the patched file.
  if (recorded && !WriteRestartStateFile(args[0], states)) {
    std::fprintf(stderr, "kdcheck: cannot rewrite the record of %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}

// Each command is registered by name, with its usage line and help text, for kdcheck to dispatch
// to.
KdcheckCommand savDump("sav-dump", "sav-dump FILE N P S",
                       "prints the four tagged numbers of a restart file (code and value), then "
                       "every record of columns 1..N+1 of layers 1..P+1 and supports 1..S",
                       SavDump);
KdcheckCommand savPatch(
    "sav-patch",
    "sav-patch FILE [--restart-step V] [--layer L K FIELD VALUE]... [--support I K FIELD VALUE]...",
    "rewrites a restart file atomically with the named entries changed (FIELD by the table's "
    "field names, K the step column); the numbers keep their type codes",
    SavPatch);

}  // namespace
}  // namespace kadon
