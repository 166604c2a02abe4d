// The RGB palette editor (F2 in every menu and dialog): the 16 text colours as bars, the red,
// green and blue of the current one as three 8 x 8 blocks, keys that change one component,
// the brightness, or invert and restore colours. The palette table it changes is palette.*.
#pragma once

namespace zk::tui {

// Runs until Enter or ESC; the screen comes back as it was, the palette changes stay.
void SetColours();

}  // namespace zk::tui
