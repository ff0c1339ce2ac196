// The analysis input file (.dat) as the main program reads and writes it.
//
// The file carries a model between the programs of the suite: kd writes and
// reads it, kdr reads it (and renumbers its steps once per run), kdv and
// kdp read its unit line and profile. CP949 text, CR LF line ends.
//
// Sections, in this order:
//   1. the model section: groups of records, each introduced by its keyword
//      and followed by one empty line;
//   2. the step section: per construction step a STEP line, its command
//      lines (indented by 6 blanks) and an empty line;
//   3. the design block (only with design data of some kind): "DESIGN",
//      an empty line, the member blocks;
//   4. an empty line and "END".
//
// Model section as written, one line per record; a table's keyword stands
// on its first row only, later rows carry as many blanks in its place; "@n"
// is a value starting in column n (columns count CP949 bytes from 1):
//
//   PROJECT    <name>
//   SOIL  no  <name>
//             γt @20 γsub @28 c.top @36 Φ.top @43 ks.top @55 c.bot @65 Φ.bot
//             @72 ks.bot                                  (two lines a soil)
//   PROFILE  no @15 bottom @25 retained soil @32 excavation soil
//   VWALL  no @13 depth @21 A @38 I @53 E @65 spacing @74 passive width
//             @81 active width @87 yield moment
//   STRUT  no @13 depth @21 A @38 length @53 spacing @61 initial force
//             @69 loss @77 initial displacement @85 raker angle
//   ANCHOR  no @13 depth @21 A @36 angle @43 free length @50 spacing
//             @60 initial tension @68 loss @73 initial displacement
//   SLAB  no @13 depth @21 thickness @31 length @41 displacement
//   WALL  no @13 top @23 bottom @38 thickness @53 plastic moment
//   Division @12 d / Solution @12 s / Output @12 o / NO-ECHO /
//   Point Plus @17 text / Point Minus @17 text
//
// Numbers are the plain number text (Str: sign slot, 7 significant digits
// for singles) followed by one blank: " 1 ", "-2 ", " .5 ", " 2.1E+07 ".
// When a line already reaches a value's column, the previous value's
// trailing blank is the only separator.
//
// Every line of the model section that the page does not model (comments,
// rows read into no table, the runner's own records such as UNIT or GAP)
// is written back as read, right after the record it followed; a table row
// after such lines carries its keyword again, so that it stays a row of its
// table for every reader. A DEG end line stays the end line, END closing
// the file after it.
#ifndef KADON_MAIN_MODEL_DATFILE_H
#define KADON_MAIN_MODEL_DATFILE_H

#include <string>

namespace kadon {

// Writes the whole analysis input file RecentFiles(1) (or `path`) from the
// model, the steps and the design data. The current file is first copied
// to <base>.bak beside it (a failed copy does not stop the save); the file
// is then rewritten through a temporary file. A failed write shows a box
// naming the file and leaves the old file intact; the model stays in
// memory. A design wall segment that neither its size name nor its kind
// places in a block stops the save before anything is touched, with a box
// naming its row. Returns false in both cases.
bool DSaveToDat();
bool DSaveToDat(const std::string& path);

// Fills the model, the steps and the design data from RecentFiles(1) (or
// `path`). On entry it clears the counts, the design flags and the kept
// lines (records and ProjectData are not cleared: call DeleteModelData and
// DeleteStepData first). A file that cannot be opened shows "파일 error";
// an empty file gives empty tables without a message.
// False when the file could not be read; the counts are then 0.
bool ReadFromDat();
bool ReadFromDat(const std::string& path);
// The model file whose last read failed although the file is there (a read
// error, a folder or a pipe in its place, no permission), or "": the model
// data are then not that file's, and DSaveToDat refuses to write over it.
const std::string& UnreadModelFile();

// The backup beside a model file: the same name with the extension .bak.
std::string BackupPathOf(const std::string& path);

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_DATFILE_H
