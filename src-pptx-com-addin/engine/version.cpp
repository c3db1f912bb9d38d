#include "src-pptx-com-addin/engine/version.h"

#include "base/product_version.h"

namespace kg::chart {

// The engine ships inside the add-in and carries the add-in's release number:
// one version for the product, whichever tool or caller asks.
std::string_view engine_version() { return kProductVersion; }

}  // namespace kg::chart
