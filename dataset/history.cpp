// The step store: open steps, their deltas, undo, redo and the merge of repeated keys; see
// history.h.
#include "dataset/history.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"
#include "dataset/journal.h"
#include "dataset/marked_criteria.h"
#include "dataset/run_state.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace zk {

namespace {

constexpr std::uint32_t kMergeTicks = 18;  // one second of the 18.2 Hz clock
constexpr int kVerifiedColumns = 8;        // changed columns checked against L0·T per step

// A matrix as columns of equal length, one after the other.
struct Columns {
  int rows = 0, cols = 0;
  std::vector<double> v;
  const double* column(int c) const { return v.data() + static_cast<std::size_t>(c - 1) * rows; }
};

// Equal apart from the cursor and the scroll offsets, which alone make no step, and the
// Kaiser factors: they follow from loadings and marks and are recomputed lazily at the next
// redraw, after the command's step has closed, so a change of theirs alone is no step.
bool sameContents(const SetEntries& a, const SetEntries& b) {
  return a.varCount == b.varCount && a.axisCount == b.axisCount && a.varNames == b.varNames &&
         a.varLabels == b.varLabels && a.varMarks == b.varMarks && a.axisMarks == b.axisMarks &&
         std::memcmp(a.stdDevs.data(), b.stdDevs.data(), sizeof a.stdDevs) == 0;
}
bool sameEntries(const SetEntries& a, const SetEntries& b) {
  return sameContents(a, b) && a.curAxis == b.curAxis && a.curVar == b.curVar && a.axisScroll == b.axisScroll &&
         a.varScroll == b.varScroll;
}

// The frame's row part: whether it is still a rotation and where each row came from.
struct FrameRows {
  bool representable = false;
  std::vector<int> origin;
  bool operator==(const FrameRows& o) const { return representable == o.representable && origin == o.origin; }
};

// What changed in one matrix: the changed columns with their values before and after, or,
// when the shape changed, both whole matrices.
struct ColumnDelta {
  bool whole = false;
  Columns before, after;   // whole: the matrices; otherwise only the listed columns
  std::vector<int> columns;
  bool empty() const { return !whole && columns.empty(); }
  std::size_t bytes() const { return (before.v.size() + after.v.size()) * sizeof(double) + columns.size() * sizeof(int); }
};

struct State {
  Columns loadings, t;
  SetEntries entries;
  FrameRows rows;
  bool withFrame = false;
};

struct Step {
  std::string label;
  int journalIndex = -1;
  std::string mergeKey, mergePrefix;
  double amount = 0.0;
  std::uint32_t tick = 0;
  ColumnDelta loadings, t;
  std::unique_ptr<SetEntries> entriesBefore, entriesAfter;
  std::unique_ptr<FrameRows> rowsBefore, rowsAfter;
  std::size_t bytes() const {
    std::size_t n = sizeof(Step) + loadings.bytes() + t.bytes() + label.size();
    if (entriesBefore) n += 2 * sizeof(SetEntries);
    if (rowsBefore) n += (rowsBefore->origin.size() + rowsAfter->origin.size()) * sizeof(int);
    return n;
  }
};

struct LevelHistory {
  std::deque<Step> undo;
  std::vector<Step> redo;
};

struct OpenStep {
  std::string name;
  std::size_t level = 0;
  unsigned generation = 0;
  bool described = false;
  StepInfo info;
  State before;
};

struct Store {
  std::deque<LevelHistory> levels = std::deque<LevelHistory>(1);
  std::vector<OpenStep> open;
  unsigned generation = 0;
  std::size_t bytes = 0;
  std::size_t cap = kHistoryByteCap;
  bool droppedUntold = false;  // the cap dropped steps and no one was told yet
  bool droppedTold = false;    // that was told for this data set
};

}  // namespace

// The run state owns the store; it is made on first use.
struct HistoryStore {
  Store store;
};
void HistoryStoreDeleter::operator()(HistoryStore* store) const { delete store; }

