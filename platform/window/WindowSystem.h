// The whole window system's interface in one include.
#pragma once

#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Pixels.h"
#include "platform/window/SaveFile.h"
#include "platform/window/Snapshot.h"
#include "platform/window/Styles.h"
#include "platform/window/Types.h"
#include "platform/window/Window.h"
