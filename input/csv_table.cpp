// Record splitting, delimiter detection, cell classification and header text; see csv_table.h.
#include "input/csv_table.h"

#include <algorithm>
#include <array>

#include "input/field_text.h"
#include "platform/cp437.h"

namespace zk::input {

namespace {

// What a byte means to the unquoted-field loop: 0 ordinary, 1 ends the field, 2 bad.
struct ByteClasses {
  // Bytes not named in the constructor keep class 0, so printable characters and everything from
  // 0x80 up count as ordinary text whatever the encoding.
  std::array<std::uint8_t, 256> of{};
  explicit ByteClasses(char delimiter) {
    for (int b = 0; b < 0x20; ++b) of[static_cast<std::size_t>(b)] = 2;
    of['\t'] = 0;
    of[0x1A] = 0;  // the DOS end-of-file mark some old writers leave is text, not binary
    of['\n'] = 1;
    of['\r'] = 1;
    // Must come after the tab line above: in a tab-separated file it turns the tab from ordinary
    // text into a field end.
    of[static_cast<unsigned char>(delimiter)] = 1;
  }
};

// The tables are built on the first call and then shared, so a scan pays one lookup per byte. They
// cover the three delimiters DetectDelimiter can return.
const ByteClasses& classesFor(char delimiter) {
  static const ByteClasses comma(','), semicolon(';'), tab('\t');
  if (delimiter == ';') return semicolon;
  if (delimiter == '\t') return tab;
  return comma;
}

// Used inside quotes, where delimiters and line breaks are text. It rejects the same bytes that
// ByteClasses puts in class 2.
bool isBadByte(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != 0x1A; }

// Windows-1252 0x80-0x9F; the other bytes are Latin-1.
constexpr char32_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Decides between the two encodings: "ü" as C3 BC passes, while a lone FC, its Windows-1252 form,
// is no lead byte here and fails.
bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    if (b < 0x80) extra = 0;
    else if (b >= 0xC2 && b <= 0xDF) extra = 1;
    else if (b >= 0xE0 && b <= 0xEF) extra = 2;
    else if (b >= 0xF0 && b <= 0xF4) extra = 3;
    else return false;
    // The last continuation byte must lie inside s. A text that ends in a lone C3 has i + 1 ==
    // size and is rejected before the loop could read past the end.
    if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// A byte of Windows-1252 as its character.
char32_t fromCp1252(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char32_t>(b); }

}  // namespace

// pos and lines change only when a record is complete. After NeedMore the caller can therefore
// call again with the same pos and more data, and the record is split afresh from its start;
// fields then holds only a partial result.
CsvScan CsvScanner::next(std::string_view data, std::size_t& pos, bool final, std::vector<CsvField>& fields,
                         long long& lines) {
  const ByteClasses& classes = classesFor(delimiter);
  const std::size_t n = data.size();
  fields.clear();
  std::size_t i = pos;
  if (i >= n) return final ? CsvScan::End : CsvScan::NeedMore;
  // Line breaks inside quotes are collected here and added to lines only with the finished record,
  // so a record scanned again after NeedMore is not counted twice.
  long long breaks = 0;
  for (;;) {
    CsvField f;
    if (i < n && data[i] == '"') {
      f.quoted = true;
      f.begin = ++i;
      for (;;) {
        if (i >= n) return final ? CsvScan::OpenQuote : CsvScan::NeedMore;
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"') {
          // A quote as the last byte of a block may be the closing one or the first half of a
          // doubled one; only the next byte tells.
          if (i + 1 >= n && !final) return CsvScan::NeedMore;
          if (i + 1 < n && data[i + 1] == '"') {
            f.escaped = true;
            i += 2;
            continue;
          }
          break;
        }
        if (c == '\n' || c == '\r') {
          if (EndsLine(data, i)) ++breaks;
        } else if (isBadByte(c)) {
          badAt = i;
          return CsvScan::BadByte;
        }
        ++i;
      }
      f.length = i - f.begin;
      ++i;  // the closing quote
      // Anything between the closing quote and the delimiter makes the field plain text.
      while (i < n && classes.of[static_cast<unsigned char>(data[i])] == 0) {
        // Blanks after the closing quote are tolerated, so "12" followed by a space can still be a
        // number.
        if (data[i] != ' ') f.trailing = true;
        ++i;
      }
    } else {
      f.begin = i;
      while (i < n && classes.of[static_cast<unsigned char>(data[i])] == 0) ++i;
      f.length = i - f.begin;
    }
    // Without a delimiter or line end in sight the field may continue in the next block, so it is
    // not stored yet.
    if (i >= n && !final) return CsvScan::NeedMore;
    if (i < n && classes.of[static_cast<unsigned char>(data[i])] == 2) {
      badAt = i;
      return CsvScan::BadByte;
    }
    fields.push_back(f);
    // A delimiter as the very last byte still yields an empty field: "a;" gives two.
    if (i >= n) {  // the last line of the file has no line end
      pos = n;
      lines += breaks + 1;
      return CsvScan::Record;
    }
    const char c = data[i];
    if (c == delimiter) {
      ++i;
      continue;
    }
    if (c == '\r') {
      // If the CR were taken alone here, an LF opening the next block would look like an extra
      // blank line.
      if (i + 1 >= n && !final) return CsvScan::NeedMore;
      i += (i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
    } else {
      ++i;  // '\n'
    }
    pos = i;
    lines += breaks + 1;
    return CsvScan::Record;
  }
}

// A CR at the end of data counts as a line end. Pieces counted separately must not be cut between
// CR and LF, or that line end counts twice.
long long CountLineEnds(std::string_view data) {
  long long ends = 0;
  for (std::size_t i = 0; i < data.size(); ++i)
    if (EndsLine(data, i)) ++ends;
  return ends;
}

std::string CsvScanProblem(CsvScan st, long long line) {
  const std::string where = "Zeile " + std::to_string(line);
  if (st == CsvScan::BadByte) return where + cp(": Steuerzeichen - die Datei ist keine Textdatei (CSV).");
  if (st == CsvScan::OpenQuote) return where + cp(": Anführungszeichen wird nicht geschlossen.");
  return {};
}

std::string FieldText(std::string_view data, const CsvField& f) {
  const std::string_view raw = RawField(data, f);
  if (!f.escaped) return std::string(raw);
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    out += raw[i];
    // Keeps the first quote of a pair and skips the second, so b;""c"" becomes b;"c".
    if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"') ++i;
  }
  return out;
}

