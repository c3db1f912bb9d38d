/*
 * Collects the id, font and alignment of the `multilines` items for lookup by id.
 */
#include "engine/model/free_text_options.h"

#include "engine/json/json_read.h"

namespace kg::engine {

const FreeTextStyle* FreeTextStyles::find(std::string_view id) const {
    // An item without an id matches nothing. The pointer is good only while `items` stays
    // unchanged.
    for (const FreeTextStyle& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

FreeTextStyles read_free_text_styles(const Json& document) {
    FreeTextStyles o;
    const Json& items = json_member(document, "multilines");
    if (!items.is_array()) return o;
    o.items.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An item that is no object still gets an entry, which keeps `index` equal to the place in
        // `items`.
        const Json& item = items[i];
        FreeTextStyle s;
        s.index = i;
        s.id = json_string(json_member(item, "id"));
        s.font_size = json_number(json_member(item, "fontSize"));
        s.font_family = json_string(json_member(item, "fontFamily"));
        s.text_align = json_string(json_member(item, "textAlign"));
        o.items.push_back(std::move(s));
    }
    return o;
}

}  // namespace kg::engine
