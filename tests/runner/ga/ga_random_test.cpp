// The genetic algorithm's own generator: published SplitMix64 outputs, the
// range of its draws and re-seeding that mixes instead of restarting.
#include "runner/ga/garandom.h"

#include <gtest/gtest.h>

#include <set>

namespace kadon {
namespace {

// The top 24 bits of a 64-bit output as a draw.
float DrawOf(std::uint64_t output) {
  return static_cast<float>(output >> 40) / 16777216.0f;
}

TEST(GaUniformGenerator, DrawsAreTopBitsOfSplitMix64) {
  // Vigna's SplitMix64 seeded with 0 outputs these first four values.
  GaUniformGenerator g(0);
  EXPECT_EQ(g.Draw(), DrawOf(0xE220A8397B1DCDAFULL));
  EXPECT_EQ(g.Draw(), DrawOf(0x6E789E6AA1B965F4ULL));
  EXPECT_EQ(g.Draw(), DrawOf(0x06C45D188009454FULL));
  EXPECT_EQ(g.Draw(), DrawOf(0xF88BB8A8724C81ECULL));
  EXPECT_FLOAT_EQ(DrawOf(0xE220A8397B1DCDAFULL), 14819496.0f / 16777216.0f);
}

TEST(GaUniformGenerator, FreshGeneratorsStartAtTheDocumentedState) {
  GaUniformGenerator a, b;
  EXPECT_EQ(a.State(), 0x4B41444F4E2D4741ULL);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Draw(), b.Draw());
}

TEST(GaUniformGenerator, MillionDrawsStayInUnitInterval) {
  GaUniformGenerator g;
  float lo = 1, hi = 0;
  for (int i = 0; i < 1000000; ++i) {
    const float u = g.Draw();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  // Spread over the whole interval, not stuck in a corner.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(GaUniformGenerator, ReseedMixesIntoTheCurrentState) {
  GaUniformGenerator g;
  g.Reseed(1);
  const float first = g.Draw();
  g.Reseed(1);
  const float second = g.Draw();
  EXPECT_NE(first, second) << "a second re-seed with 1 must not restart the sequence";

  // Same state and same seed give the same continuation.
  GaUniformGenerator a(12345), b(12345);
  a.Reseed(1);
  b.Reseed(1);
  EXPECT_EQ(a.State(), b.State());
  // Different seeds from one state differ.
  GaUniformGenerator c(12345);
  c.Reseed(2);
  EXPECT_NE(a.State(), c.State());
  // The formula: finaliser(state XOR finaliser(n + golden)).
  EXPECT_EQ(a.State(), GaUniformGenerator::Finalise(
                           12345ULL ^ GaUniformGenerator::Finalise(1 + GaUniformGenerator::kGolden)));
}

TEST(GaScriptedSource, ServesScriptThenFillAndLogsEvents) {
  GaScriptedSource s({0.5f, 0.125f}, 0.75f);
  s.Reseed(1);
  EXPECT_EQ(s.Draw(), 0.5f);
  EXPECT_EQ(s.Draw(), 0.125f);
  EXPECT_EQ(s.Draw(), 0.75f);
  s.Append({0.0f});
  EXPECT_EQ(s.Draw(), 0.0f);
  EXPECT_EQ(s.Events(), "S....");
  EXPECT_EQ(s.Draws(), 4);
  EXPECT_EQ(s.Reseeds(), 1);
  EXPECT_EQ(s.SeedValues(), std::vector<std::int64_t>{1});
}

}  // namespace
}  // namespace kadon
