// The parameter table: turns a program's command tail into named parameter values. Parameters
// are separated by commas, given by position or as name=value with the name abbreviated to any
// prefix; "?" as a value prints that parameter's help. Help and error texts go to an output sink
// (standard output as UTF-8 in the programs) and raise helpRequested, after which the program
// ends at once. Start-up (startup.cpp) declares zelkoran's four parameters.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

class ParamTable {
 public:
  static constexpr int kMaxParams = 10;
  using Output = std::function<void(std::string_view cp437)>;

  // programPath: the program path as the system passed it; tail: everything after the name.
  ParamTable(std::string_view programPath, std::string_view tail, Output output);

  // Names separated by character 1; a name ending in character 2 is obligatory with all before it.
  void DefineParams(std::string_view text);
  void SetParamHelp(int n, std::string_view text);
  // Parameters from `first` on are given by name only (a piece without a name never counts on
  // into them), and "/?" prints their help after the program's.
  void SetNamedOnlyFrom(int first) { namedOnlyFrom_ = first; }
  // Parameter n takes a list: the pieces without a name after it continue its value
  // ("KODES=-99,999" gives "-99,999").
  void SetListParam(int n) { listParam_ = n; }
  std::string GetParam(int n);
  void ParseParams();
  void ShowAllParamHelp();

  bool helpRequested() const { return helpRequested_; }
  int count() const { return count_; }
  int obligatoryCount() const { return obligatoryCount_; }
  const std::string& name(int n) const { return names_[static_cast<std::size_t>(n)]; }

 private:
  void printHelp(int n);
  void printError(std::string_view text);
  // Writes text with tabs expanded to the next multiple of 8 and character 1 as a new line
  // indented by `indent`; `pos` is the output column, updated.
  void writeExpanded(std::string_view text, std::size_t indent, std::size_t& pos, std::string& out) const;

  std::string tail_;
  Output output_;
  std::array<std::string, kMaxParams + 1> names_;
  std::array<std::optional<std::string>, kMaxParams + 1> helps_;
  std::array<std::optional<std::string>, kMaxParams + 1> values_;
  int count_ = 0;
  int obligatoryCount_ = 0;
  int namedOnlyFrom_ = kMaxParams + 1;
  int listParam_ = 0;
  bool parsed_ = false;
  bool helpRequested_ = false;
};

}  // namespace zk
