/*
 * Builds the message for an unknown key from its path, its parent and the closest candidates.
 */
#include "src-pptx-com-addin/engine/document/key_suggestions.h"

namespace kg::chart {

std::string unknown_key_message(std::string_view path, std::string_view parent, std::string_view key,
                                std::vector<std::string> candidates) {
    std::string message = std::string(path) + ": " +
                          (parent.empty() ? std::string("the chart document") : std::string(parent)) +
                          " has no property " + std::string(key);
    const std::vector<std::string> nearest = suggest_keys(std::move(candidates), key);
    // The first suggestion brings the heading and later ones a comma, so with no suggestion the
    // message ends after the key.
    for (std::size_t i = 0; i < nearest.size(); ++i) message += (i ? ", " : "; nearest valid keys: ") + nearest[i];
    return message;
}

}  // namespace kg::chart
