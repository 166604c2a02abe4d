// The streamed CSV table read; see csv_reader.h.
//
// The header and a first look at up to 1000 rows are read (or viewed) in blocks of 4 MB; a record
// must fit in 1 MB. The first look decides which columns are variables; the full pass then counts numbers
// and text per column while it sums the complete cases, on all cores, parsing a mapped file
// where it lies; a second pass runs only when the full counts decide the columns otherwise than
// the first look did.
#include "input/csv_reader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <functional>
#include <new>
#include <vector>

#include "input/csv_table.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/parallel.h"
#include "platform/text.h"

namespace zk::input {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;
constexpr long long kFirstLookRows = 1000;
// What a column is when it is no variable (a variable is its number from 1 on, a text column 0).
// Column marks besides a variable number: not listed, listed as empty, dropped for having one
// value only among the complete cases.
constexpr int kNotRead = -1, kEmptyColumn = -2, kConstantColumn = -3;

enum class RowStatus { Record, End, BadByte, OpenQuote, TooLong, ReadError };

// Records of the source one after the other, with the line each starts on. A source in memory
// is viewed block by block where it lies, another is read into a buffer of a block.
class RecordStream {
 public:
  explicit RecordStream(ByteSource& src) : src_(&src), whole_(src.inMemory()) {
    if (whole_.empty()) buffer_.resize(std::min(kBlockBytes, src.sizeHint()));
    base_ = buffer_.data();
  }
  // The records of one part of a file held in memory, which ends where a record ends; its first
  // line is `firstLine` of the file.
  RecordStream(std::string_view part, long long firstLine) : base_(part.data()), end_(part.size()), eof_(true) {
    nextLine_ = firstLine;
  }

  // From the first byte again: the first block read, a byte-order mark dropped.
  bool restart() {
    if (!src_->rewind()) return false;
    pos_ = end_ = taken_ = 0;
    eof_ = false;
    nextLine_ = 1;
    fill();
    if (data().starts_with("\xEF\xBB\xBF")) pos_ = 3;
    return !src_->failed();
  }

  // The first physical line of what is buffered (to its LF or CR), for finding the delimiter.
  std::string_view firstLine() const {
    const std::string_view d = data().substr(pos_);
    return d.substr(0, d.find_first_of("\r\n"));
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
        case CsvScan::End: return src_ && src_->failed() ? RowStatus::ReadError : RowStatus::End;
        case CsvScan::BadByte:
          line_ = nextLine_ + CountLineEnds(std::string_view(base_ + pos_, scanner.badAt - pos_));
          return RowStatus::BadByte;
        case CsvScan::OpenQuote: line_ = nextLine_; return RowStatus::OpenQuote;
        case CsvScan::NeedMore: break;
      }
      if (end_ - pos_ >= kMaxRecordBytes) {
        line_ = nextLine_;
        return RowStatus::TooLong;
      }
      if (!src_) return RowStatus::End;  // a part in memory has nothing more
      fill();
      if (src_->failed()) return RowStatus::ReadError;
    }
  }

  std::string_view data() const { return {base_, end_}; }
  long long line() const { return line_; }
  // The line the next record starts on.
  long long nextLine() const { return nextLine_; }
  // What is buffered after the records read so far, and whether the source has no more.
  std::string_view rest() const { return data().substr(pos_); }
  // Where rest() begins in the source.
  std::size_t offset() const { return taken_ - (end_ - pos_); }
  bool atEnd() const { return eof_; }
  CsvScanner scanner;

 private:
  void fill() {
    if (!whole_.empty()) {  // the block from the first byte not yet taken
      const std::size_t from = taken_ - (end_ - pos_);
      base_ = whole_.data() + from;
      pos_ = 0;
      end_ = std::min(kBlockBytes, whole_.size() - from);
      taken_ = from + end_;
      eof_ = taken_ >= whole_.size();
      return;
    }
    if (pos_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    while (!eof_ && end_ < buffer_.size()) {
      const std::size_t got = src_->read(buffer_.data() + end_, buffer_.size() - end_);
      if (got == 0) eof_ = true;
      end_ += got;
      taken_ += got;
    }
  }

  ByteSource* src_ = nullptr;
  std::string_view whole_;
  std::vector<char> buffer_;
  const char* base_ = nullptr;
  std::size_t pos_ = 0, end_ = 0, taken_ = 0;  // taken_: where the block ends in the source
  bool eof_ = false;
  long long line_ = 0, nextLine_ = 1;
};

