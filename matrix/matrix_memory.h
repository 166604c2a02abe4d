// The screen side of the matrix store's exhausted memory: an allocation that tells the user
// when it fails. The store itself (dataset/matrix_store.h) only returns false.
#pragma once

#include "dataset/matrix_store.h"

namespace zk {

// AllocMatrix; when memory is exhausted it shows "Nicht genügend Speicher für die Matrix!".
bool AllocMatrixOrSay(Matrix& m, int vectorCount, int vectorLength);

}  // namespace zk
