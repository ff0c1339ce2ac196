/*
 * Moves values between a back analysis's parameter tables and the model for one construction step.
 * ApplyFittedSupports copies the creep and force difference of the current-values column
 * (StepCount + 1) into the support records. RecordLayerCoefficients walks the wall nodes in index
 * order once per side and feeds them to SoilRuns, which sums stress-weighted coefficients per run
 * of one soil and writes them to the layer table. RecordSupportStates writes states into the
 * current step's column. Support columns hold struts first, then anchors from ns + 1, then slabs
 * from ns + na + 1.
 */
#include "runner/back/backcoefficients.h"

#include <algorithm>
#include <cstddef>

#include "common/textutil.h"
#include "runner/state/nodesoils.h"

namespace kadon {

namespace {

int StepNumber(const RunModel& m) { return static_cast<int>(m.Counts.CurrentStep); }

// The running values of one side's runs of nodes with one soil in one
// layer row.
struct SoilRuns {
  LayerParamTable& layers;
  int k0;        // the current step's column
  int kStar;     // the current-values column
  bool retained;
  double sigma = 0;
  double sumK = 0;   // sigma Ka (retained side) or sigma Kp (excavation side)
  double sumK0 = 0;  // sigma K0, retained side only
  int previousSoil = 0;
  int row = 0;
  // 100 and -100 form an empty depth range, so the first fill node sets both ends.
  float dmin = 100;
  float dmax = -100;
  bool fill = false;

  // Writes the run's coefficients and starts the next run.
  void Close() {
    // A run whose stresses sum to zero writes no coefficients, because the quotient would divide
    // by zero.
    if (sigma > 0) {
      for (int k = k0; k <= kStar; ++k) {
        LayerParam& r = layers.At(k, row);
        if (retained) {
          r.KaOrg = static_cast<float>(sumK / sigma);
          r.KaMax = static_cast<float>(sumK0 / sigma);
        } else {
          r.KpOrg = static_cast<float>(sumK / sigma);
        }
      }
    }
    // Only the step's own column gets the fill range, and it is widened, never narrowed.
    if (fill) {
      LayerParam& r = layers.At(k0, row);
      r.dt = std::min(r.dt, dmin);
      r.db = std::max(r.db, dmax);
      fill = false;
    }
    // previousSoil and row survive the reset, so Count can tell where the next run changes.
    sigma = sumK = sumK0 = 0;
  }

