/*
 * Reads the host mode's arguments and words the warning for an unknown renderer name. Each option
 * is looked up by name and its value is the argument after it, so the options may come in any
 * order.
 */
#include "apps/korvagraph-data/pptx_host/host_args.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace kg::data::pptx {

std::optional<std::int64_t> parse_window_handle(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulated as a negative number, which holds the smallest value too.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. With -922337203685477580
        // so far, a digit 8 gives exactly the smallest value and passes; for a 9 the bound is
        // -922337203685477579 and the text is refused.
        if (value < (kMin + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The smallest value has no positive counterpart, so "9223372036854775808" without a minus
        // sign is refused rather than negated.
        if (value == kMin) return std::nullopt;
        value = -value;
    }
    return value;
}

std::string window_handle_hex(std::int64_t handle) {
    char text[24];
    // The unsigned cast prints a negative handle by its bits: -1 becomes "0xffffffffffffffff", 18
    // characters, which fit the buffer.
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(static_cast<std::uint64_t>(handle)));
    return text;
}

std::optional<PptxHostArgs> parse_pptx_host_args(const std::vector<std::string>& args) {
    const auto at = [&](std::string_view name) { return std::find(args.begin(), args.end(), name); };
    const auto host = at("--pptx-host");
    if (host == args.end() || host + 1 == args.end()) return std::nullopt;
    PptxHostArgs parsed;
    parsed.pipe_base = *(host + 1);
    // The next argument is taken whatever it is: in "--owner --renderer gpu" the owner's text is
    // "--renderer", which is no number and gives 0, while the renderer is still found.
    if (const auto owner = at("--owner"); owner != args.end() && owner + 1 != args.end())
        parsed.owner = parse_window_handle(*(owner + 1)).value_or(0);
    if (const auto renderer = at("--renderer"); renderer != args.end() && renderer + 1 != args.end()) {
        parsed.renderer_name = *(renderer + 1);
        parsed.gpu_renderer = *parsed.renderer_name == kGpuRendererName;
    }
    return parsed;
}

std::optional<std::string> unknown_renderer_message(const PptxHostArgs& args) {
    if (!args.renderer_name || *args.renderer_name == kGpuRendererName || *args.renderer_name == kOpenGlRendererName)
        return std::nullopt;
    std::string shown;
    for (const char c : *args.renderer_name) {
        // Control bytes would break the log line; the name is outside input.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) shown += '?';
        else shown += c;
        // The cut keeps the warning short however long the argument is.
        if (shown.size() >= 64) {
            shown += "...";
            break;
        }
    }
    return "--renderer \"" + shown + "\": not a renderer (" + std::string(kGpuRendererName) + " or " +
           std::string(kOpenGlRendererName) + "); using " + std::string(kOpenGlRendererName);
}

}  // namespace kg::data::pptx
