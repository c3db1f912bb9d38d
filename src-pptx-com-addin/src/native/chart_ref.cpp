/*
 * Finds the group on a slide that a chart ref stands for by comparing the ref's id with the id tag
 * of top-level shapes. A look-up takes a batch of refs and first tries a place the caller already
 * knows, when there is one. Otherwise it walks the decks in order, and the first deck holding an
 * id settles it. Among several copies in that deck a selected one wins, then one on the map slide,
 * then the first. Nothing found is kept between calls; the selection comes from the caller's
 * context and from the selection watch.
 */
#include "src-pptx-com-addin/src/native/chart_ref.h"

#include <unordered_map>

#include "base/numbers.h"
#include "src-pptx-com-addin/src/native/selection_watch.h"
#include "src-pptx-com-addin/src/native/text_formats.h"

namespace kg::addin {

using namespace kg::platform::com;

// Object-model numbers are read as doubles here, which hold each 32-bit integer exactly;
// saturating matters because a plain cast of a value out of range is undefined.
std::int64_t om_id(double v) { return saturating_cast<std::int64_t>(v); }
std::int32_t om_count(double v) { return saturating_cast<std::int32_t>(v); }

bool is_valid_chart_ref(std::string_view ref) {
    // The bare prefix is refused too, so "pptcom:a1" passes while "pptcom:" does not. An empty id
    // would equal the empty tag text PowerPoint gives for shapes without the tag, and so match
    // ordinary shapes.
    if (ref.size() <= kChartRefPrefix.size() || !ref.starts_with(kChartRefPrefix)) return false;
    return ref.substr(kChartRefPrefix.size()).find('/') == std::string_view::npos;
}

namespace {

// One shape of the deck being walked that carries a wanted id. The key is built from deck name,
// slide id and shape Id so that it can be compared with the selected charts' keys.
struct Candidate {
    ComPtr<IDispatch> presentation, slide, shape;
    bool selected = false, on_map_slide = false;
    ChartKey key;
};

// The index counts from 1, as object-model collections do.
ComResult<ComPtr<IDispatch>> item(IDispatch* collection, std::int32_t i) {
    Variant index(make_i4(i));
    return dispatch_call_object(collection, "Item", {*index});
}

// The open presentations with their FullName, the active one first.
OpResult<std::vector<std::pair<ComPtr<IDispatch>, std::string>>> presentations_in_lookup_order(IDispatch* application) {
    auto presentations = dispatch_get_object(application, "Presentations");
    if (!presentations) return powerpoint_error(std::move(presentations).error());
    // Stays empty when there is no active presentation or its name cannot be read; the decks then
    // keep the order of the collection.
    std::optional<std::string> active_name;
    if (auto active = dispatch_get_object(application, "ActivePresentation"))
        if (auto name = dispatch_get_string(active->get(), "FullName")) active_name = std::move(*name);
    auto count = dispatch_get_f64(presentations->get(), "Count");
    if (!count) return powerpoint_error(std::move(count).error());
    std::vector<std::pair<ComPtr<IDispatch>, std::string>> order;
    for (std::int32_t i = 1; i <= om_count(*count); ++i) {
        auto p = item(presentations->get(), i);
        if (!p) return powerpoint_error(std::move(p).error());
        auto full = dispatch_get_string(p->get(), "FullName");
        // A deck whose name cannot be read is still searched, under an empty name, but never moved
        // to the front.
        std::string name = full ? *full : std::string();
        // With decks A, B and C open and C active, the order becomes C, A, B.
        if (active_name && full && *full == *active_name)
            order.insert(order.begin(), {std::move(*p), name});
        else
            order.emplace_back(std::move(*p), name);
    }
    return order;
}

// The key is that of the shape really found, whose Id may differ from the one asked for.
struct PlaceFound {
    ComPtr<IDispatch> slide, shape;
    ChartKey key;
};

// Where on the slide key.slide_id of the presentation the chart of id
// stands: the top-level shape with Id key.shape_id when it still carries
// the id, else the first top-level shape of that slide that does (a chart
// rebuilt in place is a new group with a new Id); none on any failure.
std::optional<PlaceFound> place_on_slide(IDispatch* presentation, std::string_view id, const ChartKey& key) {
    auto slides = dispatch_get_object(presentation, "Slides");
    if (!slides) return std::nullopt;
    // A slide keeps its SlideID when it is moved within the deck, so this finds it where an index
    // could point at another slide.
    Variant slide_id(make_i4(saturating_cast<std::int32_t>(double(key.slide_id))));
    auto slide = dispatch_call_object(slides->get(), "FindBySlideID", {*slide_id});
    if (!slide) return std::nullopt;
    auto shapes = dispatch_get_object(slide->get(), "Shapes");
    if (!shapes) return std::nullopt;
    auto shape_count = dispatch_get_f64(shapes->get(), "Count");
    if (!shape_count) return std::nullopt;
    const std::int32_t n = om_count(*shape_count);
    // The shape of that Id first: while the chart stays, one tag is read.
    for (std::int32_t j = 1; j <= n; ++j) {
        auto shape = item(shapes->get(), j);
        // Leaves only this pass; the search by tag below still gets its turn.
        if (!shape) break;
        auto shape_id = dispatch_get_f64(shape->get(), "Id");
        if (!shape_id || om_id(*shape_id) != key.shape_id) continue;
        auto tag = read_shape_tag(shape->get(), kTagId);
        // The Id alone is not enough: the shape must still carry the chart's id, else the second
        // pass looks for it on the same slide.
        if (tag && *tag == id) return PlaceFound{std::move(*slide), std::move(*shape), key};
        break;  // shape ids are unique on a slide
    }
    // Rebuilt on its slide: the first shape there carrying the id.
    for (std::int32_t j = 1; j <= n; ++j) {
        auto shape = item(shapes->get(), j);
        if (!shape) break;
        auto tag = read_shape_tag(shape->get(), kTagId);
        if (!tag || *tag != id) continue;
        auto shape_id = dispatch_get_f64(shape->get(), "Id");
        if (!shape_id) break;
        // The returned key has the new Id. For a chart known as shape 7 and rebuilt as shape 12,
        // the first pass finds nothing and this one answers with 12.
        return PlaceFound{std::move(*slide), std::move(*shape), ChartKey{key.presentation, key.slide_id, om_id(*shape_id)}};
    }
    return std::nullopt;
}

// The chart of id at the place a walk found it alone, when the search
// would pick it there: its deck is the active one and no other open deck
// has its name (the search takes the active deck first, by name, and stops
// at the first deck holding the id). None on any failure.
std::optional<std::pair<ComPtr<IDispatch>, PlaceFound>> alone_place(IDispatch* application, std::string_view id,
                                                                    const ChartKey& key) {
    auto active = dispatch_get_object(application, "ActivePresentation");
    if (!active) return std::nullopt;
    auto active_name = dispatch_get_string(active->get(), "FullName");
    if (!active_name || *active_name != key.presentation) return std::nullopt;
    auto presentations = dispatch_get_object(application, "Presentations");
    if (!presentations) return std::nullopt;
    auto count = dispatch_get_f64(presentations->get(), "Count");
    if (!count) return std::nullopt;
    ComPtr<IDispatch> deck;
    // The loop goes on after a match, because only reaching the end shows that the name is unique.
    // A deck whose name cannot be read ends it with none, since it might be a second one of that
    // name.
    for (std::int32_t i = 1; i <= om_count(*count); ++i) {
        auto pres = item(presentations->get(), i);
        if (!pres) return std::nullopt;
        auto full = dispatch_get_string(pres->get(), "FullName");
        if (!full) return std::nullopt;
        if (*full != key.presentation) continue;
        if (deck) return std::nullopt;  // two decks of that name
        deck = std::move(*pres);
    }
    if (!deck) return std::nullopt;
    auto place = place_on_slide(deck.get(), id, key);
    if (!place) return std::nullopt;
    return std::pair{std::move(deck), std::move(*place)};
}

}  // namespace

// The answer has one slot for each ref, in the order given, holding the chart or the error for
// that ref.
std::vector<OpResult<ResolvedChart>> resolve_chart_refs(IDispatch* application, const std::vector<std::string>& refs,
                                                        const LookupContext& context) {
    std::vector<OpResult<ResolvedChart>> out;
    out.reserve(refs.size());
    // The refs still looked for, by id: one pass over the presentations
    // serves all of them, so listing every chart of a deck reads each shape
    // once instead of once a chart.
    std::unordered_map<std::string_view, std::vector<std::size_t>> open;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        if (!is_valid_chart_ref(refs[i])) {
            out.emplace_back(OpError{"invalid_ref", refs[i] + " is not a pptcom:<id> chart ref"});
            continue;
        }
        // Not found is the starting answer for a valid ref; a hit or an object-model failure
        // overwrites it later.
        out.emplace_back(OpError{"not_found", "no chart " + refs[i] +
                                                  (context.presentation ? " in the presentation" : " in the open presentations")});
        // The keys are views into `refs`, which must outlive this map. A ref given twice shares
        // one entry: for x, a bad ref, x, the entry of x holds 0 and 2, and slot 1 keeps its
        // "invalid_ref".
        open[std::string_view(refs[i]).substr(kChartRefPrefix.size())].push_back(i);
    }
    // With no valid ref left, the function returns before any callback runs or PowerPoint is
    // asked.
    if (open.empty()) return out;
    // A failure of the object model fails every ref not yet found.
    auto fail_open = [&](OpError e) {
        // Ids already settled have been taken out of `open`, so charts found in an earlier deck
        // keep their results.
        for (const auto& [id, indices] : open)
            for (std::size_t i : indices) out[i] = e;
        return out;
    };
    if (context.follow_selection) context.follow_selection(application);
    // The overlay's view, read once its follower has caught up.
    std::vector<ChartKey> selected = context.selected;
    std::optional<std::pair<std::string, std::int64_t>> map_slide = context.chart_map_slide;
    // The overlay's selected charts are added to those of the context, whereas its map slide is
    // used only when the context names none.
    if (context.overlay != OverlayView::none) {
        const SelectionWatch& watch = selection_watch_tls();
        if (context.overlay == OverlayView::followed && watch.follow) watch.follow(application);
        if (watch.selected_charts)
            for (ChartKey& k : watch.selected_charts()) selected.push_back(std::move(k));
        if (!map_slide && watch.chart_map_slide) map_slide = watch.chart_map_slide();
    }

