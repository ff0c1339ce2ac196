// The main of every GoogleTest program of the suite: tests run unattended
// and headless whether they are started by CTest, by scripts/test or by
// hand. An explicit setting in the environment wins.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("KADON_UNATTENDED", "1", 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
