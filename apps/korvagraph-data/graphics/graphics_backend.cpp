/*
 * Turns an optional override and the list of reported adapters into the set of back ends for the
 * renderer. Each adapter is first judged by its kind and by whether its limits cover what the
 * renderer would ask of it; the set follows from these judgements, is logged and is written into
 * the options. The host mode goes through the same choice when it asks for the GPU, and otherwise
 * fixes the set to GL.
 */
#include "apps/korvagraph-data/graphics/graphics_backend.h"

#include "base/log.h"
#include "base/unicode_text.h"

namespace kg::data {

std::string backends_text(GpuBackends set) {
    if (set.dx12 && set.gl) return "DX12 | GL";
    if (set.dx12) return "DX12";
    if (set.gl) return "GL";
    return "(empty)";
}

std::optional<GpuBackends> parse_backends(const std::string& text) {
    GpuBackends set;
    // Pieces that name no known back end are passed over: "vulkan, DX12" gives DX12 alone, while
    // "vulkan" by itself leaves the set empty and so gives none.
    for (std::string_view piece : split_at(text, ',')) {
        piece = trim_unicode_space(piece);
        if (ascii_iequals(piece, "dx12") || ascii_iequals(piece, "d3d12")) set.dx12 = true;
        else if (ascii_iequals(piece, "gl") || ascii_iequals(piece, "opengl")) set.gl = true;
    }
    if (set.empty()) return std::nullopt;
    return set;
}

std::string adapter_debug_text(const Dx12Adapter& adapter) {
    return std::string("Dx12Adapter { device_type: ") + platform::gpu_device_type_name(adapter.device_type) +
           ", meets_limits: " + (adapter.meets_limits ? "true" : "false") + " }";
}

void apply_graphics_backends(RendererOptions& options, GpuBackends set) {
    // Options for an existing device keep the back ends they had; the callers still log and return
    // the set they chose.
    if (options.create_device) options.backends = set;
}

Dx12Adapter describe_dx12_adapter(const RendererOptions& options, const platform::GpuAdapterInfo& adapter) {
    // Without a `device_request` callback the adapter is measured against default-constructed
    // limits.
    const platform::GpuLimits required = options.device_request ? options.device_request(adapter) : platform::GpuLimits{};
    Dx12Adapter judged{adapter.limits.covers(required), adapter.device_type};
    log_info(kGraphicsLogTarget, "graphics: DirectX 12 adapter " + adapter.name + " (" +
                                     platform::gpu_device_type_name(adapter.device_type) + ", driver " + adapter.driver +
                                     "), limits ok: " + (judged.meets_limits ? "true" : "false"));
    return judged;
}

GpuBackends choose_graphics_backend(RendererOptions& options, std::optional<GpuBackends> override_set,
                                    const std::vector<platform::GpuAdapterInfo>& adapters) {
    // An override is settled before the adapters are looked at, so none of them is judged or
    // logged in that case.
    if (override_set) {
        log_info(kGraphicsLogTarget, std::string("graphics: ") + kGpuBackendVariable + " override, backends " +
                                         backends_text(*override_set));
        apply_graphics_backends(options, *override_set);
        return *override_set;
    }
    std::vector<Dx12Adapter> judged;
    // For an existing device no adapter is judged, and the empty list leads to GL alone below.
    if (options.create_device)
        for (const platform::GpuAdapterInfo& a : adapters) judged.push_back(describe_dx12_adapter(options, a));
    bool hardware_fit = false, hardware = false;
    for (const Dx12Adapter& a : judged) {
        // Whatever does not report itself as a CPU device counts as hardware, the default type
        // `Other` included.
        const bool is_hardware = a.device_type != platform::GpuDeviceType::Cpu;
        hardware = hardware || is_hardware;
        hardware_fit = hardware_fit || (is_hardware && a.meets_limits);
    }
    GpuBackends chosen;
    // The braces give dx12 first, then gl. A hardware adapter below the limits beside a CPU one
    // sets `hardware` but not `hardware_fit`, which gives GL alone; the CPU adapter by itself sets
    // neither, which gives both.
    if (hardware_fit) chosen = {true, false};
    else if (judged.empty() || hardware) chosen = {false, true};
    else chosen = {true, true};
    std::string list = "[";
    for (std::size_t i = 0; i < judged.size(); ++i) list += (i ? ", " : "") + adapter_debug_text(judged[i]);
    list += "]";
    log_info(kGraphicsLogTarget, "graphics: " + std::to_string(judged.size()) + " DirectX 12 adapter(s) " + list +
                                     ", backends " + backends_text(chosen));
    apply_graphics_backends(options, chosen);
    return chosen;
}

GpuBackends choose_host_renderer(RendererOptions& options, bool gpu, std::optional<GpuBackends> override_set,
                                 const std::vector<platform::GpuAdapterInfo>& adapters) {
    GpuBackends chosen{false, true};
    // Without `gpu` the override and the adapters have no effect.
    if (gpu) chosen = choose_graphics_backend(options, override_set, adapters);
    else apply_graphics_backends(options, chosen);
    log_info(kGraphicsLogTarget, std::string("graphics: renderer ") + (gpu ? "gpu" : "opengl") + ", backends " +
                                     backends_text(chosen) +
                                     "; only the CPU renderer exists here (Cairo into the window's SDL texture), "
                                     "so the choice changes no pixel");
    return chosen;
}

}  // namespace kg::data
