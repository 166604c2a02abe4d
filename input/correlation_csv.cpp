// Correlation and covariance matrices from CSV; see correlation_csv.h.
#include "input/correlation_csv.h"

#include <Eigen/Eigenvalues>
#include <cmath>
#include <cstdio>

#include "input/csv_table.h"
#include "input/table_data.h"
#include "platform/cp437.h"
#include "platform/text.h"

namespace zk::input {

namespace {

// The column is counted from 0 and printed from 1. Callers pass j + 1 for matrix column j because
// field 0 holds the row's name, so the first matrix column is reported as "Spalte 2".
std::string cellName(long long line, std::size_t column) {
  return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column + 1);
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// The records of the whole text, blank lines left out, each with the line it starts on.
struct Records {
  // Fields are resolved against the text they were scanned from, so the same data view must be
  // passed along with these records. Rows and lines run in parallel, and row 0 is the header.
  std::vector<std::vector<CsvField>> rows;
  std::vector<long long> lines;
  std::string problem;
};

// A blank line, or one of delimiters only (a spreadsheet writes those below its table).
bool allBlank(std::string_view data, const std::vector<CsvField>& fields) {
  // A quoted field counts as content even when nothing stands between the quotes.
  for (const CsvField& f : fields)
    if (f.quoted || !trimBlanks(RawField(data, f)).empty()) return false;
  return true;
}

// Stops at maxRows filled records, at the end, or at the first scan problem; records gathered
// before a problem are kept, so the caller can still judge the form of the table.
Records splitAll(std::string_view data, char delimiter, std::size_t maxRows) {
  Records r;
  CsvScanner scanner;
  scanner.delimiter = delimiter;
  std::size_t pos = 0;
  long long line = 1;
  std::vector<CsvField> fields;
  while (r.rows.size() < maxRows) {
    long long lines = 0;
    const CsvScan st = scanner.next(data, pos, true, fields, lines);
    if (st == CsvScan::End) break;
    if (st == CsvScan::BadByte || st == CsvScan::OpenQuote) {
      r.problem = CsvScanProblem(st, line);
      break;
    }
    if (!allBlank(data, fields)) {
      r.rows.push_back(fields);
      r.lines.push_back(line);
    }
    // Added for skipped blank records too, so that later messages name the line as it stands in
    // the file.
    line += lines;
  }
  return r;
}

std::string trimmedText(std::string_view data, const CsvField& f) { return std::string(trimBlanks(FieldText(data, f))); }

// A matrix is recognised by its first variable: the second header cell must be a name, not a
// number, and must reappear at the start of the next row, as in ";A;B" followed by "A;1;0.5". Only
// these two rows are looked at; the remaining names are checked by readBody.
bool matrixForm(std::string_view data, const Records& r) {
  if (r.rows.size() < 2 || r.rows[0].size() < 2 || r.rows[1].empty()) return false;
  const std::string name = trimmedText(data, r.rows[0][1]);
  double v = 0;
  if (name.empty() || ClassifyCell(data, r.rows[0][1], false, v) == CellKind::Number) return false;
  return trimmedText(data, r.rows[1][0]) == name;
}

// √(a·b) for two positive variances, root by root where the product leaves the range of a
// double (variances of 1e160 would otherwise give correlations of 0).
double varianceRoot(double a, double b) {
  // The product can also underflow: 1e-200 · 1e-200 gives 0, while the separate roots 1e-100 ·
  // 1e-100 give 1e-200, which keeps the later division finite.
  const double root = std::sqrt(a * b);
  return std::isfinite(root) && root > 0 ? root : std::sqrt(a) * std::sqrt(b);
}

bool refuse(CorrelationInput& out, std::string text) {
  out.error = std::move(text);
  return false;
}

// A published table often gives one triangle only: when every cell above the diagonal is empty
// the lower triangle is mirrored into it, and the other way round. Any other empty cell (the
// diagonal included) is an error naming it.
bool fillTriangle(std::vector<double>& m, const std::vector<char>& empty, std::size_t n, const Records& r,
                  CorrelationInput& out) {
  // Each flag holds until a filled cell turns up on its side of the diagonal.
  bool upperEmpty = true, lowerEmpty = true, any = false;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      if (!empty[i * n + j]) {
        if (j > i) upperEmpty = false;
        if (j < i) lowerEmpty = false;
        continue;
      }
      any = true;
      if (i == j) return refuse(out, cellName(r.lines[i + 1], j + 1) + ": keine Zahl.");
    }
  if (!any) return true;
  if (upperEmpty || lowerEmpty) {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j) {
        if (upperEmpty) m[i * n + j] = m[j * n + i];
        else m[j * n + i] = m[i * n + j];
      }
    return true;
  }
  // Both triangles hold some numbers here, so neither can stand in for the other; the first gap in
  // row order is named.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (empty[i * n + j]) return refuse(out, cellName(r.lines[i + 1], j + 1) + ": keine Zahl.");
  return true;
}

