#include "engine/version.h"

namespace kg::engine {

std::string_view engine_version() { return KG_VERSION; }

}  // namespace kg::engine