// A blank line, or one of delimiters only (what a spreadsheet writes for an empty row).
bool isBlankLine(const std::vector<CsvField>& fields) {
  return std::all_of(fields.begin(), fields.end(), [](const CsvField& f) { return f.length == 0 && !f.quoted; });
}

std::string lineText(long long line) { return "Zeile " + std::to_string(line); }

std::string delimiterName(char d) { return d == ';' ? "Semikolons" : d == '\t' ? "Tabulatoren" : "Kommas"; }

std::string mixedDelimitersText(char head, char body) {
  return cp("Die Kopfzeile ist durch ") + delimiterName(head) + cp(" getrennt, die Datenzeilen durch ") +
         delimiterName(body) + ":";
}

// A data row split by commas that holds semicolons or tabs under a header of commas: the rows
// have another delimiter than the header (their decimal commas then split them too). 0 if not.
char otherBodyDelimiter(char head, std::string_view line) {
  if (head != ',') return 0;
  const char body = DetectDelimiter(line);
  if (body != ',') return body;
  return line.find(';') != std::string_view::npos ? ';' : line.find('\t') != std::string_view::npos ? '\t' : 0;
}

std::string rowProblem(RowStatus st, long long line) {
  switch (st) {
    case RowStatus::BadByte: return CsvScanProblem(CsvScan::BadByte, line);
    case RowStatus::OpenQuote: return CsvScanProblem(CsvScan::OpenQuote, line);
    case RowStatus::TooLong: return lineText(line) + cp(" ist länger als 1 MB.");
    case RowStatus::ReadError: return cp("Lesefehler in der Datei.");
    default: return {};
  }
}

// The variables that the counts of numbers and text cells per column give: the first 200 numeric
// columns; varOf[c] is the variable of column c, 0 for a text column, kNotRead, kEmptyColumn or
// kConstantColumn (the columns marked in `constant`).
std::vector<int> VariableColumns(const std::vector<std::string>& headers, const std::vector<long long>& numbers,
                                 const std::vector<long long>& texts, int& extra, const std::vector<bool>& constant = {}) {
  std::vector<int> varOf(headers.size(), 0);
  int k = 0;
  extra = 0;
  for (std::size_t c = 0; c < headers.size(); ++c) {
    if (c < constant.size() && constant[c]) {
      varOf[c] = kConstantColumn;
      continue;
    }
    // A column without any cell is listed as empty, or not at all without a header (a
    // spreadsheet's trailing delimiter).
    if (numbers[c] == 0 && texts[c] == 0) varOf[c] = headers[c].empty() ? kNotRead : kEmptyColumn;
    if (!NumericColumn(numbers[c], texts[c])) continue;
    if (k < kMaxVars) {
      varOf[c] = ++k;
    } else {
      varOf[c] = kNotRead;  // numeric, but beyond the 200th
      ++extra;
    }
  }
  return varOf;
}

