// The reproduction script and its data files; see r_script.h. The script is UTF-8 and so are
// the literals here: they are written to the file as they stand, not shown on the screen.
#include "output/r_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"
#include "dataset/data_source.h"
#include "dataset/journal.h"
#include "dataset/run_state.h"
#include "output/r_chain.h"
#include "output/r_text.h"
#include "platform/calendar.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace zk {

namespace {

// Where the first loadings come from.
enum class Start { Values, Correlation, Loadings };

struct Plan {
  Start start = Start::Loadings;
  std::string startFile;  // the file name beside the script (no directory)
  std::string startText;  // its contents; for the cases, written as the source is read again
  bool casesLost = false; // the source no longer gave its cases: the correlations stand in
  bool surveyMatrix = false; // polychoric or pairwise: base R does not form it, the program's matrix stands in
  SourceMatrixInfo survey;   // how the program formed it (surveyMatrix)
  bool covariance = false;
  bool rotation = false;  // live = L0[origin, ·] · T holds
  // A CSV text table: the script reads the file itself (NAME_daten.csv stays the fallback).
  std::string csvFile;
  char delimiter = 0;
  std::vector<int> columns;
  long long cases = 0;
};

std::string csvField(std::string_view cp437) {
  std::string u = toUtf8(cp437), out = "\"";
  for (const char c : u) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// c(...) of the values, four to a line.
std::string rVector(const std::vector<double>& values) {
  std::string out = "c(";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += (i % 4 == 0) ? ",\n  " : ", ";
    out += RNumber(values[i]);
  }
  return out + ")";
}

std::string fileNameOf(std::string_view path) {
  const platform::PathParts p = platform::splitPath(path);
  return p.name + p.ext;
}

// NAME_daten.csv written as the source is read again: a header of names, then one line per
// case, through a temporary file. When the reader starts over, so does the file.
class CasesFile {
 public:
  CasesFile(std::string path, const std::vector<std::string>& names) : path_(std::move(path)), p_(names.size()) {
    for (std::size_t j = 0; j < p_; ++j) header_ += (j ? "," : "") + csvField(names[j]);
    header_ += "\n";
    restart();
  }
  void restart() {
    writer_.reset();  // an unfinished file is discarded
    writer_ = std::make_unique<platform::AtomicFileWriter>(path_);
    buffer_ = header_;
  }
  // Each value in the shortest form that reads back to the same double ("50.123", not
  // "50.122999999999998"), which is also quicker to write than 17 digits.
  void take(const double* x) {
    char digits[32];
    for (std::size_t j = 0; j < p_; ++j) {
      if (j) buffer_ += ',';
      if (std::isfinite(x[j])) buffer_.append(digits, std::to_chars(digits, digits + sizeof digits, x[j]).ptr);
      else buffer_ += "NA";
    }
    buffer_ += '\n';
    if (buffer_.size() >= kFlushBytes) flush();
  }
  // The completed file's writer, to be committed with the rest of the set.
  platform::AtomicFileWriter* finish() {
    flush();
    return writer_.get();
  }

