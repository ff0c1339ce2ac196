#include "runner/input/assign.h"

#include <cmath>
#include <string>

#include "common/degree.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

std::string Depth(float d) { return FmtN(d, 1, 2); }

}  // namespace

void AssignWallSections(RunContext& ctx) {
  std::vector<WallSection>& sections = ctx.WallSections;
  const int sectionCount = static_cast<int>(sections.size()) - 1;
  for (int i = 1; i < ctx.Counts.NodeCount; ++i) {
    const float d = ctx.WallNodes[At(i)].Depth;
    float previous = 0;
    for (int j = 1; j <= sectionCount; ++j) {
      WallSection& w = sections[At(j)];
      if (previous <= d && d < w.Depth) {
        if (w.Space == 0) w.Space = 1;
        ElementResult& e = ctx.ElementResults[At(i)];
        e.Area = w.Area / w.Space;
        e.Inertia = w.Inertia / w.Space;
        e.Modulus = w.Modulus;
        e.Inertia0 = w.Inertia / w.Space;
        e.YieldMoment = w.Myield / w.Space;
        break;
      }
      previous = w.Depth;
    }
  }
  ctx.RebuildStiffness = 1;
}

void FindProfileLayer(const RunContext& ctx, float z, int& layer, float& depthInLayer) {
  const int count = static_cast<int>(ctx.ProfileLayers.size()) - 1;
  layer = count;
  for (int k = 1; k <= count; ++k) {
    const ProfileLayer& p = ctx.ProfileLayers[At(k)];
    if (p.Top <= z && z < p.Bottom) {
      layer = k;
      break;
    }
  }
  depthInLayer = layer >= 1 ? z - ctx.ProfileLayers[At(layer)].Top : 0;
}

void AssignProfilesToNodes(RunContext& ctx) {
  const int n = ctx.Counts.NodeCount;
  std::vector<WallNode>& nodes = ctx.WallNodes;
  const int sectionCount = static_cast<int>(ctx.WallSections.size()) - 1;
  for (int i = 1; i <= n; ++i) {
    WallNode& node = nodes[At(i)];
    int layer = 0;
    float inLayer = 0;
    FindProfileLayer(ctx, node.Depth, layer, inLayer);
    node.Profile = static_cast<int16_t>(layer);
    node.DepthInLayer = inLayer;
    if (layer >= 1) {
      ProfileLayer& p = ctx.ProfileLayers[At(layer)];
      // A layer of no thickness gets a hair of one, so that its values can
      // be interpolated.
      if (p.Top == p.Bottom) p.Bottom = p.Top + 0.000001f;
    }
    if (i == 1) {
      node.TribLength = (nodes[2].Depth - nodes[1].Depth) / 2;
    } else if (i == n) {
      node.TribLength = (nodes[At(n)].Depth - nodes[At(n - 1)].Depth) / 2;
    } else {
      node.TribLength = (nodes[At(i + 1)].Depth - nodes[At(i - 1)].Depth) / 2;
    }
    float previous = 0;
    for (int j = 1; j <= sectionCount; ++j) {
      const WallSection& w = ctx.WallSections[At(j)];
      if (previous <= node.Depth && node.Depth <= w.Depth) {
        node.ActiveWidth = w.aRatio;
        // A section with no active width (an empty record) gets no ratio
        // rather than a division by zero.
        node.WidthRatio = w.aRatio != 0 ? w.pRatio / w.aRatio : 0;
        node.SpringArea = node.ActiveWidth * node.TribLength;
        break;
      }
      previous = w.Depth;
    }
  }
  const DepthLists& d = ctx.Depths;
  for (int i = 1; i <= n; ++i) {
    WallNode& node = nodes[At(i)];
    if (d.AllPoints) {
      node.OutputFlag = 1;
      continue;
    }
    for (int k = 1; k <= d.OutputPointCount; ++k) {
      if (static_cast<float>(d.OutputPoints[At(k)]) == node.Depth) {
        node.OutputFlag = 1;
        break;
      }
    }
  }
}

