#include "viewer/profilevoid.h"

#include <algorithm>
#include <cerrno>

#include "common/genSub.h"
#include "common/stepkeywords.h"
#include "common/textutil.h"
#include "platform/core/textfile.h"

namespace kadon {

bool ReadProfileVoid(const std::string& dataFilePath, ProfileVoid& values) {
  TextReader reader;
  // A model that cannot be opened is no model without voids: the drawing
  // would lack them without a word.
  if (!reader.Open(dataFilePath)) {
    if (errno == 0) errno = EIO;
    return false;
  }
  reader.SkipByteOrderMark();
  std::string line;
  while (reader.ReadLine(line)) {
    // The keywords as kdr knows them, from its one table: PROFILE by four
    // letters, VOID by three (VOI 1 is a void to kdr).
    const std::string t = Upper(TrimBlanks(line));
    const KeywordRow* table = KeywordOfNormalised(t, kModelTableRole);
    if (table != nullptr && table->record == ModelRecord::Profile) {
      if (Fields(line, 5).Double(4) == 0) values.VoidFlag = true;
    } else if (StepCommandOfKey(t) == StepCommand::Void) {
      values.VoidLayer = CInt(Fields(line, 2).Single(2));
      values.VoidFlag = true;
    }
  }
  // A read error is no end of the model: the layers after it are unknown.
  if (reader.ErrorCode() != 0) {
    errno = reader.ErrorCode();
    return false;
  }
  return true;
}

int FirstProfileLayer(const ProfileVoid& values) {
  if (!values.VoidFlag) return 1;
  return std::max(1, values.VoidLayer + 1);
}

}  // namespace kadon
