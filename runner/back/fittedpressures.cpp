#include "runner/back/fittedpressures.h"

#include <cstddef>

#include "runner/state/nodesoils.h"
#include "runner/engine/pressures.h"

namespace kadon {

namespace {
inline std::size_t At(int i) { return static_cast<std::size_t>(i); }
}  // namespace

void FittedActivePressures(RunModel& m) {
  const int n = NodesInTables(m);
  const PressureModel& pm = m.Pressure;
  const ExcavationState& ex = m.Excavation;
  for (int i = 1; i <= n; ++i) {
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    const float depth = m.WallNodes[At(i)].Depth;
    const double sigma = static_cast<double>(a.Overburden) + a.Surcharge;
    a.Pa = static_cast<float>(sigma * a.Ka);
    a.Po = static_cast<float>(sigma * a.K0);
    a.Pp = static_cast<float>(sigma * a.Kp);
    a.PaLimit = pm.PaFactor * a.Pa + pm.PoFactor * a.Po;
    if (depth >= ex.PreviousExcavationDepth && depth < ex.ExcavationDepth) {
      a.PaLimit = (1 - m.ArchingActiveRatio) * a.PaLimit;
    }
    if (a.PaLimit < m.MinActiveFactor) a.PaLimit = m.MinActiveFactor;
    if (a.Po < a.PaLimit) a.Po = a.PaLimit + kPressureMargin;
    if (a.Pp < a.Po) a.Pp = a.Po + kPressureMargin;
    a.Pacted = a.Po;
    a.FinalPressure = a.Water + a.Pacted + a.Other;
  }
}

void FittedPassivePressures(RunModel& m) {
  const int n = NodesInTables(m);
  const float excavation = m.Excavation.ExcavationDepth;
  const bool loaded = m.Pressure.InForce == 1;
  for (int i = 1; i <= n; ++i) {
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    const WallNode& w = m.WallNodes[At(i)];
    if (w.Depth < excavation) {
      p.Pa = p.Po = p.Pp = p.Pacted = 0;
      continue;
    }
    const double sigma = static_cast<double>(p.Overburden) + p.Surcharge;
    p.Pa = static_cast<float>(sigma * p.Ka);
    p.Pp = static_cast<float>(sigma * p.Kp) * w.WidthRatio;
    p.Po = static_cast<float>(sigma * p.K0);
    if (p.Pa < m.MinActiveFactor) p.Pa = m.MinActiveFactor;
    if (p.Po < p.Pa) p.Po = p.Pa + kPressureMargin;
    if (p.Pp < p.Po) p.Pp = p.Po + kPressureMargin;
    p.Pacted = loaded ? p.Po : 0;
  }
}

}  // namespace kadon
