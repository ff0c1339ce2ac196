// The switch of the current printer's port between a printer port
// ("LPT1:") and the file port ("FILE:"), on the suite's own printer record
// (platform/core/printerrecord.h).
#ifndef KADON_PRINTER_PRINTERPORT_H
#define KADON_PRINTER_PRINTERPORT_H

#include <string>
#include <vector>

namespace kadon::kdp {

inline constexpr const char* kFilePort = "FILE:";

// Writes `newPort` in place of `currentPort` into the record of `printer`.
// True when the record was written back. A current port of another length
// than the new one gives false at once, without a message; otherwise a
// failure shows "프린터 열기 실패", "프린터 정보 읽기 실패" or
// "프린터 정보 갱신 실패" and gives false. A record without the old port
// text is written back unchanged (true, but the port stays).
bool SetPrinterPort(const std::string& printer, const std::string& currentPort,
                    const std::string& newPort);

// Replaces, in place, the first occurrence of oldPort's bytes in `buffer`
// by newPort's bytes. Positions are tried from the first index to the last
// index less oldPort's length; a match is the byte of oldPort's first
// character followed by the rest, compared exactly (case counts).
void ReplacePortBytes(std::vector<unsigned char>& buffer, const std::string& oldPort,
                      const std::string& newPort);

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_PRINTERPORT_H
