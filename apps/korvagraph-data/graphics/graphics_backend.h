// The graphics back ends the window's renderer may use, chosen once before
// the window opens from the adapters the machine reports, and written into
// the renderer's options; what it found goes to the log. The window paints
// on the CPU here (the toolkit's Cairo renderer into an SDL texture), so
// the choice is recorded and logged but changes no pixel: the machine's
// one software adapter lets both back ends through.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/gpu_adapters.h"

namespace kg::data {

inline constexpr const char* kGraphicsLogTarget = "korvagraph_data::graphics";
// The variable that overrides the choice: back-end names separated by
// commas ("dx12", "gl").
inline constexpr const char* kGpuBackendVariable = "KG_GPU_BACKEND";

struct GpuBackends {
    bool dx12 = false;
    bool gl = false;
    bool empty() const { return !dx12 && !gl; }
    friend bool operator==(const GpuBackends&, const GpuBackends&) = default;
};
// "DX12", "GL", "DX12 | GL", or "(empty)".
std::string backends_text(GpuBackends set);
// A back-end override as the variable gives it; none when it names none.
std::optional<GpuBackends> parse_backends(const std::string& text);

struct Dx12Adapter {
    bool meets_limits = false;
    platform::GpuDeviceType device_type = platform::GpuDeviceType::Other;
};
std::string adapter_debug_text(const Dx12Adapter& adapter);

// The renderer's set-up: a new device (with its back ends and a callback that
// gives the limits it would ask of an adapter) or an existing one.
struct RendererOptions {
    bool create_device = true;
    GpuBackends backends{true, true};
    std::function<platform::GpuLimits(const platform::GpuAdapterInfo&)> device_request;
};

void apply_graphics_backends(RendererOptions& options, GpuBackends set);
Dx12Adapter describe_dx12_adapter(const RendererOptions& options, const platform::GpuAdapterInfo& adapter);
// The choice: an override as given; else DirectX 12 alone when a hardware
// adapter meets the limits, OpenGL alone when none does (or none is listed),
// both when every adapter is a software one.
GpuBackends choose_graphics_backend(RendererOptions& options, std::optional<GpuBackends> override_set,
                                    const std::vector<platform::GpuAdapterInfo>& adapters);
// The renderer of the PowerPoint-host mode: with `gpu`, the GPU renderer
// with the back ends chosen as above; else the OpenGL renderer (the GL back
// end alone). No fallback is tried in that mode. The log line names the
// choice and that only the CPU renderer paints here.
GpuBackends choose_host_renderer(RendererOptions& options, bool gpu, std::optional<GpuBackends> override_set,
                                 const std::vector<platform::GpuAdapterInfo>& adapters);

}  // namespace kg::data