// One pass over the rows: counts per column, and with `sum` the complete cases into the sums.
class TablePass {
 public:
  TablePass(RecordStream& rows, TableRead& out, const std::vector<std::string>& headers, bool decimalComma)
      : rows_(rows), out_(out), headers_(headers), decimalComma_(decimalComma),
        numbers_(headers.size(), 0), texts_(headers.size(), 0),
        firstValues_(headers.size(), std::numeric_limits<double>::quiet_NaN()) {}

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
    // The first text column identifies the rows (a name, a code), handed on with each case.
    std::size_t idColumn = columns;
    for (std::size_t c = 0; c < columns && idColumn == columns; ++c)
      if (varOfColumn[c] == 0) idColumn = c;
    const bool ids = sum && idColumn < columns && out_.sums.handsOnRows();
    std::string id;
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
        if (const char body = otherBodyDelimiter(rows_.scanner.delimiter, data))
          out_.error = mixedDelimitersText(rows_.scanner.delimiter, body) + cp("\\ ") + out_.error +
                       cp(" \\ Bitte die Datei mit einem Trennzeichen speichern.");
        return false;
      }
      ++rowsRead;
      ++rowsSeen_;
      if (fields.size() < columns && sum && ++out_.shortRows == 1) out_.firstShortLine = rows_.line();
      bool complete = true;
      std::fill(x.begin(), x.end(), std::numeric_limits<double>::quiet_NaN());
      const std::size_t present = std::min(fields.size(), columns);
      for (std::size_t c = 0; c < present; ++c) {
        double v = 0;
        const CellKind kind = ClassifyCell(data, fields[c], decimalComma_, v);
        const int k = std::max(varOfColumn[c], 0);
        if (kind == CellKind::Number) {
          ++numbers_[c];
          if (std::isnan(firstValues_[c])) firstValues_[c] = v;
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
      if (ids) id = idColumn < present ? TextToUtf8(trimBlanks(FieldText(data, fields[idColumn]))) : std::string();
      if (sum) TakeCase(out_, x.data(), complete, progress, id);
    }
    if (sum) FinishCases(out_, progress);
    return true;
  }

  long long rowsSeen() const { return rowsSeen_; }
  const std::vector<long long>& numbers() const { return numbers_; }
  // Each column's first number seen (NaN before one): the origins of the pairwise sums.
  const std::vector<double>& firstValues() const { return firstValues_; }
  const std::vector<long long>& texts() const { return texts_; }

  std::vector<int> variableColumns(int& extra) const { return VariableColumns(headers_, numbers_, texts_, extra); }

 private:
  static bool extraFieldsEmpty(std::string_view data, const std::vector<CsvField>& fields, std::size_t columns) {
    for (std::size_t c = columns; c < fields.size(); ++c)
      if (!trimBlanks(RawField(data, fields[c])).empty()) return false;
    return true;
  }

  void noteStray(std::string_view data, const CsvField& f, std::size_t column) {
    if (out_.strayCells.size() < kStrayCellsShown) {
      // The cell's first 20 characters; a longer one says that it goes on.
      std::string text = TextToCp437(FieldText(data, f));
      if (text.size() > 20) text = text.substr(0, 20) + "...";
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
  std::vector<double> firstValues_;
  long long rowsSeen_ = 0;
};

// Names, labels and columns of the variables, and the list of text columns.
bool takeVariables(TableRead& out, const std::vector<std::string>& headers, const std::vector<int>& varOf, int extra,
                   const TableProgress& progress) {
  out.varCount = 0;
  out.columnOfVar.assign(1, 0);
  out.skipped.clear();
  out.extraVars = extra;
  out.constant.clear();
  out.mostlyText.clear();
  for (std::size_t c = 0; c < headers.size(); ++c) {
    const int k = varOf[c];
    if (k == kNotRead) continue;
    if (k == kConstantColumn) {
      out.constant.push_back(headers[c]);
      continue;
    }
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
    out.error = out.constant.empty() ? cp("Keine Spalte enthält Zahlen: keine Variable gefunden.")
                                     : NoVarianceText(out.constant) + cp("Keine Variable bleibt übrig.");
    return false;
  }
  if (!out.sums.start(out.varCount)) {
    out.error = cp("Nicht genügend Speicher für die Summen!");
    return false;
  }
  out.casesRead = out.validCases = out.shortRows = out.strayCount = out.firstShortLine = 0;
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

// One part of the rows, read on its own: its cases summed about its own origin, its counts per
// column, and how many line ends it spans.
struct CsvPart {
  TableRead read;
  std::vector<long long> numbers, texts;
  long long rows = 0, lines = 0;
  bool ok = true;
  bool outOfMemory = false;  // its read on a thread ran out of memory
};

// With handOn the part's cases go to the whole read's sinks; a part read once more only to
// describe its stray cells hands nothing on a second time.
void readPart(std::string_view bytes, long long firstLine, char delimiter, const std::vector<std::string>& headers,
              const std::vector<int>& varOf, const TableRead& whole, CsvPart& part, bool handOn) {
  RecordStream rows(bytes, firstLine);
  rows.scanner.delimiter = delimiter;
  part.read.varCount = whole.varCount;
  part.read.casesRead = part.read.validCases = part.read.shortRows = part.read.strayCount = part.read.firstShortLine = 0;
  part.read.strayCells.clear();
  part.read.error.clear();
  part.ok = part.read.sums.start(whole.varCount);
  if (!part.ok) {
    part.read.error = cp("Nicht genügend Speicher für die Summen!");
    return;
  }
  part.read.choices = whole.choices;
  part.read.surveyOrigins = whole.surveyOrigins;
  part.read.keepSurveyBlock = true;
  part.read.surveyFailed = false;
  part.read.sums.setCaseSink(handOn ? whole.sums.caseSink() : nullptr);
  part.read.sums.setRowSink(handOn ? whole.sums.rowSink() : nullptr);
  TablePass pass(rows, part.read, headers, delimiter == ';');
  part.ok = pass.run(varOf, true, -1, {});
  part.numbers = pass.numbers();
  part.texts = pass.texts();
  part.rows = pass.rowsSeen();
  part.lines = rows.nextLine() - firstLine;
}

// Where the parts of window[0, size) begin when every line feed in it ends a record (no quote
// in the window): the first line start at or after each multiple of partBytes; `end` is where
// the last whole line ends (size at the end of the data). False when no line ends in the window.
bool lineStarts(std::string_view window, bool final, std::size_t partBytes, std::vector<std::size_t>& starts,
                std::size_t& end) {
  starts.assign(1, 0);
  const char* base = window.data();
  const std::size_t lastLf = window.rfind('\n');
  if (!final && lastLf == std::string_view::npos) return false;
  end = final ? window.size() : lastLf + 1;
  for (std::size_t nominal = partBytes; nominal < end;) {
    const void* lf = std::memchr(base + nominal, '\n', end - nominal);
    if (!lf) break;
    const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(lf) - base) + 1;
    if (start >= end) break;
    starts.push_back(start);
    nominal = std::max(start, nominal + partBytes);
  }
  return true;
}

// The same for a window with quotes, when every quote in it opens a field, closes one (before a
// delimiter or a line end) or is doubled inside one: the quotes are followed from one to the next
// and the line feeds outside quoted fields end records. False when a quote stands elsewhere (the
// scanner then decides what it is) or no line feed outside quotes ends a record.
bool quotedLineStarts(std::string_view window, bool final, char delimiter, std::size_t partBytes,
                      std::vector<std::size_t>& starts, std::size_t& end) {
  starts.assign(1, 0);
  const char* base = window.data();
  const std::size_t size = window.size();
  auto endsField = [&](std::size_t i) {
    return i >= size || base[i] == delimiter || base[i] == '\n' || base[i] == '\r';
  };
  std::size_t pos = 0, nominal = partBytes, lastLf = std::string_view::npos;
  for (;;) {
    // Outside quotes from pos to the next quote: its line feeds end records.
    const void* q = std::memchr(base + pos, '"', size - pos);
    const std::size_t stop = q ? static_cast<std::size_t>(static_cast<const char*>(q) - base) : size;
    if (const void* lf = memrchr(base + pos, '\n', stop - pos))
      lastLf = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
    while (nominal < stop) {
      const void* lf = std::memchr(base + std::max(nominal, pos), '\n', stop - std::max(nominal, pos));
      if (!lf) break;
      const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(lf) - base) + 1;
      if (start >= size) break;
      starts.push_back(start);
      nominal = std::max(start, nominal + partBytes);
    }
    if (!q) break;
    // An opening quote starts a field; the quoted field runs to a quote not doubled.
    if (stop > 0 && !endsField(stop - 1)) return false;
    std::size_t i = stop + 1;
    bool open = true;
    while (open) {
      const void* c = std::memchr(base + i, '"', size - i);
      if (!c) break;  // the field goes on into the next window (or is left open at the end)
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(c) - base);
      if (at + 1 < size && base[at + 1] == '"') {
        i = at + 2;
        continue;
      }
      if (at + 1 >= size && !final) break;  // doubled or not: the next window tells
      if (!endsField(at + 1)) return false;
      open = false;
      i = at + 1;
    }
    if (open) break;
    pos = i;
  }
  if (!final && lastLf == std::string_view::npos) return false;
  end = final ? size : lastLf + 1;
  while (starts.size() > 1 && starts.back() >= end) starts.pop_back();
  return true;
}