// The numbers of the body into m (n × n); false with out.error on a bad row or cell.
bool readBody(std::string_view data, const Records& r, std::size_t n, bool decimalComma, std::vector<double>& m,
              CorrelationInput& out) {
  const std::vector<CsvField>& header = r.rows[0];
  if (r.rows.size() - 1 < n)
    return refuse(out, cp("Die Matrix hat ") + std::to_string(r.rows.size() - 1) + cp(" Zeilen für ") +
                           std::to_string(n) + cp(" Spalten."));
  // Row 0 is the header, so the index n + 1 is the first surplus row.
  if (r.rows.size() - 1 > n)
    return refuse(out, "Zeile " + std::to_string(r.lines[n + 1]) + cp(": mehr Zeilen als Spalten in der Matrix."));
  m.assign(n * n, 0.0);
  std::vector<char> empty(n * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::vector<CsvField>& row = r.rows[i + 1];
    const long long line = r.lines[i + 1];
    const std::string expected = trimmedText(data, header[i + 1]);
    // Rows must follow the order of the header, otherwise numbers would be assigned to the wrong
    // variables. Field 0 exists because a record without fields counts as blank and was dropped.
    if (trimmedText(data, row[0]) != expected)
      return refuse(out, "Zeile " + std::to_string(line) + ": \"" + TextToCp437(expected) +
                             cp("\" erwartet, gefunden \"") + TextToCp437(trimmedText(data, row[0])) + "\".");
    // Blank surplus fields are accepted, since trailing delimiters produce them.
    for (std::size_t c = n + 1; c < row.size(); ++c)
      if (!trimBlanks(RawField(data, row[c])).empty())
        return refuse(out, "Zeile " + std::to_string(line) + " hat mehr als " + std::to_string(n + 1) + " Felder.");
    for (std::size_t j = 0; j < n; ++j) {
      double v = 0;
      // Fields absent from a short row count as empty, so a lower triangle may be written without
      // trailing delimiters: "A;1" and then "B;0.5;1".
      const CellKind kind = j + 1 < row.size() ? ClassifyCell(data, row[j + 1], decimalComma, v) : CellKind::Missing;
      if (kind == CellKind::Text) return refuse(out, cellName(line, j + 1) + ": keine Zahl.");
      if (kind == CellKind::Missing) empty[i * n + j] = 1;
      m[i * n + j] = v;
    }
  }
  return fillTriangle(m, empty, n, r, out);
}

bool checkMatrix(const std::vector<double>& m, std::size_t n, const Records& r, CorrelationInput& out) {
  for (std::size_t i = 0; i < n; ++i) {
    // Written as a negation so that NaN is refused as well; the roots and divisions that follow
    // need positive variances.
    if (!(m[i * n + i] > 0))
      return refuse(out, cellName(r.lines[i + 1], i + 1) + ": Diagonalwert " + number(m[i * n + i]) +
                             cp(" ist nicht größer als 0."));
    // Visits each pair once, from the lower triangle. The tolerance is an absolute difference,
    // whatever the size of the values.
    for (std::size_t j = 0; j < i; ++j)
      if (std::fabs(m[i * n + j] - m[j * n + i]) > kSymmetryTolerance)
        return refuse(out, cp("Die Matrix ist nicht symmetrisch:\\ ") + cellName(r.lines[i + 1], j + 1) + " = " +
                               number(m[i * n + j]) + ",\\ " + cellName(r.lines[j + 1], i + 1) + " = " +
                               number(m[j * n + i]) + ".");
  }
  return true;
}

}  // namespace

