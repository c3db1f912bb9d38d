// The command line of the PowerPoint-host mode, as the add-in starts the
// program: "--pptx-host BASE --owner HWND --renderer NAME".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::data::pptx {

inline constexpr const char* kHostLogTarget = "korvagraph_data::pptx_host";
// The renderer names the add-in passes: its GPU choice and OpenGL. Any
// other value, or none, selects OpenGL too; an unknown name is reported.
inline constexpr std::string_view kGpuRendererName = "gpu";
inline constexpr std::string_view kOpenGlRendererName = "opengl";

struct PptxHostArgs {
    std::string pipe_base;
    std::int64_t owner = 0;  // 0: none
    bool gpu_renderer = false;
    // The value after "--renderer" as given; none when it is missing.
    std::optional<std::string> renderer_name;
};

// The warning for a renderer name that is neither of the two; none for a
// known one or none given.
std::optional<std::string> unknown_renderer_message(const PptxHostArgs& args);

// None when "--pptx-host" is missing or is the last argument (the ordinary
// start then takes it as a file name). A missing or unreadable owner is 0.
std::optional<PptxHostArgs> parse_pptx_host_args(const std::vector<std::string>& args);
// A signed 64-bit decimal number: an optional sign, digits only, no overflow.
std::optional<std::int64_t> parse_window_handle(std::string_view text);
// "0x" and the handle's 64 bits in lower-case hexadecimal.
std::string window_handle_hex(std::int64_t handle);

}  // namespace kg::data::pptx
