// Readers of the loadings and correlation-matrix files and the factorisation of correlations;
// see viewer_files.h. The writer of the loadings file is output/viewer_file.cpp in zelkoran.
#include "viewer/viewer_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"

namespace zk::viewer {

namespace {

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

// The range of the viewer's 6-byte reals: the largest magnitude, (2 - 2^-39) * 2^126 (about
// 1.7e38), and the smallest, 2^-128 (about 2.9e-39), below which a value is 0.
const double kLargestReal48 = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
const double kSmallestReal48 = std::ldexp(1.0, -128);

// A decimal number filling the whole text: sign, digits, point, exponent; nothing else (no
// "nan", "inf" or hexadecimal), and within the range of a 6-byte real (a magnitude below it
// reads as 0).
bool parseReal(const std::string& text, double& value) {
  if (text.empty()) return false;
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') return false;
  }
  if (!digit) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > kLargestReal48) return false;
  value = std::fabs(v) < kSmallestReal48 ? 0.0 : v;
  return true;
}

// An integer filling the whole text (optional sign, digits).
bool parseInteger(const std::string& text, long& value) {
  std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (i >= text.size() || text.size() - i > 9) return false;
  for (std::size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

std::string withoutSpaces(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// The row parser of the correlation-matrix file. Its state runs on across lines (a row may be
// continued on the next line); the number and the label being collected belong to one line.
//   "(1.000,0.520,0.310) Rechnen"  opens row r + 1 at column r + 1, stores 1.000 at (r, r),
//                                  0.520 at (r, r + 1) and (r + 1, r) ..., the label "Rechnen".
struct CorrelationParser {
  ViewerData& data;
  int rows = 0;    // r: rows opened so far
  int column = 0;  // k: column of the next number

  void store(const std::string& number) {
    double value = 0;
    if (!parseReal(number, value)) value = 0;  // "1.2.3", a lone "-": 0
    if (rows < 1 || rows > kMaxVectors || column < 1 || column > kMaxVectors) return;
    data.corr[rows][column] = value;
    data.corr[column][rows] = value;
  }

  void parseLine(std::string_view line) {
    std::string number, label;
    bool inLabel = false;
    for (char c : line) {
      if (inLabel) {
        if (!label.empty() || c != ' ') label += c;
        continue;
      }
      if (isNumberChar(c)) {
        number += c;
        continue;
      }
      if (!number.empty()) {
        store(number);
        number.clear();
      }
      if (c == '(') {
        if (rows == kMaxVectors) break;  // a 21st row has no place
        ++rows;
        column = rows;
      } else if (c == ',') {
        ++column;
      } else if (c == ')') {
        inLabel = true;
      }
    }
    // A number still being collected at the end of the line is lost.
    if (rows >= 1) data.vectorNames[rows] = label.substr(0, 20);
  }
};

// n of the first matrix line: one more than the commas between its first "(" and the next ")".
int firstRowLength(std::string_view line) {
  const std::size_t open = line.find('(');
  if (open == std::string_view::npos) return 1;
  std::size_t close = line.find(')', open);
  if (close == std::string_view::npos) close = line.size();
  int commas = 0;
  for (std::size_t i = open; i < close; ++i)
    if (line[i] == ',') ++commas;
  return commas + 1;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = germanUpCase(c);
  return out;
}

}  // namespace

void ReadLoadingsFile(const std::string& path, ViewerData& data, const LineSink& print) {
  const std::optional<std::string> text = platform::readWholeFile(path);
  ParseLoadingsText(text ? std::string_view(*text) : std::string_view(), data, print);
}

void ParseLoadingsText(std::string_view text, ViewerData& data, const LineSink& print) {
  data.vectorCount = 0;
  const std::vector<std::string> lines = splitLines(text);
  const std::string first = lines.empty() ? std::string() : lines[0];
  if (first.size() != kLoadingsSignature.size() + 4 || first.compare(0, kLoadingsSignature.size(), kLoadingsSignature) != 0) {
    print("falscher Kennsatz");
    return;
  }
  long n = 0;
  if (!parseInteger(withoutSpaces(std::string_view(first).substr(kLoadingsSignature.size())), n) || n < 2 ||
      n > kMaxVectors) {
    print(cp("Falsche Matrixgrösse"));
    return;
  }
  const int count = static_cast<int>(n);
  Grid coords{};
  Names names = data.vectorNames;
  int taken = 0;
  for (std::size_t i = 1; i < lines.size() && taken < count; ++i) {
    const std::string& line = lines[i];
    if (line.size() <= 24 || (line.size() - 24) % 8 != 0) continue;  // "-  " and strangers
    ++taken;
    names[taken] = VectorName(trimmed(std::string_view(line).substr(0, 24)));
    for (int j = 1; j <= count; ++j) {
      const std::size_t at = 24 + 8 * static_cast<std::size_t>(j - 1);
      double value = 0;
      if (at + 8 <= line.size() && parseReal(trimmed(std::string_view(line).substr(at, 8)), value)) coords[j][taken] = value;
    }
  }
  data.coords = coords;
  data.vectorNames = names;
  data.vectorCount = count;
}

int ReadCorrelationFile(const std::string& path, ViewerData& data, const LineSink& print) {
  const std::optional<std::string> text = platform::readWholeFile(path);
  return text ? ParseCorrelationText(*text, data, print) : 0;
}

int ParseCorrelationText(std::string_view text, ViewerData& data, const LineSink& print) {
  const std::vector<std::string> lines = splitLines(text);
  std::size_t at = 0;
  while (at < lines.size() && (lines[at].empty() || lines[at][0] != '+')) ++at;
  if (at >= lines.size()) return 0;
  print(lines[at]);
  ++at;
  if (at >= lines.size()) return 0;
  const std::string& first = lines[at++];
  print(first);
  const int n = std::min(firstRowLength(first), kMaxVectors);
  for (int k = 1; k <= n; ++k) data.corr[k][k] = 1;
  CorrelationParser parser{data};
  parser.parseLine(first);
  while (parser.rows < kMaxVectors && at < lines.size()) {
    const std::string& line = lines[at++];
    if (line.empty()) continue;
    if (line[0] == '-') break;
    print(line);
    parser.parseLine(line);
  }
  return parser.rows;
}

void VectorsFromCorrelations(ViewerData& data) {
  Grid& c = data.coords;
  c = Grid{};
  c[1][1] = 1;
  const int n = data.vectorCount;
  for (int r = 1; r <= n; ++r) {
    for (int q = r; q <= n; ++q) {
      double s = data.corr[q][r];
      for (int k = 1; k < r; ++k) s -= c[k][q] * c[k][r];
      if (q == r) c[r][r] = std::sqrt(std::fabs(s));
      else c[r][q] = c[r][r] != 0 ? s / c[r][r] : 0;
    }
  }
  for (int a = 1; a <= n; ++a)
    for (int i = 0; i < 3; ++i) data.firstThree[i][a] = c[a][i + 1];
}

bool ReadInputFile(const std::string& path, ViewerData& data, const LineSink& print) {
  const platform::PathParts parts = platform::splitPath(path);
  const std::string ext = upper(parts.ext);
  if (ext == ".MAT") {
    data.vectorCount = ReadCorrelationFile(path, data, print);
    VectorsFromCorrelations(data);
    return true;
  }
  if (ext == ".LAD") {
    ReadLoadingsFile(path, data, print);
    return true;
  }
  data.vectorCount = 0;
  print(cp("Suffix der Datei ist falsch.") + path + ":" + parts.ext);
  return false;
}

}  // namespace zk::viewer