    // The known place belongs to one chart, so it serves only a look-up of one ref. A look-up
    // bound to a given presentation skips it, because alone_place judges by the active deck. When
    // the place no longer holds, the full walk below follows.
    if (context.alone_at && !context.presentation && open.size() == 1 && refs.size() == 1) {
        const std::string_view id = open.begin()->first;
        if (auto at = alone_place(application, id, *context.alone_at)) {
            auto& [pres, place] = *at;
            auto tags = read_native_tags(place.shape.get());
            // The chart has been located at this point, so unreadable tags are the answer and no
            // walk is started.
            if (!tags) return fail_open(powerpoint_error(std::move(tags).error()));
            ResolvedChart r;
            r.tags = std::move(*tags);
            r.presentation = std::move(pres);
            r.slide = std::move(place.slide);
            r.group = std::move(place.shape);
            // Compared before the next line moves the key away.
            for (const ChartKey& k : selected) r.selected = r.selected || k == place.key;
            r.key = std::move(place.key);
            out[0] = std::move(r);
            return out;
        }
    }

    std::vector<std::pair<ComPtr<IDispatch>, std::string>> order;
    if (context.presentation) {
        // One deck only: a copy of the chart in another deck shares its id.
        auto full = dispatch_get_string(context.presentation, "FullName");
        // If the name cannot be read the deck is searched all the same, but under an empty name
        // its charts will not match keys that carry the real one.
        order.emplace_back(ComPtr<IDispatch>::share(context.presentation), full ? *full : std::string());
    } else if (auto listed = presentations_in_lookup_order(application); listed) {
        order = std::move(*listed);
    } else {
        return fail_open(std::move(listed).error());
    }

