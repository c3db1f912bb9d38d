// References following renamed and deleted sheets.
#include <algorithm>

#include "components/core/value.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/rewrite/reference_rewrites.h"

namespace kg::sheet {

Expr qualify_unsheeted_reference(Expr node, std::string_view sheet) {
    // Only a reference with no sheet part is touched; one that already names a sheet or a 3-D span
    // keeps it.
    if (Reference* ref = node.get_if<Reference>(); ref && ref->sheet.is<SheetLocal>()) {
        ref->sheet = SheetSingle{std::string(sheet)};
    }
    return node;
}

Expr rename_table_in_reference(Expr node, std::string_view old_name, const std::string& new_name, bool keep_names) {
    // `keep_names` guards only the plain-name branch below: a structured reference takes the new
    // name either way.
    if (auto* ref = node.get_if<StructuredRef>(); ref != nullptr && ascii_iequals(ref->table, old_name)) {
        ref->table = new_name;
    } else if (auto* name = std::get_if<ExprName>(&node.node);
               !keep_names && name != nullptr && ascii_iequals(name->name, old_name)) {
        name->name = new_name;
    }
    return node;
}

Expr rename_sheet_refs(Expr expr, std::string_view old_name, std::string_view new_name) {
    // The span passed on points at this local, which lives until the call returns.
    const SheetRename one{std::string(old_name), std::string(new_name)};
    return rename_sheet_refs(std::move(expr), std::span<const SheetRename>(&one, 1));
}

Expr rename_sheet_refs(Expr expr, std::span<const SheetRename> renames) {
    // Stops at the first match, so a swap works: with A to B and B to A, a reference to A becomes
    // B and is not turned back by the second entry.
    auto renamed = [&](std::string& sheet) {
        for (const SheetRename& r : renames)
            if (ascii_iequals(sheet, r.old_name)) {
                sheet = r.new_name;
                return;
            }
    };
    return map_expr_refs(std::move(expr), [&](Expr node) {
        if (auto* ref = node.get_if<Reference>()) {
            if (auto* single = ref->sheet.get_if<SheetSingle>()) {
                renamed(single->name);
            } else if (auto* span = ref->sheet.get_if<SheetSpan>()) {
                renamed(span->first);
                renamed(span->last);
            }
        } else if (auto* name = std::get_if<ExprName>(&node.node)) {
            // "Sheet!Name": the sheet part is everything before the "!" that
            // directly follows the old name.
            const std::string& text = name->name;
            for (const SheetRename& r : renames) {
                const std::string_view old_name = r.old_name;
                // The "!" must sit right after the old name. Renaming Data to Input turns
                // "Data!Rate" into "Input!Rate", while "Data2!Rate" has "2" at index 4 and stays.
                // The size test comes first to keep that index in range.
                if (text.size() > old_name.size() && text[old_name.size()] == '!' &&
                    ascii_iequals(std::string_view(text).substr(0, old_name.size()), old_name)) {
                    name->name = r.new_name + text.substr(old_name.size());
                    // `text` refers to the string just changed, so going on could match the new
                    // sheet name against a later rename.
                    break;
                }
            }
        }
        return node;
    });
}

Expr retarget_deleted_sheet_refs(Expr expr, std::string_view deleted_name,
                                 const std::vector<std::string>& sheet_names) {
    // Index of a sheet in the tab order before deletion, or none when the name is not listed.
    auto position = [&](std::string_view name) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < sheet_names.size(); ++i)
            if (ascii_iequals(sheet_names[i], name)) return i;
        return std::nullopt;
    };
    return map_expr_refs(std::move(expr), [&](Expr node) {
        auto* ref = node.get_if<Reference>();
        if (ref == nullptr) return node;
        if (auto* single = ref->sheet.get_if<SheetSingle>()) {
            return ascii_iequals(single->name, deleted_name) ? Expr::error(CellError::Ref) : node;
        }
        auto* span = ref->sheet.get_if<SheetSpan>();
        if (span == nullptr) return node;
        const bool first_gone = ascii_iequals(span->first, deleted_name);
        const bool last_gone = ascii_iequals(span->last, deleted_name);
        // A span with the deleted sheet strictly between its ends needs no change, since it is
        // stored by its end names alone.
        if (!first_gone && !last_gone) return node;
        const auto i = position(span->first);
        const auto j = position(span->last);
        // Without both positions the direction of the span is unknown, so it is left as it is.
        if (!i || !j) return node;
        // Both ends are the deleted sheet, so no sheet is left to refer to.
        if (*i == *j) return Expr::error(CellError::Ref);
        std::string first = span->first, last = span->last;
        if (first_gone) {
            // Spans may run either way in tab order. With tabs A, B, C, deleting A from A:C gives
            // i = 0, j = 2, k = 1, hence B:C; deleting C from C:A gives i = 2, j = 0, k = 1, hence
            // B:A.
            const std::size_t k = *i < *j ? *i + 1 : *i - 1;  // one sheet towards the other end
            first = sheet_names[k];
        } else {
            // Deleting B from A:B gives i = 0, j = 1, k = 0, so both ends are A and the span
            // collapses below to a single-sheet reference.
            const std::size_t k = *j > *i ? *j - 1 : *j + 1;
            last = sheet_names[k];
        }
        // Both ends lie in the list, so one step towards the other end stays inside it.
        if (ascii_iequals(first, last)) ref->sheet = SheetSingle{first};
        else ref->sheet = SheetSpan{first, last};
        return node;
    });
}

}  // namespace kg::sheet
