#include "src-pptx-com-addin/engine/version.h"

namespace kg::chart {

std::string_view engine_version() { return KG_VERSION; }

}  // namespace kg::chart