    for (auto& [pres, pres_name] : order) {
        // Decks after the one that settles the last id are not read at all.
        if (open.empty()) break;
        std::unordered_map<std::string_view, std::vector<Candidate>> found;
        auto slides = dispatch_get_object(pres.get(), "Slides");
        if (!slides) return fail_open(powerpoint_error(std::move(slides).error()));
        auto slide_count = dispatch_get_f64(slides->get(), "Count");
        if (!slide_count) return fail_open(powerpoint_error(std::move(slide_count).error()));
        for (std::int32_t s = 1; s <= om_count(*slide_count); ++s) {
            auto slide = item(slides->get(), s);
            if (!slide) return fail_open(powerpoint_error(std::move(slide).error()));
            auto slide_id = dispatch_get_f64(slide->get(), "SlideID");
            if (!slide_id) return fail_open(powerpoint_error(std::move(slide_id).error()));
            const std::int64_t sid = om_id(*slide_id);
            // Deck name and slide id are both needed, since slide ids are unique only within one
            // deck.
            const bool on_map_slide = map_slide && map_slide->first == pres_name && map_slide->second == sid;
            auto shapes = dispatch_get_object(slide->get(), "Shapes");
            if (!shapes) return fail_open(powerpoint_error(std::move(shapes).error()));
            auto shape_count = dispatch_get_f64(shapes->get(), "Count");
            if (!shape_count) return fail_open(powerpoint_error(std::move(shape_count).error()));
            // The walk does not stop at a hit: a later copy may be the selected one, and the
            // copies have to be counted.
            for (std::int32_t j = 1; j <= om_count(*shape_count); ++j) {
                auto shape = item(shapes->get(), j);
                if (!shape) return fail_open(powerpoint_error(std::move(shape).error()));
                auto id = read_shape_tag(shape->get(), kTagId);
                // One id tag that cannot be read fails each ref still open, because the shape
                // might have been the one looked for.
                if (!id) return fail_open(powerpoint_error(std::move(id).error()));
                auto wanted = open.find(*id);
                if (wanted == open.end()) continue;
                auto shape_id = dispatch_get_f64(shape->get(), "Id");
                if (!shape_id) return fail_open(powerpoint_error(std::move(shape_id).error()));
                Candidate c{pres, *slide, *shape, false, on_map_slide, ChartKey{pres_name, sid, om_id(*shape_id)}};
                for (const ChartKey& k : selected) c.selected = c.selected || k == c.key;
                // Keyed by the view held in `open`, which points into `refs`; a view of the tag
                // text just read would dangle after this turn of the loop.
                found[wanted->first].push_back(std::move(c));
            }
        }
        // Choosing waits until the whole deck has been walked, as only then are all copies known.
        for (auto& entry : found) {
            // Named, not a structured binding: clang 14 does not capture one in a lambda.
            const auto& id = entry.first;
            auto& candidates = entry.second;
            std::size_t pick = 0;
            auto first_with = [&](bool Candidate::*flag) -> std::optional<std::size_t> {
                for (std::size_t i = 0; i < candidates.size(); ++i)
                    if (candidates[i].*flag) return i;
                return std::nullopt;
            };
            // With copies on slides 2, 5 and 9, none selected and the map on slide 5, pick is 1;
            // with neither, it stays 0, the copy on slide 2.
            if (auto s = first_with(&Candidate::selected)) pick = *s;
            else if (auto m = first_with(&Candidate::on_map_slide)) pick = *m;
            Candidate& chosen = candidates[pick];
            // The id leaves `open` before its tags are read, so an error there is final: no later
            // deck is searched for it and fail_open cannot overwrite it. The node keeps the list
            // of slots alive for the lines below.
            auto node = open.extract(id);
            auto tags = read_native_tags(chosen.shape.get());
            if (!tags) {
                const OpError e = powerpoint_error(std::move(tags).error());
                for (std::size_t i : node.mapped()) out[i] = e;
                continue;
            }
            ResolvedChart r;
            r.tags = std::move(*tags);
            r.presentation = chosen.presentation;
            r.slide = chosen.slide;
            r.group = chosen.shape;
            // Counts the other copies in this deck only; three copies give 2.
            r.duplicates = static_cast<std::uint32_t>(candidates.size() - 1);
            r.selected = chosen.selected;
            r.key = chosen.key;
            // The result is copied into each slot, so a ref asked for twice gets the same chart
            // twice.
            for (std::size_t i : node.mapped()) out[i] = r;
        }
    }
    return out;
}

