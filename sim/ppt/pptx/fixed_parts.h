// The parts a new presentation gets besides its slides: the theme (its
// colours and fonts from the model, a full format scheme), one slide master,
// four layouts (title, title and content, blank, title only), presentation, view and
// table-style properties and the document properties.
#pragma once

#include <string>

#include "sim/ppt/model.h"

namespace kg::sim::ppt::pptx {

std::string theme_xml(const Theme& theme);
std::string master_xml();
std::string master_rels_xml();
// Layout 1 title, 2 title and content, 3 blank, 4 title only.
inline constexpr int kLayoutFiles = 4;
std::string layout_xml(int number);
// The notes master a presentation gets with its first notes (its theme is
// the presentation's, in a theme part of its own).
std::string notes_master_xml();
std::string pres_props_xml();
std::string view_props_xml();
std::string table_styles_xml();
std::string app_props_xml(std::size_t slides);
std::string core_props_xml();

// The layout file number (1..4) for a slide's layout, and the slide layout
// a layout type of a file gives ("title", "obj", "blank", …).
int layout_number(std::int32_t pp_layout);
std::int32_t pp_layout_of(std::string_view layout_type);

}  // namespace kg::sim::ppt::pptx
