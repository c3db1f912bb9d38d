// A deck with one of each thing the .pptx writer saves: shapes with
// gradients, transparency, rotation, flips, outlines with dashes and
// arrowheads, text with paragraphs, line breaks and mixed runs, a freeform,
// groups (one inside another), a hidden shape with alternative text, a
// picture, and tags with every character XML escapes, on the shapes, a slide
// and the presentation. For the command-line tool and the tests.
#pragma once

#include <string>

#include "sim/ppt/model.h"

namespace kg::sim::ppt {

// Adds the sample presentation to the application (made active) and returns it.
PresentationPtr add_sample_deck(SimApp& app);

// A small PNG picture (a 4 x 4 colour checkerboard), written with zlib.
std::string sample_png();

}  // namespace kg::sim::ppt
