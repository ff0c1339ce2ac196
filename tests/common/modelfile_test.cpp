// The unit system of a model file, as every program reads it: the first
// unit line decides, a unit line after the steps is never reached.
#include <gtest/gtest.h>

#include <string>

#include "common/modelfile.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

TEST(ModelFile, UnitSystemOfTheInput) {
  test::ScratchDir f;
  test::WriteBytes(f / "si.dat", "PROJECT x\r\nUNIT SI\r\nSTEP 1 a\r\nUNIT M\r\nEND\r\n");
  test::WriteBytes(f / "m.dat", "PROJECT x\r\nunit metric\r\nSTEP 1 a\r\nUNIT S\r\nEND\r\n");
  std::string unit = "?";
  ASSERT_TRUE(ReadModelUnitSystem(f / "si.dat", unit));
  EXPECT_EQ(unit, "S");
  ASSERT_TRUE(ReadModelUnitSystem(f / "m.dat", unit));
  EXPECT_EQ(unit, "M");
  // A file that cannot be read leaves the caller's value, the metric
  // default where the caller starts from it.
  unit = 'M';
  EXPECT_FALSE(ReadModelUnitSystem(f / "missing.dat", unit));
  EXPECT_EQ(unit, "M");
}

}  // namespace
}  // namespace kadon
