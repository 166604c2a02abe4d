// The kind of table a file name stands for; see table_reader.h.
#include "input/table_reader.h"

#include <string>

#include "input/readstat_reader.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace zk::input {

TableKind TableKindOfPath(std::string_view path) {
  const std::string ext = germanUpCase(platform::splitPath(path).ext);
  if (ext == ".CSV" || ext == ".TSV" || ext == ".TXT") return TableKind::CsvText;
  StatFileFormat format;
  if (StatFormatForExtension(ext, format)) return TableKind::StatFile;
  return TableKind::None;
}

}  // namespace zk::input
