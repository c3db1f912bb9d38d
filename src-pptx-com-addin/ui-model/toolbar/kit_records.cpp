/*
 * Reads the text out of a control's payload and names the menu row kinds, each with a fallback
 * where nothing matches.
 */
#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"

namespace kg::addin::toolbar {

const std::string& KitControl::text() const {
    // Static, so the reference returned for a payload without text stays valid.
    static const std::string kEmpty;
    const auto* s = std::get_if<std::string>(&payload);
    return s ? *s : kEmpty;
}

std::string_view kit_menu_item_kind_name(KitMenuItemKind kind) {
    switch (kind) {
        case KitMenuItemKind::Item: return "Item";
        case KitMenuItemKind::Header: return "Header";
        case KitMenuItemKind::Separator: return "Separator";
    }
    return "Item";
}

}  // namespace kg::addin::toolbar
