// kdcheck subcommands of the analysis input file as the main program reads
// and writes it.
#include <cstdio>
#include <string>
#include <vector>

#include "main/model/config.h"
#include "main/model/datfile.h"
#include "main/model/designdata.h"
#include "main/model/modeldata.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

using Args = std::vector<std::string>;

// Prints the usage line to stderr and returns 2, the status each subcommand here gives for a wrong
// argument list; 1 is kept for a failed save and 0 for success.
int Usage(const char* text) {
  std::fprintf(stderr, "usage: kdcheck %s\n", text);
  return 2;
}

// The read below is given no path, so FILE is put in as recent entry 1 (the current model, as the
// command text says) after the whole recent list is emptied. The model, step and design tables are
// all deleted before reading, so nothing from an earlier load is left in a table that FILE does
// not fill.
void LoadModel(const std::string& path) {
  RecentFiles = {};
  RecentFiles[1] = path;
  DeleteModelData();
  DeleteStepData();
  DeleteDesignData();
  ReadFromDat();
}

// Prints one "name count" line per table from RecordCounts, always in this fixed order, so that
// two runs can be compared line by line.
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
  // The five design section flags go on one line, printed as integers in the order block, wall,
  // strut, anchor, wale or timber.
  const DesignFlags& f = DesignSectionFlags;
  std::printf("flags %d %d %d %d %d\n", f.designBlock, f.wallDesign, f.strutDesign,
              f.anchorDesign, f.waleOrTimberDesign);
}

const KdcheckCommand datRoundtrip(
    "dat-roundtrip", "dat-roundtrip FILE",
    "takes FILE as the current model, clears the model, reads FILE and saves it again (FILE.bak "
    "keeps the old text); prints one \"name count\" line per table and \"flags\" with the five design flags (block, "
    "wall, strut, anchor, wale or timber)",
    [](const Args& a) {
      // Exactly one argument, FILE; anything else prints the usage line and returns 2.
      if (a.size() != 1) return Usage("dat-roundtrip FILE");
      LoadModel(a[0]);
      // A failed save returns 1 before anything reaches stdout. The counts are printed only after
      // the save has succeeded.
      if (!DSaveToDat()) return 1;
      PrintCounts();
      return 0;
    });

