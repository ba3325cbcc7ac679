// Template 6000 of the property dialog, as data: the dialog and its 43 controls in creation and tab order.
#pragma once

#include "platform/ui/DialogTemplate.h"

namespace vardex::dialog {

// The template (dialog units). Its item array is static.
const DialogTemplate& PropertiesTemplate();

// Registers the template under IDD_PROPERTIES; later calls do nothing.
void RegisterPropertiesTemplate();

}  // namespace vardex::dialog
