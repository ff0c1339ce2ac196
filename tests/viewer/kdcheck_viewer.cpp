// kdcheck subcommands of the viewer's readers.
#include <cstdio>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "tests/kdcheck/kdcheck.h"
#include "viewer/graphicresult.h"
#include "viewer/measurements.h"
#include "viewer/profilevoid.h"
#include "viewer/stepblocks.h"

namespace kadon {
namespace {

using Args = std::vector<std::string>;

// Status 2 marks a wrong call and status 1 a failed read (see Failed), so a script can tell a
// misused command from a bad file.
int Usage(const char* text) {
  std::fprintf(stderr, "usage: kdcheck %s\n", text);
  return 2;
}

// The failure text is printed whole after the program name and the status is 1.
int Failed(const std::string& failure) {
  std::fprintf(stderr, "kdcheck: %s\n", failure.c_str());
  return 1;
}

// A single as the model file writes it, without its sign slot's blank.
std::string Num(float v) { return CStr(v); }

// kdv-blocks takes two arguments, or five when the third is --kdx2; BOUND and K go through
// LeadingNumber and then CLng, so only their leading number counts. Each head number is printed
// through Num as a float, the way the model file writes it.
const KdcheckCommand blocks(
    "kdv-blocks", "kdv-blocks KD2 BOUND [--kdx2 K OUT]",
    "\"bound N\" after the cut, \"block k head N\" per block; with --kdx2 the one-step file of "
    "block K written to OUT",
    [](const Args& a) {
      const char* usage = "kdv-blocks KD2 BOUND [--kdx2 K OUT]";
      if (a.size() != 2 && !(a.size() == 5 && a[2] == "--kdx2")) return Usage(usage);
      StepBlocks b;
      std::string failure;
      if (!SplitStepBlocks(a[0], CLng(LeadingNumber(a[1])), b, failure)) return Failed(failure);
      std::printf("bound %d\n", b.StepBound);
      for (int k = 1; k <= b.StepBound; ++k) {
        std::printf("block %d head %s\n", k, Num(static_cast<float>(b.HeadNumbers[k])).c_str());
      }
      // K is checked against the blocks actually cut, not against BOUND: with bound 3 and K 4 the
      // command fails with status 1 and OUT is not written.
      if (a.size() == 5) {
        const int k = CLng(LeadingNumber(a[3]));
        if (k < 1 || k > b.StepBound) return Failed("no block " + a[3]);
        if (!WriteOneStepFile(a[4], b.StepChunks[k], failure)) return Failed(failure);
      }
      return 0;
    });

// kdv-read cuts with the fixed bound 32767 rather than a bound from the caller, and writes block
// K's one-step file beside KD2 with .kdx2 in place of its extension.
const KdcheckCommand read(
    "kdv-read", "kdv-read KD2 K",
    "the header, the model tables and what LoadStepBlock reads from block K's one-step file "
    "(written as KD2's base + .kdx2); texts in [brackets]",
    [](const Args& a) {
      if (a.size() != 2) return Usage("kdv-read KD2 K");
      StepBlocks b;
      ViewerRecords r;
      std::string failure;
      const int k = CLng(LeadingNumber(a[1]));
      const std::string kdx2 = StripExtension(a[0]) + ".kdx2";
      if (!SplitStepBlocks(a[0], 32767, b, failure)) return Failed(failure);
      if (k < 1 || k > b.StepBound) return Failed("no block " + a[1]);
      // The model must be read before the one-step file, because a model pass empties the step
      // values that the step file then fills.
      if (!ReadGraphicModel(a[0], r, failure) ||
          !WriteOneStepFile(kdx2, b.StepChunks[k], failure) || !ReadOneStepFile(kdx2, r, failure)) {
        return Failed(failure);
      }
      std::printf("title [%s]\ncounts %d %d %d %d %d %d\n", r.ProjectTitle.c_str(), r.ProfileCount,
                  r.NodeCount, r.StrutCount, r.AnchorCount, r.SlabCount, r.WallCount);
      for (int i = 1; i <= r.ProfileCount; ++i)
        std::printf("profile %d %s\n", i, Num(r.ProfileTops[i]).c_str());
      for (int i = 1; i <= r.NodeCount; ++i) {
        const ViewerNode& n = r.NodeValues[i];
        std::printf("node %d depth %s kind %d disp %s pressure %s\n", i, Num(n.Depth).c_str(),
                    n.Kind, Num(n.Displacement).c_str(), Num(r.NodePressures[i]).c_str());
      }
      // The element loop stops at NodeCount − 1: one element fewer than there are nodes, so five
      // nodes give elements 1 to 4.
      for (int i = 1; i <= r.NodeCount - 1; ++i) {
        const ElementForce& e = r.ElementForces[i];
        std::printf("element %d %s %s %s %s\n", i, Num(e.ShearEnd1).c_str(),
                    Num(e.ShearEnd2).c_str(), Num(e.MomentEnd1).c_str(), Num(e.MomentEnd2).c_str());
      }
      for (int i = 1; i <= r.StrutCount; ++i) {
        const SupportState& s = r.StrutStates[i];
        std::printf("strut %d depth %s force %s active %d\n", i, Num(s.Depth).c_str(),
                    Num(s.Force).c_str(), s.Active);
      }
      for (int i = 1; i <= r.AnchorCount; ++i) {
        const AnchorState& s = r.AnchorStates[i];
        std::printf("anchor %d depth %s angle %s force %s active %d\n", i, Num(s.Depth).c_str(),
                    Num(s.Angle).c_str(), Num(s.Force).c_str(), s.Active);
      }
      for (int i = 1; i <= r.SlabCount; ++i) {
        const SupportState& s = r.SlabStates[i];
        std::printf("slab %d depth %s force %s active %d\n", i, Num(s.Depth).c_str(),
                    Num(s.Force).c_str(), s.Active);
      }
      for (int i = 1; i <= r.WallCount; ++i) {
        const WallState& w = r.WallStates[i];
        std::printf("wall %d top %s bottom %s installed %d\n", i, Num(w.Top).c_str(),
                    Num(w.Bottom).c_str(), w.Installed);
      }
      // Step number, depth, water levels and iteration count all print through Num, so every value
      // is written the way the model file writes a single.
      std::printf("step %s name [%s]\n", Num(r.StepNumber).c_str(), r.StepName.c_str());
      std::printf("values %s %s %s %s %s\n", Num(r.StepDepth).c_str(),
                  Num(r.WaterLevels[1].WallSide).c_str(),
                  Num(r.WaterLevels[1].ExcavationSide).c_str(), Num(r.StepValue4).c_str(),
                  Num(r.StepValue5).c_str());
      std::printf("iterations %s maxerror %s\n", Num(r.StepIterations).c_str(),
                  Num(r.StepMaxError).c_str());
      // CR and LF are escaped as \r and \n so that a message of several lines prints on one line;
      // t1's message "\r\n\r\n" prints as \r\n\r\n.
      std::string message;
      for (char c : r.StepMessage)
        message += c == '\r'   ? std::string("\\r")
                   : c == '\n' ? std::string("\\n")
                               : std::string(1, c);
      PrintBracketed(message);
      return 0;
    });

const KdcheckCommand measure(
    "kdv-measure", "kdv-measure BASE",
    "LoadBackCommands and LoadMeasurements of BASE.back and BASE.mea: \"last N\", each filled "
    "row \"row s [date1] [date2] flag F\" and each filled point \"point s k depth D disp V\"",
    [](const Args& a) {
      // Both loaders fill the same Measurements and their results are not checked, so any single
      // argument ends with status 0.
      if (a.size() != 1) return Usage("kdv-measure BASE");
      Measurements m;
      LoadBackCommands(a[0], m);
      LoadMeasurements(a[0], m);
      std::printf("last %s\n", Num(m.LastMeasuredStep).c_str());
      // A row prints only when Date1 is non-empty or CalcFlag is non-zero, and a point only when
      // its depth or value is non-zero; a point at depth 0 with displacement 0 is never listed.
      for (int s = 0; s <= kLastMeasuredRow; ++s) {
        const BackStepRow& row = m.BackStepTable[s];
        if (!row.Date1.empty() || row.CalcFlag != 0) {
          std::printf("row %d [%s] [%s] flag %s\n", s, row.Date1.c_str(), row.Date2.c_str(),
                      Num(row.CalcFlag).c_str());
        }
        for (int k = 1; k <= kMeasuredPoints; ++k) {
          const MeasuredPoint& p = m.MeasuredDisplacements[s][k];
          if (p.Depth != 0 || p.Value != 0) {
            std::printf("point %d %d depth %s disp %s\n", s, k, Num(p.Depth).c_str(),
                        Num(p.Value).c_str());
          }
        }
      }
      return 0;
    });

const KdcheckCommand profileVoid(
    "profile-void", "profile-void DAT",
    "ReadProfileVoid of DAT: \"VoidFlag N\" (1 set, 0 not) and \"VoidLayer N\"", [](const Args& a) {
      // VoidFlag is printed as 1 when set and 0 when not, next to VoidLayer, and the status is
      // always 0 after one argument.
      if (a.size() != 1) return Usage("profile-void DAT");
      ProfileVoid values;
      ReadProfileVoid(a[0], values);
      std::printf("VoidFlag %d\nVoidLayer %d\n", values.VoidFlag ? 1 : 0, values.VoidLayer);
      return 0;
    });

}  // namespace
}  // namespace kadon
