// The turns of the axis frame kept for later while a sweep runs: the same bits of T as turned
// one by one, applied before every other report and reader and at the end of the scope.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dataset/analysis_set.h"
#include "dataset/axis_frame.h"

namespace zk {
namespace {

// A set of `axes` axes and as many variables with a frame started on it.
struct FramedSet {
  AnalysisSet set;
  AxisFrame frame;
  explicit FramedSet(int axes) {
    set.varCount = set.axisCount = axes;
    EXPECT_TRUE(AllocMatrix(set.loadings, axes, axes));
    for (int a = 1; a <= axes; ++a)
      for (int v = 1; v <= axes; ++v) set.loadings[a][v] = std::sin(0.37 * a + 1.3 * v);
    for (int v = 1; v <= axes; ++v) set.varNames[v] = "V" + std::to_string(v);
    set.loaded = true;
    StartAxisFrame(frame, set);
    set.frame = &frame;
  }
};

// The k-th turn of a fixed sequence: axes a < b and a unit (p, q).
struct Turn {
  int a, b;
  double p, q;
};
Turn TurnNumber(int k, int axes) {
  const int a = 1 + (k * 7) % (axes - 1);
  const int b = a + 1 + (k * 13) % (axes - a);
  const double angle = 0.3 * std::sin(1.7 * k);
  return {a, b, std::cos(angle), std::sin(angle)};
}

bool SameBits(const std::vector<double>& x, const std::vector<double>& y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

TEST(DeferredFrameTurn, GivesTheBitsOfTurnsOneByOne) {
  constexpr int kAxes = 12;
  FramedSet direct(kAxes), kept(kAxes);
  {
    DeferredFrameTurn turns(kept.set);
    for (int k = 0; k < 300; ++k) {
      const Turn t = TurnNumber(k, kAxes);
      FrameTurn(direct.set, t.a, t.b, t.p, t.q);
      FrameTurn(kept.set, t.a, t.b, t.p, t.q);
      if (k % 7 == 0) turns.catchUp();  // as the sweep does, but not after every turn
      if (k == 100) {  // the other reports come after the turns before them
        FrameSwapAxes(direct.set, 3, 9);
        FrameSwapAxes(kept.set, 3, 9);
        FrameNegateAxis(direct.set, 5);
        FrameNegateAxis(kept.set, 5);
      }
    }
    EXPECT_EQ(FrameDeviation(kept.frame, kept.set), FrameDeviation(direct.frame, direct.set))
        << "a reader sees every turn so far";
    EXPECT_TRUE(SameBits(kept.frame.t, direct.frame.t));
    const Turn last = TurnNumber(300, kAxes);
    FrameTurn(direct.set, last.a, last.b, last.p, last.q);
    FrameTurn(kept.set, last.a, last.b, last.p, last.q);
    EXPECT_FALSE(SameBits(kept.frame.t, direct.frame.t)) << "the last turn is kept";
  }
  EXPECT_EQ(kept.frame.deferred, nullptr);
  EXPECT_TRUE(SameBits(kept.frame.t, direct.frame.t)) << "the end of the scope applies it";
}

}  // namespace
}  // namespace zk
