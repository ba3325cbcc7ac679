// The whole toolkit in one include.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Object.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Static.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"
#include "platform/window/WindowSystem.h"
