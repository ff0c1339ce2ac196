/*
 * Runs one linear solution of the wall. It sizes and assembles the kept beam stiffness band, then
 * builds each solution's band from it with soil springs, bottom penalty, acting supports and slab
 * springs, and factorises it. The right-hand side comes from fixed-end forces, support loads and
 * plastic loads, and substitution turns it into the solution. After relaxation the solved vector
 * goes into the nodes and feeds the element end forces, spring reactions and support forces, in
 * that order, since the reactions read the net displacements the relaxation sets. SolverArrays
 * carries the band, stiffness, load and inertias between calls, and solverError remembers a bad
 * pivot.
 */
#include "runner/engine/frame.h"

#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/files.h"
#include "platform/core/ui.h"
#include "runner/engine/deck.h"
#include "runner/engine/wallnodes.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

float ElementLength(const RunModel& model, int k) {
  return model.WallNodes[At(k + 1)].Depth - model.WallNodes[At(k)].Depth;
}

}  // namespace

void SolverArrays::Size(int nodeCount) {
  const int n = 2 * (nodeCount < 0 ? 0 : nodeCount);
  Band.Resize(n);
  Stiffness.Resize(n);
  Load.assign(At(n) + 1, 0.0);
  Loads.Resize(nodeCount - 1);
  BadPivots.clear();
}

void ElementLoadVector(const RunModel& model, ElementLoads& loads, TextWriter* trace) {
  const int nodes = model.Counts.NodeCount;
  if (nodes < 1) return;
  // Resized only when the count differs; FixedEndForces overwrites all four entries of every
  // element below.
  if (loads.Elements() != nodes - 1) loads.Resize(nodes - 1);
  // Each node's intensity is computed once: the lower end's w2 becomes the next element's w1.
  float w1 = LoadIntensity(model, 1);
  for (int k = 1; k <= nodes - 1; ++k) {
    const float w2 = LoadIntensity(model, k + 1);
    FixedEndForces(loads, k, w1, w2, ElementLength(model, k));
    w1 = w2;
    if (trace) WriteFixedEndForceLine(*trace, loads, k);
  }
}

void AssembleStiffness(const RunModel& model, StiffnessBand& stiffness) {
  // Cleared first because AssembleElement adds, and neighbouring elements add into the rows of
  // their common node.
  stiffness.Clear();
  ElementMatrix em;
  for (int k = 1; k <= model.Counts.NodeCount - 1; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    ElementStiffness(em, ElementLength(model, k), e.Modulus, e.Inertia, ElementForm::Stiffness);
    AssembleElement(k, em, stiffness);
  }
}

void AssembleStiffness(const RunModel& model, SolverArrays& arrays) {
  AssembleStiffness(model, arrays.Stiffness);
  const int nodes = model.Counts.NodeCount;
  arrays.StiffnessInertia.assign(static_cast<size_t>(nodes > 0 ? nodes : 0) + 1, 0.0f);
  for (int k = 1; k <= nodes - 1; ++k) {
    arrays.StiffnessInertia[static_cast<size_t>(k)] = model.ElementResults[At(k)].Inertia;
  }
}

void BuildBandMatrix(const RunModel& model, BandMatrix& band, const StiffnessBand& stiffness) {
  const int nodes = model.Counts.NodeCount;
  const int n = 2 * nodes;
  for (int r = 1; r <= n; ++r) {
    // Copied, not added, so the stiffness band stays untouched and serves later solutions without
    // reassembly.
    for (int c = 1; c <= kBandWidth; ++c) band(r, c) = stiffness(r, c);
  }
  // Each node's soil springs (spring area x modulus, single as the records)
  // are added in double, for the reason the stiffness band is double.
  for (int i = 1; i <= nodes; ++i) {
    const float area = model.WallNodes[At(i)].SpringArea;
    const float retained = area * model.ActiveSideNodes[At(i)].Spring;
    const float excavation = area * model.PassiveSideNodes[At(i)].Spring;
    // Assigned from the stiffness diagonal rather than added to the band, so springs never pile up
    // across calls. Example: area 2 with spring moduli 100 and 50 adds 300 to the diagonal.
    band(DisplacementEquation(i), 1) =
        stiffness(DisplacementEquation(i), 1) + static_cast<double>(retained) + excavation;
  }
  if (nodes >= 1) {
    const double penalty = kBottomPenalty * static_cast<double>(UnitFactor(model));
    // BottomCondition 1 penalises only the toe displacement, 2 both displacement and rotation; any
    // other value adds nothing.
    if (model.BottomCondition == 1 || model.BottomCondition == 2) {
      band(DisplacementEquation(nodes), 1) += penalty;
    }
    if (model.BottomCondition == 2) band(RotationEquation(nodes), 1) += penalty;
  }
  // The acting supports of a node replace what its diagonal held so far,
  // all of them together.
  const std::vector<int> acting = ActingSupportAtNode(model);
  const std::vector<float> supportSpring = SupportSpringAtNode(model);
  for (int i = 1; i <= nodes; ++i) {
    if (acting[At(i)] == 0) continue;
    // Starting again from the stiffness diagonal drops that node's soil springs and any toe
    // penalty, so this step must follow the penalty step to take its place.
    const int eq = DisplacementEquation(i);
    band(eq, 1) = stiffness(eq, 1) + static_cast<double>(supportSpring[At(i)]);
  }
}