namespace {

Store& store(RunState& run) {
  auto& owned = run.history;
  if (!owned) owned.reset(new HistoryStore());
  return owned->store;
}

bool frameFollows(RunState& run) {
  const AxisFrame& f = run.frame;
  return f.active && store(run).levels.size() == 1;
}

// --- capturing and comparing -------------------------------------------------------------

void captureLoadings(RunState& run, Columns& c) {
  const AnalysisSet& s = *run.set;
  c.rows = s.varCount;
  c.cols = s.axisCount;
  c.v.resize(static_cast<std::size_t>(c.rows) * c.cols);
  for (int a = 1; a <= c.cols; ++a) {
    const double* col = s.loadings[a];
    double* to = c.v.data() + static_cast<std::size_t>(a - 1) * c.rows;
    if (col) std::memcpy(to, col + 1, sizeof(double) * static_cast<std::size_t>(c.rows));
    else std::fill(to, to + c.rows, 0.0);
  }
}

void captureFrame(RunState& run, State& st) {
  const AxisFrame& f = run.frame;
  st.withFrame = frameFollows(run);
  if (!st.withFrame) return;
  st.t.rows = st.t.cols = f.axes0;
  st.t.v = f.t;
  st.rows.representable = f.representable;
  st.rows.origin = f.origin;
}

void capture(RunState& run, State& st) {
  captureLoadings(run, st.loadings);
  CaptureEntries(*run.set, st.entries);
  captureFrame(run, st);
}

bool sameColumn(const double* a, const double* b, int rows) {
  return std::memcmp(a, b, sizeof(double) * static_cast<std::size_t>(rows)) == 0;
}

void appendColumn(Columns& to, const double* from, int rows) { to.v.insert(to.v.end(), from, from + rows); }

ColumnDelta diff(const Columns& before, const Columns& after) {
  ColumnDelta d;
  if (before.rows != after.rows || before.cols != after.cols) {
    d.whole = true;
    d.before = before;
    d.after = after;
    return d;
  }
  d.before.rows = d.after.rows = before.rows;
  for (int c = 1; c <= before.cols; ++c) {
    if (sameColumn(before.column(c), after.column(c), before.rows)) continue;
    d.columns.push_back(c);
    appendColumn(d.before, before.column(c), before.rows);
    appendColumn(d.after, after.column(c), before.rows);
  }
  d.before.cols = d.after.cols = static_cast<int>(d.columns.size());
  return d;
}

// --- restoring ---------------------------------------------------------------------------

// Writes one side of a delta into the live loadings: the changed columns, or, when the shape
// changed, a whole new matrix (built first, so that a failed allocation leaves the old one).
bool applyLoadings(RunState& run, const ColumnDelta& d, bool toAfter) {
  AnalysisSet& s = *run.set;
  const Columns& side = toAfter ? d.after : d.before;
  if (d.whole) {
    Matrix m;
    if (!AllocMatrix(m, side.cols, side.rows)) return false;
    for (int a = 1; a <= side.cols; ++a)
      std::memcpy(m[a] + 1, side.column(a), sizeof(double) * static_cast<std::size_t>(side.rows));
    FreeMatrix(s.loadings, s.varCount);
    s.loadings = std::move(m);
    return true;
  }
  for (std::size_t i = 0; i < d.columns.size(); ++i) {
    double* col = s.loadings[d.columns[i]];
    if (col) std::memcpy(col + 1, side.column(static_cast<int>(i) + 1), sizeof(double) * static_cast<std::size_t>(side.rows));
  }
  return true;
}

// T keeps its shape: only columns change.
void applyT(RunState& run, const ColumnDelta& d, bool toAfter) {
  AxisFrame& f = run.frame;
  const Columns& side = toAfter ? d.after : d.before;
  for (std::size_t i = 0; i < d.columns.size(); ++i)
    std::memcpy(f.tColumn(d.columns[i]), side.column(static_cast<int>(i) + 1), sizeof(double) * static_cast<std::size_t>(side.rows));
}

// False when the matrix could not be had (a message was shown); the set is then unchanged.
bool applyStep(RunState& run, const Step& st, bool toAfter) {
  AnalysisSet& s = *run.set;
  if (!applyLoadings(run, st.loadings, toAfter)) return false;
  if (st.entriesBefore) ApplyEntries(*run.set, toAfter ? *st.entriesAfter : *st.entriesBefore);
  if (frameFollows(run)) {
    applyT(run, st.t, toAfter);
    if (st.rowsBefore) {
      const FrameRows& r = toAfter ? *st.rowsAfter : *st.rowsBefore;
      run.frame.representable = r.representable;
      run.frame.origin = r.origin;
    }
  }
  s.sumsDirty = true;
  if (s.options.showKaiser || s.options.rotKaiser) s.normDirty = true;
  s.display.redraw = true;
  s.display.lastAxisScroll = s.display.lastVarScroll = 255;
  BuildMarkedLists(*run.set);
  return true;
}

// --- recording ---------------------------------------------------------------------------

CriterionValues criteriaOf(RunState& run, const State& st) {
  const AnalysisSet& s = *run.set;
  CriterionPart p;
  p.varCount = st.entries.varCount;
  p.axisCount = st.entries.axisCount;
  p.varMarks = st.entries.varMarks.data();
  p.axisMarks = st.entries.axisMarks.data();
  p.stdDevs = st.entries.stdDevs.data();
  p.normFactors = st.entries.normFactors.data();
  p.sdWeight = s.options.rotSdLength;
  p.kaiserWeight = s.options.rotKaiser;
  return MarkedCriteria(p, [&](int a) -> const double* {
    return a <= st.loadings.cols ? st.loadings.column(a) - 1 : nullptr;
  });
}

// Checks that the frame still describes the live matrix after a step that changed `changed`
// columns (a sample of them when many changed); a failure ends the representation.
void checkFrame(RunState& run, const ColumnDelta& changed) {
  AxisFrame& f = run.frame;
  if (!frameFollows(run) || !f.representable) return;
  const AnalysisSet& s = *run.set;
  if (s.axisCount != f.axes0 || s.varCount != static_cast<int>(f.origin.size())) {
    f.representable = false;
    return;
  }
  std::vector<int> axes;
  if (changed.whole) {
    for (int a = 1; a <= f.axes0; ++a) axes.push_back(a);
  } else {
    axes = changed.columns;
  }
  if (static_cast<int>(axes.size()) > kVerifiedColumns) {
    std::vector<int> sample;
    const std::size_t n = axes.size();
    for (int i = 0; i < kVerifiedColumns; ++i)
      sample.push_back(axes[static_cast<std::size_t>(i) * (n - 1) / (kVerifiedColumns - 1)]);
    axes.swap(sample);
  }
  if (!axes.empty() && !(FrameDeviation(run.frame, *run.set, axes) <= kFrameTolerance)) f.representable = false;
}

std::string angleTextOf(double degrees) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.1f", degrees);
  std::string t = buf;
  if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
  return t + cp("°");
}

