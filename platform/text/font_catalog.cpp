// What holds on every platform: family names compared ignoring ASCII letter
// case. The machine's list of faces comes from the platform's folder
// (linux/: fontconfig).
#include "platform/text/font_catalog.h"

#include "base/unicode_text.h"

namespace kg::platform::text {

bool is_family_installed(const std::vector<FontFaceInfo>& faces, const std::string& family) {
    const std::string wanted = ascii_lower(family);
    for (const FontFaceInfo& face : faces)
        for (const std::string& name : face.families)
            if (ascii_lower(name) == wanted) return true;
    return false;
}

}  // namespace kg::platform::text