 private:
  static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
  void flush() {
    writer_->write(buffer_);
    buffer_.clear();
  }
  std::string path_, header_, buffer_;
  std::size_t p_;
  std::unique_ptr<platform::AtomicFileWriter> writer_;
};

// A matrix with a name column: rows × columns, value(r, c) 0-based.
template <typename Value>
std::string namedCsv(const std::vector<std::string>& rowNames, const std::vector<std::string>& colNames, Value value) {
  std::string out = "\"\"";
  for (const std::string& c : colNames) out += "," + csvField(c);
  out += "\n";
  for (std::size_t r = 0; r < rowNames.size(); ++r) {
    out += csvField(rowNames[r]);
    for (std::size_t c = 0; c < colNames.size(); ++c) out += "," + RNumber(value(r, c));
    out += "\n";
  }
  return out;
}

std::vector<std::string> factorNames(int count) {
  std::vector<std::string> names;
  for (int a = 1; a <= count; ++a) names.push_back("F" + std::to_string(a));
  return names;
}

// With casesLost the source's cases are not to be had and the correlations are the start.
Plan makePlan(const RunState& run, std::string_view base, bool casesLost = false) {
  const AxisFrame& f = run.frame;
  const DataSource& src = run.source;
  const std::string name = fileNameOf(base);
  Plan plan;
  plan.covariance = src.covariance;
  plan.casesLost = casesLost;
  const AnalysisSet& s = *run.set;
  const std::int64_t cases = s.caseCount;
  plan.surveyMatrix = src.matrixInfo.survey && !src.correlation.empty();
  if (plan.surveyMatrix) {
    plan.survey = src.matrixInfo;
    // A CSV text table is read again by the script to recompute the matrix (surveyCheck).
    if (src.kind == SourceKind::Table && src.csvDelimiter != 0 && static_cast<int>(src.csvColumns.size()) == f.rows0) {
      plan.csvFile = toUtf8(fileNameOf(src.path));
      plan.delimiter = src.csvDelimiter;
      plan.columns = src.csvColumns;
    }
  }
  const bool values = !casesLost && !plan.surveyMatrix && SourceHasCases(src) && cases > 0 && src.varCount == f.rows0;
  const bool correlation = !src.correlation.empty() && src.varCount == f.rows0 && src.kind != SourceKind::SystemFile;
  if (values) {
    plan.start = Start::Values;
    plan.startFile = name + "_daten.csv";
    if (src.kind == SourceKind::Table && src.csvDelimiter != 0 && static_cast<int>(src.csvColumns.size()) == f.rows0) {
      plan.csvFile = toUtf8(fileNameOf(src.path));
      plan.delimiter = src.csvDelimiter;
      plan.columns = src.csvColumns;
      plan.cases = cases;
    }
  } else if (correlation) {
    plan.start = Start::Correlation;
    plan.startFile = name + "_korrelation.csv";
    const auto p = static_cast<std::size_t>(src.varCount);
    plan.startText = namedCsv(f.names0, f.names0, [&](std::size_t r, std::size_t c) { return src.correlation[r * p + c]; });
  } else {
    plan.start = Start::Loadings;
    plan.startFile = name + "_start.csv";
    plan.startText = namedCsv(f.names0, factorNames(f.axes0), [&](std::size_t r, std::size_t c) {
      return f.firstColumn(static_cast<int>(c) + 1)[r];
    });
  }
  plan.rotation = f.active && f.representable && s.axisCount == f.axes0 &&
                  s.varCount == static_cast<int>(f.origin.size()) && FrameDeviation(f, s) <= kFrameTolerance;
  return plan;
}

// The template with each "@KEY@" replaced by its value.
std::string filled(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
  for (const auto& [key, value] : values)
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, std::strlen(key), value);
  return text;
}

// Reading the CSV table as the program did: the delimiter it found, a decimal comma with ";",
// the variables' columns by position, blanks dropped, "", "NA" and "." missing, and any cell
// that is no plain decimal number (text, "inf") missing too. The written cases stand in when
// the table is not beside the script or gives another number of complete cases.
std::string csvSteps(const Plan& plan) {
  const bool comma = plan.delimiter == ';';
  const std::string sep = plan.delimiter == '\t' ? "\\t" : std::string(1, plan.delimiter);
  const std::string columns = RIntegers(plan.columns);
  return filled(R"(# 1. Die Rohdaten aus der Tabelle, die das Programm gelesen hat: Trennzeichen "@SEP@"@COMMA@;
#    die Variablen stehen in den Spalten @COLUMNS@. Leere Zellen, "NA" und "." fehlen;
#    eine Zelle, die keine Dezimalzahl ist, zählt ebenfalls als fehlend.
zahl <- function(x) {
  x <- trimws(x)@DECIMAL@
  v <- rep(NA_real_, length(x))
  ok <- !is.na(x) & grepl("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$", x)
  v[ok] <- as.numeric(x[ok])
  v
}
faelle <- function() read.csv(file.path(ordner, @CASES@), check.names = FALSE)
tabelle <- file.path(ordner, @TABLE@)
if (file.exists(tabelle)) {
  roh <- read.table(tabelle, header = TRUE, sep = "@SEP@", quote = "\"", colClasses = "character",
                    check.names = FALSE, na.strings = c("", "NA", "."), strip.white = TRUE,
                    comment.char = "", fill = TRUE, encoding = "latin1")
  daten <- na.omit(as.data.frame(lapply(roh[c(@COLUMNS@)], zahl)))
} else {
  cat("Die Tabelle", @TABLE@, "liegt nicht neben dem Skript; es gelten die Fälle aus", @CASES@, "\n")
  daten <- faelle()
}
if (nrow(daten) != @N@) {
  cat("Die Tabelle ergibt", nrow(daten), "vollständige Fälle statt @N@; es gelten die Fälle aus", @CASES@, "\n")
  daten <- faelle()
}

)",
                {{"@SEP@", sep},
                 {"@COMMA@", comma ? ", Dezimalkomma" : ""},
                 {"@COLUMNS@", columns.substr(2, columns.size() - 3)},
                 {"@DECIMAL@", comma ? "\n  x <- sub(\",\", \".\", x, fixed = TRUE)" : ""},
                 {"@CASES@", RString(plan.startFile)},
                 {"@TABLE@", RString(plan.csvFile)},
                 {"@N@", std::to_string(plan.cases)}});
}

