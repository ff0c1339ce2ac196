// Small run contexts for the tests of the earth-pressure commands and the
// step's set-up: nodes at given depths, soils and profile layers, the soil
// coefficients of every node worked out here from the friction angle (not
// by the runner's soil assignment), and a listing in a scratch folder.
#ifndef KADON_TESTS_RUNNER_PRESSURERUN_H
#define KADON_TESTS_RUNNER_PRESSURERUN_H

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "platform/core/textfile.h"
#include "runner/state/runcontext.h"

namespace kadon::testing {

inline std::size_t At(int i) { return static_cast<std::size_t>(i); }

struct TestSoil {
  float rt = 0, rsub = 0, c = 0, phi = 0, ks = 0;
};
struct TestLayer {
  float bottom = 0;
  int activeSoil = 0, passiveSoil = 0;
};

// Equally spaced depths from 0 to `bottom`.
inline std::vector<float> Depths(float step, float bottom) {
  std::vector<float> d;
  const int n = static_cast<int>(std::lround(bottom / step));
  for (int i = 0; i <= n; ++i) d.push_back(static_cast<float>(std::lround(i * step * 10)) / 10);
  return d;
}

class PressureRun {
public:
  PressureRun() : ctx_(std::make_unique<RunContext>()) {
    char tmpl[] = "/tmp/kadon-pressure-XXXXXX";
    folder_ = mkdtemp(tmpl);
    // The values every run starts with.
    ctx_->Pressure.PaFactor = 1;
    ctx_->Pressure.InForce = 1;
    ctx_->FillTop = -1;
    ctx_->Counts.StrutCount = ctx_->Counts.AnchorCount = 0;
    ctx_->StrutSupports.assign(1, {});
    ctx_->AnchorSupports.assign(1, {});
    ctx_->Listing.Open(folder_ + "/run.out");
  }
  ~PressureRun() {
    ctx_->Listing.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  PressureRun(const PressureRun&) = delete;
  PressureRun& operator=(const PressureRun&) = delete;

  RunContext& Ctx() { return *ctx_; }
  const std::string& Folder() const { return folder_; }

  // Nodes at `depths`, with the tributary lengths, the section's active
  // width (spring area = tributary length x width) and width ratio 1.
  void Wall(const std::vector<float>& depths, float activeWidth = 1) {
    RunContext& m = *ctx_;
    const int n = static_cast<int>(depths.size());
    m.Counts.NodeCount = n;
    m.WallNodes.assign(At(n) + 1, {});
    m.ActiveSideNodes.assign(At(n) + 1, {});
    m.PassiveSideNodes.assign(At(n) + 1, {});
    m.ElementResults.assign(At(n) + 1, {});
    for (int i = 1; i <= n; ++i) {
      WallNode& w = m.WallNodes[At(i)];
      w.Depth = depths[At(i - 1)];
      const float above = i > 1 ? depths[At(i - 1)] - depths[At(i - 2)] : 0;
      const float below = i < n ? depths[At(i)] - depths[At(i - 1)] : 0;
      w.TribLength = (above + below) / 2;
      w.ActiveWidth = activeWidth;
      w.WidthRatio = 1;
      w.SpringArea = w.TribLength * activeWidth;
    }
  }

  // The soils (numbered from 1) and the profile; then every node takes the
  // soil of its layer on each side, with Ka = tan^2(45 - phi/2),
  // K0 = 1 - sin(phi), Kp = tan^2(45 + phi/2).
  void Ground(const std::vector<TestSoil>& soils, const std::vector<TestLayer>& layers) {
    RunContext& m = *ctx_;
    m.Counts.SoilCount = static_cast<int>(soils.size());
    m.SoilProps.assign(soils.size() + 1, {});
    for (std::size_t k = 0; k < soils.size(); ++k) {
      SoilProp& s = m.SoilProps[k + 1];
      s.rt = soils[k].rt;
      s.rsub = soils[k].rsub;
      s.CTop = s.CBot = soils[k].c;
      s.PhiTop = s.PhiBot = soils[k].phi;
      s.KsTop = s.KsBot = soils[k].ks;
    }
    m.Counts.ProfileCount = static_cast<int>(layers.size());
    m.ProfileLayers.assign(layers.size() + 1, {});
    for (std::size_t k = 0; k < layers.size(); ++k) {
      ProfileLayer& p = m.ProfileLayers[k + 1];
      p.Top = k == 0 ? 0 : layers[k - 1].bottom;
      p.Bottom = layers[k].bottom;
      p.ActiveSoil = static_cast<int16_t>(layers[k].activeSoil);
      p.PassiveSoil = static_cast<int16_t>(layers[k].passiveSoil);
    }
    for (int i = 1; i <= m.Counts.NodeCount; ++i) {
      WallNode& w = m.WallNodes[At(i)];
      int layer = 1;
      while (layer < m.Counts.ProfileCount && w.Depth > m.ProfileLayers[At(layer)].Bottom) ++layer;
      w.Profile = static_cast<int16_t>(layer);
      const ProfileLayer& p = m.ProfileLayers[At(layer)];
      SetSide(m.ActiveSideNodes[At(i)], p.ActiveSoil);
      SetSide(m.PassiveSideNodes[At(i)], p.PassiveSoil);
    }
  }

  // The step lines as the input preparation keeps them (entry 0 unused).
  void Steps(const std::vector<std::string>& lines) {
    ctx_->StepLines.assign(1, "");
    for (const auto& l : lines) ctx_->StepLines.push_back(l);
    ctx_->StepCursor = 1;
  }

  // The listing written so far, as UTF-8 lines.
  std::vector<std::string> Listing() {
    ctx_->Listing.Close();
    std::vector<std::string> lines;
    ReadAllLines(folder_ + "/run.out", lines);
    ctx_->Listing.Open(folder_ + "/run.out", TextWriter::Mode::Append);
    return lines;
  }

private:
  template <typename Side>
  void SetSide(Side& s, int soil) {
    const SoilProp& p = ctx_->SoilProps[At(soil)];
    const double phi = p.PhiTop * 3.14159265358979 / 180;
    s.Cohesion = p.CTop;
    s.Phi = p.PhiTop;
    s.Ka = static_cast<float>(std::pow(std::tan(3.14159265358979 / 4 - phi / 2), 2));
    s.K0 = static_cast<float>(1 - std::sin(phi));
    s.Kp = static_cast<float>(std::pow(std::tan(3.14159265358979 / 4 + phi / 2), 2));
    s.SpringInit = s.Spring = p.KsTop;
  }

  std::unique_ptr<RunContext> ctx_;
  std::string folder_;
};

// The node at `depth`.
inline int NodeAt(const RunModel& m, float depth) {
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    if (std::abs(m.WallNodes[At(i)].Depth - depth) < 1e-4f) return i;
  }
  ADD_FAILURE() << "no node at " << depth;
  return 1;
}

// Sets InputLine to `line` (as the step reader leaves it) and runs `reader`.
template <typename Reader>
auto RunLine(const std::string& line, Reader reader) {
  InputLine = line;
  return reader();
}

}  // namespace kadon::testing

#endif  // KADON_TESTS_RUNNER_PRESSURERUN_H
