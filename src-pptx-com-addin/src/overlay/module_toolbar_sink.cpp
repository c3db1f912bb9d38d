#include "src-pptx-com-addin/src/overlay/module_toolbar_sink.h"

#include <algorithm>

namespace kg::addin {

namespace {

ModuleToolbarSink& sink_cell() {
    thread_local ModuleToolbarSink sink;
    return sink;
}

}  // namespace

void set_module_toolbar_sink(ModuleToolbarSink sink) { sink_cell() = std::move(sink); }

void notify_module_toolbar(const OverlayState& state) {
    const ModuleToolbarSink& sink = sink_cell();
    if (!sink) return;
    std::shared_ptr<const overlay::OverlayModel> model;
    double scale = 1;
    if (state.model) {
        model = state.model->model;
        scale = state.model->ui_scale();
    }
    sink(state.toolbar, model, scale);
}

}  // namespace kg::addin
