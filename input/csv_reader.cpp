// The streamed CSV table read; see csv_reader.h.
//
// The file is read in blocks of 4 MB; a record must fit in 1 MB. A first look at up to 1000 rows
// decides which columns are variables; the full pass then counts numbers and text per column
// while it sums the complete cases, and a second pass runs only when the full counts decide the
// columns otherwise than the first look did.
#include "input/csv_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "input/csv_table.h"
#include "platform/cp437.h"
#include "platform/text.h"

namespace zk::input {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;
constexpr long long kFirstLookRows = 1000;
// What a column is when it is no variable (a variable is its number from 1 on, a text column 0).
constexpr int kNotRead = -1, kEmptyColumn = -2;

enum class RowStatus { Record, End, BadByte, OpenQuote, TooLong, ReadError };

// Records of the source one after the other, with the line each starts on.
class RecordStream {
 public:
  explicit RecordStream(ByteSource& src) : src_(src), buffer_(std::min(kBlockBytes, src.sizeHint())) {}

  // From the first byte again: the first block read, a byte-order mark dropped.
  bool restart() {
    if (!src_.rewind()) return false;
    pos_ = end_ = 0;
    eof_ = false;
    nextLine_ = 1;
    fill();
    if (std::string_view(buffer_.data(), end_).starts_with("\xEF\xBB\xBF")) pos_ = 3;
    return !src_.failed();
  }

  // The first physical line of what is buffered, for finding the delimiter.
  std::string_view firstLine() const {
    const std::string_view d = data().substr(pos_);
    return d.substr(0, d.find('\n'));
  }
  bool empty() const { return end_ <= pos_; }

  RowStatus next(std::vector<CsvField>& fields) {
    for (;;) {
      long long lines = 0;
      std::size_t p = pos_;
      const CsvScan st = scanner.next(data(), p, eof_, fields, lines);
      switch (st) {
        case CsvScan::Record:
          line_ = nextLine_;
          if (p - pos_ > kMaxRecordBytes) return RowStatus::TooLong;
          nextLine_ += lines;
          pos_ = p;
          return RowStatus::Record;
        case CsvScan::End: return src_.failed() ? RowStatus::ReadError : RowStatus::End;
        case CsvScan::BadByte:
          line_ = nextLine_ + std::count(buffer_.data() + pos_, buffer_.data() + scanner.badAt, '\n');
          return RowStatus::BadByte;
        case CsvScan::OpenQuote: line_ = nextLine_; return RowStatus::OpenQuote;
        case CsvScan::NeedMore: break;
      }
      if (end_ - pos_ >= kMaxRecordBytes) {
        line_ = nextLine_;
        return RowStatus::TooLong;
      }
      fill();
      if (src_.failed()) return RowStatus::ReadError;
    }
  }

  std::string_view data() const { return {buffer_.data(), end_}; }
  long long line() const { return line_; }
  CsvScanner scanner;

 private:
  void fill() {
    if (pos_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    while (!eof_ && end_ < buffer_.size()) {
      const std::size_t got = src_.read(buffer_.data() + end_, buffer_.size() - end_);
      if (got == 0) eof_ = true;
      end_ += got;
    }
  }

  ByteSource& src_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  long long line_ = 0, nextLine_ = 1;
};

// A blank line, or one of delimiters only (what a spreadsheet writes for an empty row).
bool isBlankLine(const std::vector<CsvField>& fields) {
  return std::all_of(fields.begin(), fields.end(), [](const CsvField& f) { return f.length == 0 && !f.quoted; });
}

std::string lineText(long long line) { return "Zeile " + std::to_string(line); }

std::string rowProblem(RowStatus st, long long line) {
  switch (st) {
    case RowStatus::BadByte: return CsvScanProblem(CsvScan::BadByte, line);
    case RowStatus::OpenQuote: return CsvScanProblem(CsvScan::OpenQuote, line);
    case RowStatus::TooLong: return lineText(line) + cp(" ist länger als 1 MB.");
    case RowStatus::ReadError: return cp("Lesefehler in der Datei.");
    default: return {};
  }
}

// One pass over the rows: counts per column, and with `sum` the complete cases into the sums.
class TablePass {
 public:
  TablePass(RecordStream& rows, TableRead& out, const std::vector<std::string>& headers, bool decimalComma)
      : rows_(rows), out_(out), headers_(headers), decimalComma_(decimalComma),
        numbers_(headers.size(), 0), texts_(headers.size(), 0) {}

