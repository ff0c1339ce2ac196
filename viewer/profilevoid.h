// Whether the model's soil profile starts below a void, read from the
// analysis input file itself: the graphic result file does not carry it.
// The viewer and the print program both draw the profile's layer
// boundaries from the first layer below the void.
#ifndef KADON_VIEWER_PROFILEVOID_H
#define KADON_VIEWER_PROFILEVOID_H

#include <cstdint>
#include <string>

namespace kadon {

// One per program, alive for its whole run. The reader only ever sets the
// flag and overwrites the layer: a flag once set stays set.
struct ProfileVoid {
  // A profile record without wall-side soil (field 4 = 0) or a void record.
  bool VoidFlag = false;
  // Field 2 of the last void record (nearest integer, halves to even); 0
  // until one is read. May be 0 or negative.
  int16_t VoidLayer = 0;
};

// Scans every line of the analysis input file (model records and step
// commands alike) for PROFILE records and VOID commands, recognised by the
// keyword table the runner reads with (PROF, VOI) after the blanks at both
// ends, upper-cased. A line that begins with a TAB is not a record; a
// byte-order mark before the first line is passed over.
// Each line is split by the rules of SplitFields. False, with errno set,
// when the file cannot be opened or a read fails part way (the values are
// then not to be drawn from): the caller shows the file's box.
bool ReadProfileVoid(const std::string& dataFilePath, ProfileVoid& values);

// The first profile layer the drawings show: VoidLayer + 1 below a void,
// never less than layer 1.
int FirstProfileLayer(const ProfileVoid& values);

}  // namespace kadon

#endif  // KADON_VIEWER_PROFILEVOID_H
