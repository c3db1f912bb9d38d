/*
 * Gives device kinds their fixed names and compares two sets of limits.
 */
#include "platform/gpu/gpu_adapters.h"

namespace kg::platform {

const char* gpu_device_type_name(GpuDeviceType type) {
    switch (type) {
        case GpuDeviceType::Other: return "Other";
        case GpuDeviceType::IntegratedGpu: return "IntegratedGpu";
        case GpuDeviceType::DiscreteGpu: return "DiscreteGpu";
        case GpuDeviceType::VirtualGpu: return "VirtualGpu";
        case GpuDeviceType::Cpu: return "Cpu";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a number.
    return "Other";
}

// Equality passes: 8192 asked of 8192 is covered, 8193 is not.
bool GpuLimits::covers(const GpuLimits& required) const {
    return required.max_texture_dimension_2d <= max_texture_dimension_2d && required.max_bind_groups <= max_bind_groups &&
           required.max_buffer_size <= max_buffer_size;
}

}  // namespace kg::platform
