// Matrix: up to 200 heap vectors of 64-bit reals of one length, slots and elements indexed
// from 1. A loading matrix has one vector per axis holding one value per variable, so
// loadings[a][v] is the loading of variable v on axis a; square matrices hold row i in slot i.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zk {

constexpr int kMaxVars = 200;
constexpr int kMaxAxes = 200;

class Matrix {
 public:
  static constexpr int kSlots = 200;

  // Element pointer of slot k, usable as vec[1..len]; null when the slot is empty.
  double* operator[](int k) { return slots_[static_cast<std::size_t>(k)].get(); }
  const double* operator[](int k) const { return slots_[static_cast<std::size_t>(k)].get(); }
  bool isEmpty(int k) const { return !slots_[static_cast<std::size_t>(k)]; }
  int allocatedCount() const;

  // Allocates a vector of len reals (indices 1..len, all 0.0) in slot k, replacing what was
  // there. False when memory is exhausted (the slot is then empty).
  bool allocSlot(int k, int len);
  void freeSlot(int k) { slots_[static_cast<std::size_t>(k)].reset(); }
  // Moves slot `from` into slot `to` (to must be empty or is replaced).
  void moveSlot(int from, int to) {
    slots_[static_cast<std::size_t>(to)] = std::move(slots_[static_cast<std::size_t>(from)]);
  }
  void swapSlots(int a, int b) { slots_[static_cast<std::size_t>(a)].swap(slots_[static_cast<std::size_t>(b)]); }

 private:
  std::array<std::unique_ptr<double[]>, kSlots + 1> slots_;  // slot 0 unused
};

using LoadingMatrix = Matrix;

// AllocMatrix empties all slots, then allocates vectorCount vectors of vectorLength zeros.
// On exhausted memory it leaves the matrix empty and returns false; the caller that speaks to
// the user shows MatrixOutOfMemoryText().
bool AllocMatrix(Matrix& m, int vectorCount, int vectorLength);
// The boundary to the row-major form the numerics exchange (numerics/row_major.h): row i, column
// j of a rows × cols matrix at [i·cols + j]. element(i) and slot(j) name the 1-based element and
// slot of row i and column j (0-based); without them row i is element i + 1, column j slot j + 1.
template <typename ElementOf, typename SlotOf>
std::vector<double> RowMajorOf(const Matrix& m, int rows, int cols, ElementOf element, SlotOf slot) {
  std::vector<double> out(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  for (int j = 0; j < cols; ++j) {
    const double* column = m[slot(j)];
    for (int i = 0; i < rows; ++i) out[static_cast<std::size_t>(i) * cols + j] = column[element(i)];
  }
  return out;
}
inline std::vector<double> RowMajorOf(const Matrix& m, int rows, int cols) {
  return RowMajorOf(m, rows, cols, [](int i) { return i + 1; }, [](int j) { return j + 1; });
}
// Slots 1..cols of m (allocated with at least rows elements) from the rows × cols matrix v.
inline void FillFromRowMajor(Matrix& m, const std::vector<double>& v, int rows, int cols) {
  for (int j = 0; j < cols; ++j) {
    double* column = m[j + 1];
    for (int i = 0; i < rows; ++i) column[i + 1] = v[static_cast<std::size_t>(i) * cols + j];
  }
}

// The messages of exhausted memory (CP437): a matrix, and any other store of the data set.
std::string MatrixOutOfMemoryText();
std::string OutOfMemoryText();
// FreeMatrix frees every non-empty slot, from 200 down to 1.
void FreeMatrix(Matrix& m, int vectorLength);
// ClearMatrix empties all slots (at start-up, when nothing is held).
void ClearMatrix(Matrix& m);

}  // namespace zk
