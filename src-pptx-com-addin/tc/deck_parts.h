// What the think-cell reader needs of the presentation around a chart: the
// slide list, a slide's shapes with the marks think-cell leaves on them, part
// relationships, and the theme colours and minor font a slide uses.
// Everything but the slide list and a slide's shape tree degrades to empty
// or absent instead of failing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/opc/relationships_by_id.h"
#include "src-pptx-com-addin/tc/deck_package.h"

namespace kg::tc {

inline constexpr std::string_view kShapeTag = "THINKCELLSHAPEDONOTDELETE";

struct DeckRelationship {
    std::string id;
    std::string kind;    // the Type after its last "/": "slideLayout", "theme", ...
    std::string target;  // resolved part name; an external target as written
};

struct OleObject {
    std::string prog_id;
    std::string target;  // part name
};

struct SlideShape {
    std::optional<std::string> tag;         // the THINKCELLSHAPEDONOTDELETE tag
    std::optional<std::string> chart_part;  // a graphic frame's chart part
    std::optional<OleObject> ole;
    std::optional<std::string> text;  // paragraphs joined by line feeds
};

// Colour slot name ("dk1" ... "folHlink", "bg1", "tx1" ...) to "#RRGGBB".
using DeckTheme = std::map<std::string, std::string>;

// The part name `target` means from `source`: "/x" from the root, else
// relative to the source's folder ("." and empty segments skipped, ".."
// dropping one segment, never above the root).
std::string resolve_deck_target(std::string_view source, std::string_view target);
std::vector<DeckRelationship> read_relationships(const DeckPackage& package, std::string_view part);
std::optional<std::string> related_part_by_kind(const DeckPackage& package, std::string_view part, std::string_view kind);
std::optional<std::string> related_part_by_id(const DeckPackage& package, std::string_view part, std::string_view id);
// A part's relationships by id (the first of an id answers), for the reader
// that resolves many ids of one part: read once, not once an id.
using DeckRelationshipsById = formats::opc::RelationshipsById<DeckRelationship>;
std::optional<std::string> related_part_by_id(const DeckRelationshipsById& rels, std::string_view id);

// Errors: those of read_deck_xml, "the presentation lists no slides".
Result<std::vector<std::string>, ReadFailure> list_slide_parts(const DeckPackage& package);
// Shapes in shape-tree order, groups and alternate content expanded in
// place. Errors: those of read_deck_xml, "<slide> has no shape tree".
Result<std::vector<SlideShape>, ReadFailure> read_slide_shapes(const DeckPackage& package, std::string_view slide);

DeckTheme read_deck_theme(const DeckPackage& package, std::string_view slide);
std::optional<std::string> read_minor_font(const DeckPackage& package, std::string_view slide);
std::map<std::string, std::string> collect_shape_texts(const std::vector<SlideShape>& shapes);
const SlideShape* find_shape_by_tag(const std::vector<SlideShape>& shapes, std::string_view name);

}  // namespace kg::tc
