// Strict Open XML presentations brought to the transitional vocabulary the
// reader and writer speak: the same parts under the other namespace and
// relationship names, percentages as thousandths. A deck read this way is
// saved as a transitional one.
#pragma once

#include "formats/opc/package.h"

namespace kg::sim::ppt::pptx {

// True when the package's own relationships use the Strict names.
bool is_strict_package(const formats::opc::Package& package);

// Rewrites every XML and relationships part of a Strict package in place;
// a transitional package is left alone.
void make_transitional(formats::opc::Package& package);

}  // namespace kg::sim::ppt::pptx