// The same for any window (quoted fields may hold line breaks, line ends may be CR alone): the
// records are split once to find their starts. False when no record ends in the window.
bool recordStarts(std::string_view window, bool final, char delimiter, std::size_t partBytes,
                  std::vector<std::size_t>& starts, std::size_t& end) {
  starts.assign(1, 0);
  CsvScanner scanner;
  scanner.delimiter = delimiter;
  std::vector<CsvField> fields;
  std::size_t pos = 0, nominal = partBytes;
  end = 0;
  for (;;) {
    long long lines = 0;
    std::size_t p = pos;
    const CsvScan st = scanner.next(window, p, final, fields, lines);
    if (st != CsvScan::Record) {
      // At the end, or a fault the part's own read will report at its place.
      end = st == CsvScan::NeedMore ? pos : window.size();
      return end > 0;
    }
    pos = end = p;
    if (pos >= nominal && pos < window.size()) {
      starts.push_back(pos);
      nominal = pos + partBytes;
    }
  }
}

// A window of the data, cut into parts on all cores: a view where the data lies in memory (a
// mapped file), else a copy read from the source. Before it is cut it is searched for quotes, in
// chunks that any thread may take; the first to need a chunk's answer searches it.
struct CsvWindow {
  static constexpr int kChunks = 8;
  std::vector<char> copy;
  std::string_view bytes;
  std::size_t at = 0;       // where it starts in the data
  bool final = false;       // it ends where the data ends
  std::size_t records = 0;  // where its last whole record ends, once cut
  std::once_flag searched[kChunks];
  std::atomic<bool> quote{false};

