#include "platform/qt/printertarget.h"

#include <QPageLayout>
#include <QPrinterInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/files.h"
#include "platform/core/printerrecord.h"
#include "platform/core/ui.h"
#include "platform/qt/qtext.h"

namespace kadon {

namespace {

// Documents are numbered in the process, whichever printer object prints.
int NextDocumentNumber() {
  static int number = 0;
  return ++number;
}

std::string FileForDocument(const std::string& pattern, int number) {
  const std::string n = std::to_string(number);
  std::string file = pattern;
  if (const size_t at = file.find("%d"); at != std::string::npos) {
    file.replace(at, 2, n);
    return file;
  }
  // Without %d the number goes before the extension, so that no document
  // overwrites another.
  const size_t dot = file.find_last_of('.');
  const size_t slash = file.find_last_of('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return file.substr(0, dot) + "-" + n + file.substr(dot);
  return file + "-" + n;
}


}  // namespace

namespace {

// Whether the file is a regular file whose last bytes hold "%%EOF", the
// mark a PDF writer puts last.
bool EndsAsPdf(const std::string& path) {
  const int fd = OpenForReading(path);
  if (fd < 0) return false;
  char tail[32] = {};
  const off_t size = lseek(fd, 0, SEEK_END);
  const off_t from = size > static_cast<off_t>(sizeof tail) ? size - static_cast<off_t>(sizeof tail) : 0;
  long n = -1;
  if (size > 0 && lseek(fd, from, SEEK_SET) == from) n = ReadSome(fd, tail, sizeof tail);
  close(fd);
  return n > 0 && std::string_view(tail, static_cast<size_t>(n)).find("%%EOF") != std::string_view::npos;
}

// Why a file cannot be written, when the PDF writer would not begin it: a
// folder in its place, a folder that does not exist or is not writable.
std::string WhyNotWritable(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  const bool existed = stat(path.c_str(), &st) == 0;
  errno = 0;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno != 0 ? errno : EIO);
  close(fd);
  if (!existed) unlink(path.c_str());
  return "the PDF writer could not begin the file";
}

}  // namespace

PrinterTarget::PrinterTarget() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  fore_ = 0;
  back_ = 16777215;
  // Page positions count from the paper's corner, whatever margins the
  // driver reserves: the print offsets of kadon.cfg are measured from there.
  printer_->setFullPage(true);
}

std::string PrinterTarget::Port() const {
  if (!port_.empty()) return port_;
  return PrinterPort(CurrentPrinterName(QPrinterInfo::defaultPrinterName().toStdString()));
}

PrinterTarget::~PrinterTarget() { EndDoc(); }

double PrinterTarget::TwipsPerPixel() const {
  const int res = printer_->resolution();
  return res > 0 ? 1440.0 / res : 1.2;
}

QRectF PrinterTarget::DeviceRect() const {
  return printer_->pageLayout().fullRectPixels(printer_->resolution());
}

void PrinterTarget::ApplyOrientation() {
  printer_->setPageOrientation(orientation_ == 2 ? QPageLayout::Landscape
                                                 : QPageLayout::Portrait);
}

void PrinterTarget::SetOrientation(int orientation) {
  orientation_ = orientation == 2 ? 2 : 1;
  if (state_ != State::Open) ApplyOrientation();
}

bool PrinterTarget::BeginDocument() {
  const int number = NextDocumentNumber();
  lastFile_.clear();
  const std::string pattern = PathVariable("KADON_PRINT_TO_FILE");
  std::string file;
  if (!pattern.empty()) {
    file = FileForDocument(pattern, number);
  } else if (Port() == "FILE:") {
    FileDialogRequest request;
    request.title = "파일로 인쇄";
    request.filter = "PDF (*.pdf)|*.pdf";
    std::optional<std::string> chosen = Ui().SaveFileDialog(request);
    if (!chosen || chosen->empty()) {
      if (IsUnattended())
        ShowMessage("No file name to print to: the document is not printed", MsgIcon::Exclamation);
      return false;
    }
    file = *chosen;
  }
  if (!file.empty()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(Q(file));
  } else {
    QPrinterInfo info = QPrinterInfo::printerInfo(
        Q(CurrentPrinterName(QPrinterInfo::defaultPrinterName().toStdString())));
    if (info.isNull()) info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
      ShowMessage("프린터가 없어 인쇄할 수 없습니다 (no printer available)", MsgIcon::Exclamation);
      return false;
    }
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(info.printerName());
  }
  ApplyOrientation();
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    if (file.empty()) {
      ShowMessage("인쇄를 시작할 수 없습니다: printer", MsgIcon::Exclamation);
    } else {
      // A print file not written is a failed print, with its reason; the
      // pages after it that fail in the same folder for the same reason
      // are counted without a box of their own.
      ++failedDocuments_;
      const std::string reason = WhyNotWritable(file);
      const size_t slash = file.find_last_of('/');
      const std::string told = (slash == std::string::npos ? std::string() : file.substr(0, slash)) + "\n" + reason;
      if (told != toldFailure_) {
        ShowMessage("인쇄를 시작할 수 없습니다: " + file + " (" + reason + ")", MsgIcon::Exclamation);
        toldFailure_ = told;
      }
      RenewPrinter();
    }
    return false;
  }
  painter_->setRenderHint(QPainter::Antialiasing, false);
  lastFile_ = file;
  toldFailure_.clear();
  return true;
}

QPainter* PrinterTarget::ActivePainter() {
  if (state_ == State::Open) return painter_.get();
  if (state_ == State::Dropped) return nullptr;
  state_ = BeginDocument() ? State::Open : State::Dropped;
  return state_ == State::Open ? painter_.get() : nullptr;
}

void PrinterTarget::EndDoc() {
  if (state_ == State::Open && painter_) {
    errno = 0;
    const bool ended = painter_->end();
    const int error = errno;
    painter_.reset();
    // The PDF writer does not always tell a failed write: a document is
    // whole only when its file ends with the PDF end mark.
    if (!lastFile_.empty() && (!ended || !EndsAsPdf(lastFile_))) {
      ++failedDocuments_;
      const std::string reason = error != 0 && error != ENOTTY ? std::strerror(error)
                                                              : "the file was not written whole";
      ShowMessage("인쇄를 시작할 수 없습니다: " + lastFile_ + " (" + reason + ")", MsgIcon::Exclamation);
      // A cut PDF would pass for a print on a later look: it goes. Only a
      // regular file the writer made; a link or a device stays as it was.
      struct stat st{};
      if (lstat(lastFile_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(lastFile_.c_str());
      // The PDF writer keeps the failed device: every later document of
      // the same printer would come out empty.
      RenewPrinter();
    }
  }
  state_ = State::None;
  currentX_ = 0;
  currentY_ = 0;
}

void PrinterTarget::RenewPrinter() {
  auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
  fresh->setFullPage(true);
  fresh->setPageLayout(printer_->pageLayout());
  fresh->setColorMode(printer_->colorMode());
  fresh->setCopyCount(printer_->copyCount());
  if (printer_->outputFormat() == QPrinter::NativeFormat) fresh->setPrinterName(printer_->printerName());
  printer_ = std::move(fresh);
}

void PrinterTarget::NewPage() {
  if (state_ != State::Open) return;
  ApplyOrientation();
  printer_->newPage();
  currentX_ = 0;
  currentY_ = 0;
}

}  // namespace kadon
