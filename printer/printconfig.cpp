/*
 * Reads the print program's configuration file into PrintSettings and writes the margins and
 * scales back. ReadPrintConfig fills a local PrintSettingsType and assigns the global only when
 * every check has passed, so a false return leaves PrintSettings as it was. SavePrintConfig
 * rereads the file as it stands now, replaces the margin and scale lines through
 * SetPrintSettingsLines, and rewrites it, showing a message box on any failure.
 */
#include "printer/printconfig.h"

#include <vector>

#include <cerrno>
#include <cstring>

#include "common/genSub.h"
#include "common/kadoncfg.h"
#include "common/modelfile.h"
#include "common/textutil.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "printer/printvalues.h"

namespace kadon::kdp {

// Same as the two-argument form but drops the fault text.
bool ReadPrintConfig(const std::string& path) {
  std::string fault;
  return ReadPrintConfig(path, fault);
}

bool ReadPrintConfig(const std::string& path, std::string& fault) {
  std::vector<std::string> lines;
  // A file with fewer than kConfigStartLines lines is treated like one that cannot be read. When
  // ConfigFileFault gives no reason, a fixed text stands in.
  if (!ReadConfigLines(path, lines) || lines.size() < static_cast<size_t>(kConfigStartLines)) {
    fault = ConfigFileFault(path);
    if (fault.empty()) fault = "cannot be read";
    return false;
  }
  PrintSettingsType settings;
  // Lines from kEditorLine to kRunModeLine are copied verbatim into ConfigLines.
  for (int k = kEditorLine; k <= kRunModeLine; ++k) settings.ConfigLines[LineIndex(k)] = lines[LineIndex(k)];
  ReadPrintSettingsLines(lines, settings.LeftMargin, settings.TopMargin, settings.WidthScale,
                         settings.HeightScale);
  settings.DataFilePath = lines[LineIndex(kDataFileLine)];
  int count = 0;
  // Further names run from the line after the data file line up to the first empty line or the
  // end. They are stored from index 1 through the pre-increment, leaving index 0 unused. With five
  // names already stored, a sixth non-empty line finds count == kMaxFurtherNames and fails.
  for (size_t i = LineIndex(kDataFileLine) + 1; i < lines.size(); ++i) {
    if (lines[i].empty()) break;
    if (count == kMaxFurtherNames) {
      fault = "has more than " + std::to_string(kMaxFurtherNames) + " names after line 9";
      return false;
    }
    settings.FurtherNames[static_cast<size_t>(++count)] = lines[i];
  }
  PrintSettings = settings;
  return true;
}

bool ReadUnitSystem(const std::string& dataFile) { return ReadModelUnitSystem(dataFile, UnitSystem); }

bool SavePrintConfig(const std::string& path) {
  // The box names the file and the reason: the margins and scales the user
  // set are lost, and only the reason tells how to keep them next time.
  auto fail = [&path](const std::string& reason) {
    ShowMessage(std::string("CFG파일 에러") + CRLF + path + ": " + reason);
    return false;
  };
  // Reads the file again, so every line other than the two it replaces keeps what the file holds
  // now rather than what start-up read.
  std::vector<std::string> lines;
  if (!ReadConfigLines(path, lines)) {
    const std::string reason = ConfigFileFault(path);
    return fail(reason.empty() ? "cannot be read" : reason);
  }
  if (lines.size() < static_cast<size_t>(kConfigFixedLines))
    return fail("has " + std::to_string(lines.size()) + " lines; lines 7 and 8 are rewritten");
  SetPrintSettingsLines(lines, PrintSettings.LeftMargin, PrintSettings.TopMargin, PrintSettings.WidthScale,
                        PrintSettings.HeightScale);
  // Clears errno so that a nonzero value after a failed rewrite comes from the rewrite itself.
  // Otherwise a generic reason is shown.
  errno = 0;
  if (!RewriteConfigLines(path, lines)) {
    const int error = errno;
    return fail(error != 0 ? std::strerror(error) : "cannot be written");
  }
  return true;
}

}  // namespace kadon::kdp
