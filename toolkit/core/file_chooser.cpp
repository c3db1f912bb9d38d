#include "toolkit/core/file_chooser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/ascii_text.h"
#include "base/utf8.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::toolkit {

namespace {

namespace fs = std::filesystem;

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

FolderListing list_folder(const std::string& folder, const std::vector<std::string>& extensions, std::size_t limit) {
    FolderListing out;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    std::size_t seen = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (++seen > limit) {
            out.truncated = true;
            break;
        }
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code type_ec;
        if (it->is_directory(type_ec)) out.folders.push_back(name);
        else if (has_extension(name, extensions)) out.files.push_back(name);
    }
    std::sort(out.folders.begin(), out.folders.end());
    std::sort(out.files.begin(), out.files.end());
    return out;
}

std::string resolve_typed_path(const std::string& folder, const std::string& typed, const std::string& home) {
    fs::path p;
    if (typed == "~") p = home;
    else if (typed.starts_with("~/")) p = fs::path(home) / typed.substr(2);
    else if (!typed.empty() && typed[0] == '/') p = typed;
    else p = fs::path(folder) / typed;
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

FileChooserOutcome file_chooser(Ui& ui, FileChooserState& state, const FileChooserOptions& options) {
    FileChooserOutcome outcome;
    if (state.folder.empty()) state.folder = options.home.empty() ? std::string("/") : options.home;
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
    if (listed.frame == 0 || listed.frame + 1 < frame || listed.folder != state.folder || listed.filter != state.filter)
        listed = Listed{state.folder, state.filter, frame, list_folder(state.folder, extensions)};
    listed.frame = frame;
    const FolderListing& listing = listed.listing;

    // The typed name first, so the keys a user types go there at once.
    bool enter = false;
    ui.horizontal([&](Ui& row) {
        row.label(options.save ? "File name:" : "File name or path:");
        TextEdit field = TextEdit::singleline(state.name);
        field.id(row.make_persistent_id("name")).desired_width(360).name("File name");
        if (state.focus_name) {
            // Focused with the name selected, so that typing replaces it.
            row.memory().request_focus(row.make_persistent_id("name"));
            field.cursor(CharRange{count_scalars(state.name), 0});
            state.focus_name = false;
        }
        const TextEditOutput out = field.show(row);
        if (out.text_changed) state.problem.reset();
        enter = out.response.lost_focus() && ui.input().key_pressed(Key::Enter);
    });
    ui.horizontal([&](Ui& row) {
        row.small(state.folder);
        if (state.folder != "/" && row.button("Up").clicked()) {
            state.folder = fs::path(state.folder).parent_path().string();
            if (state.folder.empty()) state.folder = "/";
            state.focus_name = true;
        }
    });
    ui.horizontal([&](Ui& row) {
        row.vertical([&](Ui& places) {
            places.strong("Places");
            for (const auto& [label, folder] : options.places)
                if (places.add_button(ButtonOptions(label, {}, false)).clicked()) {
                    state.folder = folder;
                    state.focus_name = true;
                }
        });
        ScrollArea::vertical("entries").max_height(220).width(420).show(row, [&](Ui& list) {
            for (const std::string& f : listing.folders)
                if (list.add_button(ButtonOptions(f + "/", {}, false)).clicked()) {
                    state.folder = resolve_typed_path(state.folder, f, options.home);
                    state.focus_name = true;
                }
            for (const std::string& f : listing.files)
                if (list.add_button(ButtonOptions(f, {}, false)).clicked()) {
                    state.name = f;
                    state.problem.reset();
                    state.focus_name = true;
                }
            if (listing.folders.empty() && listing.files.empty()) list.small("No matching files here.");
            if (listing.truncated) list.small("Only the first entries are listed.");
        });
    });
    if (options.filters.size() > 1) {
        ui.horizontal([&](Ui& row) {
            row.label("Type:");
            std::vector<std::string> labels;
            for (const FileChooserFilter& f : options.filters) labels.push_back(f.label);
            combo_box(row, "filter", state.filter, labels, 300);
        });
    }
    if (state.problem) ui.label(*state.problem);
    bool accept = enter;
    ui.horizontal([&](Ui& row) {
        if (row.button(options.accept_label).clicked()) accept = true;
        if (row.button("Cancel").clicked()) outcome.cancelled = true;
    });
    if (ui.input().key_pressed(Key::Escape)) outcome.cancelled = true;
    if (outcome.cancelled || !accept) return outcome;

    if (state.name.empty()) {
        state.problem = "Type a file name or pick a file.";
        state.focus_name = true;
        return outcome;
    }
    std::string path = resolve_typed_path(state.folder, state.name, options.home);
    if (is_folder(path)) {
        state.folder = path;
        state.name.clear();
        state.focus_name = true;
        return outcome;
    }
    if (options.save) {
        const std::vector<std::string>& want = extensions;
        if (!want.empty() && !has_extension(path, want)) path += "." + want.front();
        if (!is_folder(fs::path(path).parent_path().string())) {
            state.problem = "The folder " + fs::path(path).parent_path().string() + " does not exist.";
            state.focus_name = true;
            return outcome;
        }
    } else {
        std::error_code ec;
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
