// The pieces of a CSV file below the reader: records split into fields by RFC 4180 (quoted
// fields with delimiters, doubled quotes and line breaks inside; LF, CR LF or CR line ends), the
// delimiter found from the header line, cells read as numbers, missing values or text, and header
// text turned into code page 437. csv_reader streams tables through it; correlation_csv reads a
// whole matrix file with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk::input {

// One field of a record: where its text lies in the scanned data (inside the quotes of a quoted
// field) and whether it held doubled quotes, so that the text still has to be unescaped.
struct CsvField {
  std::size_t begin = 0, length = 0;
  bool quoted = false;
  bool escaped = false;
  // text after the closing quote ("ab"c): kept as text, never a number
  bool trailing = false;
};

enum class CsvScan {
  Record,     // one record split; pos is past its line end
  NeedMore,   // the record may go on beyond the data given; call again with more
  End,        // no data left (only when final)
  OpenQuote,  // a quoted field runs to the end of the file (only when final)
  BadByte,    // a zero or control byte: the file is no text
};

// Splits records. Example with delimiter ';': the bytes
//   a;"b;""c""";1,5\r\n
// give the fields a | b;"c" (escaped) | 1,5 and pos moves past the CR LF.
struct CsvScanner {
  char delimiter = ',';
  // The record starting at pos. `final` says that data holds the rest of the file. On Record,
  // `lines` grows by the line ends the record spans (line breaks inside quotes included); on
  // BadByte, badAt is the offset of the byte.
  CsvScan next(std::string_view data, std::size_t& pos, bool final, std::vector<CsvField>& fields,
               long long& lines);
  std::size_t badAt = 0;
};

// Whether the byte at i ends a line: a line feed, or a carriage return not followed by one (CR LF
// ends its line once, a CR alone is the line end of CR-only files, inside quotes too).
inline bool EndsLine(std::string_view data, std::size_t i) {
  return data[i] == '\n' || (data[i] == '\r' && (i + 1 >= data.size() || data[i + 1] != '\n'));
}
// The line ends in data.
long long CountLineEnds(std::string_view data);

// Why a record starting on `line` cannot be split (BadByte or OpenQuote), CP437; "" otherwise.
std::string CsvScanProblem(CsvScan st, long long line);

// The field's text as it stands in the data (quotes removed, doubled quotes not yet undone).
inline std::string_view RawField(std::string_view data, const CsvField& f) { return data.substr(f.begin, f.length); }
// The field's text with doubled quotes undone.
std::string FieldText(std::string_view data, const CsvField& f);

// The delimiter of a file from its header line: the most frequent of tab, semicolon and comma
// outside quotes (in that order on a tie); comma when the line holds none.
char DetectDelimiter(std::string_view headerLine);

enum class CellKind : std::uint8_t { Number, Missing, Text };

// A cell of a table: blanks around it are dropped; empty, "NA" and "." are missing; a decimal
// number (sign, digits, point, exponent) is a number — with decimalComma one comma may stand
// for the point (3,5) — and everything else, "inf" and "nan" included, is text.
CellKind ClassifyCell(std::string_view data, const CsvField& f, bool decimalComma, double& value);

// Header or cell text in code page 437: UTF-8 as it should be; a text that is not valid UTF-8
// is read as Windows-1252 (what older spreadsheets write), so umlauts survive either way.
std::string TextToCp437(std::string_view bytes);
// The same text as UTF-8, every character kept (for texts written back out, such as row ids).
std::string TextToUtf8(std::string_view bytes);

// The first line of data that is not empty (the header line of a file that may open with
// blank lines), without its line end.
std::string_view FirstFilledLine(std::string_view data);

// Drops a UTF-8 byte-order mark at the start.
std::string_view WithoutBom(std::string_view bytes);

}  // namespace zk::input
