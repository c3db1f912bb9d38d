/*
 * Assembles the JSON the element toolbar is answered with and decides which options of a control
 * are offered. Controls are moved into the reply, and an empty list turns into the closed reply,
 * so an open reply has at least one module.
 */
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"

namespace kg::addin {

Json json_object_with_key_order(std::vector<std::pair<std::string, Json>> pairs) {
    Json order = Json::array();
    Json out = Json::object();
    for (auto& [key, value] : pairs) {
        order.push_back(key);
        out[key] = std::move(value);
    }
    out["keyOrder"] = std::move(order);
    return out;
}

Json closed_toolbar() { return Json{{"closed", true}}; }

Json toolbar_from_controls(bool general, std::vector<Json> controls) {
    if (controls.empty()) return closed_toolbar();
    Json modules = Json::array();
    for (Json& c : controls) modules.push_back(std::move(c));
    return Json{{"general", general}, {"modules", std::move(modules)}};
}

bool option_is_offered(const Json& option) {
    if (!option.is_object()) return true;
    const auto value = option.find("value");
    const auto header = option.find("isHeader");
    const bool is_header = header != option.end() && header->is_boolean() && header->get<bool>();
    // Only a string value can rule an option out; a missing or non-string value leaves it offered,
    // whatever isHeader says.
    if (value == option.end() || !value->is_string()) return true;
    const std::string& v = value->get_ref<const std::string&>();
    return !((is_header && v == "None") || v == "0|");
}

}  // namespace kg::addin
