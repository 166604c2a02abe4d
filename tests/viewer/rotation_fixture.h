// Test support for the viewer's rotations: view levels from coordinate lists, a RotationUi
// with a scripted keyboard that counts what it was asked to show, and the invariants every
// orthogonal turn keeps (lengths and mutual angles of the vectors).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "viewer/rotations.h"
#include "viewer/view_level.h"

namespace zk::viewer::test {

// vectors[v][a]: coordinate of vector v + 1 on axis a + 1.
inline ViewLevel levelOf(const std::vector<std::vector<double>>& vectors, int n = 0) {
  Grid g{};
  Names names;
  int dims = 0;
  for (std::size_t v = 0; v < vectors.size(); ++v) {
    names[v + 1] = "v" + std::to_string(v + 1);
    for (std::size_t a = 0; a < vectors[v].size(); ++a) g[a + 1][v + 1] = vectors[v][a];
    dims = std::max(dims, static_cast<int>(vectors[v].size()));
  }
  ViewLevel level;
  InitViewLevel(level, g, n ? n : std::max(dims, static_cast<int>(vectors.size())), names);
  return level;
}

inline double dot(const ViewLevel& l, int p, int q) {
  double s = 0;
  for (int a = 1; a <= kMaxVectors; ++a) s += l.work[a][p] * l.work[a][q];
  return s;
}

// Every pair of vectors 0..N keeps its scalar product (so lengths and angles are kept).
inline void expectSameGeometry(const ViewLevel& before, const ViewLevel& after, double tolerance = 1e-12) {
  ASSERT_EQ(before.n, after.n);
  for (int p = 0; p <= before.n; ++p)
    for (int q = p; q <= before.n; ++q) EXPECT_NEAR(dot(before, p, q), dot(after, p, q), tolerance) << p << "," << q;
}

class ScriptedUi : public RotationUi {
 public:
  std::deque<KeyCode> keys;   // keys typed, in order
  int keyChecksBeforeKeys = 0;  // keyWaiting answers false this many times first
  std::vector<KeyCode> commonKeys;
  int pictures = 0, spins = 0, panels = 0, rowRedraws = 0, marks = 0, bells = 0, tables = 0;

  bool keyWaiting() override {
    if (keyChecksBeforeKeys > 0) {
      --keyChecksBeforeKeys;
      return false;
    }
    return !keys.empty();
  }
  KeyCode readKey() override {
    if (keys.empty()) return kEscKey;  // a script that ran out ends the method
    const KeyCode k = keys.front();
    keys.pop_front();
    return k;
  }
  void commonKey(ViewLevel&, KeyCode key) override { commonKeys.push_back(key); }
  void markRows(ViewLevel&, int, int) override { ++marks; }
  void redrawRows(ViewLevel&, int, int) override { ++rowRedraws; }
  void redrawSpin(ViewLevel&) override { ++spins; }
  void redrawPanels(ViewLevel&) override { ++panels; }
  void redrawPicture(ViewLevel&) override { ++pictures; }
  void showTableOf(ViewLevel&, const Grid&) override { ++tables; }
  void bellAndWaitForKey() override { ++bells; }
};

}  // namespace zk::viewer::test
