// Writes and texts made item by item: one command per selected point or
// series, the label visibility taken out of per-point overrides when the
// data labels of the whole chart are switched, value texts, colour lists
// with their "#", element item keys, and the first real attribute of a
// rich-text tag. Pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// scatter.dataLabels.overrides.<key>.<property> per key.
std::vector<EditCommand> scatter_label_override_commands(const std::vector<std::string>& keys,
                                                         std::string_view property, const Json& value);
// <prefix>.overrides.<index>.<property> per index.
std::vector<EditCommand> series_override_commands(const std::vector<std::uint64_t>& indices, std::string_view prefix,
                                                  std::string_view property, const Json& value);
// legend.colors.<index> per index.
std::vector<EditCommand> legend_colour_commands(const std::vector<std::uint64_t>& indices, const Json& value);

// One point's item settings without "dataLabel.visible" (an emptied
// `dataLabel` dropped); none when nothing is left.
std::optional<Json> strip_data_label_visible(const Json& item);

// The series entries without the `visible` of their points' `dataLabel`s
// (emptied labels and points dropped); an entry without truthy overrides
// unchanged, truthy overrides that are no object emptied.
std::vector<Json> series_without_label_visibility(const std::vector<Json>& entries);
// The same over the members of an object, keys kept.
std::vector<std::pair<std::string, Json>> strip_data_label_visibility(const std::vector<std::pair<std::string, Json>>& entries);

// Numbers in their display form, anything else as compact JSON.
std::vector<std::string> value_texts(const std::vector<Json>& values);
// Each item's `key` text, "" when it has none.
std::vector<std::string> item_key_texts(const std::vector<Json>& items);
// The first match (positions ascending) that does not continue a longer
// name (a letter, digit, "_", "-", ":" or "." before it) and whose value is
// closed by a later double quote.
std::optional<std::size_t> find_attribute_assignment(const std::vector<std::size_t>& matches, std::string_view tag,
                                                     std::size_t pattern_length);

}  // namespace kg::addin
