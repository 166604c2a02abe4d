// The rotation command table and the common frame; see rotation_kinds.h.
#include "numerics/rotation_kinds.h"

#include <array>

#include "numerics/communality.h"
#include "numerics/criteria.h"
#include "numerics/engine_ui.h"
#include "numerics/geometric.h"
#include "numerics/sweep.h"
#include "numerics/sweep_progress.h"
#include "platform/cp437.h"

namespace zk::numerics {

namespace {
// Turns a criterion factory into the plain void function the table stores: the factory is a
// template argument, so each instance is a separate function whose address a constexpr row can
// hold. SweepRotate's result, false after ESC, is dropped here, so RunRotation carries on the same
// way after an abort.
template <Criterion (*make)()>
void Sweep(AnalysisSet& s) {
  SweepRotate(s, make());
}

using K = RotationKind;
using F = RotationFrame;

// Hand must stay the last row, because rotationKind falls back to it. The size must match the
// number of rows: with 21 and the same rows, the last element would be zero-filled, with kind
// Triangular and null texts.
constexpr std::array<RotationKindInfo, 20> kKinds{{
    {K::Triangular, "Dreieck", " Dreieck ", F::Window, false, &Sweep<TriangularCriterion>},
    {K::Centroid, "Zentroid", " Zentroid ", F::Window, false, &Sweep<CentroidCriterion>},
    {K::PrincipalAxes, "Hauptkomponp.", " Hauptachsen ", F::Window, false, &Sweep<PrincipalAxesCriterion>},
    {K::Quartimax, "Quartimax", " Quartimax ", F::Window, true, &Sweep<QuartimaxCriterion>},
    {K::Varimax, "Varimax", " Varimax ", F::Window, true, &Sweep<VarimaxCriterion>},
    {K::ProportionalCommunalities, "Proportional multiple r²", " Proportionale Kommunalitäten ",
     F::Window, false, &ProportionalCommunalitiesBody},
    {K::EqualCommunalities, "Gleich", "", F::OwnWindows, false, &EqualCommunalitiesBody},
    {K::Cfa, "CFA (Kommunalität nach PC-Faktoren)", "", F::NoWindow, false, &CfaBody},
    {K::FaktorVarimax, "FaktorVarimax", " Faktorvarimax ", F::Window, false, &Sweep<FaktorVarimaxCriterion>},
    {K::Oktomax, "Oktomax", " Oktomax ", F::Window, false, &Sweep<OktomaxCriterion>},
    {K::EqualLoadingSums, "Gleiche Ladungssummen", " Gleiche Achsen ", F::Window, true,
     &Sweep<EqualLoadingSumsCriterion>},
    {K::AntiVarimax, "Anti-Varimax", " Varianz-Minimum ", F::Window, true, &Sweep<AntiVarimaxCriterion>},
    {K::MaxCorrelation, "Max Korrelation", " Korr max ", F::Window, false, &Sweep<MaxCorrelationCriterion>},
    {K::Diagonal, "Diagonale", " Diagonal ", F::Window, false, &Sweep<DiagonalCriterion>},
    {K::Simplex, "Simplex", " Simplex ", F::Window, false, &Sweep<SimplexCriterion>},
    {K::TwoBlocks, "2 Blöcke Hauptkomponenten", " Zwei Blöcke/Hauptachsen ", F::Window, false,
     &Sweep<TwoBlocksCriterion>},
    {K::ChosenAxes, "Wählbare Achsenzahl", " Achsenzahl wählbar ", F::Window, false, &ChosenAxesBody},
    {K::DoubleSpaceAngles, "Verdoppele alle Raumwinkel", " Verdoppelung der Raum-Winkel ", F::Window,
     false, &DoubleSpaceAnglesBody},
    {K::HalveSpaceAngles, "Raumwinkel wieder halbieren", " Halbierung der Raum-Winkel ", F::Window,
     false, &HalveSpaceAnglesBody},
    {K::Hand, "# + - * _", " Hand ", F::Window, false, nullptr},
}};
}  // namespace

std::span<const RotationKindInfo> rotationKinds() { return kKinds; }

// Searches by kind, so the other rows may stand in any order. The reference points into the static
// table and stays valid.
const RotationKindInfo& rotationKind(RotationKind kind) {
  for (const RotationKindInfo& info : kKinds)
    if (info.kind == kind) return info;
  // A kind without a row gets Hand's, whose null body makes RunRotation do nothing.
  return kKinds.back();
}

std::string menuEntryText(const RotationKindInfo& info) { return cp(info.menuEntry); }
std::string titleText(const RotationKindInfo& info) { return cp(info.title); }
// Cuts blanks at the end only, so "Max Korrelation" keeps its inner one.
std::string commandName(const RotationKindInfo& info) {
  std::string name = menuEntryText(info);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

void RunRotation(AnalysisSet& s, RotationKind kind) {
  const RotationKindInfo& info = rotationKind(kind);
  // Hand leaves here, before the marked lists or the rotation state are touched.
  if (!info.body) return;
  if (!BeginRotation(s)) return;
  const bool window = info.frame == RotationFrame::Window;
  RotationState& st = rotationState();
  // SweepRotate sets stalledAfter only when it gives up and does not reset it, so an earlier stall
  // would otherwise be reported again after this command.
  st.stalledAfter = 0;
  st.answers.clear();
  if (window) OpenIterationWindow(titleText(info), s.options);
  info.body(s);
  if (window) CloseIterationWindow();
  if (info.sortAfter) SortAxesBySumSq(s);
  // Set after ESC too, since the turns made up to then stay in the loadings.
  s.sumsDirty = true;
  s.display.redraw = true;
  // Keys typed while the rotation ran were meant for nothing: they do not start a command now.
  EscapePoll::discardWaitingKeys();
  if (st.stalledAfter > 0) ShowMessage(NoConvergenceText(st.stalledAfter));
}

}  // namespace zk::numerics
