// The platform's own colour dialog, which `machine_colour_dialog()` asks
// when nothing stands in for it (one implementation per platform folder).
#pragma once

#include "platform/colour_dialog/colour_dialog.h"

namespace kg::platform {

ColourDialog& own_machine_colour_dialog();

}  // namespace kg::platform