  void search(int chunk) {
    std::call_once(searched[chunk], [&] {
      const std::size_t step = (bytes.size() + kChunks - 1) / kChunks;
      const std::size_t from = std::min(bytes.size(), step * static_cast<std::size_t>(chunk));
      if (std::memchr(bytes.data() + from, '"', std::min(step, bytes.size() - from))) quote = true;
    });
  }
  bool hasQuote() {
    for (int c = 0; c < kChunks; ++c) search(c);
    return quote;
  }
};

// What a thread is given: a chunk of a window to search for quotes, or a part of it to read.
struct CsvJob {
  std::shared_ptr<CsvWindow> window;
  int chunk = -1;  // the chunk searched; -1 for a part:
  std::size_t begin = 0, end = 0;
};

// The windows one after the other and the jobs they give, on the calling thread: each window is
// searched for quotes while the one before it is read, cut at line feeds when it holds none or
// only quotes around fields (lineStarts, quotedLineStarts), else at its record starts
// (recordStarts), and its parts handed out in file order. The windows and parts depend on the
// data alone.
class CsvCutter {
 public:
  CsvCutter(ByteSource& src, const RecordStream& rows, std::size_t windowBytes, std::size_t partBytes, char delimiter)
      : src_(src), whole_(src.inMemory()), windowBytes_(windowBytes), partBytes_(partBytes), delimiter_(delimiter) {
    auto w = std::make_shared<CsvWindow>();
    if (whole_.empty()) {
      // What the first look buffered comes first, window by window as the view would be.
      const std::string_view first = rows.rest();
      buffered_.assign(first.begin(), first.end());
      sourceEnded_ = rows.atEnd();
      fill(*w);
    } else {
      w->at = rows.offset();
      viewAt(*w);
    }
    if (!w->bytes.empty() && !readFailed) {
      following_ = w;
      searchLater(w);
    }
  }

  // The next job; false at the end of the data, or when a window holds no whole record (one is
  // longer than 1 MB: tooLong) or the source failed (readFailed).
  bool next(CsvJob& job) {
    for (;;) {
      if (!searches_.empty()) {
        job = std::move(searches_.front());
        searches_.pop_front();
        return true;
      }
      if (current_ && cut_ + 1 < starts_.size()) {
        job = {current_, -1, starts_[cut_], starts_[cut_ + 1]};
        ++cut_;
        return true;
      }
      if (!following_) return false;
      current_ = std::move(following_);
      CsvWindow& w = *current_;
      const bool atLines = w.hasQuote() ? quotedLineStarts(w.bytes, w.final, delimiter_, partBytes_, starts_, w.records)
                                        : lineStarts(w.bytes, w.final, partBytes_, starts_, w.records);
      if (!atLines && !recordStarts(w.bytes, w.final, delimiter_, partBytes_, starts_, w.records)) {
        tooLong = true;
        return false;
      }
      starts_.push_back(w.records);
      cut_ = 0;
      following_ = after(w);
      if (following_) searchLater(following_);
    }
  }

  bool tooLong = false, readFailed = false;

