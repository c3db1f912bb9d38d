/*
 * Finds items of host collections by position or name and turns the host's numbers into values
 * that can be compared. Numbers are read as doubles and, where an integer is wanted, narrowed by a
 * saturating cast, so an out-of-range value ends at the type's limit. The frame record builds on
 * these steps, gathering a group's place, size, item count and chosen texts so that two readings
 * can be tested for equality.
 */
#include "src-pptx-com-addin/src/native/om_helpers.h"

#include <cmath>

#include "base/numbers.h"
#include "base/try.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/text_styles.h"

namespace kg::addin {

using namespace kg::platform::com;

namespace {
ComResult<ComPtr<IDispatch>> collection_item(IDispatch* collection, std::int32_t i) {
    Variant index(make_i4(i));
    return dispatch_call_object(collection, "Item", {*index});
}
// A string argument makes Item look up by name; chart elements carry their element id as Name, so
// that id serves as the key.
ComResult<ComPtr<IDispatch>> item_named(IDispatch* collection, std::string_view name) {
    Variant index(make_bstr(name));
    return dispatch_call_object(collection, "Item", {*index});
}
// Rounding hides tiny differences between two readings: 72.0001 and 72.0002 both become 7200,
// while 72.006 becomes 7201.
std::int64_t hundredths(double points) { return saturating_cast<std::int64_t>(std::round(points * 100.0)); }
}  // namespace

ComResult<double> collection_count(IDispatch* collection) { return dispatch_get_f64(collection, "Count"); }
ComResult<double> slide_id_of(IDispatch* slide) { return dispatch_get_f64(slide, "SlideID"); }

ComResult<std::int32_t> id_at_index(IDispatch* collection, std::int32_t i) {
    KG_TRY_ASSIGN(auto it, collection_item(collection, i));
    KG_TRY_ASSIGN(auto id, dispatch_get_f64(it.get(), "Id"));
    return saturating_cast<std::int32_t>(id);
}

// An empty collection needs no separate count: Item(1) fails and the answer is nothing.
std::optional<ComPtr<IDispatch>> first_item(IDispatch* collection) {
    auto it = collection_item(collection, 1);
    if (!it) return std::nullopt;
    return std::move(*it);
}

// A count that can't be read is treated like a count other than 1.
std::optional<ComPtr<IDispatch>> single_shape_range(IDispatch* range) {
    auto n = dispatch_get_f64(range, "Count");
    if (!n || *n != 1) return std::nullopt;
    return ComPtr<IDispatch>::share(range);
}

std::optional<ComPtr<IDispatch>> item_among_ids(IDispatch* collection, std::int32_t i,
                                                const std::vector<std::int64_t>& ids) {
    auto it = collection_item(collection, i);
    if (!it) return std::nullopt;
    auto id = dispatch_get_f64(it->get(), "Id");
    if (!id) return std::nullopt;
    // Narrowed to the type of the list, so that a host value of 7.0 matches the id 7.
    const std::int64_t want = saturating_cast<std::int64_t>(*id);
    for (std::int64_t x : ids)
        if (x == want) return std::move(*it);
    return std::nullopt;
}

bool shape_has_id(IDispatch* shape, double id) {
    auto got = dispatch_get_f64(shape, "Id");
    // Exact comparison of doubles holds here because a double represents every 32-bit id exactly.
    // False means either another id or one that couldn't be read.
    return got && *got == id;
}

ComResult<std::set<std::int32_t>> ids_of_collection(IDispatch* collection) {
    // Count is read once, so an item removed during the walk makes a later Item call fail, and the
    // whole set is given up. A count of 0 gives an empty set.
    KG_TRY_ASSIGN(auto n, dispatch_get_f64(collection, "Count"));
    std::set<std::int32_t> ids;
    for (std::int32_t i = 1; i <= saturating_cast<std::int32_t>(n); ++i) {
        KG_TRY_ASSIGN(auto id, id_at_index(collection, i));
        ids.insert(id);
    }
    return ids;
}

std::optional<ChartFrameRecord> read_chart_frame_record(IDispatch* group, const TextTargets& targets) {
    auto items = dispatch_get_object(group, "GroupItems");
    if (!items) return std::nullopt;
    auto frame = item_named(items->get(), "frame");
    if (!frame) return std::nullopt;
    ChartFrameRecord r;
    // The test of targets is needed because its default is an empty function, and calling that
    // would throw.
    if (auto ref = native_chart_id_of_shape(group); ref && targets) {
        for (const std::string& element : targets(*ref)) {
            // Starts empty for each element and stays so when a lookup fails, so texts keeps one
            // entry per target in the same order. A missing element therefore looks the same as
            // one without text.
            std::string text;
            if (auto shape = item_named(items->get(), element))
                if (auto range = dispatch_get_path(shape->get(), "TextFrame.TextRange"))
                    if (auto t = dispatch_get_string(range->get(), "Text")) text = std::move(*t);
            r.texts.push_back(std::move(text));
        }
    }
    auto read = [&](IDispatch* o, const char* member) { return dispatch_get_f64(o, member); };
    auto id = read(group, "Id");
    auto left = read(group, "Left");
    // Each read passes an earlier failure along instead of calling the host again: if Top fails,
    // width and height carry that error. Testing height alone thus covers all four values.
    auto top = left ? read(group, "Top") : left;
    auto width = top ? read(group, "Width") : top;
    auto height = width ? read(group, "Height") : width;
    if (!id || !height) return std::nullopt;
    auto count = read(items->get(), "Count");
    if (!count) return std::nullopt;
    // The same chain: fh holds a value only if fw does, so both may be dereferenced below.
    auto fw = read(frame->get(), "Width");
    auto fh = fw ? read(frame->get(), "Height") : fw;
    if (!fh) return std::nullopt;
    r.group_id = saturating_cast<std::int64_t>(*id);
    r.left = hundredths(*left);
    r.top = hundredths(*top);
    r.width = hundredths(*width);
    r.height = hundredths(*height);
    r.item_count = saturating_cast<std::int32_t>(*count);
    r.frame_width = hundredths(*fw);
    r.frame_height = hundredths(*fh);
    // Reached only after the numeric reads have all succeeded, so no list is read for a record
    // that is dropped.
    r.group_list = read_cached_group_list(group);
    return r;
}

}  // namespace kg::addin