void dropRedo(RunState& run, LevelHistory& h) {
  for (const Step& st : h.redo) store(run).bytes -= st.bytes();
  h.redo.clear();
}

void keepWithinCap(RunState& run, LevelHistory& h) {
  Store& st = store(run);
  while (st.bytes > st.cap && h.undo.size() > 1) {
    st.bytes -= h.undo.front().bytes();
    h.undo.pop_front();
    if (!st.droppedTold) st.droppedUntold = true;
  }
}

// The union of two same-shaped deltas applied one after the other.
void mergeDelta(ColumnDelta& first, const ColumnDelta& second) {
  ColumnDelta m;
  m.before.rows = m.after.rows = first.before.rows;
  const int rows = first.before.rows;
  std::size_t i = 0, j = 0;
  while (i < first.columns.size() || j < second.columns.size()) {
    const int a = i < first.columns.size() ? first.columns[i] : 1 << 30;
    const int b = j < second.columns.size() ? second.columns[j] : 1 << 30;
    const int c = std::min(a, b);
    m.columns.push_back(c);
    appendColumn(m.before, (a == c ? first.before : second.before).column(static_cast<int>(a == c ? i : j) + 1), rows);
    appendColumn(m.after, (b == c ? second.after : first.after).column(static_cast<int>(b == c ? j : i) + 1), rows);
    if (a == c) ++i;
    if (b == c) ++j;
  }
  m.before.cols = m.after.cols = static_cast<int>(m.columns.size());
  first = std::move(m);
}

