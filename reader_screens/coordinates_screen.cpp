// "Berechnung der Koordinaten": the first loadings of a raw-data load factored
// (input/coordinates.*) under its screen; see reader_loads.h.
#include <string>
#include <vector>

#include "input/coordinates.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "reader_screens/reader_loads.h"
#include "reader_screens/reader_screen.h"
#include "tui/messages.h"

namespace zk {

void ShowFactorNotes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) tui::ShowText(note);
}

bool ComputeCoordinates(AnalysisSet& set) {
  const int n = set.varCount;
  // Checked before the screen is touched, so this way out needs no restore.
  if (!input::HoldsCorrelations(set)) {
    tui::ShowText(cp("Keine Korrelationsmatrix für die Koordinaten vorhanden."));
    return false;
  }
  // Must be taken before the clear below; each later return restores it explicitly.
  const input::ScreenSnapshot saved;
  input::ReaderScreen out;
  out.clear();
  out.setColour(input::kColourHeading);
  out.writeLine("Berechnung der Koordinaten...");
  out.setColour(input::kColourText);
  platform::present();

  // The result is built in a local matrix. If its allocation fails, the set still has its earlier
  // loadings and flags.
  Matrix loadings;
  if (!AllocMatrix(loadings, n, n)) {
    tui::ShowText(MatrixOutOfMemoryText());
    saved.restore();
    return false;
  }
  ShowFactorNotes(input::FactorTriangular(set.corrMatrix, loadings, n));
  const std::string singular = input::SingularityNote(set.corrMatrix, loadings, n, set.varNames, set.caseCount);
  if (!singular.empty()) tui::ShowText(singular);
  // The old loadings are released only now, when the new ones are complete and their notes have
  // been shown.
  FreeMatrix(set.loadings, n);
  set.loadings = std::move(loadings);
  // The factoring yields a square matrix, with as many axes as variables.
  set.axisCount = n;
  set.loaded = true;
  set.sumsDirty = true;

  input::ReaderScreen::writeAt(1, 24, cp("Koordinaten sind berechnet.Bitte Enter drücken..."), input::kColourText);
  platform::present();
  if (set.options.rawDebug) tui::WaitEnter();
  saved.restore();
  return true;
}

}  // namespace zk
