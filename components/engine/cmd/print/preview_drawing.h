// A page's drawing calls as the print preview receives them: one JSON
// object a call, in points from the page's top-left, y growing downwards.
// Colours are 0xRRGGBB numbers; images are RGBA in base64.
//   {"op":"rect","x","y","w","h","fill"?,"stroke"?:{"color","width"}}
//   {"op":"path","points":[x,y,...],"closed","fill"?,"stroke"?,"dash"?}
//   {"op":"circle","x","y","r","fill"?,"stroke"?}
//   {"op":"text","x","y" (the baseline),"size","font","face"?,"color","text","angle"?}
//   {"op":"image","x","y","w","h","width","height","rgba"}
//   {"op":"clip","x","y","w","h"}, {"op":"save"}, {"op":"restore"}
#pragma once

#include <vector>

#include "base/json.h"
#include "formats/pdf/page_observer.h"

namespace kg::sheet {

kg::Json preview_drawing_json(const std::vector<kg::formats::pdf::PdfDrawCall>& calls);

}  // namespace kg::sheet
