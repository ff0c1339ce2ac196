// The bit-string methods of the genetic algorithm: layout and decoding, the
// operators with scripted draws (expected bytes worked by hand), the
// SimpleGA and MicroGA loops, the fatal population check and the printers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/events.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/ga/clsGA.h"
#include "tests/runner/ga/ga_test_support.h"

namespace kadon {
namespace {

using gatest::Scripted;
using gatest::Settings;
using A = GaTestAccess;

std::vector<int> Bytes(const GaBitStrings& p, int i) {
  std::vector<int> r;
  for (int b = 1; b <= p.Upper2(); ++b) r.push_back(p(i, b));
  return r;
}

void SetBytes(GaBitStrings& p, int i, const std::vector<int>& bytes) {
  for (size_t b = 0; b < bytes.size(); ++b)
    p(i, static_cast<int>(b) + 1) = static_cast<std::uint8_t>(bytes[b]);
}

// Bit-string settings: variables of the given lengths on [0, 2^L - 1], so
// that each decodes to its integer.
Settings BitSettings(std::vector<int> leng, int npop, int method = 6) {
  Settings s;
  s.Method = method;
  s.tnpop = npop;
  s.leng = leng;
  s.xl.assign(leng.size(), 0.0f);
  s.xu.clear();
  for (int L : leng) s.xu.push_back(static_cast<float>((1LL << L) - 1));
  return s;
}

struct BitSetup {
  Scripted t;
  Settings s;
  BitSetup(const Settings& settings, std::vector<float> draws = {}, float fill = 0.25f)
      : t(std::move(draws), fill), s(settings) {
    s.Apply(*t.ga);
  }
  clsGA& ga() { return *t.ga; }
  GaBitStrings& pop() { return A::Pop(*t.ga); }
  GaBitStrings& pop2() { return A::Pop2(*t.ga); }
};

// ------------------------------------------------------ layout and decoding

TEST(ClsGaDecode, VariablesArePackedLowBitFirst) {
  BitSetup o(BitSettings({12, 12}, 2));
  // Variable 1: byte 1 and the low half of byte 2 -> 0xCA5 = 3237.
  // Variable 2: the high half of byte 2 and byte 3 -> 0x813 = 2067.
  SetBytes(o.pop(), 1, {0xA5, 0x3C, 0x81, 0xFF});
  SetBytes(o.pop(), 2, {0xA5, 0x3C, 0x81, 0x00});  // only the spare byte differs
  GaMatrix gx(2, 2);
  o.ga().Decode(o.pop(), gx);
  EXPECT_EQ(gx(1, 1), 3237);
  EXPECT_EQ(gx(1, 2), 2067);
  EXPECT_EQ(gx(2, 1), 3237);
  EXPECT_EQ(gx(2, 2), 2067);
  EXPECT_EQ(A::BitsToInt(o.pop(), 1, 12, 12), 0xCA5);
  EXPECT_EQ(A::BitsToInt(o.pop(), 1, 24, 12), 0x813);
  // Positions 9..12 alone: the low half of byte 2, 0xC.
  EXPECT_EQ(A::BitsToInt(o.pop(), 1, 12, 4), 0xC);
}

TEST(ClsGaDecode, IntegersAndBounds) {
  Settings s = BitSettings({12, 12}, 3);
  s.xl = {0.0f, 0.01f};
  s.xu = {4095.0f, 0.5f};
  BitSetup o(s);
  SetBytes(o.pop(), 1, {0x00, 0x00, 0x00});              // all zero
  SetBytes(o.pop(), 2, {0xFF, 0xFF, 0xFF});              // all one
  SetBytes(o.pop(), 3, {0x01, 0xF8, 0x7F});              // n = 2049 and 2047
  GaMatrix gx(3, 2);
  o.ga().Decode(o.pop(), gx);
  EXPECT_EQ(gx(1, 1), 0);
  EXPECT_EQ(gx(1, 2), static_cast<double>(0.01f));
  EXPECT_EQ(gx(2, 1), 4095);
  EXPECT_EQ(gx(2, 2), 0.5);
  // 0x801 = 2049; high half of 0xF8 (0xF) + 0x7F << 4 = 0x7FF = 2047.
  EXPECT_EQ(gx(3, 1), 2049);
  EXPECT_NEAR(gx(3, 2), 0.01 + 2047 * 0.49 / 4095, 1e-8);
}

TEST(ClsGaDecode, ThirtyOneBitVariable) {
  Settings s = BitSettings({31}, 2);
  s.xl = {-1};
  s.xu = {1};
  BitSetup o(s);
  SetBytes(o.pop(), 1, {0xFF, 0xFF, 0xFF, 0x7F});
  SetBytes(o.pop(), 2, {0x00, 0x00, 0x00, 0x40});  // only the top bit: 2^30
  EXPECT_EQ(A::BitsToInt(o.pop(), 1, 31, 31), 2147483647LL);
  GaMatrix gx(2, 1);
  o.ga().Decode(o.pop(), gx);
  EXPECT_EQ(gx(1, 1), 1.0);
  EXPECT_NEAR(gx(2, 1), -1 + 2.0 * 1073741824 / 2147483647, 1e-12);
}

// ------------------------------------------------------------- crossover

TEST(ClsGaCrossover, OnePointCrossover) {
  struct Case {
    const char* name;
    float v;  // s = 1 + floor(24 v)
    std::vector<int> child1, child2;
  };
  // Parents (0x0F, 0x33, 0x55, 0xAA) and (0xF0, 0xCC, 0xAA, 0x55), with
  // SumLeng 24: bytes 1 to 4 take part.
  const Case cases[] = {
      // s = 8: the whole first byte of the second parent.
      {"s = 8", 0.3f, {0xF0, 0x33, 0x55, 0xAA}, {0x0F, 0xCC, 0xAA, 0x55}},
      // s = 3: bits 1 to 3 of byte 1 only: 00001|000 and 11110|111.
      {"s = 3", 0.1f, {0x08, 0x33, 0x55, 0xAA}, {0xF7, 0xCC, 0xAA, 0x55}},
      // s = 13: byte 1 from the other parent, bits 1 to 5 of byte 2:
      // 001|01100 = 0x2C and 110|10011 = 0xD3; bytes 3 and 4 stay.
      {"s = 13", 0.5f, {0xF0, 0x2C, 0x55, 0xAA}, {0x0F, 0xD3, 0xAA, 0x55}},
      // s = 24: every value bit of the other parent; the spare byte 4 lies
      // after s and stays with its own.
      {"s = 24", 0.99f, {0xF0, 0xCC, 0xAA, 0xAA}, {0x0F, 0x33, 0x55, 0x55}},
      // s = 1: only bit 1: 0x0E and 0xF1.
      {"s = 1", 0.0f, {0x0E, 0x33, 0x55, 0xAA}, {0xF1, 0xCC, 0xAA, 0x55}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BitSetup o(BitSettings({12, 12}, 2), {0.5f, c.v});
    SetBytes(o.pop2(), 1, {0x0F, 0x33, 0x55, 0xAA});
    SetBytes(o.pop2(), 2, {0xF0, 0xCC, 0xAA, 0x55});
    A::Crossover(o.ga());
    EXPECT_EQ(Bytes(o.pop2(), 1), c.child1);
    EXPECT_EQ(Bytes(o.pop2(), 2), c.child2);
    EXPECT_EQ(o.t.source->Draws(), 2);
  }
}

TEST(ClsGaCrossover, CrossingTestIsStrict) {
  struct Case {
    const char* name;
    double tpc;
    float u;
    bool crosses;
  };
  const Case cases[] = {
      {"tpc 0", 0, 0.0f, false},
      {"u equal to tpc", 0.5, 0.5f, false},
      {"u below tpc", 0.5, 0.4999999f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = BitSettings({12, 12}, 4);
    s.tpc = c.tpc;
    // Crossing pairs draw u and v (s = 8); the others u only.
    BitSetup o(s, c.crosses ? std::vector<float>{c.u, 0.3f, c.u, 0.3f}
                            : std::vector<float>{c.u, c.u});
    for (int i = 1; i <= 4; ++i) SetBytes(o.pop2(), i, {i, 0x10 * i, 0, 0});
    A::Crossover(o.ga());
    if (c.crosses) {
      EXPECT_EQ(Bytes(o.pop2(), 1), (std::vector<int>{2, 0x10, 0, 0}));
      EXPECT_EQ(o.t.source->Draws(), 4);
    } else {
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(Bytes(o.pop2(), i), (std::vector<int>{i, 0x10 * i, 0, 0}));
      EXPECT_EQ(o.t.source->Draws(), 2) << "one draw per pair";
    }
  }
}

TEST(ClsGaCrossover, OddPopulationLeavesTheLastUnpaired) {
  // Five individuals: pairs (1, 2) and (3, 4) cross at s = 8; 5 stays.
  BitSetup o(BitSettings({12, 12}, 5), {0.5f, 0.3f, 0.5f, 0.3f});
  for (int i = 1; i <= 5; ++i) SetBytes(o.pop2(), i, {0x11 * i, i, 0, 0});
  A::Crossover(o.ga());
  EXPECT_EQ(Bytes(o.pop2(), 1), (std::vector<int>{0x22, 1, 0, 0}));
  EXPECT_EQ(Bytes(o.pop2(), 2), (std::vector<int>{0x11, 2, 0, 0}));
  EXPECT_EQ(Bytes(o.pop2(), 3), (std::vector<int>{0x44, 3, 0, 0}));
  EXPECT_EQ(Bytes(o.pop2(), 4), (std::vector<int>{0x33, 4, 0, 0}));
  EXPECT_EQ(Bytes(o.pop2(), 5), (std::vector<int>{0x55, 5, 0, 0}));
  EXPECT_EQ(o.t.source->Draws(), 4);
}

TEST(ClsGaCrossover, SpareByteBeyondTheCopiedRangeStays) {
  // Lengths (12, 12, 12): Clen 5.5, bytes 1 to 5 cross, byte 6 does not.
  BitSetup o(BitSettings({12, 12, 12}, 2), {0.5f, 0.2f});  // s = 1 + floor(7.2) = 8
  SetBytes(o.pop2(), 1, {1, 1, 1, 1, 1, 0x77});
  SetBytes(o.pop2(), 2, {2, 2, 2, 2, 2, 0x88});
  A::Crossover(o.ga());
  EXPECT_EQ(Bytes(o.pop2(), 1), (std::vector<int>{2, 1, 1, 1, 1, 0x77}));
  EXPECT_EQ(Bytes(o.pop2(), 2), (std::vector<int>{1, 2, 2, 2, 2, 0x88}));
}

// -------------------------------------------------------------- mutation

struct PumpCounter {
  long count = 0;
  PumpCounter() {
    SetEventHooks([this] { ++count; }, {});
  }
  ~PumpCounter() { SetEventHooks({}, {}); }
};

TEST(ClsGaMutation, TpmZeroVisitsEveryBitWithoutFlipping) {
  PumpCounter pump;
  Settings s = BitSettings({12, 12, 12}, 3);  // R = 6
  s.tpm = 0;
  BitSetup o(s, {}, 0.0001f);
  for (int i = 1; i <= 3; ++i) SetBytes(o.pop2(), i, {i, 2, 3, 4, 5, 0x60 + i});
  A::Mutation(o.ga());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Bytes(o.pop2(), i), (std::vector<int>{i, 2, 3, 4, 5, 0x60 + i}));
  EXPECT_EQ(o.t.source->Draws(), 8 * 6 * 3);
  EXPECT_EQ(pump.count, 8 * 6 * 3);
}

TEST(ClsGaMutation, VisitsBytesDownwardsAndBitsUpwards) {
  PumpCounter pump;
  Settings s = BitSettings({12, 12}, 2);  // R = 4
  s.tpm = 0.25;
  // The first bit visited is bit 1 of byte 4; the tenth is bit 2 of byte 3.
  // Each flip costs one extra draw.
  std::vector<float> draws = {0.1f, 0.9f};             // byte 4 bit 1: flip + extra
  draws.insert(draws.end(), 8, 0.5f);                  // byte 4 bits 2-8, byte 3 bit 1
  draws.insert(draws.end(), {0.2f, 0.9f});             // byte 3 bit 2: flip + extra
  BitSetup o(s, draws, 0.5f);
  SetBytes(o.pop2(), 1, {0x10, 0x20, 0x30, 0x40});
  SetBytes(o.pop2(), 2, {0x10, 0x20, 0x30, 0x40});
  A::Mutation(o.ga());
  EXPECT_EQ(Bytes(o.pop2(), 1), (std::vector<int>{0x10, 0x20, 0x32, 0x41}));
  EXPECT_EQ(Bytes(o.pop2(), 2), (std::vector<int>{0x10, 0x20, 0x30, 0x40}));
  EXPECT_EQ(o.t.source->Draws(), 8 * 4 * 2 + 2);
  EXPECT_EQ(pump.count, 8 * 4 * 2);
}

TEST(ClsGaMutation, MutationTestIsStrict) {
  Settings s = BitSettings({8}, 2);  // R = 2
  s.tpm = 0.5;
  BitSetup o(s, {0.5f}, 0.75f);      // first bit: u equal to tpm, no flip
  A::Mutation(o.ga());
  EXPECT_EQ(Bytes(o.pop2(), 1), (std::vector<int>{0, 0}));
  EXPECT_EQ(o.t.source->Draws(), 32);
}

// ------------------------------------------------------------- selection

TEST(ClsGaRwSel, ZeroFitnessPicksByIndexWithTwoDraws) {
  // k = 1 + floor(0.5 + 3 u2); u1 is drawn and ignored.
  Settings s = BitSettings({8}, 4);
  s.tselectmethod = 1;
  BitSetup o(s, {0.9f, 0.0f, 0.9f, 0.2f, 0.0f, 0.5f, 0.0f, 0.99f});
  for (int i = 1; i <= 4; ++i) SetBytes(o.pop(), i, {0x10 + i});
  A::Selection(o.ga(), {0, 0, 0, 0, 0}, 1);
  EXPECT_EQ(o.pop2()(1, 1), 0x11);
  EXPECT_EQ(o.pop2()(2, 1), 0x12);
  EXPECT_EQ(o.pop2()(3, 1), 0x13);
  EXPECT_EQ(o.pop2()(4, 1), 0x14);
  EXPECT_EQ(o.t.source->Draws(), 8);
}

TEST(ClsGaRwSel, IndexRoundingPicksTheEndsHalfAsOften) {
  // Draws spread evenly over [0, 1): individuals 1 and 4 get a sixth each,
  // 2 and 3 a third each.
  const int n = 6000;
  std::vector<float> draws;
  for (int m = 0; m < n; ++m) {
    draws.push_back(0.5f);
    draws.push_back(static_cast<float>((m + 0.5) / n));
  }
  Settings s = BitSettings({8}, 4);
  int counts[5] = {0, 0, 0, 0, 0};
  BitSetup o(s, draws);
  for (int i = 1; i <= 4; ++i) SetBytes(o.pop(), i, {i});
  for (int round = 0; round < n / 4; ++round) {
    o.ga().RwSel({0, 0, 0, 0, 0}, 1);
    for (int i = 1; i <= 4; ++i) ++counts[o.pop2()(i, 1)];
  }
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], n / 6);
  EXPECT_EQ(counts[2], n / 3);
  EXPECT_EQ(counts[3], n / 3);
  EXPECT_EQ(counts[4], n / 6);
}

TEST(ClsGaRwSel, CumulativeShares) {
  // Shares 0.25 and 0.75: C = (0.25, 1).
  BitSetup o(BitSettings({8}, 2), {0.2f, 0.25f});
  SetBytes(o.pop(), 1, {0xAA});
  SetBytes(o.pop(), 2, {0xBB});
  o.ga().RwSel({0, 1, 3}, 2);
  EXPECT_EQ(o.pop2()(1, 1), 0xAA);
  EXPECT_EQ(o.pop2()(2, 1), 0xBB) << "u equal to C(1) is not below it";
  EXPECT_EQ(o.t.source->Draws(), 2);

  // A draw at or above the last cumulative share leaves the slot all 0.
  BitSetup p(BitSettings({8}, 2), {1.0f, 0.9f});
  SetBytes(p.pop(), 1, {0xAA});
  SetBytes(p.pop(), 2, {0xBB});
  p.ga().RwSel({0, 1, 3}, 2);
  EXPECT_EQ(p.pop2()(1, 1), 0);
  EXPECT_EQ(p.pop2()(2, 1), 0xBB);
}

TEST(ClsGaTtSel, TournamentSizeIsBroughtIntoRange) {
  struct Case {
    int ttsize, npop, kept;
  };
  const Case cases[] = {{1, 4, 2}, {0, 4, 2}, {9, 4, 4}, {3, 4, 3}, {5, 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ttsize << " of " << c.npop);
    Settings s = BitSettings({8}, c.npop);
    s.ttsize = c.ttsize;
    BitSetup o(s);
    std::vector<double> fit(c.npop + 1, 1.0);
    o.ga().TtSel(fit);
    EXPECT_EQ(o.ga().ttsize(), c.kept);
    EXPECT_EQ(o.t.source->Draws(), (c.npop - 1) * c.kept);
  }
}

TEST(ClsGaTtSel, WinnerCarriesOverWhenNoFitnessIsAboveZero) {
  // k = 1 + floor(0.5 + 3u): 0 -> 1, 0.99 -> 4, 0.4 -> 2.
  Settings s = BitSettings({8}, 4);
  s.ttsize = 2;
  BitSetup o(s, {0.0f, 0.99f,    // individuals 1 and 4, fitness 0: individual 0
                 0.4f, 0.0f,     // 2 wins (fitness 5)
                 0.0f, 0.0f});   // nothing above 0: 2 again
  for (int i = 1; i <= 4; ++i) SetBytes(o.pop(), i, {0x10 * i});
  o.ga().TtSel({0, 0, 5, 0, 0});
  EXPECT_EQ(o.pop2()(1, 1), 0);
  EXPECT_EQ(o.pop2()(2, 1), 0x20);
  EXPECT_EQ(o.pop2()(3, 1), 0x20);
  EXPECT_EQ(o.pop2()(4, 1), 0) << "the last place is left for the elite";
}

TEST(ClsGaTtSel, HigherFitnessWins) {
  Settings s = BitSettings({8}, 4);
  s.ttsize = 3;
  // Tournament 1 draws 1, 2, 4 (fitness 1, 3, 2): 2 wins.
  BitSetup o(s, {0.0f, 0.4f, 0.99f}, 0.7f);  // then individual 3 (fitness 4)
  for (int i = 1; i <= 4; ++i) SetBytes(o.pop(), i, {0x10 * i});
  o.ga().TtSel({0, 1, 3, 4, 2});
  EXPECT_EQ(o.pop2()(1, 1), 0x20);
  EXPECT_EQ(o.pop2()(2, 1), 0x30);
  EXPECT_EQ(o.pop2()(3, 1), 0x30);
}

// ------------------------------------------------------ elitism and match

TEST(ClsGaElitism, PoolBecomesPopulationWithTheBestLast) {
  BitSetup o(BitSettings({12}, 3));  // Clen 2.5: bytes 1 and 2 copied
  for (int i = 1; i <= 3; ++i) {
    SetBytes(o.pop(), i, {i, i});
    SetBytes(o.pop2(), i, {0x10 * i, 0x10 * i});
  }
  A::Elitism(o.ga(), {0, 0, 0, 0}, 2);
  EXPECT_EQ(Bytes(o.pop(), 1), (std::vector<int>{0x10, 0x10}));
  EXPECT_EQ(Bytes(o.pop(), 2), (std::vector<int>{0x20, 0x20}));
  EXPECT_EQ(Bytes(o.pop(), 3), (std::vector<int>{2, 2}));
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(Bytes(o.pop2(), i), (std::vector<int>{0, 0}));
}

TEST(ClsGaCheckMatch, ComparesValueBitsOnly) {
  struct Case {
    const char* name;
    std::vector<int> leng;
    std::vector<int> best, other;
    double match;
  };
  const Case cases[] = {
      {"identical", {12, 12}, {0x12, 0x34, 0x56, 0x78}, {0x12, 0x34, 0x56, 0x78}, 1},
      // Lengths (12): bytes 1 and the low half of byte 2 are compared.
      {"spare half of byte 2", {12}, {0x12, 0x04}, {0x12, 0xF4}, 1},
      {"spare byte", {12, 12}, {0x12, 0x34, 0x56, 0x00}, {0x12, 0x34, 0x56, 0xFF}, 1},
      // Three differing value bits of 2 x 12 compared: 21 / 24.
      {"three bits differ", {12}, {0x12, 0x04}, {0x13, 0x07}, 21.0 / 24},
      // Lengths (8): byte 2 carries no value bit.
      {"multiple of 8", {8}, {0x5A, 0x00}, {0x5A, 0xFF}, 1},
      {"multiple of 8, one bit", {8}, {0x5A, 0x00}, {0x5B, 0x00}, 15.0 / 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BitSetup o(BitSettings(c.leng, 2));
    SetBytes(o.pop(), 1, c.best);
    SetBytes(o.pop(), 2, c.other);
    double match = -1;
    o.ga().CheckMatch(1, match);
    EXPECT_DOUBLE_EQ(match, c.match);
  }
}

TEST(ClsGaCheckMatch, NoValueBitsAndLargePopulations) {
  Settings none = BitSettings({}, 4);
  BitSetup o(none);
  double match = -1;
  o.ga().CheckMatch(1, match);
  EXPECT_EQ(match, 0);

  // Far beyond 255 individuals and bytes: ordinary counters.
  std::vector<int> leng(300, 8);
  BitSetup big(BitSettings(leng, 300));
  big.ga().CheckMatch(7, match);
  EXPECT_EQ(match, 1);
  big.pop()(300, 300) = 1;
  big.ga().CheckMatch(7, match);
  EXPECT_DOUBLE_EQ(match, 1 - 1.0 / (300.0 * 2400));
}

// ------------------------------------------------------------------ loops

struct Arrays {
  GaMatrix gx;
  std::vector<double> Fit;
  explicit Arrays(const Settings& s) : gx(s.tnpop, s.tndv()), Fit(s.tnpop + 1, 0.0) {}
};

double Quadratic(double x1, double x2) {
  return (x1 - 0.3) * (x1 - 0.3) + 2 * (x2 - 0.7) * (x2 - 0.7);
}

TEST(ClsGaBitLoops, ProtocolEdges) {
  for (int method : {6, 7}) {
    SCOPED_TRACE(method);
    Settings s = BitSettings({12, 12}, 6, method);
    s.tmaxgen = 3;
    s.tpm = 0.02;
    clsGA g;
    s.Apply(g);
    Arrays a(s);
    int info = 0, iGen = 0;
    g.GA(info, method, iGen, a.gx, a.Fit, 0);
    EXPECT_EQ(info, 1);
    EXPECT_EQ(iGen, 1);
    int populations = 1;
    while (true) {
      for (int k = 1; k <= s.tnpop; ++k) a.Fit[k] = 1 + k + a.gx(k, 1) / 4095;
      const GaMatrix before = a.gx;
      info = 5;
      g.GA(info, method, iGen, a.gx, a.Fit, 0);
      if (info == 0) {
        EXPECT_EQ(a.gx, before);
        break;
      }
      EXPECT_TRUE(info == 5 || (method == 7 && info == 1));
      ++populations;
    }
    EXPECT_EQ(populations, 3);
    EXPECT_EQ(iGen, 4);
  }
}

TEST(ClsGaBitLoops, DesignsLieOnTheGrid) {
  for (int method : {6, 7}) {
    SCOPED_TRACE(method);
    Settings s = BitSettings({4, 5}, 6, method);
    s.xl = {0, -1};
    s.xu = {15, 2};  // steps 1 and 3/31
    s.tpm = 0.05;
    clsGA g;
    s.Apply(g);
    Arrays a(s);
    int info = 0, iGen = 0;
    for (int call = 0; call < 30 && (call == 0 || info != 0); ++call) {
      g.GA(info, method, iGen, a.gx, a.Fit, 0);
      for (int k = 1; k <= s.tnpop; ++k) {
        const double x1 = a.gx(k, 1);
        ASSERT_EQ(x1, std::floor(x1));
        ASSERT_GE(x1, 0);
        ASSERT_LE(x1, 15);
        const double n2 = (a.gx(k, 2) + 1) * 31 / 3;
        ASSERT_NEAR(n2, std::round(n2), 1e-9);
        ASSERT_GE(std::round(n2), 0);
        ASSERT_LE(std::round(n2), 31);
        a.Fit[k] = Quadratic(x1 / 15, a.gx(k, 2));
      }
    }
  }
}

TEST(ClsGaBitLoops, LeastObjectiveNeverRisesAndTheBestIsKept) {
  for (int method : {6, 7}) {
    for (int selection : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "Method " << method << " selection " << selection);
      Settings s = BitSettings({12, 12}, 6, method);
      s.xl = {-1, 0};
      s.xu = {1, 2};
      s.tselectmethod = selection;
      s.ttsize = 3;
      s.tpc = 0.8;
      s.tpm = 0.02;
      clsGA g;
      s.Apply(g);
      Arrays a(s);
      int info = 0, iGen = 0;
      g.GA(info, method, iGen, a.gx, a.Fit, 0);
      double previous = std::numeric_limits<double>::infinity(), first = -1;
      for (int call = 0; call < 200 && info != 0; ++call) {
        int ibest = 1;
        for (int k = 1; k <= s.tnpop; ++k) {
          a.Fit[k] = Quadratic(a.gx(k, 1), a.gx(k, 2));
          if (a.Fit[k] < a.Fit[ibest]) ibest = k;
        }
        const double least = a.Fit[ibest];
        if (first < 0) first = least;
        ASSERT_LE(least, previous) << "generation " << iGen;
        previous = least;
        const std::vector<double> best = {a.gx(ibest, 1), a.gx(ibest, 2)};
        g.GA(info, method, iGen, a.gx, a.Fit, 0);
        if (info == 0) break;
        // The elite's bits decode to exactly the evaluated best design.
        ASSERT_EQ(a.gx(s.tnpop, 1), best[0]) << "generation " << iGen;
        ASSERT_EQ(a.gx(s.tnpop, 2), best[1]) << "generation " << iGen;
        for (int i = 0; i <= s.tnpop; ++i)
          ASSERT_EQ(Bytes(g.Pop2(), i), std::vector<int>(4, 0)) << "the pool is cleared";
      }
      EXPECT_LT(previous, first);
    }
  }
}

TEST(ClsGaBitLoops, MicroGaRestartsWhenTheBitsHaveConverged) {
  // Every draw 0.5: every byte 0x80, so all strings are equal.
  Settings s = BitSettings({12, 12}, 4, 7);
  BitSetup o(s, {}, 0.5f);
  Arrays a(s);
  int info = 0, iGen = 0;
  o.ga().GA(info, 7, iGen, a.gx, a.Fit, 0);
  // 0x80 0x80 0x80: variable 1 = 0x080 = 128, variable 2 = 0x808 = 2056.
  ASSERT_EQ(a.gx(1, 1), 128);
  ASSERT_EQ(a.gx(1, 2), 2056);
  a.Fit = {0, 3, 1, 2, 1};  // ibest 2
  o.t.source->ClearLog();
  o.t.source->SetFill(0.25f);  // the fresh strings: 0x40 everywhere
  info = 5;
  o.ga().GA(info, 7, iGen, a.gx, a.Fit, 0);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(a.Fit, std::vector<double>(5, 0.0));
  EXPECT_EQ(o.t.source->Events(), "S" + std::string(4 * 4, '.'));
  // 0x40 0x40 0x40: variable 1 = 0x040 = 64, variable 2 = 0x404 = 1028.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(a.gx(k, 1), 64);
    EXPECT_EQ(a.gx(k, 2), 1028);
  }
  EXPECT_EQ(a.gx(4, 1), 128);
  EXPECT_EQ(a.gx(4, 2), 2056);
}

