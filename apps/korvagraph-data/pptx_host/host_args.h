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
// The renderer name the add-in passes for its GPU choice; any other value
// (the add-in's "opengl") selects the OpenGL renderer.
inline constexpr std::string_view kGpuRendererName = "gpu";

struct PptxHostArgs {
    std::string pipe_base;
    std::int64_t owner = 0;  // 0: none
    bool gpu_renderer = false;
};

// None when "--pptx-host" is missing or is the last argument (the ordinary
// start then takes it as a file name). A missing or unreadable owner is 0.
std::optional<PptxHostArgs> parse_pptx_host_args(const std::vector<std::string>& args);
// A signed 64-bit decimal number: an optional sign, digits only, no overflow.
std::optional<std::int64_t> parse_window_handle(std::string_view text);
// "0x" and the handle's 64 bits in lower-case hexadecimal.
std::string window_handle_hex(std::int64_t handle);

}  // namespace kg::data::pptx
