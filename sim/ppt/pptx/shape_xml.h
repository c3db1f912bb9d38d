// One shape of the model as a slide's element (p:sp, p:cxnSp, p:pic, p:grpSp)
// and back.
//
// Writing a shape read from a file starts from its element as read: each
// modelled aspect (frame, geometry, fill, outline, text body, paragraphs) is
// written from the model only where the model no longer gives what was read,
// so unknown elements and attributes survive. Tags and pictures' images go
// through the context, which writes their parts and relationships.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/result.h"
#include "formats/opc/xml.h"
#include "sim/ppt/model.h"

namespace kg::sim::ppt {
struct PackageSource;
}

namespace kg::sim::ppt::pptx {

using formats::opc::XmlNode;

struct ShapeWriter {
    // The relationship id of a tags part for the list ("" for none): the
    // owner's reference as read (`read_id`, "" when it had none) is kept
    // when its part still holds those tags, else a part is written for them.
    std::function<std::string(const TagList&, std::string_view read_id)> tags_rel;
    // Writes (or reuses) the image part of a picture and returns the relationship id.
    std::function<std::string(const Shape&)> image_rel;
    // Called on the copy of a shape's element as read before anything is
    // written into it: the relationship ids it names are those of the slide
    // it was read from (a shape pasted onto another slide names them anew).
    std::function<void(XmlNode& element, const Shape& s)> kept_element;
};

XmlNode write_shape(const Shape& s, ShapeWriter& w);

struct ShapeReadLimits {
    std::size_t max_shapes = 100000;     // in one slide, group members included
    std::size_t max_group_depth = 64;
    std::size_t max_nodes = 100000;      // freeform points of one shape
    std::size_t max_runs = 100000;       // text runs of one shape
};

struct ShapeReader {
    const Theme* theme = nullptr;
    // The slide part the shapes are read from, and what the file keeps of
    // itself: a shape's source names both (its relationship ids are theirs).
    std::string part;
    std::weak_ptr<const ppt::PackageSource> package;
    // The tags of a tags relationship id (consumed), or an error.
    std::function<Result<TagList>(std::string_view rel_id)> tags_of;
    // The image part of a relationship id: its bytes and content type; the
    // error "missing_image" when the id names no image part of the file.
    std::function<Result<std::pair<std::shared_ptr<const std::string>, std::string>>(std::string_view rel_id,
                                                                                     std::string* part)>
        image_of;
    ShapeReadLimits limits;
    std::size_t shapes_read = 0;
    // Pictures read without their image, said in a sentence each.
    std::vector<std::string>* warnings = nullptr;
};

// The shapes of an spTree (or a group's element), in order. Each member's
// element is moved into its shape's source, not copied, and the tree is left
// as its own source keeps it: its text and its own elements (p:nvGrpSpPr,
// p:grpSpPr, p:extLst), without its members. Writing the tree takes only
// those from the source and writes the members from the model (each member's
// source keeps its own element); a group of a large chart has thousands of
// members, which a copy would keep twice over. Errors: "bad_presentation"
// naming what is wrong.
Result<std::vector<ShapePtr>> read_shapes(XmlNode& tree, Slide* slide, Shape* parent, ShapeReader& r,
                                          std::size_t depth);

// A text body (p:txBody, a:txBody) as the model's text, and its paragraphs back.
Result<TextFrameData> read_text_body(const XmlNode* body, const Theme& theme, const ShapeReadLimits& limits);
std::vector<XmlNode> text_paragraphs(const TextFrameData& t);
// A colour element inside `holder` (srgbClr, schemeClr through the theme, …) and its alpha.
bool read_color_of(const XmlNode* holder, const Theme& theme, ColorValue* out, float* transparency);

// Tags from a tags part, their "_xHHHH_" escapes decoded, and back
// ("bad_presentation" for a malformed one).
Result<TagList> read_tags_part(std::string_view xml, std::size_t max_tags, const formats::opc::XmlLimits& limits,
                               formats::opc::XmlBudget& budget);
std::string write_tags_part(const TagList& tags);

// The tags relationship id an owner's custom-data list names ("" for none).
std::string tags_reference(const XmlNode& owner_of_list);
// The custom-data list element for a tags relationship id, keeping other custom data.
void set_tags_reference(XmlNode& owner_of_list, const std::string& rel_id,
                        std::initializer_list<std::string_view> order);

}  // namespace kg::sim::ppt::pptx
