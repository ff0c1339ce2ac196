// The entry MINLO as the runner sees it: the start call's checks and texts,
// the reverse-communication protocol, the state kept only in the caller's
// arrays, and the handling of bad input. The library is loaded with dlopen.
#include <dirent.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/optimizer/minlo_harness.h"
#include "tests/optimizer/scratch.h"

namespace kadon {
namespace {

using test::Drive;
using test::MinloArgs;
using test::Outcome;
using test::Problem;

// Quiet NaN, used to poison arrays between calls and as a non-finite X or OBJ input.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The texts of the trace, each line ended by CR LF.
std::string Lines(std::initializer_list<const char*> lines) {
  // Each line gains CR LF, and an empty entry gives a bare CR LF, so Lines({"", "A"}) is
  // "\r\nA\r\n".
  std::string text;
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text;
}

// Sum of i * (x_i - 0.1 i)^2 with its minimum 0 at x_i = 0.1 i; at 1.5 everywhere it is 1.96 +
// 3.38 + 4.32 + 4.84 + 5 = 19.5.
double Quadratic5(const float* x) {
  double f = 0;
  for (int i = 1; i <= 5; ++i) f += i * std::pow(x[i - 1] - 0.1 * i, 2);
  return f;
}

// Rosenbrock's valley with x0 * x0 formed in double, minimum 0 at (1, 1).
double Rosenbrock(const float* x) {
  return 100 * std::pow(x[1] - double(x[0]) * x[0], 2) + std::pow(1 - double(x[0]), 2);
}

// Wraps a value-only function as a Problem whose gradient callback is left empty.
Problem Plain(double (*f)(const float*)) {
  return Problem{[f](const float* x, float*) { return f(x); }, {}};
}

// Arrays for the five-variable quadratic in [-1, 2] from 1.5.
MinloArgs Quadratic5Args(int method, int nrwk = 400, int nriwk = 100) {
  // 400 and 100 are well above what five variables need, so storage never fails unless a test
  // lowers them.
  MinloArgs a(5, 0, nrwk, nriwk);
  a.method = method;
  a.SetBox(std::vector<float>(5, 1.5f), -1, 2);
  return a;
}

// The usual Rosenbrock start (-1.2, 1), inside the box [-2, 2].
MinloArgs RosenbrockArgs(int method) {
  MinloArgs a(2, 0, 400, 100);
  a.method = method;
  a.SetBox({-1.2f, 1.0f}, -2, 2);
  return a;
}

// The X of every return in order, so comparing two of these compares the whole sequence of
// requested designs, not only the end point.
std::vector<std::vector<float>> Designs(const Outcome& out) {
  std::vector<std::vector<float>> xs;
  for (const auto& r : out.returns) xs.push_back(r.x);
  return xs;
}

// Each test runs in folder(), where the entry appends its trace to minlo.txt.
class MinloTest : public test::InScratchFolder {};

// The control block as the start call writes it.
std::string ControlBlock(const char* method, const char* ndv, const char* ncon,
                         const char* iprint, const char* igrad, bool user, bool maximise) {
  // Five blank lines, the heading and a blank line, then one row per value; each value is passed
  // as an 8-wide field such as "       2", and the two flags choose the gradient and the direction
  // lines.
  return Lines({"", "", "", "", "", "  CONTROL PARAMETERS", "",
                (std::string("  OPTIMIZATION METHOD,                METHOD =") + method).c_str(),
                (std::string("  NUMBER OF DECISION VARIABLES,          NDV =") + ndv).c_str(),
                (std::string("  NUMBER OF CONSTRAINTS,                NCON =") + ncon).c_str(),
                (std::string("  PRINT CONTROL PARAMETER,            IPRINT =") + iprint).c_str(),
                (std::string("  GRADIENT PARAMETER,                  IGRAD =") + igrad).c_str(),
                user ? "    GRADIENTS ARE SUPPLIED BY THE USER"
                     : "    GRADIENTS ARE CALCULATED BY DOT",
                maximise ? "  THE OBJECTIVE FUNCTION WILL BE MAXIMIZED"
                         : "  THE OBJECTIVE FUNCTION WILL BE MINIMIZED"});
}


// ------------------------------------------------------------- binding

TEST_F(MinloTest, EntryIsTheOnlyExportAndTheTestDoesNotLinkTheLibrary) {
  // RTLD_LOCAL keeps the library's symbols out of the global scope, so the later lookup on the
  // program itself cannot find MINLO through this handle.
  void* lib = dlopen(test::MinloPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr);
  // The entry must resolve by its plain, unmangled name.
  EXPECT_NE(dlsym(lib, "MINLO"), nullptr);
  // Internal functions stay hidden.
  EXPECT_EQ(dlsym(lib, "_ZN5kadon5minlo9TakeValueERNS0_10LineSearchEd"), nullptr);
  // A second internal function, looked up by its mangled name, must not resolve either.
  EXPECT_EQ(dlsym(lib, "_ZN5kadon5minlo15RequiredStorageEiiNS0_4KindEi"), nullptr);
  // This program reached the entry through dlopen alone.
  Dl_info info;
  // dladdr reports the file that holds the function pointer test::Minlo() returns; it must be the
  // shared library.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(test::Minlo()), &info), 0);
  EXPECT_NE(std::string(info.dli_fname).find("libminlo.so"), std::string::npos);
  // A null path opens the program itself; if MINLO is not found there, the test binary neither
  // defines nor links the entry.
  void* self = dlopen(nullptr, RTLD_NOW);
  EXPECT_EQ(dlsym(self, "MINLO"), nullptr);
  dlclose(lib);
}

// ---------------------------------------------------------- start call

struct StartCase {
  // Names the case in SCOPED_TRACE output.
  const char* name;
  // Changes the arrays Small() returns before the start call.
  std::function<void(MinloArgs&)> setup;
  // INFO after the start call: 1 when the entry asks for a value, 0 when the run has ended.
  int32_t info;
  // Expected IPRM(18): 0 on success, 1 for too little storage, 2 for crossed bounds.
  int32_t code;
  std::vector<float> x;  // X after the call
  std::string trace;     // the whole trace after the call
};

// Three variables in [0, 2], FR: WK 3 + 1 + 2 (16 + 33) = 102, IWK 33.
MinloArgs Small() {
  // 102 and 33 are exactly the required sizes, so the cases that take one from either fail.
  MinloArgs a(3, 0, 102, 33);
  a.method = 2;
  a.SetBox({0.5f, 1.0f, 1.5f}, 0, 2);
  return a;
}

std::vector<StartCase> StartCases() {
  // WK one short of its requirement while IWK is exact.
  const std::string storageWk = Lines({"", "  DIMENSIONED SIZE OF WK OR IWK IS TOO SMALL", "",
                                       "  ARRAY  DIMENSIONED  REQUIRED",
                                       "    WK       101       102", "   IWK        33        33", "",
                                       "              <<DISASTER ERROR>>",
                                       "            OPTIMIZATION TERMINATED"});
  // IWK one short while WK is exact.
  const std::string storageIwk = Lines({"", "  DIMENSIONED SIZE OF WK OR IWK IS TOO SMALL", "",
                                        "  ARRAY  DIMENSIONED  REQUIRED",
                                        "    WK       102       102", "   IWK        32        33", "",
                                        "              <<DISASTER ERROR>>",
                                        "            OPTIMIZATION TERMINATED"});
  // Bounds that cross by 4.8e-7 pass and by 2e-6 fail; each crossed pair gets its own block but
  // there is one closing line; an infinite upper bound is reported as crossed even though 0 < INF;
  // storage is checked first, so crossed bounds go unreported; X outside by 5e-6 is moved silently
  // and by 2e-5 with a message; a NaN X is reported as below and set to XL.
  return {
      {"consistent", [](MinloArgs&) {}, 1, 0, {0.5f, 1.0f, 1.5f}, ""},
      {"wk_one_short", [](MinloArgs& a) { a.nrwk = 101; }, 0, 1, {0.5f, 1.0f, 1.5f}, storageWk},
      {"iwk_one_short", [](MinloArgs& a) { a.nriwk = 32; }, 0, 1, {0.5f, 1.0f, 1.5f}, storageIwk},
      {"bounds_overlap_5e-7_passes",
       [](MinloArgs& a) { a.xl[1] = 1.0000005f, a.xu[1] = 1.0f; },  // 4.8e-7 apart
       1, 0, {0.5f, 1.0f, 1.5f}, ""},
      {"bounds_overlap_2e-6_fails", [](MinloArgs& a) { a.xl[1] = 1.000002f, a.xu[1] = 1.0f; }, 0,
       2, {0.5f, 1.0f, 1.5f},
       Lines({"", "", "  XL(I) IS GREATER THAN XU(I) FOR I =    2", "",
              "  XL(I) =     1.0000  XU(I) =     1.0000  I =    2", "",
              "  * * DISASTER ERROR - OPTIMIZATION TERMINATED * *"})},
      {"two_crossed_bounds_then_one_closing_line",
       [](MinloArgs& a) { a.xl[0] = 3, a.xl[2] = 2.5f, a.xu[2] = -1; }, 0, 2, {0.5f, 1.0f, 1.5f},
       Lines({"", "", "  XL(I) IS GREATER THAN XU(I) FOR I =    1", "",
              "  XL(I) =     3.0000  XU(I) =     2.0000  I =    1", "", "",
              "  XL(I) IS GREATER THAN XU(I) FOR I =    3", "",
              "  XL(I) =     2.5000  XU(I) =    -1.0000  I =    3", "",
              "  * * DISASTER ERROR - OPTIMIZATION TERMINATED * *"})},
      {"bound_not_finite_fails", [](MinloArgs& a) { a.xu[0] = INFINITY; }, 0, 2,
       {0.5f, 1.0f, 1.5f},
       Lines({"", "", "  XL(I) IS GREATER THAN XU(I) FOR I =    1", "",
              "  XL(I) =     0.0000  XU(I) =        INF  I =    1", "",
              "  * * DISASTER ERROR - OPTIMIZATION TERMINATED * *"})},
      {"storage_checked_before_bounds",
       [](MinloArgs& a) { a.nrwk = 101, a.xl[0] = 3; }, 0, 1, {0.5f, 1.0f, 1.5f}, storageWk},
      {"below_lower_by_5e-6_moves_silently", [](MinloArgs& a) { a.xl[0] = 1, a.x[0] = 0.999995f; },
       1, 0, {1.0f, 1.0f, 1.5f}, ""},
      {"below_lower_by_2e-5_moves_with_message",
       [](MinloArgs& a) { a.xl[0] = 1, a.x[0] = 0.99998f; }, 1, 0, {1.0f, 1.0f, 1.5f},
       Lines({"", "", "  * * VARIABLE    1 IS LESS THAN ITS LOWER BOUND",
              "  X(I) =     1.0000  XL(I) =     1.0000",
              "  X(I) IS SET EQUAL TO XL(I) FOR I =    1"})},
      {"above_upper_by_5e-6_moves_silently", [](MinloArgs& a) { a.x[2] = 2.000005f; }, 1, 0,
       {0.5f, 1.0f, 2.0f}, ""},
      {"above_upper_with_message_and_wide_value",
       [](MinloArgs& a) { a.x[2] = 2.5f, a.x[0] = -2e9f; }, 1, 0, {0.0f, 1.0f, 2.0f},
       Lines({"", "", "  * * VARIABLE    1 IS LESS THAN ITS LOWER BOUND",
              "  X(I) =-2000000000.0000  XL(I) =     0.0000",
              "  X(I) IS SET EQUAL TO XL(I) FOR I =    1", "", "",
              "  * * VARIABLE    3 IS GREATER THAN ITS UPPER BOUND",
              "  X(I) =     2.5000  XU(I) =     2.0000",
              "  X(I) IS SET EQUAL TO XU(I) FOR I =    3"})},
      {"x_not_finite_goes_to_lower_bound", [](MinloArgs& a) { a.x[1] = kNaN; }, 1, 0,
       {0.5f, 0.0f, 1.5f},
       Lines({"", "", "  * * VARIABLE    2 IS LESS THAN ITS LOWER BOUND",
              "  X(I) =        NAN  XL(I) =     0.0000",
              "  X(I) IS SET EQUAL TO XL(I) FOR I =    2"})},
  };
}

TEST_F(MinloTest, StartCallChecksStorageAndBoundsAndMovesX) {
  for (const StartCase& c : StartCases()) {
    // The texts of the checks come at any IPRINT, after the control block.
    for (int iprint : {0, 3}) {
      SCOPED_TRACE(std::string(c.name) + " at IPRINT " + std::to_string(iprint));
      // Clear first, so the trace holds only this call's text.
      ClearTrace();
      MinloArgs a = Small();
      c.setup(a);
      // OBJ and IPRM(18) start as garbage, showing that the start call writes OBJ = 0 and a fresh
      // error code whether it succeeds or fails.
      a.obj = 99;
      a.iprm[17] = 4;  // left over from an earlier run
      a.iprint = iprint;
      a.Call();
      EXPECT_EQ(a.info, c.info);
      EXPECT_EQ(a.iprm[17], c.code);
      // IPRM(19) is -1 after every start call, failed or not.
      EXPECT_EQ(a.iprm[18], -1);
      EXPECT_EQ(a.obj, 0.0f);
      EXPECT_EQ(a.X(), c.x);
      // Holds even when the call fails.
      EXPECT_TRUE(a.SentinelsIntact());
      std::string expected = c.trace;
      // At IPRINT 3 the control block (METHOD 2, NDV 3, NCON 0, IPRINT 3, IGRAD 0) comes before
      // any check text; at 0 only the check text appears.
      if (iprint == 3) {
        expected = ControlBlock("       2", "       3", "       0", "       3", "       0", false,
                                false) + expected;
      }
      EXPECT_EQ(TraceText(), expected);
    }
  }
}

// Method 0 at IPRINT 0: the start call writes nothing to the trace, not even the control block.
TEST_F(MinloTest, StartCallWithIprintZeroWritesNothing) {
  MinloArgs a = Quadratic5Args(0);
  a.Call();
  EXPECT_EQ(a.info, 1);
  EXPECT_EQ(a.obj, 0.0f);
  EXPECT_EQ(a.iprm[18], -1);
  EXPECT_EQ(TraceText(), "");
}

// The required sizes are read from the failure text, then the threshold is checked to be exact:
// the needed amount passes, one less fails.
TEST_F(MinloTest, StorageThresholdReadFromTheFailureText) {
  struct Case {
    int method, n;
  } cases[] = {{0, 3}, {2, 3}, {0, 50}, {2, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE("METHOD " + std::to_string(c.method) + " NDV " + std::to_string(c.n));
    // WK and IWK of 1 make the start call fail with code 1 and print what it needs.
    MinloArgs probe(c.n, 0, 1, 1);
    probe.method = c.method;
    probe.SetBox(std::vector<float>(c.n, 0.5f), 0, 1);
    ClearTrace();
    probe.Call();
    ASSERT_EQ(probe.iprm[17], 1);
    std::string text = TraceText();
    int dimWk = 0, needWk = 0, dimIwk = 0, needIwk = 0;
    // Four spaces before WK keep this match off the "   IWK" row, which has three spaces and then
    // I.
    const char* wkRow = std::strstr(text.c_str(), "    WK");
    const char* iwkRow = std::strstr(text.c_str(), "   IWK");
    ASSERT_TRUE(wkRow && iwkRow);
    // The leading space in the format skips the indent; the two numbers are the dimensioned and
    // the required size.
    ASSERT_EQ(std::sscanf(wkRow, " WK %d %d", &dimWk, &needWk), 2);
    ASSERT_EQ(std::sscanf(iwkRow, " IWK %d %d", &dimIwk, &needIwk), 2);
    // For 50 variables the requirement stays within 5000 WK and 250 IWK.
    if (c.n == 50) {
      EXPECT_LE(needWk, 5000);
      EXPECT_LE(needIwk, 250);
    }
    struct Try {
      int wk, iwk, code;
    } tries[] = {{needWk, needIwk, 0}, {needWk - 1, needIwk, 1}, {needWk, needIwk - 1, 1}};
    for (const Try& t : tries) {
      MinloArgs a(c.n, 0, t.wk, t.iwk);
      a.method = c.method;
      a.SetBox(std::vector<float>(c.n, 0.5f), 0, 1);
      a.Call();
      EXPECT_EQ(a.iprm[17], t.code) << t.wk << " " << t.iwk;
      EXPECT_EQ(a.info, t.code == 0 ? 1 : 0);
      EXPECT_TRUE(a.SentinelsIntact());
    }
  }
}

TEST_F(MinloTest, DefaultsAreWrittenBackAndKeptForTheNextRun) {
  MinloArgs a = Quadratic5Args(2);
  a.iprm[1] = -1;      // ISCAL set: kept
  a.rprm[1] = 1e-8f;   // CTMIN below its floor
  a.rprm[8] = 0.002f;  // FDCH set: kept
  a.rprm[2] = -5;      // DABOBJ negative: unset at the first continuation
  a.rprm[15] = 1e-25f;
  a.Call();
  // After the start call, RPRM(2) is raised from 1e-8 to 1e-6, RPRM(16) = 1e-25 becomes 0, and the
  // negative RPRM(3) and the set RPRM(9) stay as passed; the other entries take their defaults.
  const float r[20] = {-0.03f, 1e-6f, -5, 0.001f, 0.1f, 0, 0.01f, 0, 0.002f, 0.0001f,
                       0.4f,   0,     0.001f, 0, 0, 0, 0, 0, 0, 0};
  // IPRM(2) = -1 is kept, IPRM(3) = 100 is the default iteration limit, and IPRM(19) = -1 marks
  // the start call.
  const int32_t i[20] = {0, -1, 100, 2, 6, 0, 0, 50, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0};
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(a.rprm[k], r[k]) << "RPRM(" << k + 1 << ")";
    EXPECT_EQ(a.iprm[k], i[k]) << "IPRM(" << k + 1 << ")";
  }
  // The first continuation fills DABOBJ, DOBJ2, DX2 and DABSTR from the
  // initial OBJ (19.5 at 1.5 everywhere) and X.
  a.obj = static_cast<float>(Quadratic5(a.x.data()));
  a.Call();
  // DABOBJ = 1e-4 * 19.5 = 0.00195; DOBJ2 = 0.2 * 19.5 = 3.9; DX2 = 0.2 * 1.5 = 0.3; DABSTR =
  // 0.00195. The zeros the start call left are filled now.
  EXPECT_FLOAT_EQ(a.rprm[2], 1e-4f * 19.5f);
  EXPECT_FLOAT_EQ(a.rprm[5], 0.2f * 19.5f);
  EXPECT_FLOAT_EQ(a.rprm[7], 0.2f * 1.5f);
  EXPECT_FLOAT_EQ(a.rprm[11], 1e-4f * 19.5f);

  // ISCAL defaults to NDV; a second run on the same arrays keeps every value
  // the first one wrote, though its start is different.
  MinloArgs b = Quadratic5Args(2);
  // A fresh start with IPRM(2) = 0 writes NDV = 5 into it.
  b.Call();
  EXPECT_EQ(b.iprm[1], 5);
  // Parameters as they stand after a's first continuation.
  std::vector<float> rprm = a.rprm;
  std::vector<int32_t> iprm = a.iprm;
  // A new start point on the same arrays; the run goes to its end.
  a.SetBox(std::vector<float>(5, 0.0f), -1, 2);
  Drive(a, Plain(Quadratic5));
  // Only entries 1 to 17 are compared, because IPRM(18) and IPRM(19) change with each run.
  for (int k = 0; k < 17; ++k) {
    EXPECT_EQ(a.rprm[k], rprm[k]) << "RPRM(" << k + 1 << ")";
    EXPECT_EQ(a.iprm[k], iprm[k]) << "IPRM(" << k + 1 << ")";
  }
}

TEST_F(MinloTest, ControlBlockShowsIprintAsPassed) {
  // Method 0 keeps all five variables inside [-1, 2].
  MinloArgs a = Quadratic5Args(0);
  a.iprint = 9;
  // IPRINT 9 is printed as passed, then written back as 7.
  a.Call();
  EXPECT_EQ(TraceText(), ControlBlock("       0", "       5", "       0", "       9", "       0",
                                      false, false));
  EXPECT_EQ(a.iprint, 7);

  ClearTrace();
  MinloArgs b = Quadratic5Args(1);
  // IGRAD = 1 selects the user-gradient line and MINMAX = 1 the maximise line.
  b.iprint = 1, b.minmax = 1, b.iprm[0] = 1;
  b.Call();
  EXPECT_EQ(TraceText(), ControlBlock("       1", "       5", "       0", "       1", "       1",
                                      true, true));
}

// METHOD below 0 becomes 1, above 2 with no constraints becomes 2, and above 3 with constraints
// becomes 3; the caution is written, and METHOD is written back, only at IPRINT 1 here.
TEST_F(MinloTest, MethodCorrectionsAtIprintOne) {
  struct Case {
    int32_t method, ncon, used;
    const char* caution;  // "" when nothing is corrected
    const char* use;
  } cases[] = {
      {-1, 0, 1, "  * * CAUTION: METHOD =-1 IS LESS THAN 0", "               METHOD = 1 WILL BE USED"},
      {-7, 2, 1, "  * * CAUTION: METHOD =-7 IS LESS THAN 0", "               METHOD = 1 WILL BE USED"},
      {5, 0, 2, "  * * CAUTION: METHOD = 5 IS GREATER THAN 2, AND NCON = 0",
       "               METHOD = 2 WILL BE USED"},
      {3, 0, 2, "  * * CAUTION: METHOD = 3 IS GREATER THAN 2, AND NCON = 0",
       "               METHOD = 2 WILL BE USED"},
      {4, 1, 3, "  * * CAUTION: METHOD = 4 IS GREATER THAN 3", "               METHOD = 3 WILL BE USED"},
      {12, 2, 3, "  * * CAUTION: METHOD =12 IS GREATER THAN 3", "               METHOD = 3 WILL BE USED"},
      {3, 1, 3, "", ""},
      {2, 0, 2, "", ""},
      {0, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.method) + " with NCON " + std::to_string(c.ncon));
    for (int iprint : {1, 0}) {
      ClearTrace();
      // 2000 and 200 are ample for every method, so storage never fails.
      MinloArgs a(2, c.ncon, 2000, 200);
      a.method = c.method;
      a.iprint = iprint;
      a.SetBox({0.5f, 0.5f}, 0, 1);
      a.Call();
      // A corrected method is not an error: the start call still asks for a value.
      EXPECT_EQ(a.info, 1);
      if (iprint == 0) {
        EXPECT_EQ(a.method, c.method);  // left as passed
        EXPECT_EQ(TraceText(), "");
        continue;
      }
      EXPECT_EQ(a.method, c.used);
      // The control block shows METHOD as passed, for example "      -1", before the caution that
      // corrects it.
      std::string expected =
          ControlBlock(test::Width(c.method, 8).c_str(), "       2",
                       test::Width(c.ncon, 8).c_str(), "       1", "       0", false, false);
      // One blank line, then the caution and the method that replaces it.
      if (*c.caution) expected += Lines({"", c.caution, c.use});
      EXPECT_EQ(TraceText(), expected);
    }
  }
}

// At IPRINT 0 METHOD 5 stays 5 in the array, yet the designs match METHOD 2 and differ from BFGS
// (METHOD 0).
TEST_F(MinloTest, MethodFiveWithoutConstraintsAtIprintZeroRunsFletcherReeves) {
  MinloArgs five = RosenbrockArgs(5);
  MinloArgs two = RosenbrockArgs(2);
  MinloArgs bfgs = RosenbrockArgs(0);
  Outcome a = Drive(five, Plain(Rosenbrock));
  Outcome b = Drive(two, Plain(Rosenbrock));
  Outcome c = Drive(bfgs, Plain(Rosenbrock));
  EXPECT_EQ(five.method, 5);
  EXPECT_EQ(Designs(a), Designs(b));
  EXPECT_NE(Designs(a), Designs(c));
}

// ------------------------------------------------------------- protocol

TEST_F(MinloTest, FiniteDifferenceProbesWorkedByHand) {
  // X = (1.5, 0, 2, 0.5) with XU = (2, 2, 2, 0.5): steps 0.0015 up, 1e-4 up
  // (FDCHM), 0.002 down (2.002 would pass XU); the variable fixed by equal
  // bounds takes no probe.
  MinloArgs a(4, 0, 400, 100);
  // With no constraints, method 2 runs Fletcher-Reeves.
  a.method = 2;
  a.SetBox({1.5f, 0.0f, 2.0f, 0.5f}, -1, 2);
  // Equal bounds fix x4, so it takes no probe.
  a.xl[3] = a.xu[3] = 0.5f;
  // Start call; the next call brings the base value.
  a.Call();
  // The design each probe returns to after perturbing one variable.
  const std::vector<float> base = {1.5f, 0.0f, 2.0f, 0.5f};
  // 1.5 + 0.001 * 1.5, 0 + 1e-4, and 2 - 0.002.
  const float probes[3] = {1.5015f, 0.0001f, 1.998f};
  // Linear, so the differences give the gradient (1, 2, -3, 4) exactly up to float rounding.
  auto f = [](const float* x) {
    return double(x[0]) + 2.0 * x[1] - 3.0 * x[2] + 4.0 * x[3];
  };
  // OBJ at the base: 1.5 + 0 - 6 + 2 = -2.5.
  a.obj = static_cast<float>(f(a.x.data()));
  for (int i = 0; i < 3; ++i) {
    a.Call();
    ASSERT_EQ(a.info, 1);
    std::vector<float> expected = base;
    expected[i] = probes[i];
    EXPECT_EQ(a.X(), expected) << "probe " << i + 1;
    // The first probe comes with the first continuation, which begins iteration 1 (mark 0); the
    // later probes start no iteration.
    EXPECT_EQ(a.iprm[18], i == 0 ? 0 : -1);
    // Each probe's value goes back with the next call.
    a.obj = static_cast<float>(f(a.x.data()));
  }
  // After the last probe the method searches from the restored base point.
  // The gradient is (1, 2, -3, 0); x3 sits on its upper bound with the
  // descent pointing out, and x4 has no room: both stay. The scale factors
  // are max(|x|, 0.3): 1.5 and 0.3, so the path direction is -s^2 g =
  // (-2.25, -0.18). The first step: OBJ = -2.5 may drop by 0.1 * 2.5 along
  // the slope -2.25 - 0.36 = -2.61 (the variable allowance DX2 = 0.4 is not
  // binding), so a = 0.25 / 2.61.
  a.Call();
  ASSERT_EQ(a.info, 1);
  // 0.25 / 2.61 is about 0.0958, so x1 is about 1.2845 and x2 about -0.0172.
  const double step = 0.25 / 2.61;
  EXPECT_NEAR(a.x[0], 1.5 - 2.25 * step, 1e-4);
  EXPECT_NEAR(a.x[1], -0.18 * step, 1e-5);
  // On its upper bound with the descent pointing out, x3 does not move.
  EXPECT_EQ(a.x[2], 2.0f);
  EXPECT_EQ(a.x[3], 0.5f);
}

TEST_F(MinloTest, UserGradientsReplaceTheProbes) {
  // Writes the gradient 2 i (x_i - 0.1 i) into WK(1..5), the area the entry reads on a gradient
  // request.
  auto gradient = [](const float* x, float* wk) {
    for (int i = 1; i <= 5; ++i) wk[i - 1] = static_cast<float>(2 * i * (x[i - 1] - 0.1 * i));
  };
  MinloArgs a = Quadratic5Args(0);
  // IGRAD = 1: the caller supplies the gradients.
  a.iprm[0] = 1;
  a.iprint = 1;
  Outcome out = Drive(a, Problem{[](const float* x, float*) { return Quadratic5(x); }, gradient});
  // returns[0] is the start call; the next return asks for the gradient at the unchanged start
  // point.
  ASSERT_EQ(out.returns[1].info, 2);  // the first continuation asks for the gradient
  EXPECT_EQ(out.returns[1].x, std::vector<float>(5, 1.5f));
  EXPECT_EQ(out.returns[1].mark, 0);
  // Converges to x_i = 0.1 i.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(a.x[i], 0.1 * (i + 1), 1e-3);
  // No probes: the only evaluations are the start and the searches.
  int gradients = out.Count(2);
  EXPECT_GT(gradients, 1);
  std::string text = TraceText();
  EXPECT_NE(text.find("    GRADIENTS ARE SUPPLIED BY THE USER\r\n"), std::string::npos);
  // The final report gives both counts, each as an 8-wide field after a blank line.
  EXPECT_NE(text.find("\r\n\r\n  FUNCTION CALLS =" + test::Width(out.Count(1), 8) +
                      "\r\n  GRADIENT CALLS =" + test::Width(gradients, 8) + "\r\n"),
            std::string::npos);

  // Maximising -f with the gradient of -f follows the same designs: the
  // entry negates the gradient as it negates OBJ.
  MinloArgs m = Quadratic5Args(0);
  m.iprm[0] = 1;
  m.minmax = 1;
  // Both the value and the gradient are negated.
  Outcome outMax = Drive(m, Problem{[](const float* x, float*) { return -Quadratic5(x); },
                                    [&](const float* x, float* wk) {
                                      gradient(x, wk);
                                      for (int i = 0; i < 5; ++i) wk[i] = -wk[i];
                                    }});
  EXPECT_EQ(Designs(outMax), Designs(out));
}

// Between calls, WK(1..NDV) may hold anything.
TEST_F(MinloTest, TheExchangeAreaHoldsNoState) {
  // The caller may scribble on WK(1..NDV) between any two calls.
  for (int method : {0, 2}) {
    for (int igrad : {0, 1}) {
      SCOPED_TRACE(std::to_string(method) + "/" + std::to_string(igrad));
      Problem p{[](const float* x, float*) { return Rosenbrock(x); },
                [](const float* x, float* wk) {
                  double u = x[0], v = x[1];
                  wk[0] = static_cast<float>(-400 * u * (v - u * u) - 2 * (1 - u));
                  wk[1] = static_cast<float>(200 * (v - u * u));
                }};
      MinloArgs clean = RosenbrockArgs(method);
      MinloArgs dirty = RosenbrockArgs(method);
      clean.iprm[0] = dirty.iprm[0] = igrad;
      Outcome a = Drive(clean, p);
      // On each value request the hook overwrites the exchange area with 1e30; equal designs show
      // the entry keeps nothing there across calls.
      Outcome b = Drive(dirty, p, 20000, [](MinloArgs& r) {
        if (r.info == 1) r.wk[0] = r.wk[1] = 1e30f;
      });
      EXPECT_EQ(Designs(a), Designs(b));
    }
  }
}

TEST_F(MinloTest, FinalDesignIsTheBestSeenAndObjIsItsValue) {
  for (int method : {0, 2}) {
    MinloArgs a = RosenbrockArgs(method);
    // An iteration limit of 6 stops the run before the minimum, so the best and the last designs
    // can differ.
    a.iprm[2] = 6;  // stop in the middle of the valley
    float best = INFINITY;
    Outcome out = Drive(a, Plain(Rosenbrock), 20000, [&](MinloArgs& r) {
      if (r.info == 1) {
        // the value the caller is about to return for this design
        best = std::min(best, static_cast<float>(Rosenbrock(r.x.data())));
      }
    });
    // The final OBJ and X are those of the best design seen, not of the last.
    EXPECT_EQ(a.obj, best);
    EXPECT_EQ(static_cast<float>(Rosenbrock(a.x.data())), best);
  }
}

TEST_F(MinloTest, MaximisingTheNegatedObjectiveFollowsTheSameDesigns) {
  for (int method : {0, 2}) {
    SCOPED_TRACE(method);
    MinloArgs lo = Quadratic5Args(method);
    MinloArgs hi = Quadratic5Args(method);
    hi.minmax = 1;
    Outcome minimised = Drive(lo, Plain(Quadratic5));
    // The last value passed; it stays 0 until the first value is handed back.
    float passed = 0;
    Outcome maximised = Drive(
        hi, Problem{[&](const float* x, float*) { return passed = -Quadratic5(x); }, {}}, 20000,
        [&](MinloArgs& r) {
          // The caller's OBJ keeps its own sign: untouched while the entry
          // asks for values, the best value (negative here) at the end.
          if (r.info == 1 && passed != 0) {
            // On the next value request OBJ still holds what the caller passed, not its negation.
            EXPECT_EQ(r.obj, passed);
          }
          if (r.info == 0) {
            EXPECT_LT(r.obj, 0.0f);
          }
        });
    EXPECT_EQ(Designs(maximised), Designs(minimised));
    // The final OBJ has the caller's sign: -f at the best design.
    EXPECT_EQ(hi.obj, -lo.obj);
  }
}

TEST_F(MinloTest, IterationMarksCountWithoutGaps) {
  struct Case {
    int method, itmax;
  } cases[] = {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 7}, {2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.method) + " ITMAX " + std::to_string(c.itmax));
    MinloArgs a = RosenbrockArgs(c.method);
    a.iprm[2] = c.itmax;
    a.iprint = 1;
    ClearTrace();
    Outcome out = Drive(a, Plain(Rosenbrock));
    const auto& r = out.returns;
    EXPECT_EQ(r[0].mark, -1);  // start call
    EXPECT_EQ(r[1].mark, 0);   // the first continuation begins iteration 1
    int next = 0;
    // The final return is left out; every non-negative mark must be the next number 0, 1, 2, ...,
    // and every other mark is -1.
    for (size_t k = 0; k + 1 < r.size(); ++k) {
      if (r[k].mark >= 0) {
        EXPECT_EQ(r[k].mark, next++);
      }
      EXPECT_GE(r[k].mark, -1);
    }
    // With seven iterations the marks run 0 to 6 and the final return holds 7.
    EXPECT_EQ(out.last().mark, next);  // the count on the final return
    if (c.itmax > 0) {
      EXPECT_EQ(out.last().mark, c.itmax);
      EXPECT_NE(TraceText().find("ITERATION LIMIT"), std::string::npos);
    }
  }
}