void AddSlabSprings(const RunModel& model, BandMatrix& band) {
  for (int i = 1; i <= model.Counts.NodeCount; ++i) {
    const WallNode& node = model.WallNodes[At(i)];
    // Added after BuildBandMatrix has set every displacement diagonal, so a slab spring stacks on
    // the soil or support springs instead of being overwritten.
    if (node.SlabFlag == 1) band(DisplacementEquation(i), 1) += node.SlabSpring;
  }
}

void BuildLoadVector(const RunModel& model, const ElementLoads& loads, LoadVector& load) {
  const int nodes = model.Counts.NodeCount;
  std::fill(load.begin(), load.end(), 0.0);
  for (int k = 1; k <= nodes - 1; ++k) {
    const int a = DisplacementEquation(k);
    // Element k's fixed-end forces land, negated, on equations 2k - 1 to 2k + 2 in the order of
    // loads(k, 1..4); the common node of two elements collects both contributions.
    for (int j = 1; j <= 4; ++j) load[At(a + j - 1)] -= loads(k, j);
  }
  for (int s = 1; s <= model.Counts.StrutCount; ++s) {
    const StrutSupport& st = model.StrutSupports[At(s)];
    if (st.Node < 1 || st.Node > nodes) continue;
    // State 1 loads its total force plus the spring's reference offset, and state 2 only its
    // initial force. Other states, and nodes outside the wall, add nothing.
    if (st.State == 1) {
      load[At(DisplacementEquation(st.Node))] += st.Ptotal + st.Spring * st.RefDispExtra;
    } else if (st.State == 2) {
      load[At(DisplacementEquation(st.Node))] += st.Pini;
    }
  }
  for (int s = 1; s <= model.Counts.AnchorCount; ++s) {
    const AnchorSupport& an = model.AnchorSupports[At(s)];
    if (an.State == 1 && an.Node >= 1 && an.Node <= nodes) {
      load[At(DisplacementEquation(an.Node))] += an.Ptotal + an.Spring * an.RefDispExtra;
    }
  }
  const std::vector<int> acting = ActingSupportAtNode(model);
  for (int i = 1; i <= nodes; ++i) {
    const WallNode& node = model.WallNodes[At(i)];
    // The slab load comes before the acting-support test, so it stays even at a node a strut or
    // anchor takes over.
    if (node.SlabFlag == 1) {
      load[At(DisplacementEquation(i))] += node.SlabPreload + node.SlabSpring * node.RefDispExtra;
    }
    // The soil springs act from the plastic displacements: their offset is
    // a load, where the springs are in the matrix.
    if (acting[At(i)] != 0) continue;
    const ActiveSideNode& a = model.ActiveSideNodes[At(i)];
    const PassiveSideNode& p = model.PassiveSideNodes[At(i)];
    // Example: area 2, active spring 100 with plastic 0.01 and passive spring 50 with plastic 0
    // give a load of 2.
    const float plastic = node.SpringArea * (a.Spring * a.PlasticDisp + p.Spring * p.PlasticDisp);
    load[At(DisplacementEquation(i))] += plastic;
  }
}