// Presses merge only when nothing was journaled between them (a sub-analysis, say).
bool mergeable(const Step& top, const Step& next, const LevelHistory& h) {
  const bool adjacent = top.journalIndex >= 0 && top.journalIndex + 1 == next.journalIndex;
  return adjacent && !next.mergeKey.empty() && top.mergeKey == next.mergeKey && h.redo.empty() &&
         next.tick - top.tick <= kMergeTicks && !top.loadings.whole && !next.loadings.whole &&
         !top.t.whole && !next.t.whole && top.loadings.before.rows == next.loadings.before.rows &&
         !next.entriesBefore && !next.rowsBefore;
}

void mergeInto(RunState& run, Step& top, Step& next) {
  Store& st = store(run);
  st.bytes -= top.bytes();
  mergeDelta(top.loadings, next.loadings);
  mergeDelta(top.t, next.t);
  top.amount += next.amount;
  top.tick = next.tick;
  st.bytes += top.bytes();
  if (top.journalIndex >= 0 && next.journalIndex >= 0) {
    std::vector<JournalEntry>& j = run.journal;
    j[static_cast<std::size_t>(top.journalIndex)].text = top.mergePrefix + AngleText(top.amount);
    j[static_cast<std::size_t>(top.journalIndex)].after = j[static_cast<std::size_t>(next.journalIndex)].after;
    top.label = j[static_cast<std::size_t>(top.journalIndex)].text;
    if (next.journalIndex == static_cast<int>(j.size()) - 1) j.pop_back();
  }
}

// Records what changed since `o.before` as one step of its level.
void flush(RunState& run, OpenStep& o) {
  Store& st = store(run);
  if (o.generation != st.generation || o.level >= st.levels.size()) return;
  State after;
  captureLoadings(run, after.loadings);
  CaptureEntries(*run.set, after.entries);
  Step step;
  step.loadings = diff(o.before.loadings, after.loadings);
  const bool wasRepresentable = o.before.withFrame && o.before.rows.representable;
  if (o.before.withFrame) checkFrame(run, step.loadings);
  captureFrame(run, after);
  if (o.before.withFrame && after.withFrame) {
    step.t = diff(o.before.t, after.t);
    if (!(o.before.rows == after.rows)) {
      step.rowsBefore = std::make_unique<FrameRows>(o.before.rows);
      step.rowsAfter = std::make_unique<FrameRows>(after.rows);
    }
  }
  // A cursor move alone makes no step; a step that changed something keeps the cursor too.
  const bool contentsChanged = !sameContents(o.before.entries, after.entries);
  if (step.loadings.empty() && step.t.empty() && !contentsChanged && !step.rowsBefore) return;
  if (contentsChanged || !sameEntries(o.before.entries, after.entries)) {
    step.entriesBefore = std::make_unique<SetEntries>(o.before.entries);
    step.entriesAfter = std::make_unique<SetEntries>(after.entries);
  }

  const StepInfo& info = o.info;
  const std::string text = o.described && !info.text.empty() ? info.text : o.name;
  step.label = o.described && !info.label.empty() ? info.label : text;
  step.mergeKey = info.mergeKey;
  step.mergePrefix = info.mergePrefix;
  step.amount = info.amount;
  step.tick = platform::ticks();
  const int level = static_cast<int>(o.level) + 1;  // the level the bar shows, "(1)" at the top
  step.journalIndex = AddJournalEntry(run.journal, text, level);
  if (!info.results.empty() || !info.resultKind.empty()) {
    JournalEntry& e = run.journal[static_cast<std::size_t>(step.journalIndex)];
    e.kind = info.resultKind;
    e.results = info.results;
  }
  if (info.rotation) {
    JournalEntry& e = run.journal[static_cast<std::size_t>(step.journalIndex)];
    e.rotation = true;
    e.before = criteriaOf(run, o.before);
    e.after = CriteriaOf(*run.set);
  }
  if (wasRepresentable && !run.frame.representable)
    AddJournalEntry(run.journal, cp("nicht mehr als Rotation darstellbar"), level);

  LevelHistory& h = st.levels[o.level];
  if (!h.undo.empty() && mergeable(h.undo.back(), step, h)) {
    mergeInto(run, h.undo.back(), step);
    return;
  }
  dropRedo(run, h);
  st.bytes += step.bytes();
  h.undo.push_back(std::move(step));
  keepWithinCap(run, h);
}

