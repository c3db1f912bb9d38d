// What the desktop answers the program with, as other programs give it: the
// file URI the file-chooser portal picked (a local path or none) and the
// colour-scheme setting and GTK_THEME value the light or dark look is read
// from (light, dark or unknown).
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/desktop_theme/desktop_theme.h"
#include "platform/file_dialog/portal_dialogs.h"

KG_FUZZ_TARGET(desktop_answers) {
    using kg::platform::DesktopTheme;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto path = kg::platform::local_path_of_uri(text)) {
        KG_FUZZ_EXPECT(!path->empty() && path->front() == '/');
        KG_FUZZ_EXPECT(path->find('\0') == std::string::npos);
        KG_FUZZ_EXPECT(path->size() <= text.size());
        // Every byte of the path after its first slash escaped gives it back.
        constexpr std::string_view kDigits = "0123456789abcdef";
        std::string escaped = "FILE://localhost/";
        for (const unsigned char c : path->substr(1)) {
            escaped += '%';
            escaped += kDigits[c >> 4];
            escaped += kDigits[c & 15];
        }
        KG_FUZZ_EXPECT(kg::platform::local_path_of_uri(escaped) == path);
    }
    for (const DesktopTheme t : {kg::platform::theme_of_color_scheme(text), kg::platform::theme_of_gtk_theme(text)})
        KG_FUZZ_EXPECT(t == DesktopTheme::Light || t == DesktopTheme::Dark || t == DesktopTheme::Unknown);
    if (text.empty()) KG_FUZZ_EXPECT(kg::platform::theme_of_gtk_theme(text) == DesktopTheme::Unknown);
    return 0;
}