void RelaxDisplacements(LoadVector& load, RunModel& model, float relaxation) {
  for (int i = 1; i <= model.Counts.NodeCount; ++i) {
    WallNode& node = model.WallNodes[At(i)];
    // References into load: the blend overwrites the solution, so the force recovery that follows
    // uses the relaxed values.
    double& disp = load[At(DisplacementEquation(i))];
    double& rot = load[At(RotationEquation(i))];
    // Example: relaxation 0.5, solved 0.02 and previous 0.01 give 0.015; at 1 or above the
    // solution passes unchanged.
    if (relaxation < 1) {
      disp = relaxation * disp + (1 - relaxation) * static_cast<double>(node.Disp);
      rot = relaxation * rot + (1 - relaxation) * static_cast<double>(node.Rotation);
    }
    node.Disp = static_cast<float>(disp);
    node.Rotation = static_cast<float>(rot);
    ActiveSideNode& a = model.ActiveSideNodes[At(i)];
    PassiveSideNode& p = model.PassiveSideNodes[At(i)];
    a.NetDisp = node.Disp - a.PlasticDisp;
    p.NetDisp = node.Disp - p.PlasticDisp;
  }
}

void ComputeMemberForces(const ElementLoads& loads, const LoadVector& load, RunModel& model,
                         const std::vector<float>* inertia) {
  ElementMatrix em;
  const int elements = model.Counts.NodeCount - 1;
  // A vector shorter than one entry per element plus index 0 is ignored, and the records' inertias
  // are used instead.
  if (inertia && inertia->size() < static_cast<size_t>(elements > 0 ? elements : 0) + 1) inertia = nullptr;
  for (int k = 1; k <= elements; ++k) {
    ElementResult& e = model.ElementResults[At(k)];
    const float solved = inertia ? (*inertia)[static_cast<size_t>(k)] : e.Inertia;
    ElementStiffness(em, ElementLength(model, k), e.Modulus, solved, ElementForm::EndForces);
    const int a = DisplacementEquation(k);
    // Element k's four degrees of freedom are equations 2k - 1 to 2k + 2, the places the load
    // vector used.
    const double d[4] = {load[At(a)], load[At(a + 1)], load[At(a + 2)], load[At(a + 3)]};
    const float fixedEnd[4] = {loads(k, 1), loads(k, 2), loads(k, 3), loads(k, 4)};
    const EndForces f = ElementEndForces(em, d, fixedEnd);
    e.ShearTop = static_cast<float>(f.ShearTop);
    e.ShearBottom = static_cast<float>(f.ShearBottom);
    e.MomentTop = static_cast<float>(f.MomentTop);
    e.MomentBottom = static_cast<float>(f.MomentBottom);
  }
}

void ComputeSpringReactions(RunModel& model) {
  for (int i = 1; i <= model.Counts.NodeCount; ++i) {
    const float area = model.WallNodes[At(i)].SpringArea;
    ActiveSideNode& a = model.ActiveSideNodes[At(i)];
    PassiveSideNode& p = model.PassiveSideNodes[At(i)];
    // Example: net displacement 0.01, area 2 and spring 100 give a reaction of -2, opposing the
    // net movement.
    a.SpringReaction = -a.NetDisp * area * a.Spring;
    p.SpringReaction = -p.NetDisp * area * p.Spring;
  }
}

void ComputeSupportForces(const LoadVector& load, RunModel& model) {
  const int nodes = model.Counts.NodeCount;
  auto dispAt = [&](int node) { return load[At(DisplacementEquation(node))]; };
  for (int s = 1; s <= model.Counts.StrutCount; ++s) {
    StrutSupport& st = model.StrutSupports[At(s)];
    st.Force = 0;
    if (st.State == 1 && st.Node >= 1 && st.Node <= nodes) {
      // Only state 1 gets a force here: spring times the reference offset less the displacement,
      // plus the total force.
      st.Force = static_cast<float>(st.Spring * st.RefDispExtra + st.Ptotal - st.Spring * dispAt(st.Node));
    }
  }
  for (int s = 1; s <= model.Counts.AnchorCount; ++s) {
    AnchorSupport& an = model.AnchorSupports[At(s)];
    an.Force = 0;
    if (an.State == 1 && an.Node >= 1 && an.Node <= nodes) {
      an.Force = static_cast<float>(an.Spring * an.RefDispExtra + an.Ptotal - an.Spring * dispAt(an.Node));
    }
  }
  for (int s = 1; s <= model.Counts.SlabCount; ++s) {
    SlabSupport& sl = model.SlabSupports[At(s)];
    sl.Force = 0;
    if (sl.Installed == 1 && sl.Node >= 1 && sl.Node <= nodes) {
      const WallNode& node = model.WallNodes[At(sl.Node)];
      // Example: offset 0.01, displacement 0.004, slab spring 1000 and preload 5 give a force of
      // 11.
      sl.Force = static_cast<float>((node.RefDispExtra - dispAt(sl.Node)) * node.SlabSpring + node.SlabPreload);
    }
  }
}

