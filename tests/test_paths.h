// Where tests find the source tree (fixtures, sample data) and the build tree (programs).
// zk_add_test compiles both paths in.
#pragma once

#include <string>

namespace zk::test {

inline std::string sourceDir() { return ZK_SOURCE_DIR; }
inline std::string binaryDir() { return ZK_BINARY_DIR; }
// Reference data computed independently (R), with its README.
inline std::string referenceDir() { return std::string(ZK_SOURCE_DIR) + "/tests/reference"; }

}  // namespace zk::test
