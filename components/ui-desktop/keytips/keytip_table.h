// The key-tip table: the letter sequences that drive every ribbon control
// from the keyboard after Alt, what each finished sequence does, and the
// lookups the ribbon's badges and the key-tip input ask of it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kg::sheet::ui {

// What a finished sequence does with its target.
enum class KeyTipKind : std::uint8_t {
    Command = 1,      // runs the command with {}
    Dialog = 2,       // opens the dialog kind
    CommandIfKnown = 3,  // runs the command only when the registry has it
    OpenControl = 4,  // asks the ribbon control with that command id to open its list
    Tab = 5,          // switches the ribbon tab
    Step = 6,         // no action: a longer sequence follows
};

struct KeyTipRow {
    std::string_view keys;    // one to five upper-case letters or digits
    KeyTipKind kind;
    std::string_view target;  // empty for a step
};

std::span<const KeyTipRow> keytip_rows();

// The first key tip (groups, then their tips, in order) that is longer than
// the typed letters and begins with them.
std::optional<std::string> next_key_tip_match(std::string_view typed,
                                              std::span<const std::vector<std::string_view>> groups);
// Some row's keys are longer than `text` and begin with it (the table's
// keys as one group of `next_key_tip_match`).
bool keytip_is_prefix(std::string_view text);
// The first row whose keys are `text`.
std::optional<KeyTipRow> keytip_row_by_keys(std::string_view text);
// The row of exactly these keys is a step, or no row has them and longer
// ones begin with them.
bool keytip_is_step(std::string_view text);
std::optional<std::string> keytip_for_tab(std::string_view tab);
// The one-key sequence of a control outside the tabs (the title bar's Home),
// shown with the tabs' letters as key tips start.
std::optional<std::string> keytip_top_level(std::string_view id);
// Commands match their id; a dialog row matches "dialog:" + its kind.
bool keytip_target_matches(const KeyTipRow& row, std::string_view id);

// The keys of the rows matching `id` that begin with `typed` and are longer.
std::vector<std::string> keytip_candidates(std::string_view typed, std::string_view id);
// The badge of a control for one command: its one candidate, or the common
// prefix of several when that is longer than what was typed.
std::optional<std::string> keytip_badge_for_command(std::string_view typed, std::string_view id);
// The badge of a control standing for several commands (a menu button).
std::optional<std::string> keytip_badge_for_commands(std::string_view typed, std::span<const std::string> ids);
// The distinct next steps below `typed` (group badges of the full ribbon).
std::vector<std::string> keytip_steps_for_commands(std::string_view typed, std::span<const std::string> ids);
// The keys of an open menu's entry: one character longer than `typed`.
std::optional<std::string> keytip_menu_entry(std::string_view typed, std::string_view id);

}  // namespace kg::sheet::ui
