/*
 * Builds the texts that measuring errors carry: the message for an unusable size and the name of a
 * missing face.
 */
#include "src-pptx-com-addin/text/measure_types.h"

#include <charconv>
#include <cmath>

namespace kg::addin::text {

std::string invalid_size_message(double size) {
    std::string out = "font size ";
    // NaN and the infinities are spelled out first, so to_chars below sees finite numbers only and
    // 64 characters are ample.
    if (std::isnan(size)) return out + "NaN";
    if (std::isinf(size)) return out + (size > 0 ? "inf" : "-inf");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, size);
    return out + std::string(buf, res.ptr);
}

std::string face_name(const std::string& family, bool bold, bool italic) {
    if (bold && italic) return family + " bold italic";
    if (bold) return family + " bold";
    if (italic) return family + " italic";
    return family;
}

}  // namespace kg::addin::text
