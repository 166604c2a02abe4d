// How the raw-data loads of a run form their matrix: Pearson or polychoric correlations,
// listwise or pairwise deletion, and the codes that count as missing values. The run holds one
// record (RunState::tableChoices); the Datensatz I/O menu and the command line set it, every
// raw reader (input/) applies it.
#pragma once

#include <string>
#include <vector>

namespace zk {

enum class CorrelationKind { Pearson, Polychoric };
enum class MissingHandling { Listwise, Pairwise };

struct TableChoices {
  CorrelationKind correlation = CorrelationKind::Pearson;
  MissingHandling missing = MissingHandling::Listwise;
  std::vector<double> missingCodes;  // values that count as missing in every numeric column

  // Whether a load needs more than the listwise Pearson sums.
  bool needsPairSums() const {
    return correlation == CorrelationKind::Polychoric || missing == MissingHandling::Pairwise;
  }
};

// Reads a list of codes such as "-99, 999" or "-99;999" (blanks, commas and semicolons between
// them; a decimal point or, between blanks, a decimal comma is not taken). True with `codes`
// set (empty for an empty text); false when an entry is no number, with `bad` the entry.
bool ParseMissingCodes(const std::string& text, std::vector<double>& codes, std::string& bad);

// The codes as the prompt shows them again: "-99, 999".
std::string MissingCodesText(const std::vector<double>& codes);

}  // namespace zk
