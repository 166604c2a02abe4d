// The report document of one level; see report_model.h. The journal's values are read by the
// names the commands record them under (matrix/factor_commands.cpp, shell/tests_commands.cpp).
#include "output/report_model.h"

#include <cmath>
#include <cstdio>

#include "output/main_factor_order.h"
#include "output/small_values.h"
#include "platform/cp437.h"

namespace zk::report {

namespace {

// Builds the report as a list of headings, paragraphs and tables, which the format writers then
// render. BuildReport joins the sentence functions into the method paragraph and adds the result
// tables; each part is drawn from the input struct and its optional journal entries, and most
// parts without an entry are left out. Language choice goes through one Words object, and numbers
// become text here through Number, PValue and the small formatters, so the writers receive
// finished cells. Communalities and complexities are computed from the loadings, while the sums
// under the loadings table are taken from the input.
constexpr int kDecimals = 2;  // loadings, correlations, h², u², complexity, sums

// Called with both wordings at each place of use, so the German and English versions of a phrase
// stand side by side and have to be changed together.
struct Words {
  Language language;
  std::string operator()(const char* german, const char* english) const {
    return language == Language::German ? german : english;
  }
};

std::string fixed(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

// A setting or a small quantity as %g writes it ("0", "0.01", "1e-09"), with the language's decimal sign.
std::string general(double x, const char* format, Language language) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  std::string out = text;
  if (language == Language::German)
    for (char& c : out)
      if (c == '.') c = ',';
  return out;
}

// A journal entry's number, or NaN.
double value(const JournalEntry& e, const char* cp437Name) { return e.number(cp(cp437Name), std::nan("")); }
bool has(const JournalEntry& e, const char* name) { return e.find(cp(name)) != nullptr; }
// Flags are stored in the journal as the German word "ja", whatever language the report is written
// in.
bool yes(const JournalEntry& e, const char* name) { return e.setting(cp(name)) == "ja"; }
std::string words(const JournalEntry& e, const char* name) { return toUtf8(e.setting(cp(name))); }
// For counts that the journal holds as doubles. A missing entry arrives as NaN from value() and
// shows as "?", so the sentence around it stays complete.
std::string whole(double x) { return std::isnan(x) ? "?" : fixed(x, 0); }

std::string cases(long long n, const Words& w) {
  return std::to_string(n) + (n == 1 ? w(" Fall", " case") : w(" Fälle", " cases"));
}

// Anything other than "PAF" and "ML" is named as Minres, so a new extraction method needs its own
// line here.
std::string methodName(const std::string& method, const Words& w) {
  if (method == "PAF") return w("Hauptachsen-Faktorenanalyse (PAF)", "principal axis factoring (PAF)");
  if (method == "ML") return w("Maximum Likelihood (ML)", "maximum likelihood (ML)");
  return w("Minres (ungewichtete kleinste Quadrate)", "minimum residual (unweighted least squares)");
}

// "Die Daten: …" — the data file, N, the variables and the correlations.
std::string dataSentence(const Input& in, const Words& w) {
  std::string s = w("Daten: ", "Data: ") + in.dataFile;
  // A count of zero or less means that N is not known; the remark on listwise exclusion depends on
  // it and is left out as well.
  if (in.cases > 0) {
    s += ", N = " + cases(in.cases, w);
    if (in.casesFromRawData)
      s += w(" (Fälle mit einem fehlenden Wert wurden listenweise ausgeschlossen)",
             " (cases with any missing value were excluded listwise)");
  }
  s += w(". Variablen im Datensatz: ", ". Variables in the data set: ") + std::to_string(in.dataVariables) +
       w(", in der Analyse: ", ", in the analysis: ") + std::to_string(in.p) + ". ";
  if (!in.correlationType.empty()) s += w("Korrelationen: ", "Correlations: ") + in.correlationType + ". ";
  return s;
}

// Without a model entry the text must not suggest an extraction, so it names the origin of the
// initial loadings instead. With one it gives the method, the number of factors, the outcome of
// the iteration and any Heywood cases.
std::string modelSentence(const Input& in, const Words& w) {
  if (!in.model) {
    const std::string start = in.choleskyStart
                                  ? w(" (der untere Dreiecksfaktor der Cholesky-Zerlegung der Korrelationsmatrix)",
                                      " (the lower triangular Cholesky factor of the correlation matrix)")
                                  : w(" (wie aus der Systemdatei geladen)", " (as loaded from the system file)");
    return w("Die Ladungen sind die Ausgangsladungen", "The loadings are the initial loadings") + start +
           w(" mit den unten genannten Rotationen; es wurde kein Faktorenmodell geschätzt. ",
             " with the rotations named below; no common-factor model was fitted. ");
  }
  const JournalEntry& m = *in.model;
  const std::string method = words(m, "Methode");
  std::string s = w("Extraktion: ", "Extraction: ") + methodName(method, w) + w(" mit ", " with ") + whole(value(m, "Faktoren")) +
                  w(" Faktoren; ", " factors; ");
  const std::string iterations = whole(value(m, "Iterationen"));
  s += yes(m, "konvergiert") ? w("konvergiert nach ", "converged after ") + iterations + w(" Iterationen", " iterations")
                             : w("nicht konvergiert nach ", "not converged after ") + iterations + w(" Iterationen", " iterations");
  // The entry's own settings decide which detail is given: the tolerance on the communalities if
  // one is recorded, otherwise the lower bound of the uniquenesses, otherwise neither.
  if (has(m, "Toleranz")) {
    s += w(" (Änderung der Kommunalitäten unter ", " (change of the communalities below ") +
         general(value(m, "Toleranz"), "%g", w.language) + ")";
  } else if (has(m, "Uniqueness-Untergrenze")) {
    s += w(" (Untergrenze der Uniqueness ", " (lower bound of the uniquenesses ") +
         Number(value(m, "Uniqueness-Untergrenze"), 3, true, w.language) + ")";
  }
  s += ". ";
  const std::string heywood = words(m, "Heywood-Fall");
  if (!heywood.empty()) s += w("Heywood-Fall (Kommunalität 1) bei: ", "Heywood case (communality 1) for: ") + heywood + ". ";
  return s;
}

// Describes one oblique rotation. The parameters m, γ, ε and the target threshold appear only when
// the entry has them, so one function serves the different rotations. Only the name "Zielrotation"
// is translated; other names are printed as recorded.
std::string obliqueSentence(const JournalEntry& o, const Words& w) {
  const std::string kind = words(o, "Rotation");
  const Language l = w.language;
  std::string s = w("Rotation: ", "Rotation: ") + (kind == "Zielrotation" ? std::string(w("Zielrotation", "target rotation")) : kind);
  if (has(o, "m")) s += " (m = " + general(value(o, "m"), "%g", l) + ")";
  if (has(o, "Gamma")) s += " (γ = " + general(value(o, "Gamma"), "%g", l) + ")";
  if (has(o, "Epsilon")) s += " (ε = " + general(value(o, "Epsilon"), "%g", l) + ")";
  if (has(o, "Zielschwelle"))
    s += w(" (Ziel 1 ab |λ| ≥ ", " (target 1 from |λ| ≥ ") + general(value(o, "Zielschwelle"), "%g", l) + ")";
  s += yes(o, "Kaiser-Normierung") ? w(", mit Kaiser-Normierung", ", with Kaiser normalisation")
                                   : w(", ohne Kaiser-Normierung", ", without Kaiser normalisation");
  // A recorded criterion value marks a rotation found by gradient projection, and only then are
  // the starts, seed, gradient norm and tolerance read. Other rotations are described as a Varimax
  // followed by a fit to the power target.
  if (has(o, "Kriterium")) {
    char seed[32];
    std::snprintf(seed, sizeof seed, "%.0f", value(o, "Startwert des Zufallsgenerators"));
    const std::string norm = general(value(o, "Gradientennorm"), "%.1e", l), tolerance = general(value(o, "Toleranz"), "%g", l);
    s += w("; Gradientenprojektion von der Einheitsmatrix und ", "; gradient projection from the identity and ") +
         whole(value(o, "Zufallsstarts")) + w(" zufälligen orthogonalen Starts (Startwert ", " random orthogonal starts (seed ") +
         seed + "); " + whole(value(o, "Starts mit bestem Wert")) + w(" von ", " of ") + whole(value(o, "Starts")) +
         w(" Starts erreichten den besten Kriteriumswert ", " starts reached the best criterion value ") +
         general(value(o, "Kriterium"), "%.6f", l) + "; ";
    s += yes(o, "konvergiert") ? std::string(w("konvergiert", "converged")) : std::string(w("nicht konvergiert", "not converged"));
    s += w(" (Gradientennorm ", " (gradient norm ") + norm + w(" nach ", " after ") + whole(value(o, "Iterationen")) +
         w(" Iterationen, Toleranz ", " iterations, tolerance ") + tolerance + ")";
  } else {
    s += w("; Varimax mit Kaiser-Normierung, dann Kleinste-Quadrate-Anpassung an das Potenzziel",
           "; Kaiser-normalised Varimax, then a least-squares fit to the power target");
  }
  return s + ". ";
}

// Lists the orthogonal rotations in the order of the input, separated by semicolons, each with its
// axes and normalisation. An empty list adds nothing to the paragraph.
std::string rotationsSentence(const Input& in, const Words& w) {
  if (in.rotations.empty()) return {};
  std::string s = w("Orthogonale Rotationen: ", "Orthogonal rotations: ");
  for (std::size_t i = 0; i < in.rotations.size(); ++i) {
    const JournalEntry& r = in.rotations[i];
    if (i) s += "; ";
    s += words(r, "Rotation") + w(" auf Achsen ", " of axes ") + words(r, "Achsen");
    s += yes(r, "Kaiser-Normierung") ? w(", mit Kaiser-Normierung", ", with Kaiser normalisation")
                                     : w(", ohne Kaiser-Normierung", ", without Kaiser normalisation");
    if (yes(r, "Gewichtung mit Std.-Abw.")) s += w(", gewichtet mit den Standardabweichungen", ", weighted by the standard deviations");
  }
  return s + ". ";
}

// The factor-number panel: each method's suggestion under its journal name, the range and median.
std::string factorPanelSentence(const JournalEntry& e, const Words& w) {
  struct Method {
    // It has to match the recorded name exactly, since a name that is not found shows as a dash.
    // The printed names are kept apart from it and may change freely.
    const char* journal;  // the name the panel records it under
    const char* german;
    const char* english;
  };
  static constexpr Method kMethods[] = {
      {"Parallelanalyse (Komponenten)", "Parallelanalyse (Komponenten)", "parallel analysis (components)"},
      {"Parallelanalyse (Faktoren)", "Parallelanalyse (Faktoren)", "parallel analysis (factors)"},
      {"MAP", "MAP", "MAP"},
      {"EKC", "empirisches Kaiser-Kriterium", "empirical Kaiser criterion"},
      {"Chi²-Test (p > .05)", "χ²-Test (p > .05)", "χ² test (p > .05)"},
      {"RMSEA ≤ .05", "RMSEA ≤ .05", "RMSEA ≤ .05"},
      {"BIC-Minimum", "BIC-Minimum", "BIC minimum"},
      {"Hull", "Hull-Methode", "Hull method"},
  };
  const Language l = w.language;
  std::string s = w("Anzahl der Faktoren nach mehreren Methoden (", "Number of factors by several methods (") +
                  whole(value(e, "Wiederholungen")) + w(" Wiederholungen, ", " replications, ") +
                  Number(value(e, "Perzentil"), 0, false, l) + w(". Perzentil, Startwert ", "th percentile, seed ") +
                  words(e, "Startwert des Zufallsgenerators") + "): ";
  for (std::size_t m = 0; m < std::size(kMethods); ++m) {
    const double k = value(e, kMethods[m].journal);
    // A method without a number stays in the list with a dash, so the reader sees that it gave no
    // suggestion.
    s += (m ? ", " : "") + w(kMethods[m].german, kMethods[m].english) + " " + (std::isnan(k) ? std::string("–") : whole(k));
  }
  // The range is read under the same condition as the median, so the three values are expected to
  // be recorded together.
  if (has(e, "Median"))
    s += w("; Spannweite ", "; range ") + whole(value(e, "Spannweite von")) + "–" + whole(value(e, "Spannweite bis")) +
         w(", Median ", ", median ") + whole(value(e, "Median"));
  return s + ". ";
}

// The three sources are independent of each other: each adds its sentence when its entry is
// present, and with none of them the result is empty.
std::string retentionSentence(const Input& in, const Words& w) {
  std::string s;
  const Language l = w.language;
  if (in.parallel) {
    const JournalEntry& p = *in.parallel;
    // The seed is recorded in words: as a number it would lose its last digits.
    std::string seed = words(p, "Startwert des Zufallsgenerators");
    // Falls back to the numeric value when the entry has no seed in words.
    if (seed.empty()) seed = whole(value(p, "Startwert des Zufallsgenerators"));
    s += w("Parallelanalyse (Horn) mit ", "Parallel analysis (Horn) with ") + whole(value(p, "Wiederholungen")) +
         w(" Wiederholungen, ", " replications, ") + Number(value(p, "Perzentil"), 0, false, l) +
         w(". Perzentil, Startwert ", "th percentile, seed ") + seed + w(" (je Wiederholung plus ihre Nummer)", " (plus the replication's number)") +
         w(": Vorschlag ", ": suggests ") + whole(value(p, "Vorschlag")) + w(" Faktoren. ", " factors. ");
  }
  if (in.map)
    s += w("MAP-Test (Velicer): Vorschlag ", "MAP test (Velicer): suggests ") + whole(value(*in.map, "Vorschlag")) +
         w(" Faktoren. ", " factors. ");
  if (in.factorPanel) s += factorPanelSentence(*in.factorPanel, w);
  return s;
}

// KMO is given in any case, the Bartlett test only when its χ² is recorded. PValue brings its own
// sign, so the text reads "p < .001" or "p = .023".
std::string adequacySentence(const JournalEntry& a, const Words& w) {
  const Language l = w.language;
  std::string s = "Kaiser-Meyer-Olkin: KMO = " + Number(value(a, "KMO"), kDecimals, true, l);
  if (has(a, "Bartlett Chi²")) {
    s += w("; Bartlett-Test auf Sphärizität: ", "; Bartlett's test of sphericity: ") + "χ²(" + whole(value(a, "Bartlett df")) +
         ") = " + Number(value(a, "Bartlett Chi²"), 2, false, l) + ", p " + PValue(value(a, "Bartlett p"), l);
  }
  return s + ". ";
}

// An interval of two bounded numbers: "[.41, .63]", in German "[0,41; 0,63]" (a comma there is the
// decimal sign).
std::string boundedInterval(double lower, double upper, int decimals, Language l) {
  return "[" + Number(lower, decimals, true, l) + (l == Language::German ? "; " : ", ") + Number(upper, decimals, true, l) + "]";
}

// The bootstrap's interval of variable `name` (UTF-8) on factor j as "[.41, .63]"; "" when the
// bootstrap did not cover it.
std::string bootstrapInterval(const Input& in, const std::string& name, int j, Language l) {
  if (!in.bootstrap) return "";
  const JournalValue* lower = in.bootstrap->find("unten");
  const JournalValue* upper = in.bootstrap->find("oben");
  // The bounds are stored as matrices with one column per factor. Another column count belongs to
  // a solution with a different number of factors, so its intervals must not be put beside these
  // loadings.
  if (!lower || !upper || lower->columns != in.k || upper->columns != in.k) return "";
  const std::string names = toUtf8(in.bootstrap->setting("Variablennamen"));
  int row = 0;
  // Finds the row by name, because the bootstrap keeps its own list of variables, separated by
  // tabs. For "B" in "A\tB\tC" the first pass compares "A" and moves start to 2, the second
  // compares "B" and stops with row = 1. When no tab is left and the last name differs, the
  // variable was not covered.
  for (std::size_t start = 0;; ++row) {
    const std::size_t end = names.find('\t', start);
    if (names.substr(start, end == std::string::npos ? std::string::npos : end - start) == name) break;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
  if (row >= lower->rows) return "";
  // The matrix is stored row by row: row 1, k = 3 and j = 2 give element 5.
  const auto e = static_cast<std::size_t>(row * in.k + j);
  return boundedInterval(lower->numbers[e], upper->numbers[e], kDecimals, l);
}

// Reports both the resamples drawn and those used, as the two numbers can differ. The level is
// recorded as a fraction, so 0.95 is printed as 95.
std::string bootstrapSentence(const JournalEntry& b, const Words& w) {
  const std::string level = general(value(b, "Niveau") * 100.0, "%g", w.language);  // 97.5 stays 97.5
  return w("Die Intervalle der Ladungen sind Perzentil-Intervalle (", "The intervals of the loadings are percentile intervals (") +
         level + w(" %) aus ", "%) from ") + whole(value(b, "Stichproben")) +
         w(" Bootstrap-Stichproben der Fälle (", " bootstrap resamples of the cases (") + whole(value(b, "verwendet")) +
         w(" verwendet; jede Lösung nach Spaltenfolge und Vorzeichen größter Kongruenz auf die gezeigte ausgerichtet). ",
           " used; each solution aligned to the one shown by the column order and signs of largest congruence). ");
}

std::string reliabilitySentence(const JournalEntry& r, const Words& w) {
  const Language l = w.language;
  // A polychoric load records the standardised (ordinal) α only.
  std::string s = has(r, "Alpha")
                      ? w("Reliabilität: Cronbachs α = ", "Reliability: Cronbach's α = ") + Number(value(r, "Alpha"), kDecimals, true, l) +
                            w(" (standardisiert ", " (standardised ") + Number(value(r, "Alpha standardisiert"), kDecimals, true, l) + ")"
                      : w("Reliabilität: ordinales α = ", "Reliability: ordinal α = ") +
                            Number(value(r, "Alpha standardisiert"), kDecimals, true, l) +
                            w(" (aus den polychorischen Korrelationen)", " (from the polychoric correlations)");
  // Omega_h stands for the whole Schmid-Leiman result: when it is recorded, ω_t and ECV are read
  // without a test of their own.
  if (has(r, "Omega_h"))
    s += w("; aus der Schmid-Leiman-Lösung ω_h = ", "; from the Schmid–Leiman solution ω_h = ") +
         Number(value(r, "Omega_h"), kDecimals, true, l) + ", ω_t = " + Number(value(r, "Omega_t"), kDecimals, true, l) +
         ", ECV = " + Number(value(r, "ECV"), kDecimals, true, l);
  return s + ". ";
}

// Returns exactly k names. Factors beyond the given names are numbered by position, so with two
// names and k = 3 the third column is headed "F3".
std::vector<std::string> factorHeader(const Input& in) {
  std::vector<std::string> h;
  for (int j = 0; j < in.k; ++j)
    h.push_back(j < static_cast<int>(in.factors.size()) ? in.factors[static_cast<std::size_t>(j)] : "F" + std::to_string(j + 1));
  return h;
}

// Decides whether the loadings table gets a label column. Labels that are empty or only repeat the
// variable's name do not count, as the column would tell the reader nothing. The names must reach
// at least as far as the labels.
bool hasLabels(const Input& in) {
  for (std::size_t i = 0; i < in.labels.size(); ++i)
    if (!in.labels[i].empty() && in.labels[i] != in.names[i]) return true;
  return false;
}

// Element (i, j) of a matrix stored row by row; columns is the row length, so the same helper
// reads the loadings (k columns) and Φ (k by k). The indexes are not checked.
double at(const std::vector<double>& m, int columns, int i, int j) {
  return m[static_cast<std::size_t>(i) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(j)];
}

// Builds Table 1 with one row per variable: name, optional label, k loadings, then h², u² and
// complexity. Header, body and foot rows must have the same number of cells, so a new column has
// to be added in all three places.
Table loadingsTable(const Input& in, const Settings& settings, const Words& w) {
  const Language l = w.language;
  Table t;
  t.id = "loadings";
  t.caption = w("Tabelle 1", "Table 1");
  t.title = (in.phi.empty() ? w("Faktorladungen", "Factor loadings") : w("Mustermatrix", "Pattern matrix")) +
            std::string(": ") + in.levelTitle;
  const bool labels = hasLabels(in);
  t.header.push_back("Variable");
  if (labels) t.header.push_back(w("Label", "Label"));
  // The writers use this count for the left-aligned text columns, and the LaTeX writer also merges
  // the first two cells of the foot rows when it is 2. It has to agree with the header built
  // above.
  t.stubColumns = labels ? 2 : 1;
  for (const std::string& f : factorHeader(in)) t.header.push_back(f);
  t.header.insert(t.header.end(), {"h²", "u²", w("Komplexität", "Complexity")});
  // Both vectors are indexed by variable, not by printed row, so they are read with i below even
  // when the rows are sorted.
  const std::vector<double> h2 = Communalities(in), complexity = Complexities(in);
  for (int i : RowOrder(in, settings)) {
    std::vector<std::string> row{in.names[static_cast<std::size_t>(i)]};
    if (labels) row.push_back(in.labels[static_cast<std::size_t>(i)]);
    for (int j = 0; j < in.k; ++j) {
      const double x = at(in.loadings, in.k, i, j);
      // A suppressed loading leaves an empty cell, which keeps the later columns in place; its
      // bootstrap interval is dropped with it.
      if (BelowThreshold(x, kDecimals, settings.cutoff)) {
        row.emplace_back();
        continue;
      }
      const std::string interval = bootstrapInterval(in, in.names[static_cast<std::size_t>(i)], j, l);
      row.push_back(Number(x, kDecimals, true, l) + (interval.empty() ? "" : " " + interval));
    }
    const double h = h2[static_cast<std::size_t>(i)];
    row.push_back(Number(h, kDecimals, true, l));
    row.push_back(Number(1.0 - h, kDecimals, true, l));
    // Not bounded by 1, as a complexity starts at 1 and grows with the number of factors involved,
    // so it is formatted without removing a leading zero.
    row.push_back(Number(complexity[static_cast<std::size_t>(i)], kDecimals, false, l));
    t.rows.push_back(std::move(row));
  }
  // Sums and percentages can exceed 1, so they too keep their leading zero. A factor without a
  // value gets an empty cell.
  const auto footRow = [&](const char* german, const char* english, const std::vector<double>& values, int decimals) {
    std::vector<std::string> row{w(german, english)};
    if (labels) row.emplace_back();
    for (int j = 0; j < in.k; ++j)
      row.push_back(j < static_cast<int>(values.size()) ? Number(values[static_cast<std::size_t>(j)], decimals, false, l) : "");
    // Fills the columns h², u² and complexity, for which these rows have no value.
    row.insert(row.end(), 3, std::string());
    t.footRows.push_back(std::move(row));
  };
  footRow("SS-Ladungen", "SS loadings", in.ssLoadings, kDecimals);
  footRow("% Varianz", "% of variance", in.percent, 1);
  footRow("kumuliert %", "Cumulative %", in.cumulative, 1);
  std::string note = w("Anmerkung. ", "Note. ");
  if (settings.cutoff > 0.0)
    note += w("Ladungen unter |", "Loadings below |") + std::string("λ| = ") + Number(settings.cutoff, kDecimals, true, l) +
            w(" sind nicht gezeigt. ", " are not shown. ");
  if (settings.sortByMainFactor)
    note += w("Die Variablen sind nach ihrem Hauptfaktor gruppiert und darin nach der Größe der Ladung geordnet. ",
              "The variables are grouped by their main factor and ordered by the size of the loading within a group. ");
  note += w("h² = Kommunalität, u² = 1 − h² (Uniqueness), Komplexität nach Hofmann. ",
            "h² = communality, u² = 1 − h² (uniqueness), complexity after Hofmann. ");
  if (!in.phi.empty())
    note += w("h² = diag(P Φ Pᵀ). Die Faktoren sind korreliert: die Varianzanteile überschneiden sich und addieren sich nicht zur "
              "gemeinsamen Varianz.",
              "h² = diag(P Φ Pᵀ). The factors are correlated: their shares of variance overlap and do not add up to the "
              "common variance.");
  t.note = note;
  return t;
}

// Serves both Φ and the structure matrix: the columns are always the k factors, while the rows are
// either factors (k of them) or variables (p of them), as rowsAreVariables says. With factor rows,
// rows must not exceed k. Variables appear in input order, independent of the sorting of the
// loadings table.
Table squareTable(const Input& in, const Words& w, const std::vector<double>& values, int rows, const char* id,
                  std::string caption, std::string title, bool rowsAreVariables) {
  Table t;
  t.id = id;
  t.caption = std::move(caption);
  t.title = std::move(title);
  const std::vector<std::string> factors = factorHeader(in);
  t.header.push_back(rowsAreVariables ? "Variable" : w("Faktor", "Factor"));
  for (const std::string& f : factors) t.header.push_back(f);
  for (int i = 0; i < rows; ++i) {
    std::vector<std::string> row{rowsAreVariables ? in.names[static_cast<std::size_t>(i)] : factors[static_cast<std::size_t>(i)]};
    for (int j = 0; j < in.k; ++j) row.push_back(Number(at(values, in.k, i, j), kDecimals, true, w.language));
    t.rows.push_back(std::move(row));
  }
  return t;
}

// The rows depend on what the model entry holds: with a χ² the full set of indices, without one
// the degrees of freedom if recorded. RMSR closes the table in both cases.
Table fitTable(const JournalEntry& m, const Words& w, std::string caption) {
  const Language l = w.language;
  Table t;
  t.id = "fit";
  t.caption = std::move(caption);
  t.title = w("Modellgüte", "Model fit");
  t.header = {w("Kennwert", "Index"), w("Wert", "Value")};
  if (has(m, "Chi²")) {
    t.rows.push_back({"χ²", Number(value(m, "Chi²"), 2, false, l)});
    t.rows.push_back({"df", whole(value(m, "df"))});
    const double p = value(m, "p");
    // PValue would write "= .031", which is wrong in a table cell, so it is used only for the "<
    // .001" case; 0.0312 goes through Number and shows as ".031".
    t.rows.push_back({"p", p < 0.001 ? PValue(p, l) : Number(p, 3, true, l)});
    t.rows.push_back({"RMSEA", Number(value(m, "RMSEA"), 3, true, l)});
    t.rows.push_back({w("RMSEA 90 %-KI", "RMSEA 90% CI"),
                      boundedInterval(value(m, "RMSEA 90% unten"), value(m, "RMSEA 90% oben"), 3, l)});
    // TLI can exceed 1, so it is not treated as a bounded number and keeps its leading zero in
    // English.
    t.rows.push_back({"TLI", Number(value(m, "TLI"), 3, false, l)});
    t.rows.push_back({"BIC", Number(value(m, "BIC"), 2, false, l)});
  } else if (has(m, "df")) {
    t.rows.push_back({"df", whole(value(m, "df"))});
  }
  t.rows.push_back({"RMSR", Number(value(m, "RMSR"), 3, true, l)});
  // For an ML solution the missing test calls for an explanation, which takes the place of the
  // note on RMSR.
  if (!has(m, "Chi²") && words(m, "Methode") == "ML")
    t.note = w("Anmerkung. Ohne Fallzahl oder Freiheitsgrade kein χ²-Test.", "Note. No χ² test without a number of cases or degrees of freedom.");
  else
    t.note = w("Anmerkung. RMSR = Wurzel des mittleren Quadrats der Residualkorrelationen außerhalb der Diagonale.",
               "Note. RMSR = root mean square of the off-diagonal residual correlations.");
  return t;
}

Block heading(std::string text) { return Block{Block::Kind::Heading, std::move(text), {}}; }
// The sentence functions end their text with a blank so that they can be joined directly; the one
// left at the end is removed here.
Block paragraph(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return Block{Block::Kind::Paragraph, std::move(text), {}};
}
Block tableBlock(Table t) { return Block{Block::Kind::Table, {}, std::move(t)}; }

}  // namespace

// Formats a number for print. NaN becomes a dash. In English a bounded number loses its leading
// zero: -0.42 gives "-.42" and 1 stays "1.00", while German keeps the zero and writes "-0,42".
// Callers set bounded for quantities that normally stay within -1 and 1.
std::string Number(double x, int decimals, bool bounded, Language language) {
  if (std::isnan(x)) return "–";
  std::string text = fixed(x, decimals);
  // True when only zeros follow the sign: -0.004 with two decimals is printed as "-0.00" and
  // becomes "0.00". This has to run before the decimal comma is set, since the search knows only
  // the point.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);  // "-0.00"
  if (bounded && language == Language::English) {
    const std::size_t zero = text[0] == '-' ? 1 : 0;
    // The test for a following point protects a plain "0", as printed with no decimals, from
    // becoming an empty text.
    if (text.size() > zero + 1 && text[zero] == '0' && text[zero + 1] == '.') text.erase(zero, 1);
  }
  if (language == Language::German)
    for (char& c : text)
      if (c == '.') c = ',';
  return text;
}

// The result includes its relation sign, so callers write just "p " before it: 0.0004 gives "<
// .001" in English and 0.023 gives "= .023".
std::string PValue(double p, Language language) {
  if (p < 0.001) return "< " + Number(0.001, 3, true, language);
  return "= " + Number(p, 3, true, language);
}

// Returns variable indexes in printing order, not ranks: the first element is the variable shown
// in the first row. Unsorted, this is 0 to p - 1.
std::vector<int> RowOrder(const Input& in, const Settings& settings) {
  if (settings.sortByMainFactor) return MainFactorOrder(in.loadings, in.p, in.k);
  std::vector<int> order;
  for (int i = 0; i < in.p; ++i) order.push_back(i);
  return order;
}

// Computes the diagonal of P Φ Pᵀ. With loadings .6 and .5 and a factor correlation of .3 this
// gives .36 + .25 + 2 · .09 = .79. Unless phi has exactly k · k elements the factors count as
// uncorrelated, and the same row gives .61.
std::vector<double> Communalities(const Input& in) {
  std::vector<double> h(static_cast<std::size_t>(in.p), 0.0);
  const bool oblique = in.phi.size() == static_cast<std::size_t>(in.k) * static_cast<std::size_t>(in.k) && !in.phi.empty();
  for (int i = 0; i < in.p; ++i) {
    double sum = 0.0;
    for (int a = 0; a < in.k; ++a)
      for (int b = 0; b < in.k; ++b) {
        if (!oblique && a != b) continue;
        const double phi = oblique ? at(in.phi, in.k, a, b) : 1.0;
        sum += at(in.loadings, in.k, i, a) * phi * at(in.loadings, in.k, i, b);
      }
    h[static_cast<std::size_t>(i)] = sum;
  }
  return h;
}

// Divides the squared sum of the squared loadings by the sum of their fourth powers. A variable
// loading on one factor only gets 1; loadings of .6 and .6 give .72² / .2592 = 2.
std::vector<double> Complexities(const Input& in) {
  std::vector<double> c(static_cast<std::size_t>(in.p), 0.0);
  for (int i = 0; i < in.p; ++i) {
    double s2 = 0.0, s4 = 0.0;
    for (int j = 0; j < in.k; ++j) {
      const double x2 = at(in.loadings, in.k, i, j) * at(in.loadings, in.k, i, j);
      s2 += x2;
      s4 += x2 * x2;
    }
    // A row of zero loadings has no complexity; the NaN avoids dividing by zero and is printed as
    // a dash.
    c[static_cast<std::size_t>(i)] = s4 > 0.0 ? s2 * s2 / s4 : std::nan("");
  }
  return c;
}

// The extension is given without its point: "studie" and "html" give "studie_bericht.html".
std::string ReportPath(const std::string& fileBase, const std::string& extension) {
  return fileBase + "_bericht." + extension;
}

// Puts the document together in reading order: the method paragraph, then adequacy, reliability
// and the tables. The optional entries are tested here before they are dereferenced, as the
// functions taking a JournalEntry expect one that exists.
Document BuildReport(const Input& in, const Settings& settings) {
  const Words w{settings.language};
  Document d;
  d.language = settings.language;
  d.title = w("Ergebnisbericht: ", "Results report: ") + in.levelTitle;

  d.blocks.push_back(heading(w("Methode", "Method")));
  // The sentences follow the course of the analysis: data, extraction, orthogonal rotations, then
  // the oblique one.
  std::string methods = dataSentence(in, w) + modelSentence(in, w) + rotationsSentence(in, w);
  if (in.oblique) methods += obliqueSentence(*in.oblique, w);
  methods += retentionSentence(in, w);
  if (in.bootstrap) methods += bootstrapSentence(*in.bootstrap, w);
  methods += w("Berechnet mit Zelkoran", "Computed with Zelkoran") + (in.version.empty() ? std::string() : " " + in.version) + ".";
  d.blocks.push_back(paragraph(methods));

  d.blocks.push_back(heading(w("Ergebnisse", "Results")));
  if (in.adequacy) d.blocks.push_back(paragraph(adequacySentence(*in.adequacy, w)));
  if (in.reliability) d.blocks.push_back(paragraph(reliabilitySentence(*in.reliability, w)));
  d.blocks.push_back(tableBlock(loadingsTable(in, settings, w)));
  // The loadings table carries the fixed number 1, so counting goes on from 2.
  int number = 2;
  // Each call uses up a number, so it may be made only for a table that is really added. Without Φ
  // the structure matrix becomes Table 2, with Φ it is Table 3.
  const auto caption = [&] { return std::string(w("Tabelle ", "Table ")) + std::to_string(number++); };
  if (!in.phi.empty())
    d.blocks.push_back(tableBlock(squareTable(in, w, in.phi, in.k, "phi", caption(), w("Faktorkorrelationen (Φ)", "Factor correlations (Φ)"), false)));
  if (settings.structure) {
    std::vector<double> s(static_cast<std::size_t>(in.p) * static_cast<std::size_t>(in.k), 0.0);
    const bool oblique = !in.phi.empty();
    for (int i = 0; i < in.p; ++i)
      for (int j = 0; j < in.k; ++j) {
        double sum = 0.0;
        // Loadings .6 and .5 with a factor correlation of .3 give .6 + .15 = .75 for the first
        // factor. Without Φ the comparison a == j acts as the identity matrix, and the structure
        // equals the loadings.
        for (int a = 0; a < in.k; ++a) sum += at(in.loadings, in.k, i, a) * (oblique ? at(in.phi, in.k, a, j) : a == j);
        s[static_cast<std::size_t>(i * in.k + j)] = sum;
      }
    Table t = squareTable(in, w, s, in.p, "structure", caption(), w("Strukturmatrix (S = P Φ)", "Structure matrix (S = P Φ)"), true);
    d.blocks.push_back(tableBlock(std::move(t)));
  }
  // Initial loadings without a fitted model have no fit indices, so the table is then left out.
  if (in.model) d.blocks.push_back(tableBlock(fitTable(*in.model, w, caption())));
  return d;
}

}  // namespace zk::report
