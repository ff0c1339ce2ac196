/*
 * Switches a printer's port text inside its stored record. SetPrinterPort reads the record block,
 * patches the port bytes in place with ReplacePortBytes and writes the block back, showing a
 * message box if reading or writing fails. Ports of unequal length are refused, so the patched
 * bytes take exactly the old ones' place.
 */
#include "printer/printerport.h"

#include "platform/core/printerrecord.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon::kdp {

bool SetPrinterPort(const std::string& printer, const std::string& currentPort,
                    const std::string& newPort) {
  // Compares the lengths of the UTF-8 strings, before any conversion.
  if (currentPort.size() != newPort.size()) return false;
  std::vector<unsigned char> block;
  switch (ReadPrinterRecordBlock(printer, block)) {
    case PrinterRecordStatus::Ok:
      break;
    case PrinterRecordStatus::OpenFailed:
      ShowMessage("프린터 열기 실패");
      return false;
    default:
      ShowMessage("프린터 정보 읽기 실패");
      return false;
  }
  ReplacePortBytes(block, currentPort, newPort);
  // A ReadFailed status while writing gets the read message, and every other failure the update
  // message.
  switch (WritePrinterRecordBlock(printer, block)) {
    case PrinterRecordStatus::Ok:
      return true;
    case PrinterRecordStatus::ReadFailed:
      ShowMessage("프린터 정보 읽기 실패");
      return false;
    default:
      ShowMessage("프린터 정보 갱신 실패");
      return false;
  }
}

void ReplacePortBytes(std::vector<unsigned char>& buffer, const std::string& oldPort,
                      const std::string& newPort) {
  // Matching is done on the CP949 bytes of both ports.
  const std::string oldBytes = Utf8ToCp949(oldPort);
  const std::string newBytes = Utf8ToCp949(newPort);
  // An empty old port matches nothing, and the buffer is left unchanged.
  if (oldBytes.empty()) return;
  // Last start position tried. For example, with a 10-byte buffer and a 5-byte old port, last is
  // 4, so positions 0 to 4 are tried.
  const long last = static_cast<long>(buffer.size()) - 1 - static_cast<long>(oldBytes.size());
  for (long i = 0; i <= last; ++i) {
    // Checks the first byte cheaply before building the substring.
    if (buffer[static_cast<size_t>(i)] != static_cast<unsigned char>(oldBytes[0])) continue;
    if (std::string(buffer.begin() + i, buffer.begin() + i + static_cast<long>(oldBytes.size())) !=
        oldBytes)
      continue;
    // The bound keeps writes inside the buffer.
    for (size_t j = 0; j < newBytes.size() && static_cast<size_t>(i) + j < buffer.size(); ++j)
      buffer[static_cast<size_t>(i) + j] = static_cast<unsigned char>(newBytes[j]);
    // Only the first match is replaced.
    return;
  }
}

}  // namespace kadon::kdp
