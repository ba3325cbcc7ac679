// The combo box's selection as the user changes it (the input path's side of the combo box class).
#pragma once

#include "platform/window/Types.h"

namespace wsys {

// Selects item `index` and shows its text; true when the selection changed.
// False for an index out of range (nothing changes).
bool SelectComboItem(HWND combo, int index, bool* changed);

} // namespace wsys
