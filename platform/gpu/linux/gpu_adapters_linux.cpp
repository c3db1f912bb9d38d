#include "platform/gpu/gpu_adapters.h"

namespace kg::platform {

std::vector<GpuAdapterInfo> list_system_gpu_adapters() {
    // The window paints with Cairo on the CPU and hands SDL the picture:
    // the one adapter is that software renderer, whose limits are memory's.
    GpuAdapterInfo software{"Cairo image surface", GpuDeviceType::Cpu, "cairo", {}};
    software.limits.max_texture_dimension_2d = 32767;  // Cairo's largest image side
    software.limits.max_bind_groups = 8;
    software.limits.max_buffer_size = 1u << 31;
    return {software};
}

}  // namespace kg::platform
