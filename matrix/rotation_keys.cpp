// The rotation keys of the matrix view; see rotation_keys.h. The hand rotation and the axis
// equalising come with the numerics library; until it is linked here the keys are recognised
// and do nothing.
#include "matrix/rotation_keys.h"

#include <string_view>

namespace zk {

bool RotationKey(char key) { return std::string_view("#+-*_^").find(key) != std::string_view::npos && key != 0; }

}  // namespace zk
