// A correlation or covariance matrix given as a CSV file, read as the input of an analysis: the
// header names the variables (after an empty or any first cell), each row starts with the same
// name in the same order, and the body is a square symmetric matrix. A unit diagonal makes it a
// correlation matrix; any other diagonal a covariance matrix, converted to correlations with its
// standard deviations kept. One triangle may be left empty (a published table's layout). table_reader asks for the number of cases and stages the result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::input {

// How far apart R[i][j] and R[j][i] may lie, and how far below zero the smallest eigenvalue.
constexpr double kSymmetryTolerance = 1e-6;
constexpr double kDefinitenessTolerance = 1e-8;

struct CorrelationInput {
  int varCount = 0;
  int extraVars = 0;  // variables beyond the 200th, left out
  VarArray<VarName> varNames;
  VarArray<VarLabel> varLabels;
  VarArray<double> stdDevs{};  // √ of the covariance diagonal; 1 for a correlation matrix
  bool covariance = false;     // the file held covariances
  std::vector<double> matrix;  // varCount × varCount, row-major: correlations, or the
                               // covariances when they were asked to be kept
  std::string error;           // why the file was refused, CP437
};

enum class MatrixCsv { NotMatrix, Matrix, Refused };

// Whether the start of a CSV file (its first few kilobytes do) has the form of a matrix: a
// header and a first row whose first cell is the header's second name (a name, not a number).
bool LooksLikeMatrixCsv(std::string_view head);

// Reads the whole file. NotMatrix when it does not have the form; Refused (with out.error naming
// the line) when it has the form but is not a usable matrix: a cell that is no number or empty
// outside an empty triangle, a row missing, a name out of order, asymmetry beyond 1e-6, a diagonal ≤ 0, or a matrix that is not
// positive semi-definite. With keepCovariance a covariance matrix stays one.
MatrixCsv ParseCorrelationCsv(std::string_view bytes, bool keepCovariance, CorrelationInput& out);

}  // namespace zk::input
