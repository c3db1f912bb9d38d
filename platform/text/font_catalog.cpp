// What holds on every platform: family names compared ignoring ASCII letter
// case. The machine's list of faces comes from the platform's folder
// (linux/: fontconfig).
#include "platform/text/font_catalog.h"

namespace kg::platform::text {

namespace {

std::string ascii_lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool is_family_installed(const std::vector<FontFaceInfo>& faces, const std::string& family) {
    const std::string wanted = ascii_lower(family);
    for (const FontFaceInfo& face : faces)
        for (const std::string& name : face.families)
            if (ascii_lower(name) == wanted) return true;
    return false;
}

}  // namespace kg::platform::text
