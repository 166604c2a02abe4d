// The system file ".ZKS": the program's own save format of an analysis set (variables, marks,
// standard deviations, case count, description and the loading matrix). The byte layout is
// documented in system_file.cpp where it is parsed and written.
#pragma once

#include <string>
#include <string_view>

#include "dataset/analysis_set.h"

namespace zk {

// The two byte images of the file; reader_screens/system_file_io.h reads, writes and loads
// them with their messages.
std::string EncodeSystemFile(const AnalysisSet& set, const LoadingMatrix& loadings);
// Decodes bytes into set and loadings; on an error the set is untouched.
enum class SystemFileError { None, NotSystemFile, Truncated, TooLarge, Empty, OutOfMemory };
SystemFileError DecodeSystemFile(std::string_view bytes, AnalysisSet& set, LoadingMatrix& loadings);

// The message of a failed decode naming the file (CP437); empty for None.
std::string SystemFileFailureText(SystemFileError error, std::string_view path);

}  // namespace zk
