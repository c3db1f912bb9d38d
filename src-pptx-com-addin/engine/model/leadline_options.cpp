#include "src-pptx-com-addin/engine/model/leadline_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

LeadlineOptions read_leadline_options(const Json& leadline) {
    LeadlineOptions o;
    const std::optional<std::string_view> mode = json_text(json_member(leadline, "mode"));
    o.off = json_is_false(json_member(leadline, "enabled")) || mode == "never";
    o.enabled = json_is_true(json_member(leadline, "enabled"));
    o.always = mode == "always";
    o.attach_to = json_string(json_member(leadline, "attachTo"));
    o.min_length = json_number(json_member(leadline, "minLength"));
    o.elbow_offset = json_number(json_member(leadline, "elbowOffset"));
    o.route = json_string(json_member(leadline, "route"));
    o.color = json_string(json_member(leadline, "color"));
    o.opacity = json_number(json_member(leadline, "opacity"));
    o.width = json_number(json_member(leadline, "width"));
    return o;
}

}  // namespace kg::chart
