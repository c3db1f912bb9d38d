// A font collection: the faces a text layout may use, grouped into families by
// every name a face carries, with the family lookup and face matching that
// the text measurer relies on. Faces are opened on first use and kept.
// Belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "platform/text/font_catalog.h"
#include "platform/text/font_face.h"

namespace kg::platform::text {

// How a matched face would be made to look as asked.
enum FontSimulation : std::uint8_t {
    kSimulateNone = 0,
    kSimulateBold = 1,     // asked bold, the face is lighter
    kSimulateOblique = 2,  // asked italic, the face is upright
};

struct FontMatch {
    std::size_t face = 0;  // index into faces()
    std::uint8_t simulations = kSimulateNone;
};

class FontCollection {
public:
    // Errors: "font_error" when FreeType cannot start.
    static Result<std::unique_ptr<FontCollection>> create(std::vector<FontFaceInfo> faces);

    const std::vector<FontFaceInfo>& faces() const { return faces_; }

    // The family of that name, ASCII letter case ignored.
    std::optional<std::size_t> find_family(std::string_view name) const;
    const std::string& family_name(std::size_t family) const { return families_[family].name; }

    // The family's face closest to the request: stretch first, then style,
    // then weight (the nearest heavier face for bold requests, the nearest
    // of 400..500 and then lighter for regular ones), then the newest version.
    FontMatch first_matching_font(std::size_t family, int weight, FontStyle style, int stretch = 5) const;

    // The opened face (opened now on first use).
    Result<FontFace*> open_face(std::size_t face);

    // A face of the fallback families that has a glyph for `c`, then of the
    // families of its script (`fallback_families`), matched to the weight and
    // style; none when no such family has it.
    std::optional<std::size_t> fallback_face(char32_t c, int weight, FontStyle style);

private:
    struct Family {
        std::string name;                // as the first face spelled it
        std::vector<std::size_t> faces;  // indexes into faces_
    };
    FontCollection() = default;

    std::shared_ptr<FontLibrary> library_;
    std::vector<FontFaceInfo> faces_;
    std::vector<std::unique_ptr<FontFace>> opened_;  // by face index; null until opened
    std::vector<Family> families_;
    std::unordered_map<std::string, std::size_t> by_name_;  // lower-cased name to family
};

// Families tried, in order, for characters the asked font lacks.
inline constexpr std::string_view kFallbackFamilies[] = {"DejaVu Sans", "Liberation Sans"};

}  // namespace kg::platform::text