// After the program's polychoric or pairwise matrix R: the same matrix recomputed from the table
// by R (psych::polychoric with correct = 0 and thresholds from each variable's own values, or
// cor(use = "pairwise")) and the largest difference printed. Only a CSV text table is read
// again; the program's smoothing of an indefinite matrix shows in the difference.
std::string surveyCheck(const Plan& plan) {
  const SourceMatrixInfo& s = plan.survey;
  const bool poly = s.correlation == CorrelationKind::Polychoric;
  const bool pairwise = s.missing == MissingHandling::Pairwise;
  std::string r = std::string("# Die Matrix des Programms: ") + (poly ? "polychorische (tetrachorische) Korrelationen" : "Pearson-Korrelationen") +
                  (pairwise ? ", paarweiser Ausschluss fehlender Werte" : ", nur vollständige Fälle") +
                  (s.smoothed ? ", geglättet (nicht positiv definit)" : "") + ".\n";
  if (plan.csvFile.empty()) return r + "# Die Quelle ist keine CSV-Tabelle; das Skript rechnet die Matrix nicht nach.\n\n";
  const std::string sep = plan.delimiter == '\t' ? "\\t" : std::string(1, plan.delimiter);
  const std::string columns = RIntegers(plan.columns);
  std::string codes;
  for (double c : s.missingCodes) codes += (codes.empty() ? "" : ", ") + RNumber(c);
  r += "tabelle <- file.path(ordner, " + RString(plan.csvFile) + ")\n";
  r += std::string("if (file.exists(tabelle)") + (poly ? " && requireNamespace(\"psych\", quietly = TRUE)" : "") + ") {\n";
  r += "  roh <- read.table(tabelle, header = TRUE, sep = \"" + sep + "\", quote = \"\\\"\", check.names = FALSE,\n";
  r += "                    na.strings = c(\"\", \"NA\", \".\"), strip.white = TRUE, comment.char = \"\", fill = TRUE" +
       std::string(plan.delimiter == ';' ? ", dec = \",\"" : "") + ")\n";
  r += "  roh <- as.data.frame(lapply(roh[" + columns + "], function(x) suppressWarnings(as.numeric(x))))\n";
  if (!codes.empty()) r += "  roh[sapply(roh, function(x) x %in% c(" + codes + "))] <- NA  # die Kodes für fehlende Werte\n";
  if (!pairwise) r += "  roh <- roh[complete.cases(roh), ]\n";
  // Pearson for every pair, polychoric for the pairs of ordinal variables (whole numbers, 2 to 10
  // values), as the program formed them; the program's smoothing of an indefinite matrix after.
  r += "  neu <- cor(roh, use = \"pairwise\")\n";
  if (poly) {
    r += "  ordinal <- sapply(roh, function(x) { v <- x[!is.na(x)]; k <- length(unique(v)); all(v == round(v)) && k >= 2 && k <= 10 })\n";
    r += "  if (sum(ordinal) >= 2)\n";
    r += "    neu[ordinal, ordinal] <- psych::polychoric(roh[ordinal], correct = 0, smooth = FALSE, global = TRUE, max.cat = 10)$rho\n";
  }
  if (s.smoothed)
    r += std::string(poly ? "" : "  if (requireNamespace(\"psych\", quietly = TRUE))\n  ") +
         "  neu <- suppressWarnings(psych::cor.smooth(neu))\n";
  r += std::string("  cat(\"Größte Abweichung der Matrix des Programms von ") +
       (poly ? "psych::polychoric" : "cor(use = \\\"pairwise\\\")") + ":\", format(max(abs(neu - R)), digits = 3), \"\\n\")\n";
  r += "}\n\n";
  return r;
}

