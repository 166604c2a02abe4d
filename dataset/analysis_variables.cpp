// The analysis variables of a level and the text that names them; see analysis_variables.h.
#include "dataset/analysis_variables.h"

#include <cstddef>

#include "platform/cp437.h"

namespace zk {

std::vector<int> AnalysisVariables(const AnalysisSet& s) {
  std::vector<int> variables;
  for (int v = 1; v <= s.varCount; ++v)
    if (IsAnalysisVariable(s, v)) variables.push_back(v);
  return variables;
}

std::vector<double> SelectVariables(const std::vector<double>& r, int p, const std::vector<int>& variables) {
  const std::size_t m = variables.size(), n = static_cast<std::size_t>(p);
  std::vector<double> out(m * m);
  for (std::size_t i = 0; i < m; ++i) {
    const std::size_t row = static_cast<std::size_t>(variables[i] - 1) * n;
    for (std::size_t j = 0; j < m; ++j) out[i * m + j] = r[row + static_cast<std::size_t>(variables[j] - 1)];
  }
  return out;
}

std::string UsedDataText(int variables, long long cases, const SourceMatrixInfo& matrix) {
  std::string text = std::to_string(variables) + (variables == 1 ? " Variable" : " Variablen");
  if (cases > 0) text += ", " + std::to_string(cases) + (cases == 1 ? cp(" Fall") : cp(" Fälle"));
  // Every test and model works on the load's matrix: its kind is named with its cases.
  if (cases > 0) text += MatrixKindText(matrix);
  return text;
}

}  // namespace zk