TEST_F(MinloTest, StoppingByTheAbsoluteAndByTheRelativeRule) {
  // f* = 0: the relative change stays large, the absolute rule ends the run.
  MinloArgs a = Quadratic5Args(2);
  a.iprint = 1;
  Drive(a, Plain(Quadratic5));
  EXPECT_NE(TraceText().find("TERMINATION: ABSOLUTE CHANGE OF OBJ BELOW DABOBJ"), std::string::npos);
  // f* = 100 and a DABOBJ too small to count: the relative rule ends it.
  ClearTrace();
  MinloArgs b = Quadratic5Args(2);
  b.iprint = 1;
  // A DABOBJ of 1e-19 is never reached at f near 100.
  b.rprm[2] = 1e-19f;
  Drive(b, Problem{[](const float* x, float*) { return 100 + Quadratic5(x); }, {}});
  EXPECT_NE(TraceText().find("TERMINATION: RELATIVE CHANGE OF OBJ BELOW DELOBJ"), std::string::npos);
  EXPECT_NEAR(b.obj, 100, 0.01);
}

// --------------------------------------------------------- hidden state

TEST_F(MinloTest, InterleavedRunsEqualRunsOneAfterTheOther) {
  MinloArgs a1 = Quadratic5Args(0), b1 = RosenbrockArgs(2);
  Outcome alone1 = Drive(a1, Plain(Quadratic5));
  Outcome alone2 = Drive(b1, Plain(Rosenbrock));

  MinloArgs a = Quadratic5Args(0), b = RosenbrockArgs(2);
  std::vector<std::vector<float>> xa, xb;
  // INFO 0 on entry makes the next call a start call.
  a.info = b.info = 0;
  bool aDone = false, bDone = false;
  while (!aDone || !bDone) {
    if (!aDone) {
      a.Call();
      xa.push_back(a.X());
      // A run is done at the first return with INFO 0.
      aDone = a.info == 0;
      // Evaluated after every call, including the final one, whose value the entry no longer
      // reads.
      a.obj = static_cast<float>(Quadratic5(a.x.data()));
    }
    if (!bDone) {
      b.Call();
      xb.push_back(b.X());
      bDone = b.info == 0;
      b.obj = static_cast<float>(Rosenbrock(b.x.data()));
    }
  }
  // Alternating two runs gives each the same design sequence it had alone, so the runs share no
  // state outside their arrays.
  EXPECT_EQ(xa, Designs(alone1));
  EXPECT_EQ(xb, Designs(alone2));
}

