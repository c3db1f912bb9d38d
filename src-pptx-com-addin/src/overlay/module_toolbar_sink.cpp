/*
 * Two callbacks held per thread pass toolbar requests out and answer whether the toolbar is in
 * use, so each must be set on the thread that later calls it.
 */
#include "src-pptx-com-addin/src/overlay/module_toolbar_sink.h"

#include <algorithm>

namespace kg::addin {

namespace {

ModuleToolbarSink& sink_cell() {
    thread_local ModuleToolbarSink sink;
    return sink;
}

std::function<bool()>& in_use_cell() {
    thread_local std::function<bool()> in_use;
    return in_use;
}

}  // namespace

void set_module_toolbar_sink(ModuleToolbarSink sink) { sink_cell() = std::move(sink); }

void set_module_toolbar_in_use(std::function<bool()> in_use) { in_use_cell() = std::move(in_use); }

// The emptiness test comes first because calling an empty std::function throws.
bool module_toolbar_popup_in_use() {
    const std::function<bool()>& in_use = in_use_cell();
    return in_use && in_use();
}

void notify_module_toolbar(const OverlayState& state) {
    const ModuleToolbarSink& sink = sink_cell();
    if (!sink) return;
    std::shared_ptr<const overlay::OverlayModel> model;
    double scale = 1;
    if (state.model) {
        model = state.model->model;
        scale = state.model->ui_scale();
    }
    // Also reached without a shown chart, with a null model and scale 1.
    sink(state.toolbar, model, scale);
}

}  // namespace kg::addin
