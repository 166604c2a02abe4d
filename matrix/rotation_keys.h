// The rotation keys of the matrix view: "#", "+", "-", "*", "_" turn the first two marked axes
// by hand (+0.1°, +1°, −1°, +10°, −10°) and "^" equalises the length of an axis with its
// neighbour. The rotations themselves belong to the numerics library.
#pragma once

namespace zk {

// True when the key is one of the rotation keys (and the rotation was run).
bool RotationKey(char key);

}  // namespace zk