TEST_F(MinloTest, RunContinuesFromElementwiseCopiesOfItsArrays) {
  for (int method : {0, 2}) {
    SCOPED_TRACE(method);
    ClearTrace();
    MinloArgs plain = RosenbrockArgs(method);
    plain.iprint = 3;
    Outcome reference = Drive(plain, Plain(Rosenbrock));
    std::string referenceTrace = TraceText();
    ClearTrace();

    MinloArgs a = RosenbrockArgs(method);
    a.iprint = 3;
    Outcome copied = Drive(a, Plain(Rosenbrock), 20000, [](MinloArgs& r) {
      // Copies each element into new storage, poisons the old buffer and swaps, so the entry sees
      // its arrays at new addresses each time and any read from the old buffer would find NaN or
      // INT_MIN.
      auto move = [](auto& v, auto poison) {
        std::remove_reference_t<decltype(v)> fresh(v.size());
        for (size_t k = 0; k < v.size(); ++k) fresh[k] = v[k];
        for (auto& e : v) e = poison;
        v.swap(fresh);
      };
      move(r.wk, kNaN);
      move(r.iwk, INT_MIN);
      move(r.rprm, kNaN);
      move(r.iprm, INT_MIN);
    });
    // Same designs, and same trace at IPRINT 3, as the untouched run.
    EXPECT_EQ(Designs(copied), Designs(reference));
    EXPECT_EQ(TraceText(), referenceTrace);
  }
}

