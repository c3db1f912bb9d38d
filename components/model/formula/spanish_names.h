// The function names of the Spanish formula form: ten functions and the two
// booleans, shown and typed under their Spanish names when the window's
// language is Spanish (the workbook always keeps the English names).
#pragma once

#include <string>
#include <string_view>

namespace kg::sheet {

// SUM -> SUMA, IF -> SI, TRUE -> VERDADERO ... (ASCII case-insensitive); any
// other name comes back unchanged.
std::string spanish_function_name(std::string_view name);
// SUMA -> SUM, SUMAR.SI -> SUMIF, FALSO -> FALSE ... (ASCII
// case-insensitive); any other name comes back unchanged.
std::string english_function_name(std::string_view name);

}  // namespace kg::sheet