TEST(ClsGaBitLoops, MicroGaRestartThreshold) {
  // Lengths (25): four individuals of 25 compared bits, 100 in all. Three
  // differing bits give exactly 0.97 (no restart), two give 0.98.
  for (auto [differing, restarts] : {std::pair{3, false}, std::pair{2, true}}) {
    SCOPED_TRACE(differing);
    Settings s = BitSettings({25}, 4, 7);
    BitSetup o(s);
    Arrays a(s);
    int info = 0, iGen = 0;
    o.ga().GA(info, 7, iGen, a.gx, a.Fit, 0);
    for (int i = 1; i <= 4; ++i) SetBytes(o.pop(), i, {0x5A, 0x5A, 0x5A, 0x01});
    // Value bits of individuals 2 to 4 flipped; bits of byte 4 above bit 1
    // are spare and differ freely.
    o.pop()(2, 1) ^= 0x01;
    o.pop()(3, 4) ^= 0x01;
    if (differing == 3) o.pop()(4, 2) ^= 0x80;
    o.pop()(4, 4) ^= 0xF0;
    a.Fit = {0, 1, 2, 3, 4};  // ibest 1
    o.t.source->ClearLog();
    o.ga().GA(info, 7, iGen, a.gx, a.Fit, 0);
    EXPECT_EQ(o.t.source->Events().find('S') != std::string::npos, restarts);
  }
}