void recapture(RunState& run, OpenStep& o) {
  o.generation = store(run).generation;
  capture(run, o.before);
}

// Closes what the open steps of the current level changed so far (before an undo or a
// nested step), so that they go on from the state as it then is.
void flushOpenAtLevel(RunState& run, std::size_t level) {
  for (OpenStep& o : store(run).open)
    if (o.level == level) flush(run, o);
}
void recaptureOpenAtLevel(RunState& run, std::size_t level) {
  for (OpenStep& o : store(run).open)
    if (o.level == level) recapture(run, o);
}

// Moves the last step of `from` to `to` and applies it (its state before for an undo, after
// for a redo); false, and nothing moved, when there is none or its matrix cannot be had.
bool moveStep(RunState& run, std::vector<Step>& to, Step& from, bool toAfter) {
  if (!applyStep(run, from, toAfter)) return false;
  if (from.journalIndex >= 0) run.journal[static_cast<std::size_t>(from.journalIndex)].undone = !toAfter;
  to.push_back(std::move(from));
  return true;
}

bool undoOrRedo(RunState& run, bool undo, std::string& message) {
  Store& st = store(run);
  const std::size_t level = st.levels.size() - 1;
  flushOpenAtLevel(run, level);
  LevelHistory& h = st.levels[level];
  bool done = false;
  if (undo && !h.undo.empty()) {
    if ((done = moveStep(run, h.redo, h.undo.back(), false))) {
      h.undo.pop_back();
      message = cp("Rückgängig: ") + h.redo.back().label;
    }
  } else if (!undo && !h.redo.empty()) {
    std::vector<Step> redone;
    if ((done = moveStep(run, redone, h.redo.back(), true))) {
      h.redo.pop_back();
      h.undo.push_back(std::move(redone.back()));
      message = cp("Wiederholt: ") + h.undo.back().label;
    }
  } else {
    message = undo ? cp("Nichts rückgängig zu machen.") : cp("Nichts zu wiederholen.");
  }
  if (!done && (undo ? !h.undo.empty() : !h.redo.empty())) message = cp("Nicht genügend Speicher für diesen Schritt.");
  recaptureOpenAtLevel(run, level);
  return done;
}

// Memory for a step's copies ran out: the level's history is given up (it could no longer be
// kept consistent), the command itself has run.
void dropLevelHistory(RunState& run, std::size_t level) {
  Store& st = store(run);
  if (level >= st.levels.size()) return;
  for (const Step& s : st.levels[level].undo) st.bytes -= s.bytes();
  dropRedo(run, st.levels[level]);
  st.levels[level].undo.clear();
  for (OpenStep& o : st.open)
    if (o.level == level) o.generation = st.generation - 1;  // records nothing more
}

}  // namespace