// Two filled records are enough for the form test, so scanning stops there and the numbers are not
// validated.
bool LooksLikeMatrixCsv(std::string_view head) {
  head = WithoutBom(head);
  const char delimiter = DetectDelimiter(FirstFilledLine(head));
  return matrixForm(head, splitAll(head, delimiter, 2));
}

MatrixCsv ParseCorrelationCsv(std::string_view bytes, bool keepCovariance, CorrelationInput& out) {
  const std::string_view data = WithoutBom(bytes);
  const char delimiter = DetectDelimiter(FirstFilledLine(data));
  const Records r = splitAll(data, delimiter, std::size_t(-1));
  // Tested before the scan problem: text without the matrix form is reported as such, with the
  // output untouched, even if a later record is malformed.
  if (!matrixForm(data, r)) return MatrixCsv::NotMatrix;
  if (!r.problem.empty()) {
    out.error = r.problem;
    return MatrixCsv::Refused;
  }
  // Empty header cells at the end (a spreadsheet's trailing delimiters) name no column.
  std::size_t n = r.rows[0].size() - 1;
  while (n > 1 && trimmedText(data, r.rows[0][n]).empty()) --n;
  std::vector<double> m;
  // A semicolon delimiter implies decimal commas, so "0,5" is read as one half. The checks run
  // only once the body is filled and a missing triangle has been mirrored.
  if (!readBody(data, r, n, delimiter == ';', m, out) || !checkMatrix(m, n, r, out)) return MatrixCsv::Refused;

  // All n variables were validated above, but only the first p are kept. From here on m is still
  // indexed with row length n, while the results use p.
  const std::size_t p = std::min<std::size_t>(n, kMaxVars);
  out.varCount = static_cast<int>(p);
  out.extraVars = static_cast<int>(n - p);
  out.covariance = false;
  // The comparison is exact: one kept diagonal value other than 1 makes the whole input a
  // covariance matrix.
  for (std::size_t i = 0; i < p; ++i)
    if (m[i * n + i] != 1.0) out.covariance = true;
  Eigen::MatrixXd corr(p, p);
  for (std::size_t i = 0; i < p; ++i) {
    const std::string name = TextToCp437(trimmedText(data, r.rows[0][i + 1]));
    NameVariable(out.varNames, out.varLabels, static_cast<int>(i) + 1, static_cast<int>(i) + 2, name, name);
    out.stdDevs[i + 1] = std::sqrt(m[i * n + i]);
    for (std::size_t j = 0; j < p; ++j) {
      // the mean of the two triangles, which agree to 1e-6
      const double c = 0.5 * (m[i * n + j] + m[j * n + i]);
      // Variances 4 and 9 with a covariance of 3 give 3 / 6 = 0.5.
      corr(Eigen::Index(i), Eigen::Index(j)) = c / varianceRoot(m[i * n + i], m[j * n + j]);
    }
  }
  // Testing the correlations rather than the covariances keeps the tolerance independent of the
  // units of the variables.
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(corr, Eigen::EigenvaluesOnly);
  const double smallest = eigen.eigenvalues().minCoeff();
  // The negated comparison also refuses a NaN eigenvalue. Slightly negative values pass, as
  // rounded published figures can produce them.
  if (eigen.info() != Eigen::Success || !(smallest >= -kDefinitenessTolerance)) {
    out.error = cp("Die Matrix ist nicht positiv semidefinit:\\ kleinster Eigenwert ") + number(smallest) + ".";
    return MatrixCsv::Refused;
  }
  // Covariances given without the wish to keep them are returned as correlations; the covariance
  // flag stays set and the standard deviations keep the roots of the diagonal.
  const bool keep = keepCovariance && out.covariance;
  out.matrix.assign(p * p, 0.0);
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < p; ++j)
      out.matrix[i * p + j] = keep ? 0.5 * (m[i * n + j] + m[j * n + i]) : corr(Eigen::Index(i), Eigen::Index(j));
  if (!out.covariance)
    for (std::size_t i = 1; i <= p; ++i) out.stdDevs[i] = 1.0;
  return MatrixCsv::Matrix;
}

}  // namespace zk::input
