/*
 * Cuts a font in two stages. HarfBuzz plans and executes the subset around the requested glyphs,
 * and the plan's old-to-new map is copied out on the way. For CFF outlines, FreeType then opens
 * the cut font to turn glyph ids into CIDs where the font is CID-keyed, and the bytes are reduced
 * to the table alone. The library objects are plain handles released by hand, so a new early
 * return must first release whatever is held at that point.
 */
#include "platform/text/font_subset.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H
#include <hb-subset.h>
#include <hb.h>

namespace kg::platform::text {

Result<FontSubset> subset_font_file(const std::string& path, int index, const std::vector<std::uint32_t>& glyphs) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) return Error{"font_error", "cannot read font " + path};
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    // The face keeps its own reference on the blob, so the file data stays available until the
    // face is destroyed.
    hb_blob_destroy(blob);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) {
        hb_face_destroy(face);
        return Error{"font_error", "cannot subset font " + path};
    }
    hb_set_t* glyph_set = hb_subset_input_glyph_set(input);
    // Glyph 0 is the missing glyph and is kept even when the caller did not ask for it; the map
    // lists it only if asked for.
    hb_set_add(glyph_set, 0);
    for (const std::uint32_t g : glyphs) hb_set_add(glyph_set, g);
    // No characters are requested, so the selection rests on glyph ids alone.
    hb_set_clear(hb_subset_input_unicode_set(input));
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING |
                                         HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "vhea", "vmtx", "VORG", "DSIG",
                            "morx", "mort", "feat", "gasp", "hdmx", "LTSH", "VDMX", "PCLT"})
        hb_set_add(drop, hb_tag_from_string(tag, -1));
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(face, input);
    hb_subset_input_destroy(input);
    hb_face_t* cut = plan ? hb_subset_plan_execute_or_fail(plan) : nullptr;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> glyph_map;
    if (plan) {
        // The mapping belongs to the plan and must be read before the plan is destroyed.
        const hb_map_t* old_to_new = hb_subset_plan_old_to_new_glyph_mapping(plan);
        for (const std::uint32_t g : glyphs)
            if (hb_map_has(old_to_new, g)) glyph_map.emplace_back(g, hb_map_get(old_to_new, g));
        // Sorting puts repeated requests side by side for unique. If glyphs 0, 7 and 40 are kept,
        // a request of 40, 7, 40 yields (7, 1), (40, 2).
        std::sort(glyph_map.begin(), glyph_map.end());
        glyph_map.erase(std::unique(glyph_map.begin(), glyph_map.end()), glyph_map.end());
        hb_subset_plan_destroy(plan);
    }
    hb_blob_t* cff_table = hb_face_reference_table(face, HB_TAG('C', 'F', 'F', ' '));
    const bool cff = hb_blob_get_length(cff_table) > 0;
    hb_blob_destroy(cff_table);
    hb_face_destroy(face);
    // Failure of the plan or of the cut is reported only here, when the plan, input and source
    // face are already released.
    if (!cut) return Error{"font_error", "cannot subset font " + path};
    hb_blob_t* out = hb_face_reference_blob(cut);
    unsigned length = 0;
    const char* data = hb_blob_get_data(out, &length);
    FontSubset subset{std::string(data ? data : "", data ? length : 0), cff, std::move(glyph_map)};
    hb_blob_destroy(out);
    if (subset.bytes.empty()) {
        hb_face_destroy(cut);
        return Error{"font_error", "cannot subset font " + path};
    }
    if (cff) {
        // A CID-keyed program names its glyphs by CID: read them back.
        FT_Library library = nullptr;
        FT_Face cut_face = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            hb_face_destroy(cut);
            return Error{"font_error", "FreeType cannot start"};
        }
        // FreeType reads this buffer in place without copying it, so subset.bytes must stay
        // unchanged until FT_Done_Face.
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(subset.bytes.data()),
                               static_cast<FT_Long>(subset.bytes.size()), 0, &cut_face) == 0) {
            FT_Bool is_cid = 0;
            if (FT_Get_CID_Is_Internally_CID_Keyed(cut_face, &is_cid) == 0 && is_cid) {
                for (auto& [from, to] : subset.glyph_map) {
                    FT_UInt cid = 0;
                    // Only the second number changes, so the order by old glyph holds: if new
                    // glyph 2 has CID 512, (40, 2) becomes (40, 512).
                    if (FT_Get_CID_From_Glyph_Index(cut_face, to, &cid) == 0) to = cid;
                }
            }
            FT_Done_Face(cut_face);
        }
        FT_Done_FreeType(library);
        // A PDF takes CFF outlines as the bare table (its CIDs then map to
        // glyphs through the table's charset, as every reader does).
        hb_blob_t* table = hb_face_reference_table(cut, HB_TAG('C', 'F', 'F', ' '));
        unsigned table_length = 0;
        const char* table_data = hb_blob_get_data(table, &table_length);
        std::string bare(table_data ? table_data : "", table_data ? table_length : 0);
        hb_blob_destroy(table);
        if (bare.empty()) {
            hb_face_destroy(cut);
            return Error{"font_error", "cannot subset font " + path};
        }
        subset.bytes = std::move(bare);
    }
    hb_face_destroy(cut);
    return subset;
}

}  // namespace kg::platform::text