namespace {

// The soil values of one side of a node, interpolated over its layer.
struct SoilAtNode {
  float Cohesion = 0, Phi = 0, SpringInit = 0;
};

// Linear from the top value to the bottom value over the layer's thickness
// h; below the layer the line goes on.
SoilAtNode Interpolate(const SoilProp& s, float z, float h) {
  if (h == 0) return {s.CTop, s.PhiTop, s.KsTop};
  return {s.CTop + (s.CBot - s.CTop) * z / h, s.PhiTop + (s.PhiBot - s.PhiTop) * z / h,
          s.KsTop + (s.KsBot - s.KsTop) * z / h};
}

struct Coefficients {
  double Ka, K0, Kp;
  // False where Coulomb's passive coefficient has no finite value: 1 - r is
  // zero (phi 90 without wall friction, phi 45 with delta = phi) or so
  // close to it that only rounding keeps it apart.
  bool Finite;
};

// Coulomb's coefficients for a vertical wall and level ground with a wall
// friction of f x phi; the retained side takes their horizontal components.
// With f = 0 both sides get Rankine's (1 -+ sin phi) / (1 +- sin phi).
Coefficients CoefficientsOf(float phiDegrees, float f, bool retainedSide) {
  const double phi = phiDegrees * kDegree;
  const double delta = f * phi;
  const double c2 = std::cos(phi) * std::cos(phi);
  const double cd = std::cos(delta);
  const double r = std::sqrt(std::sin(phi) * std::sin(phi + delta) / cd);
  const double a = (1 + r) * (1 + r);
  const double p = (1 - r) * (1 - r);
  Coefficients k{};
  if (retainedSide) {
    k.Ka = c2 / a;
    k.Kp = c2 / p;
  } else {
    k.Ka = c2 / (a * cd);
    k.Kp = c2 / (p * cd);
  }
  k.K0 = 1 - std::sin(phiDegrees * kDegree);
  k.Finite = std::isfinite(k.Ka) && std::isfinite(k.Kp) && std::isfinite(k.K0) &&
             std::fabs(1 - r) > 1e-6 && std::isfinite(static_cast<float>(k.Kp)) &&
             std::isfinite(static_cast<float>(k.Ka));
  return k;
}

template <typename SideNode>
bool AssignSide(RunContext& ctx, std::vector<SideNode>& side, bool retainedSide) {
  const int soilCount = static_cast<int>(ctx.SoilProps.size()) - 1;
  const float f = ctx.Pressure.WallFriction;
  const char* sideName = retainedSide ? "RETAINED" : "EXCAVATION";
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    const WallNode& node = ctx.WallNodes[At(i)];
    const int override = retainedSide ? node.ActiveSoil : node.PassiveSoil;
    int soil = override;
    float h = 0;
    if (node.Profile >= 1 && node.Profile < static_cast<int>(ctx.ProfileLayers.size())) {
      const ProfileLayer& layer = ctx.ProfileLayers[At(node.Profile)];
      if (override == 0) soil = retainedSide ? layer.ActiveSoil : layer.PassiveSoil;
      h = layer.Bottom - layer.Top;
    }
    if (soil < 0 || soil > soilCount) {
      return RefuseRun(ctx, "SOIL DATA : THE " + std::string(sideName) + " SIDE OF NODE " +
                                std::to_string(i) + " AT " + Depth(node.Depth) + " M NAMES SOIL " +
                                std::to_string(soil) + ", BUT THE MODEL HAS " +
                                std::to_string(soilCount) + " SOILS");
    }
    const SoilAtNode v = Interpolate(ctx.SoilProps[At(soil)], node.DepthInLayer, h);
    if (!(v.Phi >= 0 && v.Phi < 90)) {
      return RefuseRun(ctx, "SOIL DATA : FRICTION ANGLE " + FmtN(v.Phi, 1, 1) + " OF SOIL " +
                                std::to_string(soil) + " AT NODE " + std::to_string(i) + " (" +
                                Depth(node.Depth) + " M) MUST BE AT LEAST 0 AND BELOW 90 DEGREES");
    }
    const Coefficients k = CoefficientsOf(v.Phi, f, retainedSide);
    if (!k.Finite) {
      return RefuseRun(ctx, "SOIL DATA : NO EARTH-PRESSURE COEFFICIENTS FOR FRICTION ANGLE " +
                                FmtN(v.Phi, 1, 1) + " WITH WALL FRICTION " + FmtN(f, 1, 2) +
                                " AT NODE " + std::to_string(i) + " (" + Depth(node.Depth) + " M)");
    }
    SideNode& s = side[At(i)];
    s.Cohesion = v.Cohesion;
    s.Phi = v.Phi;
    s.SpringInit = v.SpringInit;
    s.Spring = v.SpringInit;
    s.Ka = static_cast<float>(k.Ka);
    s.K0 = static_cast<float>(k.K0);
    s.Kp = static_cast<float>(k.Kp);
  }
  return true;
}

// The profile checks of the model reader: layers upside down, a gap between
// layers, a soil beyond the soil table.
bool ProfileFaulty(const RunContext& ctx) {
  const std::vector<ProfileLayer>& layers = ctx.ProfileLayers;
  const int count = static_cast<int>(layers.size()) - 1;
  const int soils = ctx.Counts.SoilCount;
  for (int i = 1; i <= count; ++i) {
    const ProfileLayer& p = layers[At(i)];
    if (p.Top > p.Bottom || p.ActiveSoil > soils || p.PassiveSoil > soils) return true;
    if (i < count && p.Bottom < layers[At(i + 1)].Top) return true;
  }
  return false;
}

}  // namespace

bool AssignSoilsToNodes(RunContext& ctx) {
  return AssignSide(ctx, ctx.ActiveSideNodes, true) &&
         AssignSide(ctx, ctx.PassiveSideNodes, false);
}

void ExtendLowestSoil(RunContext& ctx) {
  // The box gets the reason the listing gives, not the bare heading.
  std::string reason;
  if (ProfileFaulty(ctx)) {
    reason = "A PROFILE LAYER IS UPSIDE DOWN, LEAVES A GAP, OR NAMES A SOIL BEYOND THE SOIL TABLE";
  }
  const int count = static_cast<int>(ctx.ProfileLayers.size()) - 1;
  const float bottom = ctx.WallNodes[At(ctx.Counts.NodeCount)].Depth;
  if (count >= 1 && ctx.ProfileLayers[At(count)].Bottom < bottom) {
    const float was = ctx.ProfileLayers[At(count)].Bottom;
    ctx.ProfileLayers[At(count)].Bottom = bottom;
    ctx.Listing.WriteLine(" ******* WARNING, LOWEST SOIL BOTTOM IS EXTENDED TO BOTTOM OF PILE");
    if (!reason.empty()) reason += "; ";
    reason += "LOWEST SOIL BOTTOM AT " + FmtN(was, 1, 2) + " M IS EXTENDED TO BOTTOM OF PILE AT " +
              FmtN(bottom, 1, 2) + " M";
  }
  if (!reason.empty()) ReportMessage(ctx, 1, "PROFILE OR SOIL DATA : " + reason);
  for (size_t j = 1; j < ctx.WallSections.size(); ++j) {
    if (ctx.WallSections[j].Space == 0) ctx.WallSections[j].Space = 1;
  }
}

}  // namespace kadon
