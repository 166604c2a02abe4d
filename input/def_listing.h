// The definition listing (.DEF) of an SPSS/PC+ WRITE CASES pair: finds the start marker, the
// number of records per case, the numeric variables with their record and columns, and an
// optional "* DEF" description line. raw_pair reads the .RAW records with the layout found here.
//
// The part of a listing the parser uses (columns counted from 1):
//
//   WRITE has generated the following layout for HOLZ9.RAW:     start marker at column 1
//   ------------------------------------------------------      skipped
//   2 records per case                                           first word: records per case
//   * DEF Holzinger & Swineford (1939)                           description (any case)
//     x1          1    1 -  11  F11.8   Numeric visual perception
//     ^name 3-10  ^rec 18-19 ^start 21-23 ^end 26-28       label: the text after "Numeric"
//   Number of cases written: 301                                 ends the variable list
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::input {

struct PairVariable {
  VarName name;
  VarLabel label;
  int record = 0;  // record within the case, from 1
  int startCol = 0, endCol = 0;
  int width() const { return endCol - startCol + 1; }
};

struct PairLayout {
  int recordsPerCase = 1;
  std::vector<PairVariable> vars;  // at most 200
  std::vector<int> varsInRecord;   // [1..recordsPerCase]: how many variables each record holds
  Description description;
  int extraVars = 0;  // numeric lines after the 200th, left out
};

enum class DefProblem { None, NoStartMarker, UnreadableVariable, RecordOutOfRange, BadColumns, NoEndLine, NoVariables };

struct DefResult {
  DefProblem problem = DefProblem::None;
  int lineNo = 0;        // line of the listing the problem was found in (from 1)
  std::string lineText;  // that line
  bool ok() const { return problem == DefProblem::None; }
};

// Called for each variable as it is recognised (the reader shows it on the screen).
using VariableEcho = std::function<void(const PairVariable&)>;

// Parses the listing text (CP437; LF or CR LF lines; a 0x1A byte ends it). On a problem the
// layout holds what was read so far and must not be used.
DefResult ParseDef(std::string_view text, PairLayout& layout, const VariableEcho& echo = {});

// The message for a problem, as shown in the "Meldung" box.
std::string DefProblemText(const DefResult& result);

}  // namespace zk::input