TEST(ClsGaBitLoops, LongVariablesAreRefused) {
  for (int method : {6, 7}) {
    Settings s = BitSettings({12, 31}, 4, method);
    s.leng = {12, 32};
    clsGA g;
    s.Apply(g);
    Arrays a(s);
    a.gx(2, 2) = 42;
    const GaMatrix before = a.gx;
    int info = 0, iGen = 0;
    g.GA(info, method, iGen, a.gx, a.Fit, 0);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(iGen, 0);
    EXPECT_EQ(a.gx, before);
  }
}

TEST(ClsGaBitLoops, SameCallsGiveSamePopulations) {
  for (int method : {6, 7}) {
    Settings s = BitSettings({12, 12}, 6, method);
    s.xl = {-1, 0};
    s.xu = {1, 2};
    s.tpm = 0.02;
    clsGA g1, g2;
    s.Apply(g1);
    s.Apply(g2);
    Arrays a1(s), a2(s);
    int info1 = 0, info2 = 0, gen1 = 0, gen2 = 0;
    for (int call = 0; call < 60 && (call == 0 || info1 != 0); ++call) {
      g1.GA(info1, method, gen1, a1.gx, a1.Fit, 0);
      g2.GA(info2, method, gen2, a2.gx, a2.Fit, 0);
      ASSERT_EQ(a1.gx, a2.gx);
      ASSERT_EQ(info1, info2);
      for (int k = 1; k <= s.tnpop; ++k) {
        a1.Fit[k] = Quadratic(a1.gx(k, 1), a1.gx(k, 2));
        a2.Fit[k] = Quadratic(a2.gx(k, 1), a2.gx(k, 2));
      }
    }
  }
}

