/*
 * Carries the figures of a chart drawing from the renderer's report into the add-in's own report,
 * and turns that into JSON.
 */
#include "src-pptx-com-addin/src/native/draw_report.h"

namespace kg::addin {

// Assigns rather than adds, so a second call replaces the first one's figures. Fields with no
// counterpart here, such as doc_bytes, layout_ms and notes, keep what the caller set. Some names
// change on the way: copied becomes duplicated, rewritten becomes drifted.
void NativeDrawReport::take_shape_work(const RenderReport& r) {
    writes = r.writes;
    created = r.created;
    deleted = r.deleted;
    duplicated = r.copied;
    checked = r.read_back;
    drifted = r.rewritten;
    regrouped = r.regrouped;
    update_ms = r.write_ms;
    add_ms = r.add_ms;
    create_ms = r.add_call_ms;
    ungroup_ms = r.ungroup_ms;
    check_ms = r.check_ms;
}

Json native_draw_report_json(const NativeDrawReport& r) {
    Json j = Json::object();
    j["chart_ref"] = r.chart_ref;
    j["slide_id"] = r.slide_id;
    j["slide_index"] = r.slide_index;
    j["shape_id"] = r.shape_id;
    j["shapes"] = r.shapes;
    j["writes"] = r.writes;
    j["created"] = r.created;
    j["deleted"] = r.deleted;
    j["duplicated"] = r.duplicated;
    j["checked"] = r.checked;
    j["drifted"] = r.drifted;
    j["doc_bytes"] = r.doc_bytes;
    j["regrouped"] = r.regrouped;
    j["read_ms"] = r.read_ms;
    j["update_ms"] = r.update_ms;
    j["add_ms"] = r.add_ms;
    j["create_ms"] = r.create_ms;
    j["ungroup_ms"] = r.ungroup_ms;
    j["check_ms"] = r.check_ms;
    j["layout_ms"] = r.layout_ms;
    j["draw_ms"] = r.draw_ms;
    // The phases key is present either way, null when no phases were recorded.
    if (r.phases) {
        const InsertPhases& p = *r.phases;
        j["phases"] = Json{{"prepare_ms", p.prepare_ms}, {"first_shape_ms", p.first_shape_ms},
                           {"add_calls_ms", p.add_calls_ms}, {"group_ms", p.group_ms}, {"tags_ms", p.tags_ms},
                           {"select_ms", p.select_ms}, {"finish_ms", p.finish_ms}, {"lookup_ms", p.lookup_ms},
                           {"com_calls", p.com_calls}};
    } else {
        j["phases"] = nullptr;
    }
    // Unlike phases, notes is left out when empty, so a reader must allow for the missing key.
    if (!r.notes.empty()) j["notes"] = r.notes;
    return j;
}

}  // namespace kg::addin