TEST_F(MinloTest, StartCallInTheMiddleOfARunBeginsAfresh) {
  for (int method : {0, 2}) {
    SCOPED_TRACE(method);
    MinloArgs a = RosenbrockArgs(method);
    // A limit of 23 returns stops the run with INFO still non-zero.
    Drive(a, Plain(Rosenbrock), 23);  // stop somewhere inside a search
    ASSERT_NE(a.info, 0);
    // A fresh run from the same design with the same parameters.
    MinloArgs fresh = RosenbrockArgs(method);
    fresh.x = a.x;
    // The parameters the first run filled in are copied, so both runs start from identical RPRM
    // and IPRM; WK and IWK are not copied.
    fresh.rprm = a.rprm;
    fresh.iprm = a.iprm;
    // Driving a again starts over despite the half-finished run in its work arrays.
    Outcome restarted = Drive(a, Plain(Rosenbrock));
    Outcome reference = Drive(fresh, Plain(Rosenbrock));
    EXPECT_EQ(Designs(restarted), Designs(reference));
  }
}

int OpenTraceDescriptors() {
  // Counts the process's open descriptors whose target path contains minlo.txt.
  int count = 0;
  DIR* d = opendir("/proc/self/fd");
  while (dirent* e = readdir(d)) {
    char link[4096];
    std::string path = std::string("/proc/self/fd/") + e->d_name;
    // One byte is kept free for the terminator written below.
    ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    // Entries that are not links, such as . and .., return -1 and are skipped.
    if (n <= 0) continue;
    link[n] = 0;
    if (std::strstr(link, "minlo.txt")) ++count;
  }
  closedir(d);
  return count;
}