// ---------------------------------------------------- too small a population

// A log file of this process only: builds in other folders may run the same
// tests at the same time.
std::string PrivateLog(const char* name) {
  return testing::TempDir() + name + "." + std::to_string(getpid()) + ".log";
}

const char kCellMessage[] = "Error: Cell must have at least two Chromosomes and two dimensions.";

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct EndedAtOnce {
  int status;
};

TEST(ClsGaInitcellSimple, TooSmallPopulationShowsTheMessageAndEnds) {
  const std::string log = PrivateLog("ga_cell_hook");
  std::remove(log.c_str());
  setenv("KADON_MSGLOG", log.c_str(), 1);
  ResetUiServiceForTesting();
  SetEndProgramHookForTesting([](int status) { throw EndedAtOnce{status}; });

  for (int npop : {1, 0}) {
    SCOPED_TRACE(npop);
    Settings s = BitSettings({12, 12}, npop);
    BitSetup o(s);
    Arrays a(s);
    const GaBitStrings before = o.ga().Pop();
    int info = 0, iGen = 0;
    bool ended = false;
    try {
      o.ga().GA(info, 6, iGen, a.gx, a.Fit, 0);
    } catch (const EndedAtOnce&) {
      ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(o.t.source->Events(), "") << "nothing drawn, no re-seed";
    EXPECT_EQ(o.ga().Pop(), before);
  }

  SetEndProgramHookForTesting({});
  unsetenv("KADON_MSGLOG");
  ResetUiServiceForTesting();
  const auto lines = ReadLines(log);
  std::remove(log.c_str());
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    EXPECT_NE(line.find("\tmsgbox\t"), std::string::npos) << line;
    EXPECT_NE(line.find(kCellMessage), std::string::npos) << line;
  }
}

