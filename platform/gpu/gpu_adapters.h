// The graphics adapters of the machine as a window's renderer would see
// them: per adapter its name, kind, driver and the limits it supports.
// The toolkit paints on the CPU (Cairo into the window's texture), so on
// Linux the one adapter is the software renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kg::platform {

enum class GpuDeviceType : std::uint8_t { Other, IntegratedGpu, DiscreteGpu, VirtualGpu, Cpu };

// "Other", "IntegratedGpu", "DiscreteGpu", "VirtualGpu", "Cpu".
const char* gpu_device_type_name(GpuDeviceType type);

// The limits a renderer asks of a device (a subset of the usual ones).
struct GpuLimits {
    std::uint32_t max_texture_dimension_2d = 8192;
    std::uint32_t max_bind_groups = 4;
    std::uint64_t max_buffer_size = 256u << 20;
    // Every limit of `required` is within this one's.
    bool covers(const GpuLimits& required) const;
    friend bool operator==(const GpuLimits&, const GpuLimits&) = default;
};

struct GpuAdapterInfo {
    std::string name;
    GpuDeviceType device_type = GpuDeviceType::Other;
    std::string driver;
    GpuLimits limits;
};

// The adapters of the back end that runs through the system's own graphics
// interface (DirectX 12 on Windows); Linux: the one software renderer.
std::vector<GpuAdapterInfo> list_system_gpu_adapters();

}  // namespace kg::platform
