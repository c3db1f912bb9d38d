// What a presentation read from a .pptx file keeps of the file, so that
// saving it writes back, unchanged, what the model does not hold: every part
// it does not model byte for byte, and inside the parts it does model (the
// presentation, slides, theme) every element and attribute it does not read.
//
// A modelled aspect of a shape (its frame, geometry, fill, outline, text) is
// written from the model only when the model differs from what was read;
// otherwise the element stays as it was in the file.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/opc/package.h"
#include "sim/ppt/model.h"

namespace kg::sim::ppt {

struct PackageSource {
    formats::opc::Package package;      // every part as read
    std::string presentation_part;       // "/ppt/presentation.xml"
    formats::opc::XmlNode presentation;  // its tree
    std::set<std::string> consumed_rels;  // its relationships the model took over (slides, tags)
    std::string theme_part;               // the master's theme ("" when none)
    Theme theme;                          // as read
    std::set<std::string> model_parts;    // parts the model took over (slides, tags), rewritten from it
    // The tags parts as read, by part name: an owner whose tags are still
    // those of its part keeps the part, its name and its relationship.
    std::map<std::string, TagList> tag_parts;
};

struct SlideSource {
    std::string part;                      // "/ppt/slides/slide1.xml"
    std::string presentation_rel;          // the presentation's relationship id for it: custom shows name slides by it
    formats::opc::XmlNode xml;            // the slide as read
    std::vector<formats::opc::Relationship> rels;
    std::set<std::string> consumed_rels;   // taken over by the model: tags, pictures' images
    // The show settings and notes as read: each is written from the model
    // only when the model no longer gives it.
    SlideTransition transition;
    bool follow_master_background = true;
    FillFormat background;
    std::vector<AnimationEffect> animations;
    std::string notes_part;  // its notes slide ("" when none)
    std::string notes_text;
};

struct ShapeSource {
    formats::opc::XmlNode xml;  // the element as read
    Shape as_read;               // the model as read (no members, no source)
    bool opaque = false;         // an element the model does not read: only its frame is kept up to date
    std::string media_part;      // a picture's image part
    std::string image_rel;       // and the slide's relationship id for it, kept while the picture is
    // The slide part it was read from and that file's source: the
    // relationship ids its element names are that slide's.
    std::string slide_part;
    std::weak_ptr<const PackageSource> package;
};

}  // namespace kg::sim::ppt