  // Reads rows after the header (at most `limit`, all when negative). varOfColumn[c] is the
  // variable of column c (0: none). False with out.error on a bad row.
  bool run(const std::vector<int>& varOfColumn, bool sum, long long limit, const TableProgress& progress) {
    std::fill(numbers_.begin(), numbers_.end(), 0);
    std::fill(texts_.begin(), texts_.end(), 0);
    rowsSeen_ = 0;
    const std::size_t columns = headers_.size();
    std::vector<double> x(static_cast<std::size_t>(out_.varCount) + 1, 0.0);
    std::vector<CsvField> fields;
    fields.reserve(columns + 1);
    long long rowsRead = 0;
    while (limit < 0 || rowsRead < limit) {
      const RowStatus st = rows_.next(fields);
      if (st == RowStatus::End) break;
      if (st != RowStatus::Record) {
        out_.error = rowProblem(st, rows_.line());
        return false;
      }
      if (isBlankLine(fields)) continue;
      const std::string_view data = rows_.data();
      if (fields.size() > columns && !extraFieldsEmpty(data, fields, columns)) {
        out_.error = lineText(rows_.line()) + " hat " + std::to_string(fields.size()) +
                     " Felder, die Kopfzeile nur " + std::to_string(columns) + ".";
        return false;
      }
      ++rowsRead;
      ++rowsSeen_;
      if (fields.size() < columns && sum) ++out_.shortRows;
      bool complete = true;
      std::fill(x.begin(), x.end(), std::numeric_limits<double>::quiet_NaN());
      const std::size_t present = std::min(fields.size(), columns);
      for (std::size_t c = 0; c < present; ++c) {
        double v = 0;
        const CellKind kind = ClassifyCell(data, fields[c], decimalComma_, v);
        const int k = std::max(varOfColumn[c], 0);
        if (kind == CellKind::Number) {
          ++numbers_[c];
          if (k) x[static_cast<std::size_t>(k)] = v;
          continue;
        }
        if (kind == CellKind::Text) {
          ++texts_[c];
          if (k && sum) noteStray(data, fields[c], c);
        }
        if (k) complete = false;
      }
      for (std::size_t c = present; c < columns && complete; ++c)
        if (varOfColumn[c] > 0) complete = false;
      if (sum) TakeCase(out_, x.data(), complete, progress);
    }
    if (sum) FinishCases(out_, progress);
    return true;
  }

  long long rowsSeen() const { return rowsSeen_; }

  // The variables the counts give: the first 200 numeric columns.
  std::vector<int> variableColumns(int& extra) const {
    std::vector<int> varOf(headers_.size(), 0);
    int k = 0;
    extra = 0;
    for (std::size_t c = 0; c < headers_.size(); ++c) {
      // A column without any cell is listed as empty, or not at all without a header (a
      // spreadsheet's trailing delimiter).
      if (numbers_[c] == 0 && texts_[c] == 0) varOf[c] = headers_[c].empty() ? kNotRead : kEmptyColumn;
      if (!NumericColumn(numbers_[c], texts_[c])) continue;
      if (k < kMaxVars) {
        varOf[c] = ++k;
      } else {
        varOf[c] = kNotRead;  // numeric, but beyond the 200th
        ++extra;
      }
    }
    return varOf;
  }

 private:
  static bool extraFieldsEmpty(std::string_view data, const std::vector<CsvField>& fields, std::size_t columns) {
    for (std::size_t c = columns; c < fields.size(); ++c)
      if (!trimBlanks(RawField(data, fields[c])).empty()) return false;
    return true;
  }

  void noteStray(std::string_view data, const CsvField& f, std::size_t column) {
    if (out_.strayCells.size() < kStrayCellsShown) {
      std::string text = TextToCp437(FieldText(data, f)).substr(0, 20);
      out_.strayCells.push_back(lineText(rows_.line()) + ", Spalte " + std::to_string(column + 1) + " (" +
                                headers_[column].substr(0, 12) + "): \"" + text + "\"");
    }
    ++out_.strayCount;
  }

