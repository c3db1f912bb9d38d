/*
 * Checks how a graphics backend is picked from the adapters found, an optional override and the
 * renderer's options. The second flag of a GpuBackends pair is OpenGL, as the "gl" override shows.
 * The chosen pair is returned and, unless the options use an existing device, also written into
 * them, so both places are checked.
 */
#include <gtest/gtest.h>

#include "apps/korvagraph-data/graphics/graphics_backend.h"

namespace kg::data {

using platform::GpuAdapterInfo;
using platform::GpuDeviceType;

TEST(GraphicsBackend, TheChoiceOverTheAdapters) {
    GpuAdapterInfo discrete{"Discrete", GpuDeviceType::DiscreteGpu, "1", {}};
    GpuAdapterInfo software{"Basic Render", GpuDeviceType::Cpu, "1", {}};
    GpuAdapterInfo weak{"Integrated", GpuDeviceType::IntegratedGpu, "1", {}};
    // Below the needed limits an adapter counts for nothing: alone it gives {false, true}, the
    // same as an empty list.
    weak.limits.max_texture_dimension_2d = 2048;
    struct Case {
        std::vector<GpuAdapterInfo> adapters;
        GpuBackends want;
    };
    // A software adapter alone leaves both flags on, but beside a discrete one it does not disturb
    // that adapter's {true, false}.
    const Case cases[] = {
        {{discrete, software}, {true, false}},
        {{weak}, {false, true}},
        {{software}, {true, true}},
        {{}, {false, true}},
    };
    for (const Case& c : cases) {
        RendererOptions options;
        EXPECT_EQ(choose_graphics_backend(options, std::nullopt, c.adapters), c.want) << c.adapters.size();
        EXPECT_EQ(options.backends, c.want);
    }
    RendererOptions existing;
    existing.create_device = false;
    EXPECT_EQ(choose_graphics_backend(existing, std::nullopt, {discrete}), (GpuBackends{false, true}));
    EXPECT_EQ(existing.backends, (GpuBackends{true, true}));  // an existing device keeps its options
    RendererOptions overridden;
    // The override goes before the adapter, which would give {true, false} without it.
    EXPECT_EQ(choose_graphics_backend(overridden, parse_backends("gl"), {discrete}), (GpuBackends{false, true}));
    EXPECT_EQ(parse_backends("metal"), std::nullopt);
    EXPECT_EQ(adapter_debug_text({false, GpuDeviceType::IntegratedGpu}),
              "Dx12Adapter { device_type: IntegratedGpu, meets_limits: false }");
}

TEST(GraphicsBackend, TheHostModesRendererIsTheGpusChoiceOrOpenGlAlone) {
    const GpuAdapterInfo discrete{"Discrete", GpuDeviceType::DiscreteGpu, "1", {}};
    RendererOptions gpu;
    EXPECT_EQ(choose_host_renderer(gpu, true, std::nullopt, {discrete}), (GpuBackends{true, false}));
    EXPECT_EQ(gpu.backends, (GpuBackends{true, false}));
    // OpenGL takes no override and no adapter into account.
    RendererOptions gl;
    EXPECT_EQ(choose_host_renderer(gl, false, parse_backends("dx12"), {discrete}), (GpuBackends{false, true}));
    EXPECT_EQ(gl.backends, (GpuBackends{false, true}));
}

}  // namespace kg::data
