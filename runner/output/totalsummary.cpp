#include "runner/output/totalsummary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <utility>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/state/listing.h"
#include "runner/output/extremes.h"
#include "runner/output/runsummary.h"

namespace kadon {

namespace {

constexpr int kColumnsPerBlock = 8;
constexpr int kMaxBlocks = 20;

using SupportList = std::vector<ExtremesRecord::Support> ExtremesRecord::*;

// How the three support tables differ.
struct SupportTable {
  SupportList list;
  const char* heading;     // ">> ... Force <<"
  const char* blockTitle;  // the line above each block's numbers
  bool anchorCounting;     // the anchor table counts its lines its own way
  bool formFeedBetweenBlocks;
};

const SupportTable kStrutTable = {
    &ExtremesRecord::Struts, ">> Strut Force <<",
    "                   ------- S T R U T  N o.  a n d  D E P T H  --------", false, true};
const SupportTable kAnchorTable = {
    &ExtremesRecord::Anchors, ">> Anchor Force <<",
    "                   ------ A N C H O R  N o.  a n d  D E P T H  --------", true, false};
const SupportTable kSlabTable = {
    &ExtremesRecord::Slabs, ">> Slab Force <<",
    "                   --------   S L A B   N o.  a n d  D E P T H  --------", false, false};

bool AnyForce(const std::vector<ExtremesRecord>& records, SupportList list) {
  for (const auto& rec : records) {
    for (const auto& s : rec.*list) {
      // The single force against the double limit, as the tables hold it.
      if (std::fabs(static_cast<double>(s.Force)) > 0.001) return true;
    }
  }
  return false;
}

class SummaryWriter {
public:
  SummaryWriter(RunContext& ctx, const std::vector<ExtremesRecord>& records, std::string unit)
      : ctx_(ctx), out_(ctx.Listing), records_(records), unit_(std::move(unit)) {}

  void PileTable() {
    out_.WriteLine("");
    out_.WriteLine(">> Min and Max of Pile Force <<");
    out_.WriteLine("");
    out_.WriteLine("Step   Exca      ---- S H E A R" + unit_ + "/m) ----      --- M O M E N T" +
                   unit_ + "m/m) ---  ");
    out_.WriteLine(" No   Depth     Max   Depth     Min   Depth     Max   Depth     Min   Depth");
    out_.WriteLine("");
    count_ = 13;
    for (const auto& rec : records_) {
      PageBreak(ctx_, count_);
      std::string row = FmtN(rec.Step, 3, 0) + FmtN(rec.ExcavationDepth, 5, 2);
      for (std::size_t k = 0; k < rec.Extremes.size(); k += 2) {
        row += FmtN(rec.Extremes[k], 6, 2) + FmtN(rec.Extremes[k + 1], 4, 2);
      }
      out_.WriteLine(row);
      count_ += 1;
    }
    out_.WriteLine("");
    out_.WriteLine(" Note : unit is per m");
    out_.WriteLine("        (파일 간격이 고려되지 않았으므로 ");
    out_.WriteLine("         파일 1개당 부재력은 이 값에 파일 간격을 곱해야 함)");
    count_ += 2;
  }

  void StrutTable(int strutCount) {
    PageBreak(ctx_, count_);
    out_.WriteLine("");
    out_.WriteLine(kStrutTable.heading);
    count_ += 2;
    Blocks(kStrutTable, strutCount);
    out_.WriteLine("");
    out_.WriteLine(" Note : unit of force = " + unit_ + "/ea)");
    out_.WriteLine("        (스트럿 1개당의 축력임)");
    count_ += 2;
  }

  void AnchorTable(int anchorCount) {
    PageBreak(ctx_, count_);
    out_.WriteLine("");
    out_.WriteLine(kAnchorTable.heading);
    Blocks(kAnchorTable, anchorCount);
    out_.WriteLine("");
    out_.WriteLine(" Note : unit of force = " + unit_ + "/ea)");
    out_.WriteLine("        (Anchor inclination is included in the force calculation) ");
    out_.WriteLine("        (앵커 1개당의 축력임. ");
    out_.WriteLine("         앵커 경사를 고려하여 증가된 값임, 1/cosθ)");
    count_ += 2;
  }

  void SlabTable(int slabCount) {
    PageBreak(ctx_, count_);
    out_.WriteLine("");
    out_.WriteLine(kSlabTable.heading);
    count_ += 2;
    PageBreak(ctx_, count_);
    Blocks(kSlabTable, slabCount);
    out_.WriteLine("");
    out_.WriteLine(" Note : unit of force = " + unit_ + "/m)");
    out_.WriteLine("        (단위폭당의 축력임)");
    count_ += 2;
  }

private:
  // The supports in blocks of eight columns, at most twenty blocks.
  void Blocks(const SupportTable& table, int supportCount) {
    const int recordCount = static_cast<int>(records_.size());
    for (int k = 1; k <= kMaxBlocks; ++k) {
      const int first = kColumnsPerBlock * k - (kColumnsPerBlock - 1);
      if (first > supportCount) break;
      const int last = std::min(kColumnsPerBlock * k, supportCount);

      if (table.anchorCounting) {
        count_ += 2;
        PageBreak(ctx_, count_);
        out_.WriteLine("");
        count_ += 1;
        PageBreak(ctx_, count_);
      } else {
        PageBreak(ctx_, count_);
        out_.WriteLine("");
      }
      out_.WriteLine(table.blockTitle);

      std::string numbers = "Step   Exca" + FmtN(first, 6, 0);
      for (int j = first + 1; j <= last; ++j) numbers += FmtN(j, 7, 0);
      out_.WriteLine(numbers);

      // The depth line stays open across the page break that may follow it.
      const auto& depths = records_.front().*table.list;
      std::string depthLine = " No   Depth";
      for (int j = first; j <= last; ++j) depthLine += FmtN(depths[j - 1].Depth, 5, 1);
      out_.Write(depthLine);
      count_ += 4;
      PageBreak(ctx_, count_);
      out_.WriteLine("");
      out_.WriteLine("");
      if (table.anchorCounting) {
        PageBreak(ctx_, count_);
      } else {
        count_ += 2;
      }

      for (const auto& rec : records_) {
        PageBreak(ctx_, count_);
        const auto& supports = rec.*table.list;
        std::string row = FmtN(rec.Step, 3, 0) + FmtN(rec.ExcavationDepth, 6, 1);
        for (int j = first; j <= last; ++j) row += FmtN(supports[j - 1].Force, 5, 1);
        out_.WriteLine(row);
        count_ += 1;
      }

      if (last >= supportCount) break;
      if (table.formFeedBetweenBlocks && k < kMaxBlocks && recordCount > 10 && recordCount <= 20) {
        out_.WriteLine("\f");
      }
    }
  }