std::string startSteps(const Plan& plan) {
  std::string r;
  r += "# Die Dateien liegen neben diesem Skript.\n";
  r += "skript <- sub(\"^--file=\", \"\", grep(\"^--file=\", commandArgs(FALSE), value = TRUE))\n";
  r += "ordner <- if (length(skript) == 1) dirname(skript) else \".\"\n\n";
  switch (plan.start) {
    case Start::Values:
      if (!plan.csvFile.empty()) {
        r += csvSteps(plan);
      } else {
        r += "# 1. Die Rohdaten, wie das Programm sie gelesen hat (die vollständigen Fälle).\n";
        r += "daten <- read.csv(file.path(ordner, " + RString(plan.startFile) + "), check.names = FALSE)\n";
        r += "# Fälle mit fehlenden Werten fallen ganz heraus (listenweise), wie im Programm.\n";
        r += "daten <- na.omit(daten)\n\n";
      }
      if (plan.covariance) {
        r += "# 2. Die Kovarianzmatrix (Teiler n - 1), wie sie das Programm gebildet hat.\n";
        r += "R <- cov(daten)\n\n";
      } else {
        r += "# 2. Die Korrelationsmatrix.\n";
        r += "R <- cor(daten)\n\n";
      }
      break;
    case Start::Correlation:
      if (plan.casesLost) {
        r += "# Die Quelldatei ergab beim Schreiben dieses Skripts nicht mehr die Fälle, die das Programm\n";
        r += "# gelesen hat (geändert oder nicht mehr vorhanden); das Skript beginnt deshalb mit der\n";
        r += "# Matrix, die das Programm beim Laden gebildet hat.\n";
      }
      if (plan.surveyMatrix) {
        r += "# Das Programm hat diese Matrix nicht als Pearson-Korrelationen vollständiger Fälle gebildet\n";
        r += "# (polychorisch oder mit paarweisem Ausschluss, eventuell geglättet); R rechnet sie mit seinen\n";
        r += "# Grundfunktionen nicht nach. Das Skript beginnt deshalb mit der Matrix des Programms.\n";
        r += "cat(\"Hinweis: die Korrelationen sind die des Programms (nicht mit cor() gebildet).\\n\")\n";
      }
      r += "# 1./2. Die Korrelationsmatrix, die das Programm gelesen oder gebildet hat.\n";
      r += "R <- as.matrix(read.csv(file.path(ordner, " + RString(plan.startFile) +
           "), row.names = 1, check.names = FALSE))\n\n";
      if (plan.surveyMatrix) r += surveyCheck(plan);
      break;
    case Start::Loadings:
      r += "# 1./2. Die Ladungen, wie sie aus der Systemdatei geladen wurden.\n";
      r += "L0 <- as.matrix(read.csv(file.path(ordner, " + RString(plan.startFile) +
           "), row.names = 1, check.names = FALSE))\n\n";
      return r;
  }
  r += "# 3. Die ersten Ladungen wie im Programm: der untere Dreiecksfaktor von R\n";
  r += "#    (Cholesky-Zerlegung), eine Zeile je Variable, eine Spalte je Achse.\n";
  r += "L0 <- t(chol(R))\n\n";
  return r;
}

std::string journalComments(const Journal& journal) {
  std::string r = "# Verlauf laut Protokoll des Programms:\n";
  for (const JournalEntry& e : journal) {
    r += "#   " + e.time + " (" + std::to_string(e.level) + ") " + toUtf8(e.text, true);
    if (e.undone) r += "   [rückgängig gemacht]";
    r += "\n";
  }
  return r + "\n";
}

// The live marked part: the variables' rows in the L0 numbering, the axes, names and values.
struct MarkedPart {
  std::vector<int> rows, axes;
  std::vector<std::string> rowNames, axisNames;
  std::vector<double> shown;  // column by column, as R fills a matrix
};

MarkedPart markedPart(const RunState& run) {
  const AnalysisSet& s = *run.set;
  const AxisFrame& f = run.frame;
  MarkedPart m;
  for (int v = 1; v <= s.varCount; ++v) {
    if (s.varMarks[v] != 1) continue;
    m.rows.push_back(v <= static_cast<int>(f.origin.size()) ? f.origin[static_cast<std::size_t>(v - 1)] : 0);
    m.rowNames.push_back(s.varNames[v].str());
  }
  for (int a = 1; a <= s.axisCount; ++a) {
    if (s.axisMarks[a] != 1) continue;
    m.axes.push_back(a);
    m.axisNames.push_back("F" + std::to_string(a));
    for (int v = 1; v <= s.varCount; ++v)
      if (s.varMarks[v] == 1) m.shown.push_back(s.loadings[a][v]);
  }
  return m;
}

