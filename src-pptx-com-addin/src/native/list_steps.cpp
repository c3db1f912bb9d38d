/*
 * Turns JSON lists into typed values and host collections into vectors, in both cases all or
 * nothing: one bad item discards what was gathered before it. The readers work on JSON alone and
 * refuse with one fixed message per list. The collection functions share the walk template and
 * differ only in the small reader they hand it, which takes one item and returns one value. Order
 * and duplicates are kept throughout, so result k belongs to input item k.
 */
#include "src-pptx-com-addin/src/native/list_steps.h"

#include "platform/com/variant.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

OpError invalid_args(std::string message) { return OpError{"invalid_args", std::move(message)}; }

// Item(i) as an object.
ComResult<ComPtr<IDispatch>> collection_item_at(IDispatch* collection, std::int32_t i) {
    // Both flags are passed because Item is a method on some collections and a property on others.
    auto v = dispatch_invoke(collection, "Item", com::DISPATCH_METHOD | com::DISPATCH_PROPERTYGET, {com::make_i4(i)});
    if (!v) return v.error();
    return variant_to_dispatch(**v);
}

// One value per item, read by `read`; the first failure ends the walk.
template <typename T, typename Read>
OpResult<std::vector<T>> walk(IDispatch* collection, std::int32_t first, std::int32_t last, Read read) {
    // When first is above last the loop doesn't run, and the result is an empty list without a
    // host call.
    std::vector<T> out;
    for (std::int32_t i = first; i <= last; ++i) {
        auto item = collection_item_at(collection, i);
        if (!item) return powerpoint_error(item.error());
        // The reader gets the raw pointer for member reads and the owning pointer for walk_items,
        // which has to keep the item beyond this turn.
        ComResult<T> value = read(item->get(), *item);
        if (!value) return powerpoint_error(value.error());
        out.push_back(std::move(*value));
        if (i == last) break;  // no overflow past the 32-bit range
    }
    return out;
}

}  // namespace

// An empty array is accepted and gives an empty list; a missing or non-array value is refused.
OpResult<std::vector<PathWrite>> read_write_items(const Json& items) {
    std::vector<PathWrite> out;
    if (!items.is_array()) return invalid_args("every write has a path and a value");
    for (const Json& item : items) {
        // The order of the tests matters: contains comes before item["path"], because reading an
        // absent key of a const object is undefined, and is_string comes before get_ref, which
        // throws on another type.
        if (!item.is_object() || !item.contains("path") || !item["path"].is_string() ||
            item["path"].get_ref<const std::string&>().empty() || !item.contains("value"))
            return invalid_args("every write has a path and a value");
        out.push_back(PathWrite{item["path"].get<std::string>(), item["value"]});
    }
    return out;
}

// Example: "a\r\nb\nc\r" becomes "a\rb\rc\r". A CR standing alone is kept, and "\n\r" gives two
// breaks. The result is never longer than the input, so the one reserve is enough.
std::string to_powerpoint_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\r';
            // Steps over the LF of the pair; otherwise the next turn would make a second CR of it.
            ++i;
        } else {
            out += text[i] == '\n' ? '\r' : text[i];
        }
    }
    return out;
}

// An empty text is accepted here, unlike an empty path in read_write_items.
OpResult<std::vector<std::string>> read_run_texts(const Json& items) {
    std::vector<std::string> out;
    if (!items.is_array()) return invalid_args("every run has text");
    for (const Json& item : items) {
        if (!item.is_object() || !item.contains("text") || !item["text"].is_string())
            return invalid_args("every run has text");
        out.push_back(to_powerpoint_breaks(item["text"].get_ref<const std::string&>()));
    }
    return out;
}

OpResult<std::vector<std::int64_t>> read_shape_id_items(const Json& items, std::string_view message) {
    std::vector<std::int64_t> out;
    if (!items.is_array()) return invalid_args(std::string(message));
    for (const Json& item : items) {
        // Integers only: 3.0 and 3e0 are held as floats and refused.
        if (item.is_number_unsigned()) {
            // Tested before the signed branch because is_number_integer is also true for unsigned
            // values. Reading as 64-bit unsigned lets the bound be checked before narrowing:
            // 9223372036854775807 passes and 9223372036854775808 is refused instead of turning
            // negative.
            const auto v = item.get<std::uint64_t>();
            if (v == 0 || v >= (std::uint64_t(1) << 63)) return invalid_args(std::string(message));
            out.push_back(std::int64_t(v));
        } else if (item.is_number_integer()) {
            // Parsed text arrives here only with negative numbers, which are refused; a positive
            // number set from a signed integer in code also lands here and passes.
            const auto v = item.get<std::int64_t>();
            if (v <= 0) return invalid_args(std::string(message));
            out.push_back(v);
        } else {
            return invalid_args(std::string(message));
        }
    }
    return out;
}

OpResult<std::vector<double>> walk_shape_ids(IDispatch* collection, std::int32_t first, std::int32_t last) {
    return walk_member_numbers(collection, first, last, "Id");
}

// The returned pointers keep the items alive after the walk has ended.
OpResult<std::vector<ComPtr<IDispatch>>> walk_items(IDispatch* collection, std::int32_t first, std::int32_t last) {
    return walk<ComPtr<IDispatch>>(collection, first, last,
                                   [](IDispatch*, const ComPtr<IDispatch>& item) -> ComResult<ComPtr<IDispatch>> {
                                       return item;
                                   });
}

OpResult<std::vector<double>> walk_member_numbers(IDispatch* collection, std::int32_t first, std::int32_t last,
                                                  std::string_view member) {
    // The lambda may capture member by reference because walk finishes with it before returning.
    return walk<double>(collection, first, last,
                        [&](IDispatch* item, const ComPtr<IDispatch>&) { return dispatch_get_f64(item, member); });
}

OpResult<std::vector<std::string>> walk_names(IDispatch* collection, std::int32_t first, std::int32_t last) {
    return walk<std::string>(collection, first, last,
                             [](IDispatch* item, const ComPtr<IDispatch>&) { return dispatch_get_string(item, "Name"); });
}

OpResult<std::vector<std::pair<double, double>>> walk_shapes_with_slide(IDispatch* collection, std::int32_t first,
                                                                       std::int32_t last) {
    using Pair = std::pair<double, double>;
    // A shape's Id is unique only within its slide, so the slide id has to go with it: (256, 4)
    // and (257, 4) are two shapes.
    return walk<Pair>(collection, first, last, [](IDispatch* item, const ComPtr<IDispatch>&) -> ComResult<Pair> {
        auto parent = dispatch_get_object(item, "Parent");
        if (!parent) return parent.error();
        auto slide_id = dispatch_get_f64(parent->get(), "SlideID");
        if (!slide_id) return slide_id.error();
        auto id = dispatch_get_f64(item, "Id");
        if (!id) return id.error();
        return Pair{*slide_id, *id};
    });
}

}  // namespace kg::addin
