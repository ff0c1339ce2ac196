// The construction-step section of an analysis input file as text: the cut
// of the file into head, step text and tail, the step blocks, the rebuild
// that renumbers the steps, and the line and step commands of the step
// page. A text is a string with CR LF line ends; a position counts
// characters of that string (CR LF is two). Every function takes the text
// and gives the new text, so that the page's editing is testable without a
// widget.
#ifndef KADON_MAIN_SHELL_STEPTEXT_H
#define KADON_MAIN_SHELL_STEPTEXT_H

#include <QString>
#include <vector>

namespace kadon {

// A STEP line: trimmed of blanks and upper-cased, it begins with "STEP".
bool IsStepLine(const QString& line);
// An end line: trimmed and upper-cased, it begins with "DES" or "END".
bool IsEndLine(const QString& line);

// The file cut at line starts where the file's parse says its steps begin
// and end: the head is the lines before the first STEP line; the step text
// runs from it to the end line (END or DEG), design blocks between steps
// included, but for a design block that closes the steps, which starts the
// tail; the tail is the rest. A file without steps gets an empty step text
// after its last model record, before the design block or end line that
// follows it. False when a non-empty file has no end line where one is
// needed.
struct StepFileCut {
  QString head, steps, tail;
};
bool CutStepFile(const QString& text, StepFileCut& cut);

// The text with a line break after its last line (an empty text stays).
QString WithFinalLineBreak(const QString& text);
// The file text to save: head, step text (each line ended) and tail; when
// there are steps and the tail holds no end line, an empty line and "END"
// close the file.
QString JoinStepFile(const StepFileCut& cut);

// ASCII letters upper-cased, nothing else: positions never shift.
QString UpperAscii(const QString& text);

// The step text cut at its STEP lines. Block 0 is what stands before the
// first STEP line; block i its i-th STEP line and the lines up to the next.
struct StepTextBlocks {
  QString block0;
  std::vector<QString> blocks;     // 1.. as [0..]
  std::vector<int> startLine;      // the line number (from 1) of each STEP line
  std::vector<int> startPosition;  // the position of each block in the text
  int Count() const { return static_cast<int>(blocks.size()); }
};
// Splits the text, its last line ended first and upper-cased but for the
// lines of a design block, which stay as written.
StepTextBlocks SplitStepBlocks(const QString& stepText);
// The blocks joined again, the steps numbered 1, 2, 3 on their STEP lines
// ("STEP " + i + " " + fields 3 to 10, each with one blank); block 0 is
// dropped.
QString RebuildStepText(const StepTextBlocks& blocks);
// Split and rebuild.
QString RenumberSteps(const QString& stepText);

// The number of the line holding a position (from 0).
int LineIndexAt(const QString& text, int position);
// The block (from 1) holding a line number (from 1): the last block whose
// STEP line is not after it; block 1 when there is none.
int StepAtLine(const StepTextBlocks& blocks, int lineNumber);
// Field 2 of a block's STEP line, as written.
QString StepNumberText(const QString& block);
// A number as typed: the leading number, rounded half to even.
int TypedNumber(const QString& text);

// Line commands (the steps keep their numbers). Nothing happens on line 0.
QString CopyLine(const QString& text, int position);
QString DeleteLine(const QString& text, int position);

// Step commands. Each returns the text rebuilt and renumbered.
// Deletes the position's step; `clipboard` gets the block without its last
// character.
QString DeleteStep(const QString& text, int position, QString& clipboard);
// Inserts a new step "STEP " + number + " " + name with the command lines:
// before the last step whose number is not above the typed number, first
// when there is none, after the last step when the number is above every
// step's.
QString InsertStepCopy(const QString& text, const QString& number, const QString& name,
                       const QString& commandLines);
// Adds a command line as the last line of the last step numbered `number`;
// false when no step has that number.
bool AddLineToStep(const QString& text, int number, const QString& line, QString& result);

// The step-command list index for a command line, from its first words.
int WorkIndexForLine(const QString& line);
// The 28 step commands of the list, from the shared table (StepPageEntries).
const std::vector<const char*>& StepCommands();
// Fields 1 to 10 of a line, each followed by one blank, up to the first
// empty field.
QString LineFieldsText(const QString& line);

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_STEPTEXT_H