  RunContext& ctx_;
  TextWriter& out_;
  const std::vector<ExtremesRecord>& records_;
  std::string unit_;
  int count_ = 0;
};

bool Refuse(const std::string& path) {
  ShowMessage("Cannot build the total summary: " + path + " is missing or incomplete",
              MsgIcon::Exclamation);
  return false;
}

// The summary could not be written: the box names it and the system's
// reason; an earlier summary stays as it was.
bool WriteFailed(const std::string& tot, int error) {
  ShowMessage("Cannot write the total summary " + tot + " (" + std::strerror(error != 0 ? error : EIO) +
                  ")",
              MsgIcon::Critical);
  return false;
}

// The summary's scratch file could not be made, written or read: the box
// names it and the system's reason.
bool ScratchFailed(const std::string& tot, const std::string& scratch, int error) {
  ShowMessage("Cannot write the total summary " + tot + ": its scratch file " + scratch + " (" +
                  std::strerror(error != 0 ? error : EIO) + ")",
              MsgIcon::Critical);
  return false;
}

}  // namespace

bool WriteTotalSummary(const std::string& inputFilePath, std::string_view unitSystem) {
  const std::string base = StripExtension(inputFilePath);
  const std::string kd3 = base + ".kd3";
  const std::string kd1 = base + ".kd1";
  const std::string tot = base + ".tot";

  RunSummary summary;
  if (!ReadRunSummary(kd3, summary)) return Refuse(kd3);
  std::vector<ExtremesRecord> records;
  if (!ReadExtremes(kd1, 2 * summary.StepCount, summary.StrutCount, summary.AnchorCount,
                    summary.SlabCount, records)) {
    return Refuse(kd1);
  }

  // The summary is put together in a private scratch file, then written
  // through the rewrite every file of the suite takes: a link stays a link
  // and its file gets the summary, a summary the user may not write is
  // never replaced, and a failed write leaves an earlier summary as it was.
  AtomicTextFile target;
  if (!target.Begin(tot)) return WriteFailed(tot, target.ErrorCode() != 0 ? target.ErrorCode() : errno);
  // The scratch file lies beside the summary, in the folder the rename
  // needs anyway: the system's temporary folder may be full or missing
  // without the summary's being any the worse. Its hidden name is one a
  // later run of the model clears when a kill left it.
  const std::string resolved = RewriteTargetOf(tot);
  const size_t sep = resolved.find_last_of('/');
  const std::string folder = sep == std::string::npos ? "." : resolved.substr(0, sep == 0 ? 1 : sep);
  const std::string name = sep == std::string::npos ? resolved : resolved.substr(sep + 1);
  const std::string scratch = MakeTempFile(folder, "." + name);
  if (scratch.empty()) return ScratchFailed(tot, folder + "/." + name + ".XXXXXX", errno);
  struct ScratchGone {
    const std::string& path;
    ~ScratchGone() { DeleteFile(path); }
  } scratchGone{scratch};
  RunContext ctx;
  ctx.InputFilePath = inputFilePath;
  ctx.UnitSystem = std::string(unitSystem);
  if (!ctx.Listing.Open(scratch)) return ScratchFailed(tot, scratch, errno);

  PageHeader(ctx, HeaderKind::RunningNoFormFeed, 99, kTotalSummaryTitle, summary.ProjectTitle);
  SummaryWriter writer(ctx, records, ForceUnitLabel(unitSystem));
  writer.PileTable();
  if (AnyForce(records, &ExtremesRecord::Struts)) writer.StrutTable(summary.StrutCount);
  if (AnyForce(records, &ExtremesRecord::Anchors)) writer.AnchorTable(summary.AnchorCount);
  if (AnyForce(records, &ExtremesRecord::Slabs)) writer.SlabTable(summary.SlabCount);
  ctx.Listing.WriteLine("\f");

  std::string bytes;
  if (!ctx.Listing.Close()) return ScratchFailed(tot, scratch, ctx.Listing.ErrorCode());
  if (!ReadWholeFile(scratch, bytes)) return ScratchFailed(tot, scratch, errno);
  target.Writer().WriteRaw(bytes);
  if (!target.Commit()) return WriteFailed(tot, target.ErrorCode());
  return true;
}

}  // namespace kadon
