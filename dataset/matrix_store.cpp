// Matrix slot allocation; see matrix_store.h.
#include "dataset/matrix_store.h"

#include <new>

#include "platform/cp437.h"

namespace zk {

// Fills and empties the slots of a Matrix. AllocMatrix clears before it starts and again on
// failure, so a caller gets every requested vector or an empty matrix; slot numbers are not
// range-checked, so vectorCount must stay within kSlots.
int Matrix::allocatedCount() const {
  int n = 0;
  for (int k = 1; k <= kSlots; ++k) n += isEmpty(k) ? 0 : 1;
  return n;
}

bool Matrix::allocSlot(int k, int len) {
  auto& slot = slots_[static_cast<std::size_t>(k)];
  // One element more than len because index 0 goes unused; the trailing () zeroes the vector, and
  // nothrow turns exhausted memory into a null slot.
  slot.reset(new (std::nothrow) double[static_cast<std::size_t>(len) + 1]());
  return static_cast<bool>(slot);
}

bool AllocMatrix(Matrix& m, int vectorCount, int vectorLength) {
  ClearMatrix(m);
  for (int k = 1; k <= vectorCount; ++k) {
    if (!m.allocSlot(k, vectorLength)) {
      ClearMatrix(m);
      return false;
    }
  }
  return true;
}

std::string MatrixOutOfMemoryText() { return cp("Nicht genügend Speicher für die Matrix!"); }
std::string OutOfMemoryText() { return cp("Nicht genügend Speicher!"); }

void FreeMatrix(Matrix& m, int /*vectorLength*/) {
  for (int k = Matrix::kSlots; k >= 1; --k) m.freeSlot(k);
}

void ClearMatrix(Matrix& m) {
  for (int k = 1; k <= Matrix::kSlots; ++k) m.freeSlot(k);
}

}  // namespace zk
