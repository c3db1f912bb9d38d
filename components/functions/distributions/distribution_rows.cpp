#include "functions/function_tables.h"

namespace cellforge {

std::span<const FunctionRow> distribution_rows() { return {}; }

}  // namespace cellforge
