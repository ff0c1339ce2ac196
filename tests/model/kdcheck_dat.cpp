// kdcheck subcommands of the analysis input file as the main program reads
// and writes it.
#include <cstdio>
#include <string>
#include <vector>

#include "main/model/config.h"
#include "main/model/datfile.h"
#include "main/model/modeldata.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

using Args = std::vector<std::string>;

// Prints the usage to stderr and returns 2 for wrong arguments, which keeps it apart from 1, a
// failed save.
int Usage(const char* text) {
  std::fprintf(stderr, "usage: kdcheck %s\n", text);
  return 2;
}

// Makes path the current model through slot 1 of an emptied RecentFiles, and clears the model and
// step tables before ReadFromDat. Without the clearing, records from an earlier load could add to
// the counts.
void LoadModel(const std::string& path) {
  RecentFiles = {};
  RecentFiles[1] = path;
  DeleteModelData();
  DeleteStepData();
  ReadFromDat();
}

// Prints 18 "name count" lines from RecordCounts: eight model tables, then ten design tables.
void PrintCounts() {
  const RecordCountTable& c = RecordCounts;
  std::printf("soils %d\nprofiles %d\nvwalls %d\nstruts %d\nanchors %d\nslabs %d\n"
              "innerwalls %d\nsteps %d\n",
              c.soils, c.profiles, c.vwalls, c.struts, c.anchors, c.slabs, c.innerWalls, c.steps);
  std::printf("designwalls %d\nhpileoptions %d\nsheetpileoptions %d\ncipoptions %d\n"
              "scwoptions %d\ndwalloptions %d\ndesignstruts %d\ndesignwales %d\n"
              "designtimbers %d\ndesignanchors %d\n",
              c.designWalls, c.hpileOptions, c.sheetPileOptions, c.cipOptions, c.scwOptions,
              c.dwallOptions, c.designStruts, c.designWales, c.designTimbers, c.designAnchors);
}

// Exits 1 when DSaveToDat fails; the counts are printed only after a successful save.
const KdcheckCommand datRoundtrip(
    "dat-roundtrip", "dat-roundtrip FILE",
    "takes FILE as the current model, clears the model, reads FILE and saves it again (FILE.bak "
    "keeps the old text); prints one \"name count\" line per table",
    [](const Args& a) {
      if (a.size() != 1) return Usage("dat-roundtrip FILE");
      LoadModel(a[0]);
      if (!DSaveToDat()) return 1;
      PrintCounts();
      return 0;
    });

// Every value printed so that it reads back as the same single.
std::string N(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Prints the project line, then the kept lines, then each table in order, then the same counts as
// dat-roundtrip.
const KdcheckCommand datDump(
    "dat-dump", "dat-dump FILE",
    "reads FILE as the main program does and prints every record read, texts in [brackets]",
    [](const Args& a) {
      if (a.size() != 1) return Usage("dat-dump FILE");
      LoadModel(a[0]);
      const ProjectRecord& p = ProjectData;
      std::printf("project name=[%s] division=%s solution=%d noecho=%d output=%d plus=[%s] "
                  "minus=[%s]\n",
                  p.name.c_str(), N(p.division).c_str(), p.solution, p.noEcho, p.output,
                  p.pointsPlus.c_str(), p.pointsMinus.c_str());
      for (const std::string& line : KeptModelLines) std::printf("kept [%s]\n", line.c_str());
      // The tables are used from index 1 up to their count, so index 0 is never printed.
      for (int i = 1; i <= RecordCounts.soils; ++i) {
        const SoilRecord& s = SoilData[i];
        std::printf("soil %d number=%d name=[%s] unitweight=%s submerged=%s ctop=%s phitop=%s "
                    "kstop=%s cbottom=%s phibottom=%s ksbottom=%s\n",
                    i, s.number, s.name.c_str(), N(s.unitWeight).c_str(),
                    N(s.submergedWeight).c_str(), N(s.cohesionTop).c_str(),
                    N(s.frictionTop).c_str(), N(s.subgradeTop).c_str(),
                    N(s.cohesionBottom).c_str(), N(s.frictionBottom).c_str(),
                    N(s.subgradeBottom).c_str());
      }
      for (int i = 1; i <= RecordCounts.profiles; ++i) {
        const ProfileRecord& r = ProfileData[i];
        std::printf("profile %d number=%d bottom=%s retained=%d excavation=%d\n", i, r.number,
                    N(r.bottomDepth).c_str(), r.retainedSoil, r.excavationSoil);
      }
      for (int i = 1; i <= RecordCounts.vwalls; ++i) {
        const VWallRecord& v = VWallData[i];
        std::printf("vwall %d number=%d depth=%s area=%s inertia=%s modulus=%s spacing=%s "
                    "passive=%s active=%s yield=%s\n",
                    i, v.number, N(v.depth).c_str(), N(v.area).c_str(), N(v.inertia).c_str(),
                    N(v.modulus).c_str(), N(v.spacing).c_str(), N(v.passiveWidth).c_str(),
                    N(v.activeWidth).c_str(), N(v.yieldMoment).c_str());
      }
      for (int i = 1; i <= RecordCounts.struts; ++i) {
        const StrutRecord& s = StrutData[i];
        std::printf("strut %d number=%d depth=%s area=%s length=%s spacing=%s force=%s loss=%s "
                    "displacement=%s raker=%s\n",
                    i, s.number, N(s.depth).c_str(), N(s.area).c_str(), N(s.length).c_str(),
                    N(s.spacing).c_str(), N(s.initialForce).c_str(), N(s.loss).c_str(),
                    N(s.initialDisplacement).c_str(), N(s.rakerAngle).c_str());
      }
      for (int i = 1; i <= RecordCounts.anchors; ++i) {
        const AnchorRecord& r = AnchorData[i];
        std::printf("anchor %d number=%d depth=%s area=%s angle=%s free=%s spacing=%s "
                    "tension=%s loss=%s displacement=%s\n",
                    i, r.number, N(r.depth).c_str(), N(r.area).c_str(), N(r.angle).c_str(),
                    N(r.freeLength).c_str(), N(r.spacing).c_str(), N(r.initialTension).c_str(),
                    N(r.loss).c_str(), N(r.initialDisplacement).c_str());
      }
      for (int i = 1; i <= RecordCounts.slabs; ++i) {
        const SlabRecord& s = SlabData[i];
        std::printf("slab %d number=%d depth=%s thickness=%s length=%s displacement=%s\n", i,
                    s.number, N(s.depth).c_str(), N(s.thickness).c_str(), N(s.length).c_str(),
                    N(s.displacement).c_str());
      }
      for (int i = 1; i <= RecordCounts.innerWalls; ++i) {
        const InnerWallRecord& w = WallData[i];
        std::printf("wall %d number=%d top=%s bottom=%s thickness=%s moment=%s\n", i, w.number,
                    N(w.topDepth).c_str(), N(w.bottomDepth).c_str(), N(w.thickness).c_str(),
                    N(w.plasticMoment).c_str());
      }
      for (int i = 1; i <= RecordCounts.steps; ++i) {
        const StepRecord& s = StepData[i];
        std::printf("step %d number=%d name=[%s] lines=%d\n", i, s.number, s.name.c_str(),
                    s.lineCount);
        // A step's command lines are also numbered from 1 up to lineCount.
        for (int j = 1; j <= s.lineCount; ++j) std::printf("  [%s]\n", s.CommandLine(j).c_str());
      }
      PrintCounts();
      return 0;
    });

}  // namespace
}  // namespace kadon
