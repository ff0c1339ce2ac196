#include "runner/back/backcoefficients.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/genSub.h"
#include "runner/state/nodesoils.h"

namespace kadon {

namespace {

inline std::size_t At(int i) { return static_cast<std::size_t>(i); }

bool UsableCoefficient(float k) { return std::isfinite(k) && k > 0; }

int StepNumber(const RunModel& m) { return static_cast<int>(m.Counts.CurrentStep); }

// The running values of one side's runs of equal soil.
struct SoilRuns {
  LayerParamTable& layers;
  int k0;        // the current step's column
  int kStar;     // the current-values column
  double sigma = 0;
  double sumA = 0;  // Pa (retained side) or Pp (excavation side)
  double sumO = 0;  // Po, retained side only
  int previousSoil = 0;
  int row = 0;
  float dmin = 100;
  float dmax = -100;
  bool fill = false;

  // Writes the run's coefficients and starts the next run.
  void Close(bool retained) {
    if (sigma > 0) {
      for (int k = k0; k <= kStar; ++k) {
        LayerParam& r = layers.At(k, row);
        if (retained) {
          r.KaOrg = static_cast<float>(sumA / sigma);
          r.KaMax = static_cast<float>(sumO / sigma);
        } else {
          r.KpOrg = static_cast<float>(sumA / sigma);
        }
      }
    }
    if (fill) {
      LayerParam& r = layers.At(k0, row);
      r.dt = std::min(r.dt, dmin);
      r.db = std::max(r.db, dmax);
      fill = false;
    }
    sigma = sumA = sumO = 0;
  }

  // Takes a node of soil `soil` (fill: a fill soil of its own) into the
  // runs; returns false when the node has no soil and is passed over.
  bool Enter(int soil, bool fillSoil, bool retained) {
    if (fillSoil) fill = true;
    if (soil == 0) return false;
    if (soil != previousSoil) {
      if (previousSoil != 0) Close(retained);
      previousSoil = soil;
    }
    return true;
  }
  void Count(double s, double a, double o, int profile, int fillRow, float depth) {
    sumA += a;
    sumO += o;
    sigma += s;
    row = fill ? fillRow : profile;
    if (fill) {
      dmin = std::min(dmin, depth);
      dmax = std::max(dmax, depth);
    }
  }
};

}  // namespace

void ApplyFittedParameters(RunModel& m, const LayerParamTable& layers,
                           const SupportParamTable& supports) {
  const int n = NodesInTables(m);
  const int kStar = m.Counts.StepCount + 1;
  const int fillRow = m.Counts.ProfileCount + 1;
  for (int i = 1; i <= n; ++i) {
    const WallNode& w = m.WallNodes[At(i)];
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    const float ka = layers.At(kStar, w.ActiveSoil != 0 ? fillRow : w.Profile).Ka;
    if (UsableCoefficient(ka)) {
      a.Ka = ka;
      a.Kp = 1.0f / a.Ka;
    }
  }
  for (int i = 1; i <= n; ++i) {
    const WallNode& w = m.WallNodes[At(i)];
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    const float kp = layers.At(kStar, w.PassiveSoil != 0 ? fillRow : w.Profile).Kp;
    if (UsableCoefficient(kp)) {
      p.Kp = kp;
      p.Ka = 1.0f / p.Kp;
    }
  }
  const int ns = m.Counts.StrutCount;
  const int na = m.Counts.AnchorCount;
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
    if (slab.Node >= 1 && slab.Node <= n) m.WallNodes[At(slab.Node)].RefDispExtra = slab.RefDispExtra;
  }
}

void RecordLayerCoefficients(RunModel& m, LayerParamTable& layers) {
  const int n = NodesInTables(m);
  const int k0 = StepNumber(m);
  const int kStar = m.Counts.StepCount + 1;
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
    LayerParam& next = layers.At(k0 + 1, L);
    next.dt = 100;
    next.db = -100;
  }
  layers.At(k0, fillRow).dt = 100;
  layers.At(k0, fillRow).db = -100;

  SoilRuns retained{layers, k0, kStar};
  for (int i = 1; i <= n; ++i) {
    const WallNode& w = m.WallNodes[At(i)];
    const bool fillSoil = w.ActiveSoil != 0;
    const int soil = fillSoil ? w.ActiveSoil : LayerOfNode(m, i).ActiveSoil;
    if (!retained.Enter(soil, fillSoil, true)) continue;
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    const double sigma = static_cast<double>(a.Overburden) + a.Surcharge;
    a.Pa = static_cast<float>(sigma * a.Ka - 2 * static_cast<double>(a.Cohesion) * SafeSqrt(a.Ka));
    a.Po = static_cast<float>(sigma * a.K0);
    retained.Count(sigma, a.Pa, a.Po, w.Profile, fillRow, w.Depth);
  }
  retained.Close(true);

  SoilRuns excavation{layers, k0, kStar};
  const float level = m.Excavation.ExcavationDepth;
  for (int i = 1; i <= n; ++i) {
    const WallNode& w = m.WallNodes[At(i)];
    if (w.Depth < level) continue;
    const bool fillSoil = w.PassiveSoil != 0;
    const int soil = fillSoil ? w.PassiveSoil : LayerOfNode(m, i).PassiveSoil;
    if (!excavation.Enter(soil, fillSoil, false)) continue;
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    const double sigma = static_cast<double>(p.Overburden) + p.Surcharge;
    p.Pp = static_cast<float>(sigma * p.Kp + 2 * static_cast<double>(p.Cohesion) * SafeSqrt(p.Kp));
    excavation.Count(sigma, p.Pp, 0, w.Profile, fillRow, w.Depth);
  }
  excavation.Close(false);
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
