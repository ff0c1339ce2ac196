#include "optimizer/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>

namespace kadon::minlo {

Trace::Trace(const char* path) {
  fd_ = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

Trace::~Trace() {
  if (fd_ < 0) return;
  const char* p = pending_.data();
  size_t left = pending_.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a full disk loses the trace, never the run
    p += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd_);
}

void Trace::Line(std::string_view text) {
  if (fd_ < 0) return;
  pending_.append(text);
  pending_.append("\r\n");
}

void Trace::Blank(int count) {
  for (int k = 0; k < count; ++k) Line();
}

namespace {

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Number texts never depend on the process locale (the runner is a Qt
// program, which sets it from the environment): std::to_chars always writes
// a point.
std::string Chars(double value, std::chars_format format, int precision) {
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, format, precision);
  if (ec != std::errc()) return "*";
  std::string text(buf, end);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string TraceInt(long long value, int width) { return PadLeft(std::to_string(value), width); }

std::string TraceFixed(double value, int width, int decimals) {
  return PadLeft(Chars(value, std::chars_format::fixed, decimals), width);
}

std::string TraceExp(double value, int width) {
  return PadLeft(Chars(value, std::chars_format::scientific, 5), width);
}

}  // namespace kadon::minlo