  // Counts a node of soil `soil` in layer row `nodeRow` (fillSoil: a fill
  // soil of its own); a node without soil is passed over.
  void Count(int soil, int nodeRow, bool fillSoil, double s, double k, double k0Value, float depth) {
    // A soilless node neither closes nor joins the run, so the nodes on both sides of it stay one
    // run.
    if (soil == 0) return;
    // Example: soil 2 in row 1 followed by soil 2 in row 2 closes the run, so each row gets its
    // own coefficients.
    if (previousSoil != 0 && (soil != previousSoil || nodeRow != row)) Close();
    previousSoil = soil;
    row = nodeRow;
    if (fillSoil) {
      fill = true;
      dmin = std::min(dmin, depth);
      dmax = std::max(dmax, depth);
    }
    // Example: sigma 10 with Ka 0.3 and sigma 30 with Ka 0.4 give sumK 15 over sigma 40, which is
    // KaOrg 0.375.
    sigma += s;
    sumK += s * k;
    sumK0 += s * k0Value;
  }
};

}  // namespace

void ApplyFittedSupports(RunModel& m, const SupportParamTable& supports) {
  const int n = NodesInTables(m);
  const int kStar = m.Counts.StepCount + 1;
  const int ns = m.Counts.StrutCount;
  const int na = m.Counts.AnchorCount;
  // Each loop stops at the count or at the end of the records, whichever comes first.
  for (int i = 1; i <= ns && At(i) < m.StrutSupports.size(); ++i) {
    const SupportParam& s = supports.At(kStar, i);
    m.StrutSupports[At(i)].RefDispExtra = s.Creep;
    m.StrutSupports[At(i)].ForceExtra = s.dP;
  }
  for (int j = 1; j <= na && At(j) < m.AnchorSupports.size(); ++j) {
    const SupportParam& s = supports.At(kStar, ns + j);
    m.AnchorSupports[At(j)].RefDispExtra = s.Creep;
    m.AnchorSupports[At(j)].ForceExtra = s.dP;
  }
  for (int k = 1; k <= m.Counts.SlabCount && At(k) < m.SlabSupports.size(); ++k) {
    const SupportParam& s = supports.At(kStar, ns + na + k);
    SlabSupport& slab = m.SlabSupports[At(k)];
    slab.RefDispExtra = s.Creep;
    slab.ForceExtra = s.dP;
    // A slab whose node lies outside 1..n passes its creep to no wall node.
    if (slab.Node >= 1 && slab.Node <= n) m.WallNodes[At(slab.Node)].RefDispExtra = slab.RefDispExtra;
  }
}

void RecordLayerCoefficients(const RunModel& m, LayerParamTable& layers) {
  const int n = NodesInTables(m);
  const int k0 = StepNumber(m);
  const int kStar = m.Counts.StepCount + 1;
  // The limit keeps the index L within ProfileLayers.
  const int profiles = std::min(m.Counts.ProfileCount, static_cast<int>(m.ProfileLayers.size()) - 1);
  const int fillRow = m.Counts.ProfileCount + 1;

  // Layers above the first soil of the retained side.
  for (int L = 1; L <= profiles && m.ProfileLayers[At(L)].ActiveSoil == 0; ++L) {
    LayerParam& r = layers.At(k0, L);
    r.dt = 100;
    r.db = -100;
    r.KaOrg = 0.3f;
    r.KaMax = 0.5f;
    r.KpOrg = 3.0f;
    // The next step's column also gets the empty depth range.
    LayerParam& next = layers.At(k0 + 1, L);
    next.dt = 100;
    next.db = -100;
  }
  // The fill row starts each step empty, so its range spans only this step's fill nodes.
  layers.At(k0, fillRow).dt = 100;
  layers.At(k0, fillRow).db = -100;

  SoilRuns retained{layers, k0, kStar, true};
  for (int i = 1; i <= n; ++i) {
    const WallNode& w = m.WallNodes[At(i)];
    const bool fillSoil = w.ActiveSoil != 0;
    // A node's own fill soil takes precedence over its layer's soil.
    const int soil = fillSoil ? w.ActiveSoil : LayerOfNode(m, i).ActiveSoil;
    const ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    const double sigma = static_cast<double>(a.Overburden) + a.Surcharge;
    retained.Count(soil, fillSoil ? fillRow : w.Profile, fillSoil, sigma, a.Ka, a.K0, w.Depth);
  }
  // The last run has no soil change after it, so it is written here.
  retained.Close();

  SoilRuns excavation{layers, k0, kStar, false};
  const float level = m.Excavation.ExcavationDepth;
  for (int i = 1; i <= n; ++i) {
    const WallNode& w = m.WallNodes[At(i)];
    if (w.Depth < level) continue;
    const bool fillSoil = w.PassiveSoil != 0;
    const int soil = fillSoil ? w.PassiveSoil : LayerOfNode(m, i).PassiveSoil;
    const PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    const double sigma = static_cast<double>(p.Overburden) + p.Surcharge;
    // The excavation side passes K0 as 0, and Close never reads sumK0 for this side.
    excavation.Count(soil, fillSoil ? fillRow : w.Profile, fillSoil, sigma, p.Kp, 0, w.Depth);
  }
  excavation.Close();
}

void RecordSupportStates(const RunModel& m, SupportParamTable& supports) {
  const int k0 = StepNumber(m);
  const int ns = m.Counts.StrutCount;
  const int na = m.Counts.AnchorCount;
  for (int i = 1; i <= ns && At(i) < m.StrutSupports.size(); ++i) {
    supports.At(k0, i).Live = m.StrutSupports[At(i)].State;
  }
  for (int j = 1; j <= na && At(j) < m.AnchorSupports.size(); ++j) {
    supports.At(k0, ns + j).Live = m.AnchorSupports[At(j)].State;
  }
  for (int k = 1; k <= m.Counts.SlabCount && At(k) < m.SlabSupports.size(); ++k) {
    supports.At(k0, ns + na + k).Live = m.SlabSupports[At(k)].Installed;
  }
}

}  // namespace kadon