// A sub-analysis: the chain of its levels from R and L0, or the shown matrix itself where the
// chain cannot be rebuilt.
std::string subAnalysisSteps(const RunState& run, const Plan& plan, const MarkedPart& m) {
  const AnalysisSet& s = *run.set;
  const AxisFrame& f = run.frame;
  ChainInput in;
  in.journal = &run.journal;
  in.level = s.level;
  in.names0 = f.names0;
  in.rows0 = f.rows0;
  in.axes0 = f.axes0;
  in.first = f.first;
  in.haveR = plan.start != Start::Loadings;
  in.cases = plan.cases > 0 ? plan.cases : s.caseCount;
  in.rowNames = m.rowNames;
  for (int a : m.axes) in.axes.push_back(a);
  const std::size_t rows = m.rowNames.size(), columns = m.axes.size();
  for (std::size_t i = 0; i < rows; ++i)
    for (std::size_t j = 0; j < columns; ++j) in.shown.push_back(m.shown[j * rows + i]);
  const ChainScript chain = ChainSteps(in);
  if (chain.rebuilt) return "# 5. Die Subanalyse (Ebene " + std::to_string(s.level) + ") Schritt für Schritt.\n" + chain.text;
  return "# 5. " + chain.why + ";\n#    das Skript enthält deshalb die gezeigte Matrix selbst.\n"
         "cat(\"Die Matrix dieser Ebene ist aus dem Protokoll nicht nachzurechnen.\\n\")\n"
         "L <- gezeigt\n\n";
}

std::string scriptText(const RunState& run, std::string_view base, const Plan& plan) {
  const AnalysisSet& s = *run.set;
  const AxisFrame& f = run.frame;
  const platform::CalendarTime now = platform::localCalendarTime();
  char date[40];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", now.year, now.month, now.day, now.hour, now.minute);
  const MarkedPart m = markedPart(run);

  std::string r;
  r += "# Zelkoran: Nachbau der Ladungsmatrix von " + toUtf8(s.fileBase.view()) + "\n";
  r += "# geschrieben " + std::string(date) + "; braucht nur R selbst, keine Pakete.\n";
  r += "# Aufruf: Rscript " + fileNameOf(base) + ".R\n\n";
  r += journalComments(run.journal);
  r += startSteps(plan);
  r += "# 4. Die gezeigten Ladungen des markierten Teils am Ende (" + std::to_string(m.rows.size()) + " Variablen, " +
       std::to_string(m.axes.size()) + " Achsen), wie das Programm sie zeigt.\n";
  r += "gezeigt <- matrix(" + rVector(m.shown) + ",\n  nrow = " + std::to_string(m.rows.size()) +
       ", dimnames = list(" + RStrings(m.rowNames) + ", " + RStrings(m.axisNames) + "))\n\n";
  if (s.level > 1) {
    r += subAnalysisSteps(run, plan, m);
  } else if (plan.rotation) {
    r += "# 5. Die seit dem Laden aufgelaufene orthogonale Transformation T der Achsen\n";
    r += "#    (jede Rotation, Handdrehung und Drehung im Plot hat T multipliziert), 17 Stellen.\n";
    r += "T <- matrix(" + rVector(f.t) + ",\n  nrow = " + std::to_string(f.axes0) + ")\n";
    r += "cat(\"T ist orthogonal bis auf:\", format(max(abs(crossprod(T) - diag(nrow(T))))), \"\\n\")\n\n";
    r += "# 6. Die Ladungen am Ende: erste Ladungen mal T.\n";
    r += "L <- L0 %*% T\n\n";
    r += "# 7. Nur die am Ende markierten Variablen (in der gezeigten Reihenfolge, gelöschte\n";
    r += "#    fallen heraus) und Achsen.\n";
    r += "zeilen <- " + RIntegers(m.rows) + "\n";
    r += "achsen <- " + RIntegers(m.axes) + "\n";
    r += "L <- L[zeilen, achsen, drop = FALSE]\n";
    r += "dimnames(L) <- dimnames(gezeigt)\n\n";
  } else {
    r += "# 5. Die Geschichte dieser Matrix ist nicht mehr als Rotation darstellbar (ein Wert wurde\n";
    r += "#    geändert, eine Achse oder Variable eingefügt oder eine Achse gelöscht). Das Skript\n";
    r += "#    enthält deshalb die Endmatrix selbst.\n";
    r += "cat(\"Die Matrix ist nicht mehr als Rotation der ersten Ladungen darstellbar.\\n\")\n";
    r += "L <- gezeigt\n\n";
  }
  r += s.level > 1 ? "# 6." : plan.rotation ? "# 8." : "# 6.";
  r += " Vergleich mit den gezeigten Ladungen.\n";
  r += "abweichung <- max(abs(L - gezeigt))\n";
  r += "print(round(L, 4))\n";
  r += "cat(\"Größte Abweichung von den gezeigten Ladungen:\", format(abweichung), \"\\n\")\n";
  return r;
}