namespace {

std::string Compact(float value) { return TrimBlanks(Str(value)); }

// The wall section (VWALL record) that holds the element below node k.
int SectionOfElement(const RunModel& model, int k) {
  const float d = model.WallNodes[At(k)].Depth;
  float previous = 0;
  for (size_t j = 1; j < model.WallSections.size(); ++j) {
    // Sections are read as depth bands from 0 down. With section depths 5 and 10, a node at 7
    // falls in section 2, while a node at 10 or deeper, or above 0, gives 0.
    if (previous <= d && d < model.WallSections[j].Depth) return static_cast<int>(j);
    previous = model.WallSections[j].Depth;
  }
  return 0;
}

// The record whose stiffness makes the pivot of `equation` zero or
// negative: a wall section without bending stiffness at the equation's
// node, an acting strut or anchor with a negative spring there, else the
// first such record of the wall; empty when the records look sound.
std::string BadPivotRecord(const RunModel& model, int equation) {
  // Equations 2i - 1 and 2i belong to node i, so equations 5 and 6 both give node 3.
  const int node = (equation + 1) / 2;
  const int elements = model.Counts.NodeCount - 1;
  const auto section = [&](int k) -> std::string {
    if (k < 1 || k > elements) return "";
    const ElementResult& e = model.ElementResults[At(k)];
    if (static_cast<double>(e.Modulus) * e.Inertia > 0) return "";
    const int j = SectionOfElement(model, k);
    if (j == 0) return "THE WALL BELOW" + FmtN(model.WallNodes[At(k)].Depth, 2, 2) + " M HAS NO SECTION";
    const WallSection& w = model.WallSections[static_cast<size_t>(j)];
    return "WALL SECTION (VWALL) " + std::to_string(j) + " : MODULUS = " + Compact(w.Modulus) +
           ", INERTIA = " + Compact(w.Inertia);
  };
  const auto strut = [&](int s, bool here) -> std::string {
    const StrutSupport& st = model.StrutSupports[At(s)];
    // Struts in state 1 or 2 are checked but anchors only in state 1, and only a spring below zero
    // is reported.
    if (!(st.State == 1 || st.State == 2) || !(st.Spring < 0) || (here && st.Node != node)) return "";
    return "STRUT " + std::to_string(s) + " : SPRING = " + Compact(st.Spring) + " (AREA = " + Compact(st.Area) +
           ", LENGTH = " + Compact(st.Length) + ", SPACE = " + Compact(st.Space) + ")";
  };
  const auto anchor = [&](int s, bool here) -> std::string {
    const AnchorSupport& an = model.AnchorSupports[At(s)];
    if (an.State != 1 || !(an.Spring < 0) || (here && an.Node != node)) return "";
    return "ANCHOR " + std::to_string(s) + " : SPRING = " + Compact(an.Spring) + " (AREA = " + Compact(an.Area) +
           ", LENGTH = " + Compact(an.Length) + ", ANGLE = " + Compact(an.Angle) + ")";
  };
  // The first pass looks only at the elements above and below the node and at the supports there.
  // The second looks at the whole wall, and the first record found is returned.
  for (bool here : {true, false}) {
    if (here) {
      for (int k : {node - 1, node})
        if (std::string t = section(k); !t.empty()) return t;
    } else {
      for (int k = 1; k <= elements; ++k)
        if (std::string t = section(k); !t.empty()) return t;
    }
    for (int s = 1; s <= model.Counts.StrutCount; ++s)
      if (std::string t = strut(s, here); !t.empty()) return t;
    for (int s = 1; s <= model.Counts.AnchorCount; ++s)
      if (std::string t = anchor(s, here); !t.empty()) return t;
  }
  return "";
}

// The listing lines of every bad pivot, and one box for the fault, naming
// the record that gives it.
void ReportBadPivots(RunContext& ctx, const std::vector<BadPivot>& pivots) {
  if (ctx.Listing.IsOpen()) {
    for (const BadPivot& bad : pivots) {
      ctx.Listing.WriteLine(" Error, Zero or Negative Diagonal Encountered in Matrix Solution");
      ctx.Listing.WriteLine(" Equation no. = " + FmtN(bad.Equation, 4, 0) + "  Value = " + Str(bad.Value) + " ");
    }
  }
  // Only the first bad pivot is named in the message; pivots must not be empty.
  const int equation = pivots.front().Equation;
  const int node = (equation + 1) / 2;
  // ctx serves as the RunModel here. When no record is found, the node and its depth are named
  // instead.
  std::string record = BadPivotRecord(ctx, equation);
  if (record.empty()) {
    record = "NODE " + std::to_string(node) + " AT" + FmtN(ctx.WallNodes[At(node)].Depth, 2, 2) + " M";
  }
  const std::string cause = "ERROR : ZERO OR NEGATIVE STIFFNESS AT EQUATION " + std::to_string(equation) + " : " + record;
  ReportMessage(ctx, 2, cause);
  ShowMessage(" Error, Zero or Negative Diagonal Encountered in Matrix Solution " + std::string(CRLF) + cause);
}

}  // namespace

