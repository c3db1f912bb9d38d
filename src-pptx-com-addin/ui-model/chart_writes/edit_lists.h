// The list steps the style and chart-type commands share: changed members
// or paths as commands, (path, value) pairs as commands or filtered by the
// settings check, rich-text style entries recoloured or given a new family,
// records picked by key, indices left out, and override maps whose index
// keys move by one. Every step keeps the order of its input.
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

// A ChangePropertyCommand per key (a member, not a path) present in only
// one of the objects or different in both, valued by the source's member
// (null when missing).
std::vector<EditCommand> changed_key_commands(const std::vector<std::string>& keys, const Json& before,
                                              const Json& after, const Json& source);
// SetPropertyCommands for the changed keys, then for the dotted paths that
// differ between the two compared documents and are present in the source
// document, then the prepared command.
std::vector<EditCommand> chart_type_change_commands(const std::vector<std::string>& keys, const Json& before,
                                                    const Json& after, const Json& source,
                                                    const std::vector<std::string>& paths, const Json& compared_a,
                                                    const Json& compared_b, const Json& source_document,
                                                    std::optional<EditCommand> prepared);
std::vector<EditCommand> write_pairs_to_commands(std::vector<std::pair<std::string, Json>> pairs);
// The pairs the settings registry accepts on the "ui" surface for the
// chart type.
std::vector<std::pair<std::string, Json>> settings_passing_writes(std::vector<std::pair<std::string, Json>> pairs,
                                                                  std::optional<std::string_view> chart_type);
// Entries to rewrite with the new colour: string values that are neither
// white nor the colour already.
std::vector<std::pair<std::string, Json>> recolor_style_entries(std::vector<std::pair<std::string, Json>> entries,
                                                                std::string_view colour);
// Entries to rewrite with the new family: all but those holding it already.
std::vector<std::pair<std::string, Json>> refamily_style_entries(std::vector<std::pair<std::string, Json>> entries,
                                                                 std::string_view family);
struct KeyedValueText {
    std::string key;
    std::string value;
    Json extra;
};
// (value, extra) of the records with the key.
std::vector<std::pair<std::string, Json>> entry_values_for_key(std::vector<KeyedValueText> records, std::string_view key);
std::vector<std::uint64_t> indices_not_in(const std::vector<std::uint64_t>& first, const std::vector<std::uint64_t>& second);
// Object values get their unsigned-decimal member keys moved up (or down,
// the "0" member dropped) by one; other values unchanged.
std::vector<std::pair<std::string, Json>> shift_index_keyed_entries(const std::vector<std::pair<std::string, Json>>& entries,
                                                                    bool up);

}  // namespace kg::addin
