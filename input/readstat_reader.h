// Reading statistics-package files through ReadStat: SPSS .sav/.zsav/.por, Stata .dta and SAS
// .sas7bdat/.xpt. Numeric variables become variables (the first 200), their labels the labels;
// system-missing and user-defined missing values count as missing (listwise deletion); string
// variables are left out. The cases stream into the case sums; table_reader stages the result.
#pragma once

#include <string_view>

#include "input/table_data.h"

namespace zk::input {

enum class StatFileFormat { Sav, Por, Dta, Sas7bdat, Xport };

// The format of a file extension (".sav", ".zsav", ".por", ".dta", ".sas7bdat", ".xpt", any
// case); false for any other.
bool StatFormatForExtension(std::string_view ext, StatFileFormat& format);

// Reads the file; false with out.error (ReadStat's reason included) on failure.
bool ReadStatFile(std::string_view path, StatFileFormat format, TableRead& out, const TableProgress& progress = {});

// The same on bytes in memory (what the fuzz target calls).
bool ReadStatBuffer(std::string_view bytes, StatFileFormat format, TableRead& out);

}  // namespace zk::input
