/*
 * Builds the commands that add, change and delete an annotation region stored by its id. The
 * document is read only to decide which command is needed, and nothing is written until that
 * command is executed.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/shaded_regions.h"

#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {

namespace {

// The id becomes one segment of a dotted path, so it must not contain a dot.
std::string region_path(std::string_view id) { return "annotations.shadedRegions." + std::string(id); }

}  // namespace

// `delete_op_for_path` recognises regions by this same prefix, so the two have to change together.
std::string shaded_region_element_id(std::string_view region_id) { return "shaded-region-" + std::string(region_id); }

EditCommand add_shaded_region_command(const Json& document, std::string_view region_id, Json region) {
    EditCommand create = make_create_object_property_command(region_path(region_id), std::move(region));
    if (get_path_value(document, "annotations.shadedRegions")) return create;
    std::vector<EditCommand> children;
    // Children run in sequence, so the empty object must come first; set after the create, it
    // would wipe the new region.
    children.push_back(make_set_property_command("annotations.shadedRegions", Json::object()));
    children.push_back(std::move(create));
    return make_composite_command(std::move(children));
}

std::optional<EditCommand> update_shaded_region_command(const Json& document, std::string_view region_id,
                                                        const Json& region) {
    const Json* regions = get_path_value(document, "annotations.shadedRegions");
    if (!regions || !regions->is_object()) return std::nullopt;
    auto stored = regions->find(region_id);
    if (stored == regions->end() || strict_equal(*stored, region)) return std::nullopt;
    return make_change_property_command(region_path(region_id), region);
}

std::optional<EditCommand> delete_shaded_region_command(const Json& document, std::string_view region_id) {
    return make_delete_command(document, {shaded_region_element_id(region_id)});
}

}  // namespace kg::addin
