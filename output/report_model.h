// The results report of one analysis level, apart from its format: what the level is (the
// loadings of its marked part with names, labels and axis headings, Φ of an oblique solution,
// the explained variance) and the journal's results on its chain, turned into a document of
// headings, paragraphs and tables in German or English with APA-style numbers. The formatters
// report_html.*, report_rtf.*, report_latex.* and report_markdown.* write it; the Umgebung
// menu's "Ergebnisbericht" fills it from the live set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dataset/journal.h"

namespace zk::report {

enum class Language { German, English };

struct Settings {
  Language language = Language::German;
  double cutoff = 0.30;        // loadings with |value| below it are left blank; 0: all shown
  bool sortByMainFactor = true;
  bool structure = false;      // the structure matrix S = PΦ as a table of its own
};

// Everything the report says, in plain values; the texts are UTF-8.
struct Input {
  std::string dataFile;        // the file the data set was read from
  std::string levelTitle;      // the title of the level's matrix ("Oblimin-Muster (Gamma=0)")
  long long cases = 0;         // 0: unknown
  bool casesFromRawData = false;  // the correlations were computed from cases (listwise deletion)
  int dataVariables = 0;       // variables of the data set
  std::string correlationType; // "Pearson", a covariance, …
  bool choleskyStart = false;  // the first loadings are the Cholesky factor of R (not loadings of a system file)
  std::vector<std::string> names, labels, factors;  // p names and labels, k axis headings
  int p = 0, k = 0;
  std::vector<double> loadings;  // p × k row-major: the pattern of an oblique solution
  std::vector<double> phi;       // k × k, empty for orthogonal factors
  // The explained variance per factor as "Varianzaufklärung" gives it.
  std::vector<double> ssLoadings, percent, cumulative;
  // The journal's results on the level's chain; empty where none was computed.
  std::optional<JournalEntry> model, oblique, adequacy, parallel, map, factorPanel;
  // The bootstrap intervals of the level's loadings and the reliability of its variables.
  std::optional<JournalEntry> bootstrap, reliability;
  std::vector<JournalEntry> rotations;  // orthogonal rotation commands on the chain, oldest first
  std::string version;           // the program's version text
};

// One table of the document: column headings, body rows and the rows under a rule below it
// (the sums), every cell already as text. The first `stubColumns` columns are text (left).
struct Table {
  std::string id;       // "loadings", "phi", "structure", "fit"
  std::string caption;  // "Tabelle 1" / "Table 1"
  std::string title;    // the table's title line
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<std::string>> footRows;
  int stubColumns = 1;
  std::string note;     // under the table; empty for none
};

struct Block {
  enum class Kind { Heading, Paragraph, Table } kind = Kind::Paragraph;
  std::string text;  // Heading, Paragraph
  Table table;       // Table
};

struct Document {
  Language language = Language::German;
  std::string title;
  std::vector<Block> blocks;
};

Document BuildReport(const Input& input, const Settings& settings);

// Numbers as APA prints them: `decimals` places, a decimal comma in German, no leading zero in
// English when `bounded` (the value cannot exceed 1 in size), "-" for negatives.
std::string Number(double x, int decimals, bool bounded, Language language);
// A p value: three places, "< .001" ("< 0,001") below .001.
std::string PValue(double p, Language language);

// The rows of the loadings table in the order the report prints them (0-based).
std::vector<int> RowOrder(const Input& input, const Settings& settings);
// h² of each variable: diag(P Φ Pᵀ), or the row's sum of squares for orthogonal factors.
std::vector<double> Communalities(const Input& input);
// Hofmann's complexity (Σλ²)² / Σλ⁴ of each row of the loadings.
std::vector<double> Complexities(const Input& input);

// The file name of the report beside the data: base + "_bericht." + extension.
std::string ReportPath(const std::string& fileBase, const std::string& extension);

}  // namespace zk::report
