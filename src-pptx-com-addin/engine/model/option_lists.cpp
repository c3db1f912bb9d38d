#include "src-pptx-com-addin/engine/model/option_lists.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

std::vector<std::optional<std::string>> read_text_list(const Json& list) {
    std::vector<std::optional<std::string>> out;
    if (list.is_array())
        for (const Json& entry : list) out.push_back(json_string(entry));
    return out;
}

std::vector<std::optional<double>> read_number_list(const Json& list) {
    std::vector<std::optional<double>> out;
    if (list.is_array())
        for (const Json& entry : list) out.push_back(json_number(entry));
    return out;
}

}  // namespace kg::chart
