/*
 * Translates names both ways by scanning one shared table, so a pair added there serves both
 * directions.
 */
#include "components/model/formula/spanish_names.h"

#include <array>
#include <utility>

#include "base/unicode_text.h"

namespace kg::sheet {

namespace {

// Keep spellings unique within each column: the first match wins.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kSpanishNames = {{
    {"SUM", "SUMA"},
    {"AVERAGE", "PROMEDIO"},
    {"IF", "SI"},
    {"COUNT", "CONTAR"},
    {"SUMIF", "SUMAR.SI"},
    {"COUNTIF", "CONTAR.SI"},
    {"VLOOKUP", "BUSCARV"},
    {"TODAY", "HOY"},
    {"TRUE", "VERDADERO"},
    {"FALSE", "FALSO"},
}};

}  // namespace

std::string spanish_function_name(std::string_view name) {
    // Whole names are compared, so "sumif" passes SUM and gives "SUMAR.SI", in the table's
    // capitals.
    for (const auto& [en, es] : kSpanishNames)
        if (ascii_iequals(name, en)) return std::string(es);
    return std::string(name);
}

std::string english_function_name(std::string_view name) {
    for (const auto& [en, es] : kSpanishNames)
        if (ascii_iequals(name, es)) return std::string(en);
    // English names also land here, keeping their case: "sum" stays "sum".
    return std::string(name);
}

}  // namespace kg::sheet
