// The theme part ("xl/theme/theme1.xml", a DrawingML a:theme): its name,
// the twelve scheme colours that theme colours resolve against, and the
// latin typefaces of the font scheme. The format scheme is not modelled; a
// fixed minimal one is written so that the part is complete.
#pragma once

#include <string>

#include "components/model/workbook/style.h"
#include "formats/opc/xml.h"

namespace kg::sheet::io {

inline constexpr const char* kThemeContentType = "application/vnd.openxmlformats-officedocument.theme+xml";

// Never fails: what is missing or malformed keeps the default theme's value.
Theme read_theme_part(const formats::opc::XmlNode& root);
std::string write_theme_part(const Theme& theme);

}  // namespace kg::sheet::io