std::optional<ChartKey> chart_is_at(IDispatch* application, std::string_view ref, const ChartKey& key) {
    if (!is_valid_chart_ref(ref)) return std::nullopt;
    const std::string_view id = ref.substr(kChartRefPrefix.size());
    auto presentations = dispatch_get_object(application, "Presentations");
    if (!presentations) return std::nullopt;
    auto count = dispatch_get_f64(presentations->get(), "Count");
    if (!count) return std::nullopt;
    for (std::int32_t i = 1; i <= om_count(*count); ++i) {
        auto pres = item(presentations->get(), i);
        if (!pres) return std::nullopt;
        auto full = dispatch_get_string(pres->get(), "FullName");
        // A deck without a readable name is passed over here, unlike in alone_place, because the
        // name need not be unique.
        if (!full || *full != key.presentation) continue;
        // Another open deck may carry the same name (two unsaved ones):
        // each of that name is asked.
        if (auto place = place_on_slide(pres->get(), id, key)) return std::move(place->key);
    }
    return std::nullopt;
}

// All or nothing: one failed read gives none, so a caller comparing outlines cannot take an
// unreadable deck for a closed one.
std::optional<std::vector<DeckOutline>> read_deck_outlines(IDispatch* application) {
    auto presentations = dispatch_get_object(application, "Presentations");
    if (!presentations) return std::nullopt;
    auto count = dispatch_get_f64(presentations->get(), "Count");
    if (!count) return std::nullopt;
    std::vector<DeckOutline> out;
    for (std::int32_t i = 1; i <= om_count(*count); ++i) {
        auto pres = item(presentations->get(), i);
        if (!pres) return std::nullopt;
        auto full = dispatch_get_string(pres->get(), "FullName");
        if (!full) return std::nullopt;
        auto slides = dispatch_get_object(pres->get(), "Slides");
        if (!slides) return std::nullopt;
        auto slide_count = dispatch_get_f64(slides->get(), "Count");
        if (!slide_count) return std::nullopt;
        out.push_back(DeckOutline{std::move(*full), om_count(*slide_count)});
    }
    return out;
}

OpResult<ResolvedChart> resolve_chart_ref(IDispatch* application, std::string_view ref, const LookupContext& context) {
    // One ref gives exactly one slot, even when it is invalid, so front() has something to return.
    // The temporary list holding the ref lives until the call is over, as the views into it
    // require.
    return std::move(resolve_chart_refs(application, {std::string(ref)}, context).front());
}

OpResult<Json> parse_native_chart_document(const ResolvedChart& chart) {
    auto doc = parse_stored_document(chart.tags.document);
    if (!doc) return doc;
    // Works on the parsed copy, so formats taken from the shapes reach the caller's document while
    // the text in chart.tags stays as stored.
    reconcile_text_formats(chart.group.get(), *doc, false);
    return doc;
}

std::optional<ResolvedChart> find_native_chart(IDispatch* application, std::string_view ref,
                                               const LookupContext& context) {
    auto r = resolve_chart_ref(application, ref, context);
    // An invalid ref, a missing chart and a failed call into PowerPoint all become none here; a
    // caller that needs the reason has to use resolve_chart_ref.
    if (!r) return std::nullopt;
    return std::move(*r);
}

}  // namespace kg::addin
