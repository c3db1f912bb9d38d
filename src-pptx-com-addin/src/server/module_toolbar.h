// The module toolbar window: a layered, never-activated window over the
// slide that shows the selected chart's toolbar (painted by the kit) above
// the chart, follows the overlay's request after each presentation, and
// hides when the request does.
#pragma once

#include "base/result.h"

namespace kg::addin {

// Creates the window (hidden) and hands the overlay its sink. Errors:
// "no_window", "no_painter".
Result<void> install_module_toolbar();
void destroy_module_toolbar();

}  // namespace kg::addin