TEST_F(MinloTest, TraceFileIsOpenOnlyDuringACallAndAppendedTo) {
  // Text already in the file must survive: the entry appends.
  test::WriteFile(folder() + "/minlo.txt", "BACK \r\n");
  MinloArgs a = Quadratic5Args(2);
  a.iprint = 1;
  int open = 0;
  // Counted between calls, where the file must never be open.
  Drive(a, Plain(Quadratic5), 20000, [&](MinloArgs&) { open += OpenTraceDescriptors(); });
  EXPECT_EQ(open, 0);
  std::string first = TraceText();
  // A start position of 0 for rfind means the trace begins with the old text, then the control
  // block's five blank lines.
  EXPECT_EQ(first.rfind("BACK \r\n\r\n\r\n\r\n\r\n\r\n  CONTROL PARAMETERS\r\n", 0), 0u);
  MinloArgs b = Quadratic5Args(2);
  b.iprint = 1;
  b.Call();
  std::string second = TraceText();
  // The second run's control block is added after everything the first run wrote.
  EXPECT_EQ(second.substr(0, first.size()), first);
  EXPECT_EQ(second.substr(first.size()),
            ControlBlock("       2", "       5", "       0", "       1", "       0", false, false));
}

TEST_F(MinloTest, TraceFileThatCannotBeOpenedChangesNothing) {
  MinloArgs a = RosenbrockArgs(0);
  a.iprint = 3;
  Outcome reference = Drive(a, Plain(Rosenbrock));
  ASSERT_NE(TraceText(), "");
  // A folder in the way of the trace file: every open fails.
  ASSERT_EQ(std::remove((folder() + "/minlo.txt").c_str()), 0);
  ASSERT_EQ(mkdir((folder() + "/minlo.txt").c_str(), 0755), 0);
  MinloArgs b = RosenbrockArgs(0);
  b.iprint = 3;
  Outcome blocked = Drive(b, Plain(Rosenbrock));
  // A trace that cannot be written leaves the designs and the final OBJ unchanged.
  EXPECT_EQ(Designs(blocked), Designs(reference));
  EXPECT_EQ(b.obj, a.obj);
  rmdir((folder() + "/minlo.txt").c_str());
}

