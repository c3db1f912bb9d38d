#include "platform/text/shaping.h"

#include <algorithm>

#include <hb-ft.h>
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include "base/utf8.h"

namespace kg::platform::text {

namespace {

bool is_right_to_left_class(UCharDirection d) {
    return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC || d == U_RIGHT_TO_LEFT_EMBEDDING ||
           d == U_RIGHT_TO_LEFT_OVERRIDE || d == U_RIGHT_TO_LEFT_ISOLATE;
}

}  // namespace

std::vector<ShapedGlyph> shape_text(FontFace& face, std::string_view utf8, std::size_t begin, std::size_t end,
                                    const ShapeOptions& options) {
    std::vector<ShapedGlyph> out;
    end = std::min(end, utf8.size());
    if (begin >= end) return out;
    auto* font = static_cast<hb_font_t*>(face.harfbuzz_font());
    if (!font) return out;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), static_cast<unsigned>(begin),
                       static_cast<int>(end - begin));
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, options.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_feature_t no_kern{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(font, buffer, options.kerning ? nullptr : &no_kern, options.kerning ? 0 : 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        out.push_back({info[i].codepoint, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset, info[i].cluster});
    hb_buffer_destroy(buffer);
    return out;
}

bool needs_shaping(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (static_cast<unsigned char>(utf8[pos]) < 0xD6) {
            ++pos;
            continue;
        }
        const char32_t c = next_scalar(utf8, pos);
        if ((c >= 0x0590 && c <= 0x0FFF) || (c >= 0x1000 && c <= 0x109F) || (c >= 0x1780 && c <= 0x17FF) ||
            (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) || c == 0x200E || c == 0x200F ||
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            return true;
    }
    return false;
}

bool has_right_to_left(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Every right-to-left character and mark lies at or above U+0590.
        if (static_cast<unsigned char>(utf8[pos]) < 0xD6) {
            ++pos;
            continue;
        }
        if (is_right_to_left_class(u_charDirection(static_cast<UChar32>(next_scalar(utf8, pos))))) return true;
    }
    return false;
}

bool paragraph_is_right_to_left(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const UCharDirection d = u_charDirection(static_cast<UChar32>(next_scalar(utf8, pos)));
        if (d == U_LEFT_TO_RIGHT) return false;
        if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return true;
    }
    return false;
}

std::vector<DirectionRun> visual_runs(std::string_view utf8) {
    if (utf8.empty()) return {};
    if (!has_right_to_left(utf8)) return {{0, utf8.size(), false}};
    // UTF-16 for ICU, with the byte offset of every unit.
    std::u16string units;
    std::vector<std::size_t> byte_of;
    units.reserve(utf8.size());
    byte_of.reserve(utf8.size() + 1);
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t at = pos;
        const char32_t c = next_scalar(utf8, pos);
        if (c > 0xFFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            byte_of.push_back(at);
            byte_of.push_back(at);
        } else {
            units.push_back(static_cast<char16_t>(c));
            byte_of.push_back(at);
        }
    }
    byte_of.push_back(utf8.size());
    UErrorCode error = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(units.size()), 0, &error);
    std::vector<DirectionRun> runs;
    if (U_SUCCESS(error))
        ubidi_setPara(bidi, reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                      UBIDI_DEFAULT_LTR, nullptr, &error);
    const int32_t count = U_SUCCESS(error) ? ubidi_countRuns(bidi, &error) : 0;
    for (int32_t i = 0; U_SUCCESS(error) && i < count; ++i) {
        int32_t start = 0, length = 0;
        const UBiDiDirection d = ubidi_getVisualRun(bidi, i, &start, &length);
        runs.push_back({byte_of[static_cast<std::size_t>(start)], byte_of[static_cast<std::size_t>(start + length)],
                        d == UBIDI_RTL});
    }
    if (bidi) ubidi_close(bidi);
    if (U_FAILURE(error) || runs.empty()) return {{0, utf8.size(), false}};
    return runs;
}

}  // namespace kg::platform::text
