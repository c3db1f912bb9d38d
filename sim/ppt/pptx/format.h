// The format library's presentation names, units and tree edits
// (formats/pptx/), used unqualified by the mapping of the simulated
// application's model to and from its files.
#pragma once

#include "formats/pptx/names.h"
#include "formats/pptx/units.h"
#include "formats/pptx/xml_edit.h"

namespace kg::sim::ppt::pptx {

using namespace ::kg::formats::pptx;

}  // namespace kg::sim::ppt::pptx