// ------------------------------------------------------------ decisions

TEST_F(MinloTest, StartCallClearsTheErrorCodeOfAnEarlierFailure) {
  MinloArgs a = Small();
  a.xl[0] = 3;
  a.Call();
  // Code 2: crossed bounds.
  ASSERT_EQ(a.iprm[17], 2);
  a.xl[0] = 0;
  // INFO 0 makes this call a start call.
  a.info = 0;
  a.Call();
  // A successful start call overwrites the earlier error code with 0.
  EXPECT_EQ(a.iprm[17], 0);
  EXPECT_EQ(a.info, 1);
}

TEST_F(MinloTest, NoDesignVariablesEndsAtTheFirstContinuation) {
  // With no variables, WK 40 and IWK 40 are enough.
  MinloArgs a(0, 0, 40, 40);
  a.method = 2;
  a.Call();
  EXPECT_EQ(a.info, 1);
  a.obj = 3;
  // The first continuation ends the run: INFO 0, code 0, mark 0.
  a.Call();
  EXPECT_EQ(a.info, 0);
  EXPECT_EQ(a.iprm[17], 0);
  EXPECT_EQ(a.iprm[18], 0);
  EXPECT_TRUE(a.SentinelsIntact());
  // A further call on the ended run changes nothing.
  a.info = 1;
  a.Call();
  EXPECT_EQ(a.info, 0);
}