 private:
  void viewAt(CsvWindow& w) const {
    w.bytes = whole_.substr(std::min(w.at, whole_.size()), windowBytes_);
    w.final = w.at + w.bytes.size() >= whole_.size();
  }
  // Reads the source into the copy until it holds a window or the data ends. The copy grows
  // with what comes (doubling from 64 KB), so a small table never fills a window with zeros.
  void fill(CsvWindow& w) {
    while (!w.final && w.copy.size() < windowBytes_) {
      const std::size_t had = w.copy.size();
      const std::size_t step = std::min(windowBytes_ - had, std::max<std::size_t>(had, std::size_t{1} << 16));
      w.copy.resize(had + step);
      std::size_t got = std::min(step, buffered_.size() - bufferedUsed_);
      if (got > 0) std::memcpy(w.copy.data() + had, buffered_.data() + bufferedUsed_, got);
      bufferedUsed_ += got;
      if (got == 0 && !sourceEnded_) got = src_.read(w.copy.data() + had, step);
      w.copy.resize(had + got);
      if (got == 0) w.final = sourceEnded_ = true;
    }
    if (src_.failed()) readFailed = true;
    w.bytes = std::string_view(w.copy.data(), w.copy.size());
  }
  // The window that starts with w's unfinished record; none at the end of the data.
  std::shared_ptr<CsvWindow> after(const CsvWindow& w) {
    if (w.final && w.records >= w.bytes.size()) return nullptr;
    auto n = std::make_shared<CsvWindow>();
    if (whole_.empty()) {
      n->copy.reserve(std::min(windowBytes_, src_.sizeHint()));
      n->copy.assign(w.bytes.begin() + static_cast<std::ptrdiff_t>(w.records), w.bytes.end());
      n->final = w.final;
      fill(*n);
      if (readFailed) return nullptr;
    } else {
      n->at = w.at + w.records;
      viewAt(*n);
    }
    return n->bytes.empty() ? nullptr : n;
  }
  // A window of a few lines (a small file) is searched when it is cut, without other threads.
  void searchLater(const std::shared_ptr<CsvWindow>& w) {
    if (w->bytes.size() < kMaxRecordBytes) return;
    for (int c = 0; c < CsvWindow::kChunks; ++c) searches_.push_back({w, c, 0, 0});
  }

  ByteSource& src_;
  const std::string_view whole_;
  const std::size_t windowBytes_, partBytes_;
  const char delimiter_;
  std::shared_ptr<CsvWindow> current_, following_;
  std::vector<std::size_t> starts_;
  std::size_t cut_ = 0;
  std::deque<CsvJob> searches_;
  std::vector<char> buffered_;  // read by the first look, not yet in a window (copies only)
  std::size_t bufferedUsed_ = 0;
  bool sourceEnded_ = false;
};

