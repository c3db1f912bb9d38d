// The system's colour dialog: the user mixes a colour of their own. It
// blocks the calling thread while open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kg::platform {

class ColourDialog {
public:
    virtual ~ColourDialog() = default;
    // The colour chosen as "#RRGGBB" (upper-case hex), starting from
    // `initial` ("#RRGGBB", or empty for the dialog's own start); none when
    // cancelled or when no dialog could be shown.
    virtual std::optional<std::string> pick(const std::string& initial) = 0;
};

// The machine's dialog. Linux: zenity's colour selection when zenity is
// installed (run with its arguments as a list); none otherwise.
ColourDialog& machine_colour_dialog();
// A dialog that is never shown (every pick is none): the machine's when
// none can be shown (Linux: zenity is not installed).
ColourDialog& no_colour_dialog();

// Puts `dialog` in the machine's place for this process: every pick of
// `machine_colour_dialog()` goes to it (null: the machine's own again).
// The library is shared, so a program and the add-in library it loads
// see one dialog: a script runner puts its user's answers here.
void stand_in_machine_colour_dialog(ColourDialog* dialog);

// A colour as a colour dialog answers it: "#RGB", "#RRGGBB", "#RRRRGGGGBBBB",
// "rgb(r,g,b)" or "rgba(r,g,b,a)" (components 0 to 255, the alpha dropped),
// surrounding white space allowed; "#RRGGBB" upper-case, none for anything
// else.
std::optional<std::string> colour_dialog_answer(std::string_view text);

}  // namespace kg::platform
