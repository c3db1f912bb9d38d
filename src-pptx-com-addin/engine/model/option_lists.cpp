#include "engine/model/option_lists.h"

#include "engine/json/json_read.h"

namespace kg::engine {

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

}  // namespace kg::engine