// The full pass over the rows after the header: the parts the cutter gives are read on all
// cores into sums of their own and merged in file order as they are done (only a few per thread
// wait to be merged, so memory does not grow with the file). The parts depend on the file alone,
// so one thread and many give the same sums to the last bit. Messages that name a line come
// from a part read once more on the calling thread, knowing its first line.
bool fullPass(RecordStream& rows, ByteSource& src, TableRead& out, const std::vector<std::string>& headers,
              const std::vector<int>& varOf, const TableProgress& progress, const CsvSplit& split,
              std::vector<long long>& numbers, std::vector<long long>& texts, long long& rowsSeen) {
  const char delimiter = rows.scanner.delimiter;
  const std::size_t partBytes = std::max<std::size_t>(split.partBytes, 1);
  const std::size_t windowBytes = std::max(split.windowBytes, kMaxRecordBytes + 1);
  // A case or row sink takes the cases in order.
  const int threads = out.sums.caseSink() || out.sums.handsOnRows() ? 1 : split.threads;
  numbers.assign(headers.size(), 0);
  texts.assign(headers.size(), 0);
  rowsSeen = 0;
  if (!StartSurveySums(out)) {
    out.error = cp("Nicht genügend Speicher für die Paartabellen!");
    return false;
  }
  const int ahead = 2 * platform::WorkerThreads(threads) + CsvWindow::kChunks;
  // A slot's part is made when a part first goes there: a small file needs one.
  std::vector<CsvJob> jobs;
  std::vector<std::unique_ptr<CsvPart>> parts;
  std::optional<CsvCutter> cutter;
  try {
    jobs.resize(static_cast<std::size_t>(ahead));
    parts.resize(static_cast<std::size_t>(ahead));
    cutter.emplace(src, rows, windowBytes, partBytes, delimiter);
  } catch (const std::bad_alloc&) {
    out.error = cp("Nicht genügend Speicher für die Summen!");
    return false;
  }
  bool outOfMemory = false;
  auto slot = [ahead](int i) { return static_cast<std::size_t>(i % ahead); };
  auto bytesOf = [](const CsvJob& job) { return job.window->bytes.substr(job.begin, job.end - job.begin); };
  long long line = rows.nextLine();
  std::size_t released = 0;  // the data before this is given back
  // Takes part i into the whole read, in file order; false with out.error on a bad part.
  auto takePart = [&](int i) {
    const CsvJob job = std::move(jobs[slot(i)]);
    if (job.chunk >= 0) return true;
    CsvPart& part = *parts[slot(i)];
    if (part.outOfMemory) {
      outOfMemory = true;
      return false;
    }
    // Stray cells still to be described, or the first short row, need the part's true lines.
    const bool describe = (part.read.strayCount > 0 && out.strayCells.size() < kStrayCellsShown) ||
                          (part.read.shortRows > 0 && out.shortRows == 0);
    if (!part.ok || describe) readPart(bytesOf(job), line, delimiter, headers, varOf, out, part, false);
    if (!part.ok) {
      out.error = part.read.error;
      return false;
    }
    for (std::size_t c = 0; c < headers.size(); ++c) {
      numbers[c] += part.numbers[c];
      texts[c] += part.texts[c];
    }
    rowsSeen += part.rows;
    out.sums.merge(part.read.sums);
    if (part.read.surveyFailed || !out.survey.merge(part.read.survey)) {
      out.error = cp("Nicht genügend Speicher für die Paartabellen!");
      return false;
    }
    out.casesRead += part.read.casesRead;
    out.validCases += part.read.validCases;
    if (out.shortRows == 0) out.firstShortLine = part.read.firstShortLine;
    out.shortRows += part.read.shortRows;
    out.strayCount += part.read.strayCount;
    for (const std::string& cell : part.read.strayCells)
      if (out.strayCells.size() < kStrayCellsShown) out.strayCells.push_back(cell);
    line += part.lines;
    // The pages a part shares with the one before it go back once both are read.
    const std::size_t end = job.window->at + job.end;
    src.release(released, end - released);
    released = job.window->at + job.begin;
    if (job.end == job.window->records && progress.count) progress.count(out.validCases, out.casesRead);
    return true;
  };
  // Memory running out anywhere ends the stream with the message of missing memory.
  const bool done = platform::ParallelInOrder(
      threads, ahead,
      [&](int i) {
        try {
          if (!cutter->next(jobs[slot(i)])) return false;
          if (jobs[slot(i)].chunk < 0 && !parts[slot(i)]) parts[slot(i)] = std::make_unique<CsvPart>();
          return true;
        } catch (const std::bad_alloc&) {
          outOfMemory = true;
          return false;
        }
      },
      [&](int i) {
        const CsvJob& job = jobs[slot(i)];
        if (job.chunk >= 0) {
          job.window->search(job.chunk);
          return;
        }
        CsvPart& part = *parts[slot(i)];
        part.outOfMemory = false;
        try {
          readPart(bytesOf(job), 1, delimiter, headers, varOf, out, part, true);
        } catch (const std::bad_alloc&) {
          part.outOfMemory = true;
        }
        src.release(job.window->at + job.begin, job.end - job.begin);  // read: its pages go back
      },
      [&](int i) {
        try {
          return takePart(i);
        } catch (const std::bad_alloc&) {
          outOfMemory = true;
          return false;
        }
      });
  if (outOfMemory) {
    out.error = cp("Nicht genügend Speicher für die Summen!");
    return false;
  }
  if (!done) return false;
  if (cutter->readFailed) {
    out.error = cp("Lesefehler in der Datei.");
    return false;
  }
  if (cutter->tooLong) {
    out.error = lineText(line) + cp(" ist länger als 1 MB.");
    return false;
  }
  out.survey.flush();
  if (progress.count) progress.count(out.validCases, out.casesRead);
  return true;
}

}  // namespace

bool NumericColumn(long long numbers, long long texts) { return numbers > 0 && texts * 10 <= numbers + texts; }

