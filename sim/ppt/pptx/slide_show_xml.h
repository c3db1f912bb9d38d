// A slide's show settings in its part and back: the transition (effect,
// duration, advance), its own background, and the entrance effects of its
// main animation sequence.
//
// The transition is written as PowerPoint 2010 writes one with a duration:
// an mc:AlternateContent whose choice carries p14:dur (milliseconds) and
// whose fallback the speed nearest to it (fast 0.5 s, med 0.75 s, slow 1 s);
// without a duration no speed is written (read back as duration 0).
// Effects kept: cut, fade; other effect numbers are written as no effect.
// Animations: one click group per on-click effect, with-previous effects in
// the group's current step, after-previous effects a new step that starts
// when the step before ends; appear, fly in (from the bottom), fade, wipe
// (from the bottom) and zoom (fade zoom) as the host's presets 1, 2, 10, 22
// and 53.
#pragma once

#include <optional>
#include <vector>

#include "formats/opc/xml.h"
#include "sim/ppt/model.h"

namespace kg::sim::ppt::pptx {

using formats::opc::XmlNode;

// The element to put after p:clrMapOvr; none for the default transition.
std::optional<XmlNode> transition_xml(const SlideTransition& t);
// A p:transition, or one inside an mc:AlternateContent (its choice read
// first); the default transition when the slide has none.
SlideTransition read_transition(const XmlNode& slide);

// p:bg with the solid fill of the slide's own background.
XmlNode background_xml(const FillFormat& fill);
// A p:bg's solid colour (p:bgPr; a theme colour through the theme); none
// when the slide has no p:bg or one the model does not read.
std::optional<FillFormat> read_background(const XmlNode& common_slide_data, const Theme& theme);

// A notes slide holding the slide image and a body placeholder with the text.
XmlNode notes_slide_xml(const TextFrameData& text);
// The text body of a notes slide's last body placeholder (made when the
// placeholder has none); none when it has no body placeholder.
XmlNode* notes_body_text(XmlNode& notes);

// p:timing for the effects; none when there are none.
std::optional<XmlNode> timing_xml(const std::vector<AnimationEffect>& effects);
// The entrance effects of a p:timing, in order (at most `limit`).
std::vector<AnimationEffect> read_timing(const XmlNode& slide, std::size_t limit);

}  // namespace kg::sim::ppt::pptx
