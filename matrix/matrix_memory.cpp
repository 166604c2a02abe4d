// Allocation that tells the user when it fails; see matrix_memory.h.
#include "matrix/matrix_memory.h"

#include "tui/messages.h"

namespace zk {

bool AllocMatrixOrSay(Matrix& m, int vectorCount, int vectorLength) {
  if (AllocMatrix(m, vectorCount, vectorLength)) return true;
  tui::ShowText(MatrixOutOfMemoryText());
  return false;
}

}  // namespace zk
