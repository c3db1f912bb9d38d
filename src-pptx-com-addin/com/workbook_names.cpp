/*
 * Fetches one item of a Names collection by late-bound calls and turns every failure except that
 * of RefersTo into an empty result.
 */
#include "src-pptx-com-addin/com/workbook_names.h"

#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

std::optional<std::pair<std::string, std::string>> read_workbook_name_at(IDispatch* names, std::int32_t index) {
    if (!names) return std::nullopt;
    // An integer VARIANT owns nothing, so it needs no clearing after the call.
    VARIANT arg = platform::com::make_i4(index);
    auto item = dispatch_invoke(names, "Item", kCallFlags, {arg});
    if (!item.ok()) return std::nullopt;
    auto name_object = variant_to_dispatch(*item.value());  // the result is cleared with `item`
    if (!name_object.ok() || !name_object.value()) return std::nullopt;
    auto name = dispatch_get_string(name_object.value().get(), "Name");
    if (!name.ok()) return std::nullopt;
    // Failure is tolerated here: a readable name still comes back, paired with empty text.
    auto refers_to = dispatch_get_string(name_object.value().get(), "RefersTo");
    return std::make_pair(name.value(), refers_to.ok() ? refers_to.value() : std::string());
}

}  // namespace kg::addin
