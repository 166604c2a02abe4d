// The turns of the axis frame applied beside a sweep: the same bits of T as turned one by one,
// across batches and a full batch, settled before every other report and reader; a small frame
// turns at once.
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

TEST(FrameTurnsBeside, GiveTheBitsOfTurnsOneByOne) {
  constexpr int kAxes = FrameTurnsBeside::kBesideAxes + 20;
  FramedSet direct(kAxes), beside(kAxes);
  {
    FrameTurnsBeside turns(beside.set, 64);  // batches of 250 asked for: full ones go on their own
    for (int k = 0; k < 1000; ++k) {
      const Turn t = TurnNumber(k, kAxes);
      FrameTurn(direct.set, t.a, t.b, t.p, t.q);
      FrameTurn(beside.set, t.a, t.b, t.p, t.q);
      if (k % 250 == 249) turns.batch();
      if (k == 600) {  // the other reports come after the turns before them
        FrameSwapAxes(direct.set, 3, 90);
        FrameSwapAxes(beside.set, 3, 90);
        FrameNegateAxis(direct.set, 5);
        FrameNegateAxis(beside.set, 5);
      }
    }
    EXPECT_EQ(FrameDeviation(beside.frame, beside.set), FrameDeviation(direct.frame, direct.set))
        << "a reader sees every turn collected so far";
    EXPECT_TRUE(SameBits(beside.frame.t, direct.frame.t));
    for (int k = 1000; k < 1100; ++k) {
      const Turn t = TurnNumber(k, kAxes);
      FrameTurn(direct.set, t.a, t.b, t.p, t.q);
      FrameTurn(beside.set, t.a, t.b, t.p, t.q);
    }
  }
  EXPECT_EQ(beside.frame.beside, nullptr);
  EXPECT_TRUE(SameBits(beside.frame.t, direct.frame.t)) << "the end of the scope applies the rest";
}

TEST(FrameTurnsBeside, ASmallFrameTurnsAtOnce) {
  FramedSet small(FrameTurnsBeside::kBesideAxes - 1);
  const std::vector<double> before = small.frame.t;
  FrameTurnsBeside turns(small.set, 100);
  EXPECT_EQ(small.frame.beside, nullptr);
  FrameTurn(small.set, 1, 2, 0.6, 0.8);
  EXPECT_EQ(small.frame.t[0], 0.6);
  EXPECT_FALSE(SameBits(small.frame.t, before));
}

}  // namespace
}  // namespace zk
