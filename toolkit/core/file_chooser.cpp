/*
 * Draws a file dialog anew each frame and turns that frame's input into a chosen path, a cancel or
 * a change of the caller's state. file_chooser takes the folder's listing first, then draws the
 * name field, the folder line, the table and the buttons, and last checks the typed name against
 * the file system. Clicks write only to the state, so a folder or type picked now is listed in the
 * next frame. Typed names and clicked folders go through resolve_typed_path, which keeps the
 * folder in one normal form.
 */
#include "toolkit/core/file_chooser.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "base/ascii_text.h"
#include "base/utf8.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::toolkit {

namespace {

namespace fs = std::filesystem;

// No extensions means that every name passes. Only the part after the last dot counts ("a.tar.gz"
// has "gz"), and a name whose only dot leads it, such as ".xlsx", has none. The name is lowered
// before the search but the list is not, so the list must be in lower case.
bool has_extension(const std::string& name, const std::vector<std::string>& extensions) {
    if (extensions.empty()) return true;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    const std::string ext = ascii_lower(std::string_view(name).substr(dot + 1));
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

bool is_folder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

namespace {

std::string name_key(const std::string& name) { return ascii_lower(name); }

// Ends with the extension of one of the types.
bool has_any_extension(const std::string& name, const std::vector<FileChooserFilter>& filters) {
    for (const FileChooserFilter& f : filters)
        if (!f.extensions.empty() && has_extension(name, f.extensions)) return true;
    return false;
}

}  // namespace

void sort_entries(std::vector<FolderEntry>& entries, ChooserSort by, bool descending) {
    const auto by_name = [](const FolderEntry& a, const FolderEntry& b) {
        const std::string ka = name_key(a.name), kb = name_key(b.name);
        // Names equal but for case, such as "Readme" and "README", fall back to the byte order, so
        // that the order does not depend on how the folder was read.
        return ka != kb ? ka < kb : a.name < b.name;
    };
    const auto before = [&](const FolderEntry& a, const FolderEntry& b) {
        // Tested before the direction is looked at, so folders stay on top when descending too.
        if (a.folder != b.folder) return a.folder;
        // Within a group: the key, reversed when descending; name order on ties.
        const auto key_less = [&](const FolderEntry& x, const FolderEntry& y) -> std::optional<bool> {
            // Equal keys must give no answer here rather than false: reversed, false would become
            // true for both (a, b) and (b, a), which is no valid order for the sort.
            if (by == ChooserSort::Size && !x.folder && x.size != y.size) return x.size < y.size;
            // An unknown time is an empty optional, which compares less than any value: such
            // entries come first when ascending and last when descending.
            if (by == ChooserSort::Modified && x.modified != y.modified) return x.modified < y.modified;
            return std::nullopt;
        };
        if (auto less = key_less(a, b)) return descending ? !*less : *less;
        // Names run backwards only when the name is the key. Two files of 10 bytes sorted by
        // descending size still come as "a", then "b".
        return descending && by == ChooserSort::Name ? by_name(b, a) : by_name(a, b);
    };
    std::stable_sort(entries.begin(), entries.end(), before);
}

FolderListing list_folder(const std::string& folder, const std::vector<std::string>& extensions, std::size_t limit) {
    FolderListing out;
    std::error_code ec;
    // The error code forms keep a folder that cannot be opened from throwing: the loop then does
    // not run and the listing stays empty.
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    std::size_t seen = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Counts what is read, before hidden and unwanted names are dropped, so the limit bounds
        // the work in a huge folder even if few entries match. With a limit of 5,000 the 5,001st
        // entry sets the flag; exactly 5,000 do not.
        if (++seen > limit) {
            out.truncated = true;
            break;
        }
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Each query has its own error code, apart from the loop's, so an entry that cannot be
        // examined does not end the listing: without a type it counts as a file, without a size it
        // keeps 0, without a time it has none.
        std::error_code type_ec;
        FolderEntry entry{name, it->is_directory(type_ec), 0, std::nullopt};
        if (!entry.folder && !has_extension(name, extensions)) continue;
        std::error_code size_ec, time_ec;
        if (!entry.folder)
            if (const auto size = it->file_size(size_ec); !size_ec) entry.size = size;
        // The file clock may count from another epoch than the system clock, hence the conversion
        // before seconds are taken.
        if (const auto when = it->last_write_time(time_ec); !time_ec)
            entry.modified = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::file_clock::to_sys(when).time_since_epoch())
                                 .count();
        out.entries.push_back(std::move(entry));
    }
    sort_entries(out.entries, ChooserSort::Name, false);
    return out;
}

