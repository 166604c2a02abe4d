// Option state strings; see option_states.h.
#include "shell/option_states.h"

#include "dataset/analysis_set.h"

namespace zk {

namespace {
char flag(bool secondAlternative) { return secondAlternative ? '2' : '1'; }

// The dirty flags and the rebuilt lists are skipped when the strings are equal. The apply
// functions write their options first and call this last.
void markChanged(const std::string& state, const std::string& before) {
  if (state == before) return;
  AnalysisSet& s = analysisSet();
  s.normDirty = true;
  s.sumsDirty = true;
  BuildMarkedLists();
}
}  // namespace

// The order of the characters (relative length, Kaiser, delay) must match the indexes in
// ApplyRotationOptions: "211" means only rotSdLength is on.
std::string RotationOptionsState() {
  const AnalysisOptions& o = analysisSet().options;
  return {flag(o.rotSdLength), flag(o.rotKaiser), flag(o.rotDelay)};
}

// Characters missing from a short string switch their option off. The first option is on for
// anything but '1', the other two only for '2'.
void ApplyRotationOptions(const std::string& state, const std::string& before) {
  AnalysisOptions& o = analysisSet().options;
  o.rotSdLength = state.size() > 0 && state[0] != '1';
  o.rotKaiser = state.size() > 1 && state[1] == '2';
  o.rotDelay = state.size() > 2 && state[2] == '2';
  markChanged(state, before);
}

// The default covers 1 and every value not listed. Such a value is shown as "111" and therefore
// comes back as 1.
std::string ValueModeState(int valueMode) {
  switch (valueMode) {
    case 2: return "221";
    case 3: return "211";
    case 4: return "222";
    default: return "111";
  }
}

// The first '1' decides and the characters after it are ignored, so "122" gives 1 and "212" gives
// 3. The length test comes first because s[1] and s[2] are read below.
int ValueModeFromState(const std::string& s) {
  if (s.size() < 3 || s[0] == '1') return 1;
  if (s[1] == '1') return 3;
  if (s[2] == '1') return 2;
  return 4;
}

// Six characters: three flags, then the three of the value mode. ApplyDisplayOptions relies on
// these positions.
std::string DisplayOptionsState() {
  const AnalysisSet& s = analysisSet();
  return std::string{flag(s.options.showSdLength), flag(s.options.showKaiser), flag(s.display.symbolMode)} +
         ValueModeState(s.display.valueMode);
}

void ApplyDisplayOptions(const std::string& state, const std::string& before) {
  // A string that is too short changes nothing at all. In a full one such as "112221", the third
  // character turns symbol mode on and the last three, "221", give value mode 2.
  if (state.size() < 6) return;
  AnalysisSet& s = analysisSet();
  s.options.showSdLength = state[0] != '1';
  s.options.showKaiser = state[1] == '2';
  // Symbol mode forces width 2 and no decimals. Turning it off leaves both at their present
  // values; the earlier ones are not brought back.
  if (state[2] == '2') {
    s.display.symbolMode = true;
    s.display.colWidth = 2;
    s.display.decimals = 0;
  } else {
    s.display.symbolMode = false;
  }
  s.display.valueMode = ValueModeFromState(state.substr(3, 3));
  markChanged(state, before);
}

// The debug flag is the other way round from the rest: '1' stands for on, so flag() is not used
// for it.
std::string RawDataOptionsState() {
  const AnalysisOptions& o = analysisSet().options;
  return {o.rawDebug ? '1' : '2', flag(o.rawCovariance)};
}

void ApplyRawDataOptions(const std::string& state) {
  AnalysisOptions& o = analysisSet().options;
  o.rawDebug = state.size() > 0 && state[0] == '1';
  o.rawCovariance = state.size() > 1 && state[1] == '2';
}

std::string TableOptionsState(const TableChoices& choices) {
  return {flag(choices.correlation == CorrelationKind::Polychoric), flag(choices.missing == MissingHandling::Pairwise)};
}

// The comparison binds tighter than the ?:, so a missing or unexpected character selects Pearson
// and listwise.
void ApplyTableOptions(const std::string& state, TableChoices& choices) {
  choices.correlation = state.size() > 0 && state[0] == '2' ? CorrelationKind::Polychoric : CorrelationKind::Pearson;
  choices.missing = state.size() > 1 && state[1] == '2' ? MissingHandling::Pairwise : MissingHandling::Listwise;
}

}  // namespace zk