TEST_F(MinloTest, NonFiniteObjectivesNeverReachX) {
  // Not a number for x1 > 0.6; the unconstrained minimum (0.8, 0.5) lies
  // there, so the best the run can do is x1 = 0.6.
  auto f = [](const float* x, float*) {
    // std::nan("") marks the region x1 > 0.6 as undefined.
    return x[0] > 0.6f ? std::nan("") : std::pow(x[0] - 0.8, 2) + std::pow(x[1] - 0.5, 2);
  };
  for (int method : {0, 2}) {
    SCOPED_TRACE(method);
    MinloArgs a(2, 0, 400, 100);
    a.method = method;
    a.SetBox({0.2f, 0.2f}, 0, 1);
    bool allFinite = true;
    Outcome out = Drive(a, Problem{f, {}}, 20000, [&](MinloArgs& r) {
      // Checked on every return, not only at the end.
      for (int i = 0; i < 2; ++i) allFinite = allFinite && std::isfinite(r.x[i]);
    });
    EXPECT_TRUE(allFinite);
    EXPECT_EQ(out.last().info, 0);
    EXPECT_TRUE(std::isfinite(a.x[0]) && std::isfinite(a.x[1]));
    EXPECT_LE(a.x[0], 0.6f);
    EXPECT_TRUE(std::isfinite(a.obj));
    // No worse than the start (0.2, 0.2): 0.36 + 0.09.
    EXPECT_LE(a.obj, 0.36f + 0.09f);
    EXPECT_NEAR(a.x[1], 0.5, 0.01);
  }
}

