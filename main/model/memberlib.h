// The member library: the kinds and sizes of the wall, strut, wale and
// anchor members with their section properties, from kadon.mtl in the
// program folder.
//
// The file is a plain text the user may edit. Each line is told by its
// first character (after leading blanks, upper-cased):
//
//   #  section line   "# VWall", "# Strut", "# Wale", "# Anchor" (any case,
//                     blanks optional); another word keeps the section but
//                     numbers the following kinds from 1 again
//   B  begin line     "Begin HPILE": the next kind; its name is word 2
//   E  end line       ignored (so no size name may begin with E)
//   *  comment        ignored
//      empty line     ignored
//   otherwise         a size line: word 1 the size name, words 2.. numbers
//
// Size lines hold cm units (anchor areas mm²) and are converted to m on
// loading:
//
//   section  prop 1      2            3            4     5    6    7    8
//   VWALL    A cm²/1e4   I cm⁴/1e8    Z cm³/1e6    Aw    -    -    -    -
//   STRUT    A cm²/1e4   I cm⁴/1e8    Z cm³/1e6    -     ix   iy   -    -
//   WALE     A cm²/1e4   I cm⁴/1e8    Z cm³/1e6    -     -    -    -    -
//   ANCHOR   A mm²/1e6   -            -            -     -    -    σpu  σpy
//
// Kind 0 and size 0 of every table are never filled: the editors show them
// as the user-defined entry "사용자".
#ifndef KADON_MAIN_MODEL_MEMBERLIB_H
#define KADON_MAIN_MODEL_MEMBERLIB_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kadon {

constexpr int kMaxWallKinds = 50;
constexpr int kMaxStrutKinds = 10;
constexpr int kMaxAnchorKinds = 10;
constexpr int kMaxWaleKinds = 3;
constexpr int kMaxSizesPerKind = 60;

// The places of a size's section properties in its Properties (the table
// above); place 0 is unused.
enum MemberProperty : std::size_t {
  kPropArea = 1,
  kPropInertia = 2,
  kPropSectionModulus = 3,
  kPropWebArea = 4,          // walls
  kPropRadiusX = 5,          // struts: radius of gyration about the strong axis
  kPropRadiusY = 6,          // struts: about the weak axis
  kPropTensileStrength = 7,  // anchors: sigma pu
  kPropYieldStrength = 8,    // anchors: sigma py
};

struct MemberLibrarySize {
  std::string SizeName;
  std::array<float, 9> Properties{};  // 1..8 used, 0 unused
};

struct MemberLibraryKind {
  std::string KindName;
  int16_t SizeCount = 0;
  std::array<MemberLibrarySize, kMaxSizesPerKind + 1> Sizes{};  // 1..SizeCount
};

struct MemberLibraryTables {
  std::array<MemberLibraryKind, kMaxWallKinds + 1> WallKinds{};
  std::array<MemberLibraryKind, kMaxStrutKinds + 1> StrutKinds{};
  std::array<MemberLibraryKind, kMaxAnchorKinds + 1> AnchorKinds{};
  std::array<MemberLibraryKind, kMaxWaleKinds + 1> WaleKinds{};
};

// The main program's library, filled once at start-up, read-only after.
extern MemberLibraryTables MemberLibrary;

// Empties every table (the state before the first load).
void ClearMemberLibrary();

// Reads kadon.mtl of the program folder into MemberLibrary. When the file is
// missing it says so, writes the built-in default library and reads that.
// Every failure is reported in a box here; the caller goes on regardless.
void LoadMemberLibrary();
// The same for the library file at `path` (the messages name that path).
void LoadMemberLibrary(const std::string& path);

// Writes the built-in default library as kadon.mtl in the program folder
// (or at `path`), replacing any file of that name, through a temporary
// file: 1 when written, 0 when it failed (the old file is then intact).
int16_t WriteDefaultMemberLibrary();
int16_t WriteDefaultMemberLibrary(const std::string& path);

// The default library's lines, UTF-8, without line ends (353 lines).
const std::vector<std::string>& DefaultMemberLibraryLines();

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_MEMBERLIB_H