namespace {

// Why no column holds numbers: the usual text, or — when the first data row is split by another
// delimiter than the header (a header of commas over rows of semicolons) — both delimiters.
std::string noNumbersText(RecordStream& rows, std::vector<std::string>& headers, TableRead& out) {
  if (rows.restart() && readHeader(rows, headers, out)) {
    const char head = rows.scanner.delimiter;
    const std::string_view line = rows.firstLine();
    const char body = DetectDelimiter(line);
    if (body != head && line.find(body) != std::string_view::npos)
      return mixedDelimitersText(head, body) + cp("\\ keine Spalte enthält Zahlen. \\ Bitte die Datei mit einem Trennzeichen speichern.");
  }
  return cp("Keine Spalte enthält Zahlen: keine Variable gefunden.");
}

bool readCsvTable(ByteSource& src, TableRead& out, const TableProgress& progress, const CsvSplit& split) {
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
                                       : noNumbersText(rows, headers, out);
      return false;
    }
  }

  // The table is read again while its columns change: a column that turns to text later, or a
  // variable with one value only among the complete cases (dropping it may complete more cases;
  // a variable that varies among some cases varies among more).
  std::vector<bool> constant(headers.size(), false);
  std::vector<long long> numbers, texts;
  for (int round = 0; round < 4; ++round) {
    if (round > 0 && progress.restart) progress.restart();
    if (!rows.restart() || !readHeader(rows, headers, out)) return false;
    if (!takeVariables(out, headers, varOf, extra, progress)) return false;
    // The first numbers of the first look are the origins of every part's pairwise sums, so that
    // the parts merge without shifting.
    out.surveyOrigins.assign(static_cast<std::size_t>(out.varCount), std::numeric_limits<double>::quiet_NaN());
    for (int k = 1; k <= out.varCount; ++k)
      out.surveyOrigins[static_cast<std::size_t>(k - 1)] =
          pass.firstValues()[static_cast<std::size_t>(out.columnOfVar[static_cast<std::size_t>(k)] - 1)];
    long long rowsSeen = 0;
    if (!fullPass(rows, src, out, headers, varOf, progress, split, numbers, texts, rowsSeen)) return false;
    int extraNow = 0;
    std::vector<int> final = VariableColumns(headers, numbers, texts, extraNow, constant);
    if (final == varOf) {
      out.sums.flush();
      bool dropped = false;
      for (int k = 1; out.sums.count() >= 2 && k <= out.varCount; ++k)
        if (out.sums.coDeviation(k, k) == 0) {
          constant[static_cast<std::size_t>(out.columnOfVar[static_cast<std::size_t>(k)] - 1)] = true;
          dropped = true;
        }
      if (!dropped) break;
      final = VariableColumns(headers, numbers, texts, extraNow, constant);
    }
    varOf = final;
    extra = extraNow;
  }
  // Columns with numbers that were left out for their share of text cells.
  for (std::size_t c = 0; c < headers.size(); ++c)
    if (varOf[c] == 0 && numbers[c] > 0) out.mostlyText.push_back({headers[c], numbers[c], texts[c]});
  return true;
}

}  // namespace

bool ReadCsvTable(ByteSource& src, TableRead& out, const TableProgress& progress, const CsvSplit& split) {
  const TableRead start = out;
  bool ok = readCsvTable(src, out, progress, split);
  // Under a limit of address space (ulimit -v) the mapping of a big file counts, and so do
  // every thread's stack and heap, though little of them is resident: memory that ran out is
  // tried once more on one thread with the file read into windows (the same bits: the parts
  // depend on the file only).
  if (!ok && out.error.starts_with(cp("Nicht genügend Speicher")) && !src.changedSinceOpen() &&
      (src.dropMapping() || platform::WorkerThreads(split.threads) > 1)) {
    if (progress.restart) progress.restart();
    out = start;
    CsvSplit alone = split;
    alone.threads = 1;
    ok = readCsvTable(src, out, progress, alone);
  }
  // A file cut, grown or replaced while it was read gives no partial data set, whatever the
  // read itself made of it.
  if (src.changedSinceOpen()) {
    out.error = platform::changedWhileReadText();
    return false;
  }
  return ok;
}

bool ReadCsvBuffer(std::string_view bytes, TableRead& out) {
  MemorySource src(bytes);
  return ReadCsvTable(src, out);
}

}  // namespace zk::input
