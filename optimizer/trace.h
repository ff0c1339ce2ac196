// The optimizer trace file: every call appends its texts to it, and the file
// is open only while the call runs.
#ifndef KADON_OPTIMIZER_TRACE_H
#define KADON_OPTIMIZER_TRACE_H

#include <string>
#include <string_view>

namespace kadon::minlo {

// Collects the lines of one call and appends them to the trace file when it
// goes out of scope. The file is opened once per call, for appending (created
// when missing, never truncated), and closed before the call returns. When it
// cannot be opened the lines are dropped: the run goes on unchanged.
class Trace {
public:
  explicit Trace(const char* path);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  void Line(std::string_view text = {});
  void Blank(int count);

private:
  int fd_ = -1;
  std::string pending_;
};

// Number texts of the trace. Each is right-aligned in its width; a value too
// wide for the width takes the room it needs. The second argument is the
// whole width, not a count of integer digits as in the suite's number texts.
std::string TraceInt(long long value, int width);  // integer
std::string TraceFixed(double value, int width = 11, int decimals = 4);  // fixed point
std::string TraceExp(double value, int width = 14);  // exponent form, 6 significant digits

}  // namespace kadon::minlo

#endif  // KADON_OPTIMIZER_TRACE_H