// Starts a bit-string run of one individual, unattended; GA must not return.
void RunSingleIndividual(const std::string& log) {
  setenv("KADON_UNATTENDED", "1", 1);
  setenv("KADON_MSGLOG", log.c_str(), 1);
  ResetUiServiceForTesting();
  Settings s = BitSettings({12, 12}, 1);
  clsGA g;
  s.Apply(g);
  GaMatrix gx(1, 2);
  std::vector<double> fit(2, 0.0);
  int info = 0, iGen = 0;
  g.GA(info, 6, iGen, gx, fit, 0);
  std::fputs("GA returned\n", stderr);
  std::_Exit(9);
}

TEST(ClsGaInitcellSimpleDeathTest, SingleIndividualEndsTheProgram) {
  // Forked, so that the child writes to the log path chosen here.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string log = PrivateLog("ga_cell_death");
  std::remove(log.c_str());
  EXPECT_EXIT(RunSingleIndividual(log), testing::ExitedWithCode(0), "");
  const auto lines = ReadLines(log);
  std::remove(log.c_str());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\tmsgbox\t"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(kCellMessage), std::string::npos) << lines[0];
}

// ---------------------------------------------------------------- printers

TEST(ClsGaPrinters, PrintStatusDecodesTheBest) {
  std::vector<std::string> lines;
  clsGA g(nullptr, [&](const std::string& line) { lines.push_back(line); });
  Settings s = BitSettings({12, 12}, 2);
  s.xu = {4.095f, 4095};
  s.Apply(g);
  SetBytes(A::Pop(g), 2, {0xA5, 0x3C, 0x81, 0x00});  // 3237 and 2067
  g.PrintStatus(12, {0, 0, 0}, 9.5, 4.25, 0.25, 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " 12   9.500   4.250   0.250  2");
  // 3237 * 4.095 / 4095 = 3.237.
  EXPECT_EQ(lines[1], "   x =    3.2372067.000");
}

