// Cell comments and hyperlinks, and the two sheet maps that key them by the
// A1 text of their cell: read and written.
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "components/core/cell_ref.h"
#include "components/engine/io/sheet_objects.h"

namespace kg::sheet::io {
namespace {

// Where a note's box stands: its eight anchor numbers, or null.
bool read_note_box(JsonReader& r, std::optional<std::array<std::uint32_t, 8>>& box) {
    // A null leaves `box` as the caller had it. A false from `take_null` may also mean that
    // reading failed, which the next line sorts out before a list is tried.
    if (r.take_null()) return true;
    if (r.failed()) return false;
    std::array<std::uint32_t, 8> numbers{};
    std::size_t n = 0;
    if (!r.read_list([&] {
            // This test comes before the store, so a ninth number is refused instead of being
            // written past the end of the array.
            if (n >= numbers.size()) return r.fail_at_last("a note's box has eight numbers");
            return r.read_uint(numbers[n++], "u32");
        }))
        return false;
    // Catches the short lists, the empty one included: seven numbers end with `n` at 7 and fail.
    // `box` is set after this, so it never holds a partial anchor.
    if (n != numbers.size()) return r.fail_at_last("a note's box has eight numbers");
    box = numbers;
    return true;
}

// The last four fields are Defaulted because `write_comment_map` leaves them out when empty or
// unset. Position 9, "box", is the one handled by `default`.
bool read_comment(JsonReader& r, Comment& c) {
    static constexpr FieldSpec k[] = {{"author"},
                                      {"text"},
                                      {"replies"},
                                      {"threaded"},
                                      {"resolved"},
                                      {"visible"},
                                      {"dates", FieldKind::Defaulted},
                                      {"author_line", FieldKind::Defaulted},
                                      {"runs", FieldKind::Defaulted},
                                      {"box", FieldKind::Defaulted}};
    return r.read_record("Comment", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return r.read_string(c.author);
        case 1: return r.read_string(c.text);
        case 2:
            // A reply is a pair in the text, author first and then its words, the order in which
            // `write_comment_map` writes the two.
            return read_object_list(r, c.replies, [&](std::pair<std::string, std::string>& reply) {
                return r.read_pair([&] { return r.read_string(reply.first); },
                                   [&] { return r.read_string(reply.second); });
            });
        case 3: return r.read_bool(c.threaded);
        case 4: return r.read_bool(c.resolved);
        case 5: return r.read_bool(c.visible);
        case 6: return read_text_list(r, c.dates);
        case 7: return r.read_string(c.author_line);
        case 8: return r.read_string(c.runs);
        default: return read_note_box(r, c.box);
        }
    });
}

bool read_hyperlink(JsonReader& r, Hyperlink& h) {
    static constexpr FieldSpec k[] = {{"target"},
                                      {"tooltip", FieldKind::Optional},
                                      {"external", FieldKind::Defaulted},
                                      {"display", FieldKind::Defaulted}};
    return r.read_record("Hyperlink", k, [&](std::size_t i) -> bool {
        if (i == 0) return r.read_string(h.target);
        if (i == 1) return read_optional_text(r, h.tooltip);
        // Position 3 is tested before the final return, which is left with position 2, "external".
        if (i == 3) return read_optional_text(r, h.display);
        return r.read_bool(h.external);
    });
}

