// The pre-translation step of input messages (the hooks of MessageQueue.h).
#pragma once

#include "platform/window/Types.h"

namespace wsys {

// Offers an input message to the registered hooks; true if one consumed it.
bool PreTranslate(MSG* msg);

} // namespace wsys