// Streams the source's cases into `file`; false with `problem` when the source no longer gives
// them.
bool readCasesInto(CasesFile& file, const SourceCaseReader& readCases, std::string& problem) {
  CaseSink sink;
  sink.take = [&file](const double* x) { file.take(x); };
  sink.restart = [&file] { file.restart(); };
  if (readCases && readCases(sink, problem)) return true;
  if (problem.empty()) problem = cp("Die Fälle der Quelldatei sind nicht zu lesen.");
  return false;
}

std::string suffixOf(std::string_view base, const std::string& startFile) { return startFile.substr(fileNameOf(base).size()); }

}  // namespace

std::string ReproductionScriptText(const RunState& run, std::string_view fileBase) {
  if (!run.set->loaded || !run.frame.active) return {};
  return scriptText(run, fileBase, makePlan(run, fileBase));
}

std::vector<std::string> ReproductionScriptSuffixes(const RunState& run, std::string_view fileBase) {
  if (!run.set->loaded || !run.frame.active) return {".R"};
  const Plan plan = makePlan(run, fileBase);
  std::vector<std::string> suffixes = {".R", suffixOf(fileBase, plan.startFile)};
  // The cases may turn out not to be readable again: the correlations then stand in.
  if (plan.start == Start::Values) {
    const Plan fallback = makePlan(run, fileBase, true);
    if (fallback.startFile != plan.startFile) suffixes.push_back(suffixOf(fileBase, fallback.startFile));
  }
  return suffixes;
}

bool WriteReproductionScript(RunState& run, std::string_view fileBase, const SourceCaseReader& readCases,
                             ScriptFiles& files, std::string& error) {
  if (!run.set->loaded || !run.frame.active) {
    error = cp("Kein Datensatz geladen.");
    return false;
  }
  if (!BuildMarkedLists(*run.set)) {
    error = cp("Keine Variable oder keine Achse markiert.");
    return false;
  }
  Plan plan = makePlan(run, fileBase);
  const std::string dir = platform::splitPath(fileBase).dir;
  std::unique_ptr<CasesFile> cases;
  if (plan.start == Start::Values) {
    cases = std::make_unique<CasesFile>(dir + plan.startFile, run.frame.names0);
    if (!readCasesInto(*cases, readCases, files.note)) {
      cases.reset();
      plan = makePlan(run, fileBase, true);
    }
  }
  // Every file of the set goes to its temporary file first; only when all are complete do they
  // replace the old ones, so a failure leaves every file as it was.
  const std::string startPath = dir + plan.startFile;
  const std::string scriptPath = std::string(fileBase) + ".R";
  platform::AtomicFileWriter* startWriter = nullptr;
  std::unique_ptr<platform::AtomicFileWriter> startText;
  if (cases) {
    startWriter = cases->finish();
  } else {
    startText = std::make_unique<platform::AtomicFileWriter>(startPath);
    startText->write(plan.startText);
    startWriter = startText.get();
  }
  platform::AtomicFileWriter script(scriptPath);
  script.write(scriptText(run, fileBase, plan));
  std::size_t failed = 0;
  if (!platform::commitAll({startWriter, &script}, &failed, &error)) {
    files.failed = failed == 0 ? startPath : scriptPath;
    return false;
  }
  files.data.push_back(startPath);
  files.script = scriptPath;
  return true;
}

}  // namespace zk
