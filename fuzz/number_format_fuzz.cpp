// Number-format codes: compile any code and render a few values with it.
// Input: the first byte picks the value, the rest is the code.
#include <cmath>
#include <limits>
#include <string_view>

#include "components/core/value.h"
#include "fuzz/fuzz_target.h"
#include "components/numfmt/format_render.h"
#include "components/numfmt/number_format.h"

KG_FUZZ_TARGET(number_format) {
    if (size == 0) return 0;
    constexpr double kValues[] = {0.0, 1.0, -1.5, 1234567.891, 0.000123, 45292.75, -0.0, 1e308,
                                  -1e-308, 2958465.999, 60.0, 0.5, 100.0, -45292.0, 1e15, 3.14159};
    const double x = kValues[data[0] % (sizeof kValues / sizeof kValues[0])];
    const std::string_view code(reinterpret_cast<const char*>(data + 1), size - 1);
    const kg::sheet::NumberFormatPtr format = kg::sheet::compile_number_format(code);
    if (!format) return 0;
    for (auto system : {kg::sheet::DateSystem::D1900, kg::sheet::DateSystem::D1904}) {
        const auto number = kg::sheet::format_number_with_format(*format, x, system);
        // A rendered text is bounded by the code, not by the value.
        KG_FUZZ_EXPECT(number.text.size() <= 4096 + 64 * code.size());
        (void)kg::sheet::format_text_with_format(*format, "text");
    }
    return 0;
}
