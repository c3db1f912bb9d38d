/*
 * Fills the environment from the real machine; the fonts are given as a function, so a rebuilt
 * core asks for them afresh, while registry and clock are borrowed pointers.
 */
#include "src-pptx-com-addin/text/measurer_environment.h"

#include "platform/text/font_substitutes_seed.h"
#include "src-pptx-com-addin/text/cloud_fonts.h"

namespace kg::addin::text {

MeasurerEnvironment default_measurer_environment() {
    MeasurerEnvironment env;
    env.system_fonts = [] { return platform::text::system_font_faces(); };
    env.cloud_font_folder = cloud_font_folder();
    env.registry = &platform::text::seeded_machine_registry();
    env.clock = &platform::system_clock();
    return env;
}

}  // namespace kg::addin::text
