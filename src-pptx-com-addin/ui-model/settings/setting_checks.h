// The checks of values against the settings registry: one value against one
// setting by its type, one binding's governed value on a surface, and the
// settings check of one document write, which finds every setting that
// governs the write and collects what they refuse. Every message begins with
// the setting's label: "Title size: must be a number.".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/settings/settings_registry.h"

namespace kg::addin {

enum class ViolationKind { WrongType = 0, OutOfRange = 1, TooLong = 2, NotAllowed = 3, Empty = 4 };

// Where a change comes from.
enum class SettingsSurface { Ui = 0, Mcp = 1, Template = 2, Load = 3 };
std::string_view surface_name(SettingsSurface surface);
std::optional<SettingsSurface> surface_from_name(std::string_view name);
// A surface named on a command line: `ui` when none is named.
Result<SettingsSurface> surface_option(const std::optional<std::string>& name);

struct SettingCheck {
    enum class Outcome { Accepted, Adjusted, Rejected };
    Outcome outcome = Outcome::Accepted;
    Json value;        // Accepted, Adjusted: the (normalised or repaired) value
    std::string text;  // Adjusted: the note; Rejected: the message
    ViolationKind kind = ViolationKind::WrongType;

    static SettingCheck accepted(Json v) { return {Outcome::Accepted, std::move(v), {}, ViolationKind::WrongType}; }
};

struct SettingViolation {
    std::string setting_id;
    std::string path;
    std::string message;
    ViolationKind kind = ViolationKind::WrongType;
    friend bool operator==(const SettingViolation&, const SettingViolation&) = default;
};

// One value against one setting; item mode only matters for colour lists
// (at least one colour then).
SettingCheck check_setting_value(const SettingDef& setting, const Json& value, bool item_mode);

// The colour check of a string setting whose format is "color".
SettingCheck check_color_value(const SettingDef& setting, std::string_view text);

// One binding's governed value; on a blocking surface an adjustment is a
// refusal whose message is the note.
SettingCheck check_value_on_surface(const SettingDef& setting, const Json& value, BindingShape shape, bool blocking);

// Every refusal of one write on one surface, in registry order; empty when
// the write passes. A chart type the setting excludes skips its bindings.
std::vector<SettingViolation> settings_violations_for_write(const DocumentWrite& write,
                                                            std::optional<std::string_view> chart_type,
                                                            SettingsSurface surface);
// The same against a given registry.
std::vector<SettingViolation> settings_violations_for_write(const SettingsRegistry& registry,
                                                            const DocumentWrite& write,
                                                            std::optional<std::string_view> chart_type,
                                                            SettingsSurface surface);

// A number typed as text, read as a number setting reads one: surrounding
// white space, a sign, decimals, an exponent, "0x" hexadecimal,
// "Infinity"; none for any other text.
std::optional<double> typed_setting_number(std::string_view text);

// The write with every value a setting governs in the form the setting reads
// it (any surface): a number typed as text as the number, a whole-number
// setting's value rounded (when rounding alone brings it within the bounds),
// text trimmed, a colour with its "#", "transparent" in lower case, an
// alias as its option, list colours normalised. A value a setting refuses,
// clamps or shortens is left as given, for the check to answer; so the
// conversion runs first and the check sees the converted value.
DocumentWrite converted_write(const DocumentWrite& write, std::optional<std::string_view> chart_type);
std::vector<DocumentWrite> converted_writes(std::vector<DocumentWrite> writes,
                                            std::optional<std::string_view> chart_type);

// The command with each claimed write converted as above and the
// operation that stores that write's value storing the converted one (a
// composite: its children too).
EditCommand converted_command(EditCommand command, std::optional<std::string_view> chart_type);

// The command check of an edit: every write on the surface; any violation
// refuses the whole edit with code "setting_refused" and the violations'
// messages, one after another.
Result<void> check_writes_on_surface(const std::vector<DocumentWrite>& writes,
                                     std::optional<std::string_view> chart_type, SettingsSurface surface);

// The gate of every edit on the slide: the command's claimed writes
// against the registry on the "ui" surface; any violation refuses the
// whole command (returned, in write order; nothing changes). Otherwise the
// command is executed on the document with the manager, added to the
// history's undo list and its redo list emptied. A command without writes is
// never checked.
std::vector<SettingViolation> check_settings_change(CommandHistory& history, EditCommand command, Json& document,
                                                    CommandManager& manager);

// The document's chartType text, or none.
std::optional<std::string_view> document_chart_type(const Json& document);

}  // namespace kg::addin
