// Child process of the end-at-once test: writes through registered
// writers without flushing, then ends the program at once.
#include <string>

#include "platform/core/files.h"
#include "platform/core/textfile.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string dir = argv[1];
  static kadon::TextWriter out;  // static: never destroyed, never flushed by a destructor
  if (!out.Open(dir + "/out.txt")) return 2;
  for (int i = 0; i < 2000; ++i) out.WriteLine("line " + std::to_string(i));
  static kadon::AtomicTextFile rewrite;
  if (!rewrite.Begin(dir + "/kept.txt")) return 2;
  rewrite.Writer().WriteLine("never committed");
  kadon::EndProgramAtOnce(3);
}