TEST(ClsGaPrinters, PrintgxOverwritesGxThenWritesEveryIndividual) {
  std::vector<std::string> lines;
  clsGA g(nullptr, [&](const std::string& line) { lines.push_back(line); });
  Settings s = BitSettings({12, 12}, 2);
  s.xu = {4.095f, 4095};
  s.Apply(g);
  SetBytes(A::Pop(g), 1, {0xA5, 0x3C, 0x81, 0x00});
  GaMatrix gx(2, 2);
  gx(2, 1) = 99;
  g.printgx(g.Pop(), gx);
  EXPECT_NEAR(gx(1, 1), 3.237, 1e-6);
  EXPECT_EQ(gx(1, 2), 2067);
  EXPECT_EQ(gx(2, 1), 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "    1      3.2370   2067.0000");
  EXPECT_EQ(lines[1], "    2      0.0000      0.0000");
}

TEST(ClsGaPrinters, DebugPrintFamilyDoesNothing) {
  std::vector<std::string> lines;
  Scripted t;
  t.ga->SetLineSink([&](const std::string& line) { lines.push_back(line); });
  Settings s = BitSettings({12}, 2);
  s.Apply(*t.ga);
  SetBytes(A::Family(*t.ga), 1, {1, 2});
  const GaBitStrings family = t.ga->Family();
  const GaBitStrings pop = t.ga->Pop();
  t.ga->Debug_PrintFamily();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(t.ga->Family(), family);
  EXPECT_EQ(t.ga->Pop(), pop);
  EXPECT_EQ(t.source->Events(), "");
}

}  // namespace
}  // namespace kadon
