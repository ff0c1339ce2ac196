// kdcheck subcommands of the viewer's readers.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/kdcheck/kdcheck.h"
#include "viewer/profilevoid.h"

namespace kadon {
namespace {

using Args = std::vector<std::string>;

int Usage(const char* text) {
  std::fprintf(stderr, "usage: kdcheck %s\n", text);
  return 2;
}

const KdcheckCommand profileVoid(
    "profile-void", "profile-void DAT",
    "ReadProfileVoid of DAT: \"VoidFlag N\" (1 set, 0 not) and \"VoidLayer N\"",
    [](const Args& a) {
      if (a.size() != 1) return Usage("profile-void DAT");
      ProfileVoid values;
      ReadProfileVoid(a[0], values);
      std::printf("VoidFlag %d\nVoidLayer %d\n", values.VoidFlag ? 1 : 0, values.VoidLayer);
      return 0;
    });

}  // namespace
}  // namespace kadon
