/*
 * Restacks the shapes of a PowerPoint group into the order the diff asks for. It reads the present
 * order through ZOrderPosition, lets the planner work out the moves from that to the wanted order,
 * and carries them out as ZOrder calls on shape references taken beforehand. A failing COM call
 * ends the work at once: moves already made stay, and the report's count is not written.
 */
#include <algorithm>

#include "src-pptx-com-addin/src/render/prop_write.h"
#include "base/try.h"
#include "src-pptx-com-addin/src/render/update_shapes.h"
#include "src-pptx-com-addin/plan/shape_order.h"

namespace kg::addin {

using namespace kg::platform::com;

ComResult<bool> restore_group_z_order(IDispatch* group, const ShapeDiff& diff, RenderReport& report) {
    KG_TRY_ASSIGN(auto items, dispatch_get_object(group, "GroupItems"));
    const std::vector<std::size_t> keys = z_order_item_keys(diff);
    if (keys.empty()) return true;
    // Item k + 1 stands for key k; the shapes are taken before any move,
    // since a move changes which shape answers to an index.
    std::vector<ComPtr<IDispatch>> shapes;
    std::vector<double> positions;
    bool increasing = true;
    for (std::size_t k : keys) {
        Variant idx(make_i4(static_cast<std::int32_t>(k + 1)));
        KG_TRY_ASSIGN(auto item, dispatch_call_object(items.get(), "Item", {*idx}));
        KG_TRY_ASSIGN(auto z, dispatch_get_f64(item.get(), "ZOrderPosition"));
        // Strictly rising positions mean that key order already is back-to-front order, so present
        // can stay a copy of keys.
        if (!positions.empty() && !(z > positions.back())) increasing = false;
        positions.push_back(z);
        shapes.push_back(std::move(item));
    }
    std::vector<std::size_t> present = keys;
    // Positions 5, 7, 6 for keys 0, 1, 2 sort to 5, 6, 7 and make present 0, 2, 1.
    if (!increasing) {
        std::vector<std::pair<double, std::size_t>> by_z;
        for (std::size_t n = 0; n < keys.size(); ++n) {
            KG_TRY_ASSIGN(auto z, dispatch_get_f64(shapes[n].get(), "ZOrderPosition"));
            by_z.emplace_back(z, keys[n]);
        }
        std::stable_sort(by_z.begin(), by_z.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t n = 0; n < by_z.size(); ++n) present[n] = by_z[n].second;
    }
    const std::vector<plan::ZOrderMove> moves = plan::zorder_moves_between(wanted_item_order(diff), present);
    for (const plan::ZOrderMove& m : moves) {
        // A move names a key, while shapes is indexed by the key's place in keys: with keys 0, 2,
        // 5, key 5 sits in slot 2.
        auto at = std::find(keys.begin(), keys.end(), static_cast<std::size_t>(m.shape));
        const std::size_t slot = at == keys.end() ? 0 : static_cast<std::size_t>(at - keys.begin());
        KG_TRY(call_method(shapes[slot].get(), "ZOrder", {Variant(make_i4(m.to_back ? 1 : 0))}));
    }
    report.zorder_moves = moves.size();
    return true;
}

}  // namespace kg::addin