std::string file_size_text(std::uint64_t bytes) {
    if (bytes == 1) return "1 byte";
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    // The first division is done here, so unit 0 is already KB. 3,145,728 bytes give 3,072, then 3
    // with unit 1: "3.0 MB". The loop stops at the last unit, where the largest 64-bit size is
    // about 16 EB.
    double v = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    while (v >= 1024 && unit + 1 < std::size(kUnits)) {
        v /= 1024;
        ++unit;
    }
    // 10,239 bytes are 9.999 KB and print as "9.9 KB", where plain rounding would give "10.0 KB";
    // 1,048,575 bytes print as "1023 KB", not "1024 KB".
    char text[32];
    // One decimal below ten, cut (not rounded up into the next unit's ten).
    if (v < 10) std::snprintf(text, sizeof text, "%.1f %s", std::floor(v * 10) / 10, kUnits[unit]);
    else std::snprintf(text, sizeof text, "%.0f %s", std::floor(v), kUnits[unit]);
    return text;
}

std::string modified_time_text(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time whose year does not fit the calendar fields gives an empty text.
    if (!localtime_r(&t, &local)) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Works on the text alone: links are not followed and nothing need exist. In "/home/u", "../x/"
// becomes "/home/x", and an empty name gives the folder itself. "~bob" is an ordinary relative
// name, as only "~" and "~/" mean home.
std::string resolve_typed_path(const std::string& folder, const std::string& typed, const std::string& home) {
    fs::path p;
    if (typed == "~") p = home;
    else if (typed.starts_with("~/")) p = fs::path(home) / typed.substr(2);
    else if (!typed.empty() && typed[0] == '/') p = typed;
    else p = fs::path(folder) / typed;
    // Normalising keeps a trailing slash, and the parent of "/home/x/" would be "/home/x" again,
    // so the slash goes; the root keeps its own.
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

namespace {

// The places beside the table, the folder's entries in it, the types below.
void chooser_entries(Ui& ui, FileChooserState& state, const FileChooserOptions& options, const FolderListing& listing,
                     bool& accept) {
    ui.horizontal([&](Ui& row) {
        row.vertical([&](Ui& places) {
            places.strong("Places");
            for (const auto& [label, folder] : options.places)
                if (places.add_button(ButtonOptions(label, {}, false)).clicked()) {
                    state.folder = folder;
                    state.focus_name = true;
                }
        });
        row.vertical([&](Ui& list) {
            // The columns must stand in the order of ChooserSort, since the sort key is cast to a
            // column's index here and a clicked title's index back to a key below.
            std::vector<TableColumn> columns = {{"Name", 310}, {"Size", 80, Align::Max}, {"Modified", 130}};
            columns[static_cast<std::size_t>(state.sort)].sorted_descending = state.descending;
            if (const auto title = table_titles(list, "entries", columns)) {
                const auto by = static_cast<ChooserSort>(*title);
                // A second click on the same title turns the order round; another title starts
                // ascending.
                state.descending = state.sort == by ? !state.descending : false;
                state.sort = by;
            }
            // The listing stays in name order; a copy is sorted each frame. The rows are built
            // from it in the same order, so an index the table reports is also an index into
            // `entries`.
            std::vector<FolderEntry> entries = listing.entries;
            sort_entries(entries, state.sort, state.descending);
            std::vector<std::vector<std::string>> rows;
            rows.reserve(entries.size());
            for (const FolderEntry& e : entries)
                rows.push_back({e.folder ? e.name + "/" : e.name, e.folder ? std::string() : file_size_text(e.size),
                                e.modified ? modified_time_text(*e.modified) : std::string()});
            ScrollArea::vertical("entries").max_height(240).width(310 + 80 + 130 + kScrollBarWidth).show(list, [&](Ui& in) {
                std::optional<std::size_t> selected;
                // Compared with the name field, so typing a listed file's full name marks its row
                // as a click does.
                for (std::size_t k = 0; k < entries.size(); ++k)
                    if (!entries[k].folder && entries[k].name == state.name) selected = k;
                const TableResponse t = table(in, "entries", columns, rows, selected, false);
                if (const auto k = t.clicked) {
                    if (entries[*k].folder) {
                        // The typed name is left alone, so a name entered for a save survives the
                        // walk through folders.
                        state.folder = resolve_typed_path(state.folder, entries[*k].name, options.home);
                    } else {
                        state.name = entries[*k].name;
                        state.problem.reset();
                    }
                    state.focus_name = true;
                }
                // Only asks for acceptance; the caller then checks the name in the state as it
                // does for a typed one.
                if (const auto k = t.double_clicked; k && !entries[*k].folder) accept = true;
                if (entries.empty()) in.small("No matching files here.");
                if (listing.truncated) in.small("Only the first entries are listed.");
            });
        });
    });
    if (options.filters.empty()) return;
    ui.horizontal([&](Ui& row) {
        row.label("Type:");
        if (options.filters.size() == 1) {
            row.label(options.filters.front().label);
            return;
        }
        // Labels keep the order of the filters, so the index the combo box stores picks the
        // matching filter.
        std::vector<std::string> labels;
        for (const FileChooserFilter& f : options.filters) labels.push_back(f.label);
        combo_box(row, "filter", state.filter, labels, 300, "Type");
    });
}

}  // namespace

FileChooserOutcome file_chooser(Ui& ui, FileChooserState& state, const FileChooserOptions& options) {
    FileChooserOutcome outcome;
    if (state.folder.empty()) state.folder = options.home.empty() ? std::string("/") : options.home;
    // Guards against an index left over from a longer list of types. With no types the index is 0
    // and still out of range, so the empty list below is used.
    if (state.filter >= options.filters.size()) state.filter = 0;
    const std::vector<std::string> no_filter;
    const std::vector<std::string>& extensions =
        state.filter < options.filters.size() ? options.filters[state.filter].extensions : no_filter;
    // The folder is read when it or the filter changes, or when the chooser
    // was not shown in the frame before (opened again), not at every frame.
    struct Listed {
        std::string folder;
        std::size_t filter = 0;
        std::uint64_t frame = 0;
        FolderListing listing;
    };
    Listed& listed = ui.ctx().data().get_temp_mut_or<Listed>(ui.make_persistent_id("listing"), Listed{});
    const std::uint64_t frame = ui.ctx().frame_number();
    // Frame 0 marks a listing never filled. Shown last in frame 7, the chooser keeps its listing
    // in frame 8 (7 + 1 < 8 is false) but reads again in frame 9 or later.
    if (listed.frame == 0 || listed.frame + 1 < frame || listed.folder != state.folder || listed.filter != state.filter)
        listed = Listed{state.folder, state.filter, frame, list_folder(state.folder, extensions)};
    listed.frame = frame;
    const FolderListing listing = listed.listing;

    // The typed name first, so the keys a user types go there at once.
    bool enter = false;
    ui.horizontal([&](Ui& row) {
        row.label(options.save ? "File name:" : "File name or path:");
        TextEdit field = TextEdit::singleline(state.name);
        field.id(row.make_persistent_id("name")).desired_width(360).name("File name");
        if (state.focus_name) {
            // Focused with the name selected, so that typing replaces it.
            row.memory().request_focus(row.make_persistent_id("name"));
            // The range counts characters, not bytes: "é.txt" has 5, though it takes 6 bytes in
            // UTF-8. The flag is cleared at once, or every frame would select the name again and
            // each key typed would replace it.
            field.cursor(CharRange{count_scalars(state.name), 0});
            state.focus_name = false;
        }
        const TextEditOutput out = field.show(row);
        if (out.text_changed) state.problem.reset();
        // Enter counts only when it takes the focus from this field, not when pressed elsewhere in
        // the window.
        enter = out.response.lost_focus() && ui.input().key_pressed(Key::Enter);
    });
    ui.horizontal([&](Ui& row) {
        // The home folder shows as "~", as a shell writes it.
        const std::string& home = options.home;
        // The slash test keeps "/home/user" from passing as inside "/home/u". Equality is tested
        // first, so the folder is longer than the home path when that character is read.
        const bool in_home = !home.empty() && home != "/" &&
                             (state.folder == home || (state.folder.starts_with(home) && state.folder[home.size()] == '/'));
        row.small(in_home ? "~" + state.folder.substr(home.size()) : state.folder);
        if (state.folder != "/" && row.button("Up").clicked()) {
            state.folder = fs::path(state.folder).parent_path().string();
            if (state.folder.empty()) state.folder = "/";
            state.focus_name = true;
        }
    });
    bool accept = enter;
    chooser_entries(ui, state, options, listing, accept);
    if (state.problem) ui.label(*state.problem);
    ui.horizontal([&](Ui& row) {
        if (row.button(options.accept_label).clicked()) accept = true;
        if (row.button("Cancel").clicked()) outcome.cancelled = true;
    });
    if (ui.input().key_pressed(Key::Escape)) outcome.cancelled = true;
    // Cancelling wins over accepting in the same frame, so an outcome never holds both.
    if (outcome.cancelled || !accept) return outcome;

    // The problem's label was drawn above, so a message set from here on appears in the next
    // frame, when the name field also takes the focus.
    if (state.name.empty()) {
        state.problem = "Type a file name or pick a file.";
        state.focus_name = true;
        return outcome;
    }
    std::string path = resolve_typed_path(state.folder, state.name, options.home);
    // Tested before the save and open checks, so typing ".." or a folder's name moves there in
    // either mode.
    if (is_folder(path)) {
        state.folder = path;
        state.name.clear();
        state.focus_name = true;
        return outcome;
    }
    if (options.save) {
        // A name with the extension of one of the types is saved as that
        // type; any other takes the chosen type's.
        if (!extensions.empty() && !has_any_extension(path, options.filters)) path += "." + extensions.front();
        // The typed name may itself hold folders, so the parent checked is the final path's, not
        // the folder on show.
        if (!is_folder(fs::path(path).parent_path().string())) {
            state.problem = "The folder " + fs::path(path).parent_path().string() + " does not exist.";
            state.focus_name = true;
            return outcome;
        }
    } else {
        std::error_code ec;
        // Links are followed, so a link to a file passes; a failed query counts as no file.
        if (!fs::is_regular_file(path, ec)) {
            state.problem = "There is no file " + path + ".";
            state.focus_name = true;
            return outcome;
        }
    }
    outcome.chosen = path;
    return outcome;
}

}  // namespace kg::toolkit