void SolveFrame(RunContext& ctx, SolverArrays& arrays, int& solverError, bool deckTrace) {
  SolveFrame(ctx, arrays, solverError, deckTrace, ctx.Iteration.Relaxation);
}

void SolveFrame(RunContext& ctx, SolverArrays& arrays, int& solverError, bool deckTrace,
                float relaxation) {
  RunModel& model = ctx;
  const int nodes = model.Counts.NodeCount;
  TextWriter* trace = ctx.Trace.IsOpen() ? &ctx.Trace : nullptr;
  if (deckTrace && trace) WriteStiffnessDeck(*trace, model);
  if (solverError == 1) {
    // The previous solution met a bad pivot: leave its record and end.
    if (trace) {
      // The band has not been rebuilt on this call, so it still holds what the failed reduction
      // left.
      WriteStiffnessDeck(*trace, model);
      WriteStiffnessMatrix(*trace, arrays.Band);
    }
    EndRunAtOnce(ctx);
  }
  if (arrays.Band.Equations() != 2 * nodes || arrays.Stiffness.Equations() != 2 * nodes) {
    // First solution of the run (or of a restored snapshot of another
    // wall, or of a state kept before the run's first solution, whose
    // beam stiffness was never assembled): the band must be sized and
    // assembled.
    arrays.Band.Resize(2 * nodes);
    arrays.Stiffness.Resize(2 * nodes);
    arrays.Load.assign(At(2 * nodes) + 1, 0.0);
    model.RebuildStiffness = 1;
  }
  if (arrays.Loads.Elements() != nodes - 1) arrays.Loads.Resize(nodes - 1);
  if (model.RebuildStiffness == 1) AssembleStiffness(model, arrays);
  BuildBandMatrix(model, arrays.Band, arrays.Stiffness);
  AddSlabSprings(model, arrays.Band);
  if (deckTrace && trace) WriteStiffnessMatrix(*trace, arrays.Band);
  arrays.BadPivots.clear();
  // BandSolve factorises the band in place. On failure the solution still runs to the end, so this
  // call returns results and only the next call ends the run.
  if (!BandSolve(arrays.Band, arrays.BadPivots)) {
    ReportBadPivots(ctx, arrays.BadPivots);
    solverError = 1;
  }
  // The right-hand side does not depend on the factorisation, so it is built only now;
  // BandSubstitute then overwrites it with the solution.
  BuildLoadVector(model, arrays.Loads, arrays.Load);
  if (deckTrace && trace) WriteLoadVectorTrace(*trace, arrays.Load);
  BandSubstitute(arrays.Band, arrays.Load);
  RelaxDisplacements(arrays.Load, model, relaxation);
  // The kept inertias make the end forces match the stiffness the band was factorised with.
  ComputeMemberForces(arrays.Loads, arrays.Load, model, &arrays.StiffnessInertia);
  // Spring reactions and support forces read the relaxed displacements, so they follow
  // RelaxDisplacements.
  ComputeSpringReactions(model);
  ComputeSupportForces(arrays.Load, model);
  if (deckTrace && trace) WriteSolutionTrace(*trace, model, arrays.Load);
}

}  // namespace kadon
