// The commands of the "Faktorenanalyse" menu and their lines in the Tests menu, on the live
// set: a common-factor model of the marked variables with as many factors as marked axes, or
// an oblique rotation of the marked part, each shown in a message and then opened as a
// sub-analysis; the fit, the residual correlations, Φ and the structure matrix of the solution
// the user is in. The numerics are numerics/factor_models.*, model_fit.*, oblique_rotations.*.
#pragma once

#include <string>
#include <vector>

#include "dataset/analysis_set.h"
#include "numerics/factor_models.h"
#include "numerics/oblique_rotations.h"

namespace zk {

// m, γ, ε, random starts, target threshold and Kaiser normalisation, kept for the run
// (the "Einstellungen" dialog sets them).
numerics::ObliqueSettings& factorSettings();

// H, M, U: fits the model, shows its fit, then the sub-analysis "PAF 3 Faktoren" etc.
void RunFactorModel(numerics::FactorMethod method);
// P, O, G, Z: rotates the marked part, then the sub-analysis "Promax-Muster (m=4)" etc.
void RunObliqueRotation(numerics::ObliqueKind kind);

// The Tests lines: "Modellgüte", "Residuen", "Faktorkorrelationen", "Strukturmatrix".
void ShowModelFit(LoadingMatrix& loadings);
void RunResiduals(LoadingMatrix& loadings);
void RunFactorCorrelations(LoadingMatrix& loadings);
void RunStructureMatrix(LoadingMatrix& loadings);

// Φ of the oblique solution of this level, carried through the rotations of its pattern since
// (numerics/carried_phi.h); false when the level has none, or when (dropped) the pattern was
// changed by more than a rotation.
bool LevelFactorCorrelations(std::vector<double>& phi, bool& dropped);
// The level's title for the status line: an oblique pattern rotated further gains
// " weitergedreht". The first time its Φ no longer applies, a status note says so.
std::string LevelTitle();
// After a command in the matrix view: that status note, without the title.
void NoteDroppedPhi();
// Φ (k × k, row-major) of the oblique solution whose sub-analysis the present level is, carried
// through the rotations of its pattern (the rotation's own Φ once it no longer applies); false
// at any other level (an orthogonal one: Φ = I).
bool ObliquePhiHere(std::vector<double>& phi, int& k);

// The sub-analysis titles (CP437), e.g. "PAF 3 Faktoren", "Oblimin-Muster (Gamma=0)".
std::string FactorModelTitle(numerics::FactorMethod method, int k);
std::string ObliqueTitle(numerics::ObliqueKind kind, const numerics::ObliqueSettings& settings);
// A setting as the titles and the dialog write it: "%g" ("4", "0.01", "-0.5").
std::string SettingText(double value);

}  // namespace zk
