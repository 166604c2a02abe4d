// The numerics a raw-data load hands its pair tables to: the polychoric estimates on all cores
// and the smoothing of an indefinite matrix (numerics/polychoric, numerics/smoothing), in the
// shape input/survey_load takes them; and the reader choices of the run built from them.
#pragma once

#include "dataset/table_choices.h"
#include "input/survey_load.h"

namespace zk {

input::SurveyEstimators NumericSurveyEstimators();

// The run's table choices with the estimators and the machine's threads.
input::RawChoices RunRawChoices(const TableChoices& choices);

}  // namespace zk