void BeginStep(RunState& run, std::string_view name) {
  Store& st = store(run);
  const std::size_t level = st.levels.size() - 1;
  try {
    if (!st.open.empty() && st.open.back().level == level) flush(run, st.open.back());
    OpenStep o;
    o.name = std::string(name);
    o.level = level;
    recapture(run, o);
    st.open.push_back(std::move(o));
  } catch (const std::bad_alloc&) {
    dropLevelHistory(run, level);
    OpenStep dead;
    dead.level = level;
    dead.generation = st.generation - 1;
    st.open.push_back(std::move(dead));
  }
}

void DescribeStep(RunState& run, StepInfo info) {
  Store& st = store(run);
  if (st.open.empty()) return;
  st.open.back().info = std::move(info);
  st.open.back().described = true;
}

void EndStep(RunState& run) {
  Store& st = store(run);
  if (st.open.empty()) return;
  const std::size_t level = st.open.back().level;
  try {
    flush(run, st.open.back());
  } catch (const std::bad_alloc&) {
    dropLevelHistory(run, level);
  }
  st.open.pop_back();
  try {
    if (!st.open.empty() && st.open.back().level == level) recapture(run, st.open.back());
  } catch (const std::bad_alloc&) {
    dropLevelHistory(run, level);
  }
}

bool UndoStep(RunState& run, std::string& message) {
  try {
    return undoOrRedo(run, true, message);
  } catch (const std::bad_alloc&) {
    dropLevelHistory(run, store(run).levels.size() - 1);
    message = cp("Nicht genügend Speicher: die Liste der Schritte ist gelöscht.");
    return false;
  }
}

bool RedoStep(RunState& run, std::string& message) {
  try {
    return undoOrRedo(run, false, message);
  } catch (const std::bad_alloc&) {
    dropLevelHistory(run, store(run).levels.size() - 1);
    message = cp("Nicht genügend Speicher: die Liste der Schritte ist gelöscht.");
    return false;
  }
}

void PushHistoryLevel(RunState& run) {
  store(run).levels.emplace_back();
  SuspendAxisFrame(run.frame);
}

void PopHistoryLevel(RunState& run) {
  Store& st = store(run);
  if (st.levels.size() <= 1) return;
  for (const Step& s : st.levels.back().undo) st.bytes -= s.bytes();
  dropRedo(run, st.levels.back());
  st.levels.pop_back();
  ResumeAxisFrame(run.frame);
}

void StartHistory(RunState& run, std::string loadText) {
  ClearHistory(run);
  StartAxisFrame(run.frame, *run.set);
  AddJournalEntry(run.journal, std::move(loadText), 1);
}

void ClearHistory(RunState& run) {
  Store& st = store(run);
  st.levels.clear();
  st.levels.emplace_back();
  st.bytes = 0;
  st.droppedUntold = st.droppedTold = false;
  ++st.generation;
  ClearAxisFrame(run.frame);
  run.journal.clear();
}

std::string AngleText(double degrees) { return angleTextOf(degrees); }

int UndoCount(RunState& run) { return static_cast<int>(store(run).levels.back().undo.size()); }
int RedoCount(RunState& run) { return static_cast<int>(store(run).levels.back().redo.size()); }
std::size_t HistoryBytes(RunState& run) { return store(run).bytes; }
int HistoryLevels(RunState& run) { return static_cast<int>(store(run).levels.size()); }
void SetHistoryByteCap(RunState& run, std::size_t bytes) { store(run).cap = bytes; }

bool TakeOldestStepsDropped(RunState& run) {
  Store& st = store(run);
  if (!st.droppedUntold) return false;
  st.droppedUntold = false;
  st.droppedTold = true;
  return true;
}

}  // namespace zk
