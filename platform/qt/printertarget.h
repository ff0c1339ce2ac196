// The printer as a drawing target of the plotting class: a QPrinter, in
// twips at 1440 / resolution twips a pixel.
//
// A document begins at its first drawing operation and ends at EndDoc; a
// document with nothing drawn produces nothing. Where it goes:
//   - KADON_PRINT_TO_FILE set (a pattern with %d): to the PDF file the
//     pattern names with the document's number (1, 2, ... in the process),
//     without a dialog;
//   - otherwise, with the port "FILE:", to a PDF file whose name the save
//     dialog of the UI service asks for at the document's start (cancelled
//     or unanswered: the document is dropped);
//   - otherwise to the current printer of the suite's printer record, else
//     the system's default printer; with none, one message box says so and
//     the document is dropped.
// The port is the current printer's in the suite's printer record
// (printerrecord.h) unless SetPort names one. Pages are drawn from the
// paper's corner (the whole sheet), not from the printable area.
// Dialogs of later windows (printer choice and properties) use Printer()
// and go through the UI service themselves.
#ifndef KADON_PLATFORM_QT_PRINTERTARGET_H
#define KADON_PLATFORM_QT_PRINTERTARGET_H

#include <QPrinter>
#include <memory>
#include <string>

#include "platform/qt/qtdrawtarget.h"

namespace kadon {

class PrinterTarget : public QtDrawTarget {
public:
  PrinterTarget();
  ~PrinterTarget() override;  // ends a begun document

  QPrinter& Printer() { return *printer_; }
  // The port of the printer settings: "FILE:" prints to a file. Without
  // SetPort, the current printer's port in the suite's printer record.
  void SetPort(const std::string& port) { port_ = port; }
  std::string Port() const;
  // The file the last document went to ("" when it went to a printer).
  const std::string& LastFile() const { return lastFile_; }
  // How many documents could not be finished (a PDF file that could not
  // be begun or written whole: a folder in its place, a full disk, a file
  // gone). Each got the box of a failed print start, with the file and the
  // reason; the documents after it are printed as usual. Documents that
  // fail one after another in one folder for one reason (a folder that is
  // not there) get one box, the first's.
  int FailedDocuments() const { return failedDocuments_; }
  // A new print command: its first failure is told again.
  void ForgetToldFailure() { toldFailure_.clear(); }

  // 1 portrait, 2 landscape; applies from the next page begun.
  void SetOrientation(int orientation) override;
  void EndDoc() override;
  void NewPage() override;
  int PixelsPerInchY() const override { return printer_->resolution(); }

protected:
  QPainter* ActivePainter() override;
  double TwipsPerPixel() const override;
  const QPaintDevice* MetricsDevice() const override { return printer_.get(); }
  QRectF DeviceRect() const override;
  bool RasterModes() const override { return false; }

private:
  enum class State { None, Open, Dropped };
  bool BeginDocument();
  void ApplyOrientation();
  // A new printer object with the same page, colour and copies, in place
  // of one whose document failed.
  void RenewPrinter();

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  State state_ = State::None;
  std::string port_;  // "" = the record's
  std::string lastFile_;
  int orientation_ = 1;
  int failedDocuments_ = 0;
  std::string toldFailure_;  // folder and reason of the last failure told
};

}  // namespace kadon

#endif  // KADON_PLATFORM_QT_PRINTERTARGET_H
