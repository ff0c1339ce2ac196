/*
 * Builds the progress window's three texts from the run context, the optimizer's design variables
 * and the parameter and load tables. ProjectText and SearchLines are shared by the optimizer form
 * and the genetic-algorithm form, which differ only in how the objective is shown. DesignText
 * reads the variable codes to split layer variables from support variables, then lists the loads
 * compared for the current step. FitnessStats reduces a population's fitness values for the
 * genetic-algorithm form.
 */
#include "runner/back/backstatus.h"

#include <algorithm>
#include <cmath>

#include "common/genSub.h"
#include "common/numtext.h"

namespace kadon {

namespace {

std::string ProjectText(const RunContext& run) {
  return "Project =" + run.ProjectTitle + CRLF + "File    =" + run.InputFilePath + CRLF +
         "Step    =" + FmtN(run.Counts.CurrentStep, 2, 0) + "   " + run.StepName;
}

std::string SearchLines(const BackStatusInputs& in) {
  return "역해석 Group=" + FmtN(in.Group, 2, 0) + CRLF + "탐색회수    =" +
         FmtN(in.SearchCount, 2, 0) + CRLF + "총계산회수  =" + FmtN(in.EvalCount, 4, 0) + CRLF;
}

// Scales by 100: a variable of 0.05 prints as 5.
float Mm(float x) { return x / 10.0f * 1000.0f; }

std::string DesignText(const BackStatusInputs& in) {
  const RunContext& run = in.Run;
  const MinloArgs& a = in.Args;
  // The tables' current column is the one after the last step.
  const int current = run.Counts.StepCount + 1;
  const int struts = run.Counts.StrutCount;
  const int anchors = run.Counts.AnchorCount;
  const int ndv = std::min<int>(a.NDV, kMaxDesignVariables);
  std::string text = std::string("Design Variables") + CRLF + "Soil Data" + CRLF +
                     "Prof Type     XL       X      XU" + CRLF;
  std::string passive;
  int i0 = 0;
  // Codes 1..2000 are layer variables and come first; the first code outside that range marks
  // where the support variables start, and its index is kept in i0.
  for (int i = 1; i <= ndv; ++i) {
    const int32_t code = a.VariableCode[static_cast<size_t>(i)];
    if (code < 1 || code > 2000) {
      i0 = i;
      break;
    }
    const int L = LayerOfCode(code);
    const LayerParam& at = in.Layers.At(current, L);
    text += FmtN(L, 3, 0) + "  " + " Ka" + FmtN(a.XL[static_cast<size_t>(i)], 4, 3) +
            FmtN(a.X[static_cast<size_t>(i)], 3, 4) + FmtN(a.XU[static_cast<size_t>(i)], 4, 3) +
            CRLF;
    // The passive line comes from the layer table, not the design: 1 as the lower bound, the
    // current Kp, and five times the original Kp as the upper bound.
    passive += FmtN(L, 3, 0) + "  " + " Kp" + FmtN(1, 4, 3) + FmtN(at.Kp, 3, 4) +
               FmtN(5 * at.KpOrg, 4, 3) + CRLF;
  }
  text += CRLF + passive + CRLF;
  if (i0 == 0) return text;

  text += std::string(CRLF) + "Support Data (Creep mm)" + CRLF + "Support    No    XL      X       XU" +
          CRLF;
  for (int i = i0; i <= ndv; ++i) {
    // Support codes count on from 2000 over struts, then anchors, then slabs: with 4 struts and 2
    // anchors, 2006 is Anchor 2 and 2007 is Slab 1.
    const int k = a.VariableCode[static_cast<size_t>(i)] - 2000;
    std::string label;
    if (k >= 1 && k <= struts) {
      label = "Strut  " + FmtN(k, 5, 0);
    } else if (k >= struts + 1 && k <= struts + anchors) {
      label = "Anchor " + FmtN(k - struts, 5, 0);
    } else {
      label = "Slab   " + FmtN(k - struts - anchors, 5, 0);
    }
    text += label + FmtN(Mm(a.XL[static_cast<size_t>(i)]), 4, 3) +
            FmtN(Mm(a.X[static_cast<size_t>(i)]), 3, 4) +
            FmtN(Mm(a.XU[static_cast<size_t>(i)]), 4, 3) + CRLF;
  }

  // Measured against computed loads of the struts and anchors fitted.
  const int s = static_cast<int>(run.Counts.CurrentStep);
  std::string table = std::string("지보공 번호  계측치  계산치") + CRLF;
  double difference = 0;
  for (int i = 1; i <= struts + anchors && i <= kBackMaxSupports; ++i) {
    // Only supports whose creep is fitted in the current column and that have a measured load
    // above zero are listed.
    if (in.Supports.At(current, i).Live != 1) continue;
    const float m = s >= 1 && s <= kBackMaxSteps
                        ? in.Loads[static_cast<size_t>(s)][static_cast<size_t>(i)].load
                        : 0.0f;
    if (!(m > 0)) continue;
    double c = 0;
    std::string label;
    if (i <= struts) {
      // An index beyond the run's support list is skipped.
      if (i >= static_cast<int>(run.StrutSupports.size())) continue;
      const StrutSupport& st = run.StrutSupports[static_cast<size_t>(i)];
      // The computed strut load is the force times the spacing.
      c = static_cast<double>(st.Space) * st.Force;
      label = "Strut  " + FmtN(i, 4, 0);
    } else {
      const int j = i - struts;
      if (j >= static_cast<int>(run.AnchorSupports.size())) continue;
      const AnchorSupport& an = run.AnchorSupports[static_cast<size_t>(j)];
      c = AnchorAxialForce(static_cast<double>(an.Space) * an.Force, an.Angle);
      label = "Anchor " + FmtN(j, 4, 0);
    }
    table += label + FmtN(m, 5, 2) + FmtN(static_cast<float>(c), 5, 2) + CRLF;
    difference += std::fabs(m - c);
  }
  // The table appears only when the summed absolute differences exceed zero, so a step whose loads
  // all match, or that lists none, shows no table.
  if (difference > 0) {
    text += std::string(CRLF) + "지보공의 축력차이 = " + FmtN(static_cast<float>(difference), 4, 2) +
            CRLF + table;
  }
  return text;
}

}  // namespace

void BackStatusTexts(const BackStatusInputs& in, BackStatus& out) {
  out.Project = ProjectText(in.Run);
  out.Progress = SearchLines(in) + "목적함수    =" + FmtN(in.Args.OBJ, 5, 3) + CRLF;
  out.Design = DesignText(in);
}

void BackStatusTextsGa(const BackStatusInputs& in, const std::vector<double>& fit, int npop,
                       BackStatus& out) {
  double least = 0, average = 0, greatest = 0;
  int index = 0;
  FitnessStats(fit, least, average, greatest, index, npop);
  out.Project = ProjectText(in.Run);
  out.Progress = SearchLines(in) + "목적함수" + CRLF + "(최소) =" + FmtN(least, 5, 3) + CRLF +
                 "(평균) =" + FmtN(average, 5, 3) + CRLF + "(최대) =" + FmtN(greatest, 5, 3) +
                 CRLF;
  out.Design = DesignText(in);
}

void FitnessStats(const std::vector<double>& values, double& least, double& average,
                  double& greatest, int& leastIndex, int count) {
  least = 1e10;
  greatest = -1e10;
  const int last = std::min<int>(count, static_cast<int>(values.size()) - 1);
  // Entry 0 is skipped; with values {-, 3, 1, 2} and count 3, least is 1 at index 2, greatest is 3
  // and the average is 2.
  for (int i = 1; i <= last; ++i) {
    const double v = values[static_cast<size_t>(i)];
    if (v < least) {
      least = v;
      leastIndex = i;
    }
    if (v > greatest) greatest = v;
    average += v;
  }
  if (count > 0) average /= count;
}

}  // namespace kadon
