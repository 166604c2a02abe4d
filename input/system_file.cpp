// System file reading and writing; system_file.h has the interface.
//
// Layout (little-endian, n variables, m axes):
//   42        signature: length byte 41, "Systemfile für Faktorenanalyse;Varlo 92" CR LF (CP437)
//   80        description: length byte L, 79 bytes; text followed by 0x1A within the first L
//   6         n, m, N as 16-bit integers (N, the case count, signed)
//   9n        names:  length byte 0..8 + 8 bytes
//   41n       labels: length byte 0..40 + 40 bytes
//   n, m      variable marks, axis marks (one byte each)
//   6n        standard deviations as Real48
//   6nm       loadings axis by axis, variables 1..n within each axis, as Real48
//   12        only when N is above 32767 (N then stands as 32767 above): "FALL" and N as a
//             64-bit little-endian integer. Readers that stop after the loadings never see it.
// The older signature ends in "." 0x1A instead of CR LF and has no description block.
// Example: one variable, one axis -> 42 + 80 + 6 + 9 + 41 + 1 + 1 + 6 + 6 = 192 bytes.
#include "input/system_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "input/real48.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zk {

namespace {

constexpr std::size_t kSignatureSize = 42;
constexpr std::size_t kDescriptionSize = 80;
constexpr std::size_t kNameRecord = 9;
constexpr std::size_t kLabelRecord = 41;
constexpr std::size_t kRealSize = 6;
// The trailer of a case count above the 16 bits of the header.
constexpr std::string_view kCountTag = "FALL";
constexpr std::size_t kCountTrailer = 12;
constexpr std::int64_t kHeaderCountMax = 32767;

std::string signatureBody() { return cp("Systemfile für Faktorenanalyse;Varlo 92"); }
std::string currentSignature() { return std::string(1, '\x29') + signatureBody() + "\r\n"; }
std::string olderSignature() { return std::string(1, '\x29') + signatureBody() + ".\x1A"; }

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  bool take(std::size_t n, std::string_view& out) {
    if (bytes_.size() - pos_ < n) return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

int u16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

void putU16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// A length-prefixed record of `capacity` character bytes; a length above capacity is cut.
std::string_view recordText(std::string_view record, std::size_t capacity) {
  const std::size_t len = std::min<std::size_t>(static_cast<unsigned char>(record[0]), capacity);
  return record.substr(1, len);
}

void putRecord(std::string& out, std::string_view text, std::size_t capacity) {
  const std::size_t len = std::min(text.size(), capacity);
  out += static_cast<char>(len);
  out.append(text.substr(0, len));
  out.append(capacity - len, '\0');
}

void putReal(std::string& out, double x) {
  const Real48 r = toReal48(x);
  out.append(reinterpret_cast<const char*>(r.data()), r.size());
}

double realAt(std::string_view block, std::size_t index) {
  return fromReal48(reinterpret_cast<const std::uint8_t*>(block.data() + index * kRealSize));
}

// The description as stored: the length byte counts the text and its trailing 0x1A.
std::string_view decodeDescription(std::string_view block) {
  std::size_t len = static_cast<unsigned char>(block[0]);
  if (len > 0) --len;  // drop the 0x1A that ends the text
  if (len > kDescriptionSize) return " ";
  return block.substr(1, std::min(len, kDescriptionSize - 1));
}

}  // namespace

std::string EncodeSystemFile(const AnalysisSet& set, const LoadingMatrix& loadings) {
  const int n = set.varCount, m = set.axisCount;
  std::string out;
  out.reserve(kSignatureSize + kDescriptionSize + 6 + static_cast<std::size_t>(n) * (57 + 6 * m) + m);
  out += currentSignature();
  // Text and its 0x1A fit into the 79 character bytes, so the text keeps at most 78.
  const std::string_view text = set.description.view().substr(0, std::min<std::size_t>(set.description.size(), 78));
  out += static_cast<char>(text.size() + 1);
  out.append(text);
  out += '\x1A';
  out.append(kDescriptionSize - 2 - text.size(), '\0');
  putU16(out, n);
  putU16(out, m);
  const std::int64_t cases = set.caseCount;
  putU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp<std::int64_t>(cases, -32768, kHeaderCountMax))));
  for (int v = 1; v <= n; ++v) putRecord(out, set.varNames[v], 8);
  for (int v = 1; v <= n; ++v) putRecord(out, set.varLabels[v], 40);
  for (int v = 1; v <= n; ++v) out += static_cast<char>(set.varMarks[v]);
  for (int a = 1; a <= m; ++a) out += static_cast<char>(set.axisMarks[a]);
  for (int v = 1; v <= n; ++v) putReal(out, set.stdDevs[v]);
  for (int a = 1; a <= m; ++a)
    for (int v = 1; v <= n; ++v) putReal(out, loadings[a][v]);
  if (cases > kHeaderCountMax) {
    out.append(kCountTag);
    for (int byte = 0; byte < 8; ++byte) out += static_cast<char>((static_cast<std::uint64_t>(cases) >> (8 * byte)) & 0xFF);
  }
  return out;
}