  RecordStream& rows_;
  TableRead& out_;
  const std::vector<std::string>& headers_;
  bool decimalComma_;
  std::vector<long long> numbers_, texts_;
  long long rowsSeen_ = 0;
};

// Names, labels and columns of the variables, and the list of text columns.
bool takeVariables(TableRead& out, const std::vector<std::string>& headers, const std::vector<int>& varOf, int extra,
                   const TableProgress& progress) {
  out.varCount = 0;
  out.columnOfVar.assign(1, 0);
  out.skipped.clear();
  out.extraVars = extra;
  for (std::size_t c = 0; c < headers.size(); ++c) {
    const int k = varOf[c];
    if (k == kNotRead) continue;
    if (k <= 0) {
      out.skipped.push_back(headers[c]);
      if (progress.skipped) progress.skipped(headers[c], k == kEmptyColumn);
      continue;
    }
    out.varCount = k;
    out.columnOfVar.push_back(static_cast<int>(c) + 1);
    NameVariable(out.varNames, out.varLabels, k, static_cast<int>(c) + 1, headers[c], headers[c]);
    if (progress.variable) progress.variable(k, out.varNames[k].view(), out.varLabels[k].view());
  }
  if (out.varCount == 0) {
    out.error = cp("Keine Spalte enthält Zahlen: keine Variable gefunden.");
    return false;
  }
  if (!out.sums.start(out.varCount)) {
    out.error = cp("Nicht genügend Speicher für die Summen!");
    return false;
  }
  out.casesRead = out.validCases = out.shortRows = out.strayCount = 0;
  out.strayCells.clear();
  return true;
}

bool readHeader(RecordStream& rows, std::vector<std::string>& headers, TableRead& out) {
  if (rows.empty()) {
    out.error = cp("Die Datei ist leer.");
    return false;
  }
  const std::string_view head = rows.data();
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
    out.error = cp("Die Datei ist UTF-16-Text (z.B. Excel \"Unicode-Text\"):\\ bitte als CSV in UTF-8 speichern.");
    return false;
  }
  std::vector<CsvField> fields;
  // Blank lines before the header are skipped as the blank lines between the rows are.
  for (;;) {
    rows.scanner.delimiter = DetectDelimiter(rows.firstLine());
    const RowStatus st = rows.next(fields);
    if (st != RowStatus::Record) {
      out.error = st == RowStatus::End ? cp("Die Datei ist leer.") : rowProblem(st, rows.line());
      return false;
    }
    if (!isBlankLine(fields)) break;
  }
  headers.clear();
  for (const CsvField& f : fields) headers.push_back(TextToCp437(trimBlanks(FieldText(rows.data(), f))));
  return true;
}

}  // namespace

bool NumericColumn(long long numbers, long long texts) { return numbers > 0 && texts * 10 <= numbers + texts; }

bool ReadCsvTable(ByteSource& src, TableRead& out, const TableProgress& progress) {
  RecordStream rows(src);
  std::vector<std::string> headers;
  if (!rows.restart() || !readHeader(rows, headers, out)) {
    if (out.error.empty()) out.error = cp("Lesefehler in der Datei.");
    return false;
  }
  const bool decimalComma = rows.scanner.delimiter == ';';
  out.delimiter = rows.scanner.delimiter;
  TablePass pass(rows, out, headers, decimalComma);

  // First look: which columns hold numbers.
  const std::vector<int> none(headers.size(), 0);
  if (!pass.run(none, false, kFirstLookRows, {})) return false;
  int extra = 0;
  std::vector<int> varOf = pass.variableColumns(extra);
  if (std::all_of(varOf.begin(), varOf.end(), [](int k) { return k <= 0; })) {
    // No data row at all, or no number in the first rows: the full counts decide.
    if (!rows.restart() || !readHeader(rows, headers, out)) return false;
    if (!pass.run(none, false, -1, {})) return false;
    varOf = pass.variableColumns(extra);
    if (std::all_of(varOf.begin(), varOf.end(), [](int k) { return k <= 0; })) {
      out.error = pass.rowsSeen() == 0 ? cp("Die Datei hat nur eine Kopfzeile und keine Datenzeilen.")
                                       : cp("Keine Spalte enthält Zahlen: keine Variable gefunden.");
      return false;
    }
  }

  for (int round = 0; round < 2; ++round) {
    if (round > 0 && progress.restart) progress.restart();
    if (!rows.restart() || !readHeader(rows, headers, out)) return false;
    if (!takeVariables(out, headers, varOf, extra, progress)) return false;
    if (!pass.run(varOf, true, -1, progress)) return false;
    int extraNow = 0;
    const std::vector<int> final = pass.variableColumns(extraNow);
    if (final == varOf) break;
    varOf = final;
    extra = extraNow;
  }
  return true;
}

bool ReadCsvBuffer(std::string_view bytes, TableRead& out) {
  MemorySource src(bytes);
  return ReadCsvTable(src, out);
}

}  // namespace zk::input
