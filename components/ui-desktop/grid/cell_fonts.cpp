/*
 * Builds a lookup key from face and style and, when no family is registered under it, falls back
 * on matching parts of the lowercased face name.
 */
#include "components/ui-desktop/grid/cell_fonts.h"

#include "base/ascii_text.h"
#include "components/ui-desktop/theme/ui_fonts.h"

namespace kg::sheet::ui {

std::string cell_font_family(std::string_view face, bool bold, bool italic) {
    std::string key = "fnt:";
    // The face keeps its case in the key: "Arial" in bold gives "fnt:Arial:bn".
    key.append(face);
    key += ':';
    key += bold ? 'b' : 'n';
    key += italic ? 'i' : 'n';
    if (font_family_registered(key)) return key;
    return generic_cell_font_family(face, bold, italic);
}

std::string generic_cell_font_family(std::string_view face, bool bold, bool italic) {
    const std::string lower = ascii_lower(face);
    const auto has = [&](const char* part) { return lower.find(part) != std::string::npos; };
    if (has("courier") || has("mono") || has("consolas")) return "mono";
    // "MS Sans Serif" holds "serif" too; the "sans" test lets it go on to the "cell" families.
    if (has("times") || has("georgia") || has("cambria") || (has("serif") && !has("sans")) || has("garamond"))
        return "serif";
    if (bold && italic) return "cell-bold-italic";
    if (bold) return "cell-bold";
    if (italic) return "cell-italic";
    return "cell";
}

}  // namespace kg::sheet::ui