char DetectDelimiter(std::string_view headerLine) {
  int tabs = 0, semicolons = 0, commas = 0;
  bool quoted = false;
  for (char c : headerLine) {
    // A doubled quote flips the state twice and so leaves it unchanged. For "a,b";c;d the comma is
    // not counted and the semicolon wins by 2 to 0.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\t') ++tabs;
    else if (c == ';') ++semicolons;
    else if (c == ',') ++commas;
  }
  if (tabs > 0 && tabs >= semicolons && tabs >= commas) return '\t';
  if (semicolons > 0 && semicolons >= commas) return ';';
  return ',';
}

CellKind ClassifyCell(std::string_view data, const CsvField& f, bool decimalComma, double& value) {
  // Quotes alone do not make a cell text: a quoted 12 is a number and a quoted NA is missing.
  if (f.escaped || f.trailing) return CellKind::Text;
  std::string_view text = RawField(data, f);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text == "NA" || text == ".") return CellKind::Missing;
  // The end of data, not of the cell, is passed because the fast path loads eight bytes at once
  // and may read beyond a short cell, but not beyond the buffer.
  const bool ok =
      decimalComma ? parseRealWithComma(text, value) : parseRealInBuffer(text, data.data() + data.size(), value);
  if (!ok) return CellKind::Text;
  // parseRealWithComma reads every comma as a point; a number has one decimal mark at most.
  if (decimalComma && text.find(',') != std::string_view::npos && text.find(',') != text.rfind(','))
    return CellKind::Text;
  return CellKind::Number;
}

std::string TextToCp437(std::string_view bytes) {
  // The choice is made for the whole text: one invalid sequence makes all of it Windows-1252.
  if (validUtf8(bytes)) return cp(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const char32_t u = fromCp1252(static_cast<unsigned char>(ch));
    out += static_cast<char>(unicodeToCp437(u));
  }
  return out;
}

std::string TextToUtf8(std::string_view bytes) {
  if (validUtf8(bytes)) return std::string(bytes);
  std::string out;
  // Two bytes per character fit the umlauts; a few characters such as the euro sign need three,
  // and the string then grows.
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) appendUtf8(out, fromCp1252(static_cast<unsigned char>(ch)));
  return out;
}

std::string_view FirstFilledLine(std::string_view data) {
  // With nothing but line ends the search returns npos; the minimum turns it into the size, and
  // the result is an empty view.
  const std::size_t from = std::min(data.find_first_not_of("\r\n"), data.size());
  data.remove_prefix(from);
  return data.substr(0, data.find_first_of("\r\n"));
}

// The result is a view into the caller's bytes, so offsets found in it are three lower than in the
// file when a mark was dropped.
std::string_view WithoutBom(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes;
}

}  // namespace zk::input