SystemFileError DecodeSystemFile(std::string_view bytes, AnalysisSet& set, LoadingMatrix& loadings) {
  ByteReader in(bytes);
  std::string_view sig, block;
  if (!in.take(kSignatureSize, sig)) return SystemFileError::NotSystemFile;
  std::string description;
  if (sig == currentSignature()) {
    if (!in.take(kDescriptionSize, block)) return SystemFileError::Truncated;
    description = std::string(decodeDescription(block));
  } else if (sig == olderSignature()) {
    description.clear();  // the older files carry no description
  } else {
    return SystemFileError::NotSystemFile;
  }
  std::string_view header;
  if (!in.take(6, header)) return SystemFileError::Truncated;
  const int n = u16(header, 0), m = u16(header, 2);
  std::int64_t caseCount = static_cast<std::int16_t>(u16(header, 4));
  if (n > kMaxVars || m > kMaxAxes) return SystemFileError::TooLarge;
  if (n == 0 || m == 0) return SystemFileError::Empty;
  const std::size_t nn = static_cast<std::size_t>(n), mm = static_cast<std::size_t>(m);
  if (in.remaining() < nn * (kNameRecord + kLabelRecord + 1 + kRealSize) + mm + nn * mm * kRealSize)
    return SystemFileError::Truncated;

  std::string_view names, labels, varMarks, axisMarks, sds;
  in.take(nn * kNameRecord, names);
  in.take(nn * kLabelRecord, labels);
  in.take(nn, varMarks);
  in.take(mm, axisMarks);
  in.take(nn * kRealSize, sds);

  Matrix fresh;
  if (!AllocMatrix(fresh, m, n)) return SystemFileError::OutOfMemory;
  for (int a = 1; a <= m; ++a) {
    std::string_view axis;
    in.take(nn * kRealSize, axis);
    for (int v = 1; v <= n; ++v) fresh[a][v] = realAt(axis, static_cast<std::size_t>(v - 1));
  }
  // The true count of a set above 32767 cases; anything else after the loadings is ignored.
  std::string_view trailer;
  if (caseCount == kHeaderCountMax && in.take(kCountTrailer, trailer) && trailer.substr(0, 4) == kCountTag) {
    std::uint64_t count = 0;
    for (int byte = 7; byte >= 0; --byte) count = count << 8 | static_cast<unsigned char>(trailer[4 + static_cast<std::size_t>(byte)]);
    if (count > static_cast<std::uint64_t>(kHeaderCountMax) && count <= static_cast<std::uint64_t>(INT64_MAX))
      caseCount = static_cast<std::int64_t>(count);
  }

  // Everything is read: only now does the set change.
  FreeMatrix(loadings, set.varCount);
  loadings = std::move(fresh);
  set.description = description;
  set.varCount = n;
  set.axisCount = m;
  set.caseCount = caseCount;
  for (int v = 1; v <= n; ++v) {
    const std::size_t i = static_cast<std::size_t>(v - 1);
    set.varNames[v] = recordText(names.substr(i * kNameRecord, kNameRecord), 8);
    set.varLabels[v] = recordText(labels.substr(i * kLabelRecord, kLabelRecord), 40);
    set.varMarks[v] = varMarks[i] == 1 ? 1 : 0;
    set.stdDevs[v] = realAt(sds, i);
    set.normFactors[v] = 1.0;
  }
  for (int a = 1; a <= m; ++a) set.axisMarks[a] = axisMarks[static_cast<std::size_t>(a - 1)] == 1 ? 1 : 0;
  set.keepMarksOnce = false;  // the marks read from the file survive the next display reset
  return SystemFileError::None;
}

std::string SystemFileFailureText(SystemFileError error, std::string_view path) {
  const std::string file = cp("Datei:") + Verbatim(path);
  switch (error) {
    case SystemFileError::NotSystemFile: return file + cp(" ist kein Systemfile!");
    case SystemFileError::Truncated: return file + cp(" ist unvollständig (kürzer als angegeben)!");
    case SystemFileError::TooLarge: return file + cp(": mehr als 200 Variablen oder Achsen!");
    case SystemFileError::Empty: return file + cp(" enthält keine Variablen oder Achsen!");
    case SystemFileError::OutOfMemory: return MatrixOutOfMemoryText();
    default: return {};
  }
}

}  // namespace zk
