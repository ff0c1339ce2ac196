// The suite's own printer settings record: which printer the suite prints
// on and, per printer, the port it prints to. It stands in for the system's
// printer settings, which the suite never changes,
// so that "print to file" (the port "FILE:") works on any machine.
//
// The file (kadon-printers.cfg in the program folder) is a small CP949 text
// file of CR LF lines:
//
//   line 1     the current printer's name (empty: none chosen yet)
//   line 2...  one record per printer: its fields, the printer's name and
//              its port, each ended by a NUL byte
//
// A printer without a record prints to "LPT1:". A file that cannot be
// opened or read counts as "LPT1:" for every printer.
#ifndef KADON_PLATFORM_PRINTERRECORD_H
#define KADON_PLATFORM_PRINTERRECORD_H

#include <string>
#include <vector>

namespace kadon {

inline constexpr const char* kDefaultPrinterPort = "LPT1:";
// The printer's name when neither the record nor the system names one.
inline constexpr const char* kFallbackPrinterName = "default";

// The record file of the program folder.
std::string PrinterRecordPath();

// The current printer: the record's, else `systemDefault`, else "default".
std::string CurrentPrinterName(const std::string& systemDefault);
// The port of `printer` in the record ("LPT1:" when it has none).
std::string PrinterPort(const std::string& printer);

// Makes `printer` the current printer of the record (the file is rewritten
// through a temporary file). False when it cannot be written.
bool SetCurrentPrinterName(const std::string& printer);

// --- The record as one block of bytes, for the port switch. ---

enum class PrinterRecordStatus { Ok, OpenFailed, ReadFailed, WriteFailed };

// Opens the record file for reading and writing (created when missing) and
// reads the record of `printer` as bytes "name NUL port NUL" (CP949); a
// printer without a record gets "name NUL LPT1: NUL". OpenFailed when the
// file cannot be opened so (for example its path is a folder), ReadFailed
// when its lines are not records.
PrinterRecordStatus ReadPrinterRecordBlock(const std::string& printer, std::vector<unsigned char>& block);
// Writes `block` back as the record of `printer`, every other line kept,
// through a temporary file and a rename. ReadFailed when the file no longer
// reads as records or the block is not one, WriteFailed when the write fails.
PrinterRecordStatus WritePrinterRecordBlock(const std::string& printer,
                                            const std::vector<unsigned char>& block);

}  // namespace kadon

#endif  // KADON_PLATFORM_PRINTERRECORD_H
