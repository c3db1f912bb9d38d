/*
 * Looks up slide shapes through the host's object model and copies or cuts them with the host's
 * own commands. A copy or cut first turns the chart keys into group shapes. One shape then gets
 * the command directly, while several are gathered into the host's selection, which takes the
 * command and is emptied afterwards. Failures travel back as error values with a short code and a
 * message.
 */
#include "src-pptx-com-addin/src/overlay/keyboard_clipboard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

OpError no_chart(ComError error) { return OpError{"no_chart", std::move(error.message)}; }

// A shape id read as a double, as a 64-bit integer (saturating, NaN 0).
std::int64_t id_as_integer(double v) { return saturating_cast<std::int64_t>(v); }

}  // namespace

OpResult<ComPtr<IDispatch>> find_slide_shape_by_id(IDispatch* application, std::int64_t id) {
    auto shapes = dispatch_get_path(application, "ActiveWindow.View.Slide.Shapes");
    if (!shapes) return OpError{"no_slide", std::move(shapes).error().message};
    auto count = collection_count(shapes->get());
    if (!count) return OpError{"no_slide", std::move(count).error().message};
    // The collection is counted from 1, and a negative count becomes 0, so the loop is skipped and
    // the id is reported as not on the slide. Above 100000 shapes the search stops at that number.
    const std::int32_t n = std::clamp(om_count(*count), 0, 100000);
    for (std::int32_t i = 1; i <= n; ++i) {
        auto shape = dispatch_call_object(shapes->get(), "Item", {com::make_i4(i)});
        if (!shape) continue;
        if (auto got = dispatch_get_f64(shape->get(), "Id"); got && id_as_integer(*got) == id) return std::move(*shape);
    }
    return op_error_new("no_shape", "shape " + std::to_string(id) + " is not on the slide");
}

OpResult<std::vector<ComPtr<IDispatch>>> chart_group_shapes(IDispatch* application, const std::vector<ChartKey>& keys) {
    std::vector<ComPtr<IDispatch>> out;
    // A key without a shape is skipped, so positions in the result need not match those in the
    // keys: of three keys with one not found, two shapes go on to the copy.
    for (const ChartKey& k : keys)
        if (auto shape = find_chart_shape(application, k)) out.push_back(std::move(*shape));
    if (out.empty()) return op_error_new("no_chart", "the selected charts are not on the slide");
    return out;
}

OpResult<void> copy_or_cut_selected_charts(IDispatch* application, const std::vector<ChartKey>& keys, bool cut) {
    auto shapes = chart_group_shapes(application, keys);
    if (!shapes) return shapes.error();
    const char* verb = cut ? "Cut" : "Copy";
    if (shapes->size() == 1) {
        if (auto done = dispatch_invoke(shapes->front().get(), verb, com::DISPATCH_METHOD); !done)
            return no_chart(std::move(done).error());
        if (cut) clear_selected_charts();
        return {};
    }
    for (std::size_t i = 0; i < shapes->size(); ++i) {
        // Only the first Select passes true and replaces what was selected; the later ones pass
        // false and add to it. With true for each, just the last chart would be copied.
        com::Variant replace(com::make_bool(i == 0));
        if (auto done = dispatch_invoke((*shapes)[i].get(), "Select", com::DISPATCH_METHOD, {*replace}); !done)
            return no_chart(std::move(done).error());
    }
    // A failed read of the selection is reported only at the end, so that the host's selection is
    // emptied in that case too.
    auto selection = dispatch_get_path(application, "ActiveWindow.Selection");
    if (selection) (void)dispatch_invoke(selection->get(), verb, com::DISPATCH_METHOD);
    if (cut) clear_selected_charts();
    empty_powerpoint_selection(application);
    if (!selection) return no_chart(std::move(selection).error());
    return {};
}

}  // namespace kg::addin
