/*
 * Registers a callback that fetches the measurements and the measurer of whichever thread runs it,
 * not of the thread that installed it.
 */
#include "src-pptx-com-addin/src/server/host_measuring.h"

#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/text/thread_text_state.h"

namespace kg::addin {

void install_host_measuring() {
    set_drawing_measuring([] {
        DrawingMeasuring m;
        m.measurements = text::thread_text_measurements();
        text::DirectWriteMeasurer* measurer = text::thread_measurer();
        m.measurer = measurer;
        if (measurer) {
            m.take_font_substitutions = [measurer] { return measurer->take_font_substitutions(); };
            m.fonts_version = [measurer](bool look_for_new_fonts) {
                // The refresh comes first, so that the version returned can already reflect fonts
                // it found.
                if (look_for_new_fonts) (void)measurer->refresh_cloud_fonts();
                return measurer->fonts_version();
            };
        }
        return m;
    });
}

}  // namespace kg::addin