// Every value printed so that it reads back as the same single.
std::string N(float v) {
  // "%.9g" gives nine significant digits, which is enough for any float to read back as the same
  // value. For example, 0.1f prints as 0.100000001. The float is promoted to double for printf,
  // and 32 bytes holds the longest such text.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Each design table is printed as one line per record, indexed from 1 to its count in
// RecordCounts. Entry 0 is never printed.
void PrintDesignRecords() {
  for (int i = 1; i <= RecordCounts.designWalls; ++i) {
    const DesignWallSegmentRecord& s = DesignWallSegment[i];
    // Size names go between brackets so that an empty name, or a name with leading or trailing
    // blanks, can still be seen in the output.
    std::printf("dwall %d segment=%d top=%s bottom=%s size=[%s] z=%s aw=%s\n", i, s.segmentNo,
                N(s.topDepth).c_str(), N(s.bottomDepth).c_str(), s.sizeName.c_str(),
                N(s.sectionModulus).c_str(), N(s.webArea).c_str());
  }
  for (int i = 1; i <= RecordCounts.hpileOptions; ++i) {
    const HPileOptionRecord& o = HPileOption[i];
    std::printf("hpoption %d segment=%d factor=%s unsupported=%s used=%s\n", i, o.segmentNo,
                N(o.increaseFactor).c_str(), N(o.unsupportedLength).c_str(),
                N(o.usedReduction).c_str());
  }
  for (int i = 1; i <= RecordCounts.sheetPileOptions; ++i) {
    const SheetPileOptionRecord& o = SheetPileOption[i];
    std::printf("spoption %d segment=%d factor=%s compression=%s shear=%s bending=%s "
                "shearreduction=%s used=%s\n",
                i, o.segmentNo, N(o.increaseFactor).c_str(), N(o.allowCompression).c_str(),
                N(o.allowShear).c_str(), N(o.bendingReduction).c_str(),
                N(o.shearReduction).c_str(), N(o.usedReduction).c_str());
  }
  for (int i = 1; i <= RecordCounts.cipOptions; ++i) {
    const CipOptionRecord& o = CipOption[i];
    std::printf("cipoption %d segment=%d factor=%s concrete=%s tension=%s rebar=[%s] count=%s "
                "shearrebar=[%s] spacing=%s used=%s\n",
                i, o.segmentNo, N(o.increaseFactor).c_str(), N(o.concreteStrength).c_str(),
                N(o.rebarAllowTension).c_str(), o.rebarSpec.c_str(), N(o.minRebarCount).c_str(),
                o.shearRebarSpec.c_str(), N(o.shearRebarSpacing).c_str(),
                N(o.usedReduction).c_str());
  }
  for (int i = 1; i <= RecordCounts.scwOptions; ++i) {
    const ScwOptionRecord& o = ScwOption[i];
    std::printf("scwoption %d segment=%d factor=%s diameter=%s hpfactor=%s hpunsupported=%s "
                "used=%s\n",
                i, o.segmentNo, N(o.increaseFactor).c_str(), N(o.diameter).c_str(),
                N(o.hpIncreaseFactor).c_str(), N(o.hpUnsupportedLength).c_str(),
                N(o.usedReduction).c_str());
  }
  for (int i = 1; i <= RecordCounts.dwallOptions; ++i) {
    const DWallOptionRecord& o = DWallOption[i];
    // The design method, the permanent check and the permanent step are integers and print with
    // %d. The rest of the line goes through N.
    std::printf("dwoption %d segment=%d temporary=%s permanent=%s concrete=%s rebar=%s method=%d "
                "check=%d step=%d\n",
                i, o.segmentNo, N(o.temporaryFactor).c_str(), N(o.permanentFactor).c_str(),
                N(o.concreteStrength).c_str(), N(o.rebarStrength).c_str(), o.designMethod,
                o.permanentCheck, o.permanentStep);
  }
  for (int i = 1; i <= RecordCounts.designStruts; ++i) {
    const DesignStrutRecord& s = DesignStrut[i];
    // The four corner values and the three bolt values are each printed as one comma-joined field,
    // corner=a,b,c,d and bolts=a,b,c.
    std::printf("dstrut %d depth=%s size=[%s] i=%s z=%s ix=%s iy=%s factor=%s load=%s strong=%s "
                "weak=%s used=%s corner=%s,%s,%s,%s bolts=%s,%s,%s\n",
                i, N(s.depth).c_str(), s.sizeName.c_str(), N(s.inertia).c_str(),
                N(s.sectionModulus).c_str(), N(s.radiusX).c_str(), N(s.radiusY).c_str(),
                N(s.increaseFactor).c_str(), N(s.selfWeightLoad).c_str(),
                N(s.spanStrong).c_str(), N(s.spanWeak).c_str(), N(s.usedReduction).c_str(),
                N(s.cornerSpacing).c_str(), N(s.cornerAngle).c_str(),
                N(s.cornerSpanStrong).c_str(), N(s.cornerSpanWeak).c_str(),
                N(s.boltStress).c_str(), N(s.boltArea).c_str(), N(s.minBolts).c_str());
  }
  for (int i = 1; i <= RecordCounts.designWales; ++i) {
    const DesignWaleRecord& w = DesignWale[i];
    std::printf("dwale %d depth=%s size=[%s] a=%s i=%s z=%s factor=%s fixity=%d span=%s used=%s\n",
                i, N(w.depth).c_str(), w.sizeName.c_str(), N(w.area).c_str(),
                N(w.inertia).c_str(), N(w.sectionModulus).c_str(), N(w.increaseFactor).c_str(),
                w.fixity, N(w.tributarySpan).c_str(), N(w.usedReduction).c_str());
  }
  for (int i = 1; i <= RecordCounts.designTimbers; ++i) {
    const DesignTimberRecord& t = DesignTimber[i];
    std::printf("timber %d top=%s bottom=%s bending=%s shear=%s flange=%s reduction=%s\n", i,
                N(t.topDepth).c_str(), N(t.bottomDepth).c_str(), N(t.allowBending).c_str(),
                N(t.allowShear).c_str(), N(t.flangeWidth).c_str(),
                N(t.pressureReduction).c_str());
  }
  for (int i = 1; i <= RecordCounts.designAnchors; ++i) {
    const DesignAnchorRecord& a = DesignAnchor[i];
    // This line is built from three printf calls: the head, the friction list, and the tail that
    // ends the line.
    std::printf("danchor %d depth=%s size=[%s] a=%s fpu=%s fpy=%s friction=", i,
                N(a.depth).c_str(), a.sizeName.c_str(), N(a.area).c_str(),
                N(a.tensileStrength).c_str(), N(a.yieldStrength).c_str());
    // The friction values are indexed from 1 to kFrictionLayers, with a comma before every value
    // but the first. With three layers this gives friction=a,b,c.
    for (int k = 1; k <= kFrictionLayers; ++k) std::printf("%s%s", k > 1 ? "," : "", N(a.friction[k]).c_str());
    std::printf(" free=%s anchorage=%s drill=%s axial=%s safety=%s method=%d margin=%s setloss=%s\n",
                N(a.minFreeLength).c_str(), N(a.minAnchorLength).c_str(),
                N(a.drillDiameter).c_str(), N(a.minAxialForce).c_str(),
                N(a.safetyFactor).c_str(), a.freeLengthMethod, N(a.freeMargin).c_str(),
                N(a.setLoss).c_str());
  }
}

const KdcheckCommand datDump(
    "dat-dump", "dat-dump FILE",
    "reads FILE as the main program does and prints every record read, texts in [brackets]",
    [](const Args& a) {
      // Unlike dat-roundtrip, this command only reads FILE and never saves it.
      if (a.size() != 1) return Usage("dat-dump FILE");
      LoadModel(a[0]);
      const ProjectRecord& p = ProjectData;
      std::printf("project name=[%s] division=%s solution=%d noecho=%d output=%d plus=[%s] "
                  "minus=[%s]\n",
                  p.name.c_str(), N(p.division).c_str(), p.solution, p.noEcho, p.output,
                  p.pointsPlus.c_str(), p.pointsMinus.c_str());
      // The kept model lines are printed before the tables, in the order they are stored.
      for (const KeptModelLine& line : KeptModelLines) std::printf("kept [%s]\n", line.text.c_str());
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
      // Each step line is followed by its command lines, indexed 1 to lineCount through
      // CommandLine and indented by two blanks.
      for (int i = 1; i <= RecordCounts.steps; ++i) {
        const StepRecord& s = StepData[i];
        std::printf("step %d number=%d name=[%s] lines=%d\n", i, s.number, s.name.c_str(),
                    s.lineCount);
        for (int j = 1; j <= s.lineCount; ++j) std::printf("  [%s]\n", s.CommandLine(j).c_str());
      }
      // The design records come last, then the same count and flag lines as dat-roundtrip. Both
      // commands' outputs therefore end alike.
      PrintDesignRecords();
      PrintCounts();
      return 0;
    });

}  // namespace
}  // namespace kadon