TEST_F(MinloTest, NonFiniteInitialObjectiveEndsTheRunAtTheStart) {
  // NaN and both infinities, each with either MINMAX.
  for (float bad : {kNaN, INFINITY, -INFINITY}) {
    for (int minmax : {0, 1}) {
      SCOPED_TRACE(std::to_string(bad) + " MINMAX " + std::to_string(minmax));
      ClearTrace();
      MinloArgs a = Quadratic5Args(2);
      a.minmax = minmax;
      a.iprint = 1;
      // The start call moves x1 from -3 to XL = -1.
      a.x[0] = -3;  // moved to XL = -1 by the start call
      a.Call();
      a.obj = bad;
      a.Call();
      EXPECT_EQ(a.info, 0);
      // Code 6 and mark 0: the run ends at the first continuation with X left at the moved start.
      EXPECT_EQ(a.iprm[17], 6);  // an error, not a converged run
      EXPECT_EQ(a.iprm[18], 0);
      EXPECT_EQ(a.X(), (std::vector<float>{-1, 1.5f, 1.5f, 1.5f, 1.5f}));
      EXPECT_NE(TraceText().find("NOT A FINITE NUMBER"), std::string::npos);
    }
  }
}

TEST_F(MinloTest, ContinuationOnArraysThatHoldNoRunLeavesXAlone) {
  struct Case {
    const char* name;
    std::function<void(MinloArgs&)> damage;
  } cases[] = {
      {"never started", [](MinloArgs& a) {
         // Zeroes all of WK and IWK, as in arrays that never held a run.
         std::fill(a.wk.begin(), a.wk.begin() + a.nrwk, 0.0f);
         std::fill(a.iwk.begin(), a.iwk.begin() + a.nriwk, 0);
       }},
      {"IWK cleared", [](MinloArgs& a) { std::fill(a.iwk.begin(), a.iwk.begin() + a.nriwk, 0); }},
      {"WK cleared", [](MinloArgs& a) { std::fill(a.wk.begin(), a.wk.begin() + a.nrwk, 0.0f); }},
      {"NDV changed", [](MinloArgs& a) { a.ndv = 4; }},
      {"NRWK changed", [](MinloArgs& a) { a.nrwk = 399; }},
      {"NRIWK changed", [](MinloArgs& a) { a.nriwk = 101; }},
      {"NRIWK too small to hold a header", [](MinloArgs& a) { a.nriwk = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MinloArgs a = Quadratic5Args(2);
    // Nine returns leave the run in progress, asking for a value.
    Drive(a, Plain(Quadratic5), 9);
    ASSERT_EQ(a.info, 1);
    const int32_t ndv = a.ndv, nrwk = a.nrwk, nriwk = a.nriwk;
    std::vector<float> x = a.X();
    c.damage(a);
    a.obj = 1;
    // The continuation must end the run with INFO 0, without moving X.
    a.Call();
    EXPECT_EQ(a.info, 0);
    // The sizes are put back before the sentinel check, which uses them.
    a.ndv = ndv, a.nrwk = nrwk, a.nriwk = nriwk;
    // Only the first five entries: the damaged NDV may have changed how many X entries the call
    // could touch.
    EXPECT_EQ(std::vector<float>(a.x.begin(), a.x.begin() + 5), x);
    EXPECT_TRUE(a.SentinelsIntact());
  }
}

// ---------------------------------------------------------------- texts

TEST_F(MinloTest, FirstContinuationListsTheStartAndTheFinalReportCountsCalls) {
  MinloArgs a = Quadratic5Args(2);
  // Maximising -f, so OBJ keeps the caller's sign in the report.
  a.minmax = 1;
  a.iprint = 1;
  Outcome out = Drive(a, Problem{[](const float* x, float*) { return -Quadratic5(x); }, {}});
  std::string text = TraceText();
  EXPECT_NE(text.find("\r\n\r\n\r\n  -- INITIAL VARIABLES AND BOUNDS\r\n"), std::string::npos);
  // The initial OBJ is printed as passed: -19.5.
  EXPECT_NE(text.find("\r\n\r\n\r\n  -- INITIAL FUNCTION VALUES\r\n\r\n  OBJ =  -1.95000E+01\r\n"),
            std::string::npos);
  // IPRINT 1 leaves out the parameter listing.
  EXPECT_EQ(text.find("-- SCALAR PROGRAM PARAMETERS"), std::string::npos);
  const std::string calls = "\r\n\r\n  FUNCTION CALLS =" + test::Width(out.Count(1), 8) + "\r\n";
  ASSERT_GE(text.size(), calls.size());
  // Without user gradients the trace ends on the function count, with no gradient count line.
  EXPECT_EQ(text.substr(text.size() - calls.size()), calls);
  EXPECT_EQ(text.find("GRADIENT CALLS"), std::string::npos);
  EXPECT_NE(text.find("-- OPTIMIZATION RESULTS: FLETCHER-REEVES"), std::string::npos);

  ClearTrace();
  MinloArgs b = Quadratic5Args(0);
  // IPRINT 2 adds the parameter listing; method 0 reports BFGS.
  b.iprint = 2;
  Drive(b, Plain(Quadratic5));
  text = TraceText();
  EXPECT_NE(text.find("  -- SCALAR PROGRAM PARAMETERS\r\n\r\n  REAL PARAMETERS\r\n"), std::string::npos);
  EXPECT_NE(text.find("  INTEGER PARAMETERS\r\n"), std::string::npos);
  EXPECT_NE(text.find("-- OPTIMIZATION RESULTS: BFGS"), std::string::npos);
}

}  // namespace
}  // namespace kadon