// The map as written (a repeated key text replaces the earlier entry), then
// each key, in byte order, turned into its cell; of several keys naming one
// cell ("B3", "b3", "$B$3") the last in byte order wins.
template <class T, class F>
bool read_cell_keyed_map(JsonReader& r, std::map<CellRef, T>& out, F&& read_record) {
    // Collecting by text first makes the result depend on the keys' byte order, not on their order
    // in the input. It also means that a bad cell reference is reported after the whole map has
    // been read.
    std::map<std::string, T> by_text;
    if (!r.read_text_map([&](const std::string& key) {
            // The limit counts different key texts. At the limit a repeated key still passes,
            // since it replaces an entry and the map does not grow.
            if (by_text.size() >= kMaxObjectListLength && !by_text.count(key))
                return r.fail_at_last("a map holds more than " + std::to_string(kMaxObjectListLength) + " entries");
            // A new record for each entry, so a repeated key carries over nothing from the one it
            // replaces.
            T record{};
            if (!read_record(record)) return false;
            by_text[key] = std::move(record);
            return true;
        }))
        return false;
    // Up to here `out` is untouched, so a failure while reading leaves the caller's map alone. A
    // bad key found in the loop below leaves the cells placed before it.
    out.clear();
    for (auto& [key, record] : by_text) {
        auto cell = parse_cell_ref_a1(key);
        // Text left over after the reference makes the key invalid too, rather than being ignored.
        if (!cell || !cell->rest.empty()) return r.fail_at_last("invalid cell reference `" + key + "`");
        // Assignment overwrites, which is how the last key wins: "$B$3", "B3" and "b3" come in
        // that byte order, so the record of "b3" stays.
        out[CellRef{cell->row, cell->col}] = std::move(record);
    }
    return true;
}

// Keys in row order, then column order (the map's own order). A cell past
// the sheet's last row or column, which a row or column insertion can leave
// behind, has no A1 text the reader takes back and is left out.
template <class T, class F>
void write_cell_keyed_map(JsonWriter& w, const std::map<CellRef, T>& map, F&& write_record) {
    w.begin_object();
    for (const auto& [cell, record] : map) {
        // The last row and column themselves are kept. A map whose cells all lie past them is
        // written as an empty object.
        if (cell.row > kLastRow || cell.col > kLastCol) continue;
        w.key(cell_ref_to_a1(cell));
        write_record(record);
    }
    w.end_object();
}

}  // namespace

// Both map readers share the key handling above and differ in the record reader they pass, so a
// change to how cells are keyed affects comments and hyperlinks alike.
bool read_comment_map(JsonReader& r, std::map<CellRef, Comment>& out) {
    return read_cell_keyed_map(r, out, [&](Comment& c) { return read_comment(r, c); });
}

bool read_hyperlink_map(JsonReader& r, std::map<CellRef, Hyperlink>& out) {
    return read_cell_keyed_map(r, out, [&](Hyperlink& h) { return read_hyperlink(r, h); });
}

void write_comment_map(JsonWriter& w, const std::map<CellRef, Comment>& comments) {
    write_cell_keyed_map(w, comments, [&](const Comment& c) {
        w.begin_object();
        w.key("author");
        w.string(c.author);
        w.key("text");
        w.string(c.text);
        w.key("replies");
        w.begin_array();
        for (const auto& [author, text] : c.replies) {
            w.begin_array();
            w.string(author);
            w.string(text);
            w.end_array();
        }
        w.end_array();
        w.key("threaded");
        w.boolean(c.threaded);
        w.key("resolved");
        w.boolean(c.resolved);
        w.key("visible");
        w.boolean(c.visible);
        // Empty dates, author line and runs are left out, so after saving, an empty one and one
        // never given cannot be told apart.
        if (!c.dates.empty()) {
            w.key("dates");
            w.begin_array();
            for (const std::string& d : c.dates) w.string(d);
            w.end_array();
        }
        if (!c.author_line.empty()) {
            w.key("author_line");
            w.string(c.author_line);
        }
        if (!c.runs.empty()) {
            w.key("runs");
            w.string(c.runs);
        }
        // The box is optional, not judged by its numbers: one of eight zeros is still written. Its
        // fixed size gives the eight entries that `read_note_box` insists on.
        if (c.box) {
            w.key("box");
            w.begin_array();
            for (const std::uint32_t n : *c.box) w.u64(n);
            w.end_array();
        }
        w.end_object();
    });
}

void write_hyperlink_map(JsonWriter& w, const std::map<CellRef, Hyperlink>& links) {
    write_cell_keyed_map(w, links, [&](const Hyperlink& h) {
        w.begin_object();
        w.key("target");
        w.string(h.target);
        w.key("tooltip");
        write_optional_text(w, h.tooltip);
        w.key("external");
        w.boolean(h.external);
        // Tested for presence, so a display text that is set but empty is written as an empty
        // string, whereas an unset one has no key.
        if (h.display) {
            w.key("display");
            w.string(*h.display);
        }
        w.end_object();
    });
}

}  // namespace kg::sheet::io
