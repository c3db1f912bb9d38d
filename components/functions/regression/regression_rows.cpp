#include "functions/function_tables.h"

namespace cellforge {

std::span<const FunctionRow> regression_rows() { return {}; }

}  // namespace cellforge
