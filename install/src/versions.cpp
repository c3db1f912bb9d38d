/*
 * Keeps the record of which build folder under versions is in use and moves the add-in from one
 * build to another. Activation checks the new folder, records the outgoing and the new tag under
 * the product key, then points the COM registration at the new library. The rollback decision only
 * reads that record, and the rollback writes it in the same order with the registration last. A
 * failed write ends the run of writes and leaves the earlier ones in place. Pruning and listing
 * work on the disk alone and share one directory listing.
 */
#include "install/src/versions.h"

#include <algorithm>
#include <filesystem>

#include "install/src/registration.h"
#include "install/src/setup_system.h"

namespace kg::setup {

namespace fs = std::filesystem;

VersionsState read_versions_state(const RegistryStore& store) {
    return platform::read_versions_state(store, product_key_path());
}

// Reports the first missing file, the library before the data program.
Result<void> check_build_folder(const std::string& build_folder, bool with_data_program) {
    std::vector<std::string> names{"kg_ppt_addin.dll"};
    if (with_data_program) names.push_back("korvagraph-data.exe");
    for (const std::string& name : names)
        if (!is_file(build_folder + "/" + name)) return failure(build_folder + " has no " + name + "; not activated");
    return {};
}

std::optional<std::string> registered_server_path(const RegistryStore& store) {
    return store.read_string(ppt_server_key(), "");
}

std::optional<std::string> version_of_build_path(const std::string& path) {
    const fs::path p(path);
    const fs::path parent = p.parent_path();
    const fs::path grand = parent.parent_path();
    // A root is its own parent, so equal paths mean that the path has too few levels: "/a.dll"
    // stops here.
    if (parent.empty() || grand.empty() || parent == p || grand == parent) return std::nullopt;
    if (!ascii_iequals(grand.filename().string(), "versions")) return std::nullopt;
    return parent.filename().string();
}

Result<std::optional<std::string>> activate_build(RegistryStore& store, const std::string& install_folder,
                                                  const std::string& build_tag, bool with_data_program) {
    const std::string folder = install_folder + "/versions/" + build_tag;
    // Checked before the first write, so an incomplete folder leaves the registry untouched.
    if (auto checked = check_build_folder(folder, with_data_program); !checked.ok()) return checked.error();
    std::optional<std::string> old;
    // The outgoing build comes from the registered library, not from the Current value; a library
    // outside a versions folder gives none.
    if (auto registered = registered_server_path(store)) old = version_of_build_path(*registered);
    // Activating the registered build again must not make it its own Previous; the stored Previous
    // then stays as it is.
    if (old && ascii_iequals(*old, build_tag)) old.reset();
    const std::string key = product_key_path();
    auto fail = [&](const Error& e) { return failure("registering " + build_tag + ": " + e.message); };
    if (old)
        if (auto w = store.write_string(key, "Previous", *old); !w.ok()) return fail(w.error());
    if (auto w = store.write_string(key, "Current", build_tag); !w.ok()) return fail(w.error());
    if (auto w = store.write_number(key, "StartAttempts", 0); !w.ok()) return fail(w.error());
    if (auto w = write_com_registration(store, folder + "/kg_ppt_addin.dll"); !w.ok()) return fail(w.error());
    return old;
}

std::optional<std::string> pick_rollback_target(const VersionsState& state, const std::string& install_folder,
                                                bool forced) {
    // forced lifts only the limit on start attempts; the other conditions hold either way.
    if (!state.current) return std::nullopt;
    if (state.last_good_version && ascii_iequals(*state.last_good_version, *state.current)) return std::nullopt;
    // Without forced, 0 or 1 attempts keep the build and 2 is the first count that allows a
    // rollback.
    if (!forced && state.start_attempts <= 1) return std::nullopt;
    if (!state.previous) return std::nullopt;
    // The previous folder may have been removed since it was recorded.
    if (!is_file(install_folder + "/versions/" + *state.previous + "/kg_ppt_addin.dll")) return std::nullopt;
    return state.previous;
}

Result<std::string> roll_back(RegistryStore& store, const std::string& install_folder, const std::string& target) {
    VersionsState state = read_versions_state(store);
    const std::string old = state.current.value_or("");
    const std::string base = version_base(old);
    // The base goes in once, compared exactly, while build tags are compared without regard to
    // case.
    if (!base.empty() && std::find(state.skipped.begin(), state.skipped.end(), base) == state.skipped.end())
        state.skipped.push_back(base);
    std::string joined;
    // Two entries "1.9.15" and "1.9.16" become "1.9.15;1.9.16".
    for (std::size_t i = 0; i < state.skipped.size(); ++i) joined += (i ? ";" : "") + state.skipped[i];
    const std::string key = product_key_path();
    auto fail = [&](const Error& e) { return failure("rolling back to " + target + ": " + e.message); };
    if (auto w = store.write_string(key, "Skipped", joined); !w.ok()) return fail(w.error());
    if (auto w = store.write_string(key, "Current", target); !w.ok()) return fail(w.error());
    // With Previous gone, pick_rollback_target finds no target until another activation records
    // one.
    if (auto w = store.delete_value(key, "Previous"); !w.ok()) return fail(w.error());
    if (auto w = store.write_number(key, "StartAttempts", 0); !w.ok()) return fail(w.error());
    if (auto w = write_com_registration(store, install_folder + "/versions/" + target + "/kg_ppt_addin.dll"); !w.ok())
        return fail(w.error());
    return old;
}

namespace {

// The entries of versions, in listing order.
std::vector<fs::path> version_entries(const std::string& install_folder) {
    std::vector<fs::path> entries;
    std::error_code ec;
    // Collected before anything is deleted, so callers do not change a directory while it is being
    // walked. A missing folder gives an empty list.
    for (fs::directory_iterator it(install_folder + "/versions", ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    return entries;
}

bool remove_folder(const fs::path& entry) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is refused like a plain file and
    // its target keeps its contents.
    if (!fs::is_directory(fs::symlink_status(entry, ec))) return false;
    fs::remove_all(entry, ec);
    return !ec;
}

}  // namespace

std::vector<std::string> remove_other_builds(const std::string& install_folder,
                                             const std::vector<std::string>& keep) {
    std::vector<std::string> still;
    for (const fs::path& entry : version_entries(install_folder)) {
        const std::string name = entry.filename().string();
        if (std::any_of(keep.begin(), keep.end(), [&](const std::string& k) { return ascii_iequals(k, name); }))
            continue;
        if (!remove_folder(entry)) still.push_back(entry.string());
    }
    return still;
}

std::vector<std::string> installed_builds(const std::string& install_folder) {
    struct Build {
        std::string path;
        fs::file_time_type time;
    };
    std::vector<Build> builds;
    for (const fs::path& entry : version_entries(install_folder)) {
        const std::string dll = (entry / "kg_ppt_addin.dll").string();
        if (!is_file(dll)) continue;
        std::error_code ec;
        fs::file_time_type time = fs::last_write_time(dll, ec);
        // An unreadable time counts as 1970, which sorts the build behind those with a later date.
        if (ec) time = fs::file_time_type::clock::from_sys(std::chrono::sys_seconds{});
        builds.push_back({dll, time});
    }
    std::stable_sort(builds.begin(), builds.end(), [](const Build& a, const Build& b) { return a.time > b.time; });
    std::vector<std::string> paths;
    for (Build& b : builds) paths.push_back(std::move(b.path));
    return paths;
}

std::vector<std::string> remove_build_folders(const std::string& install_folder) {
    std::vector<std::string> still;
    for (const fs::path& entry : version_entries(install_folder))
        if (!remove_folder(entry)) still.push_back(entry.string());
    return still;
}

}  // namespace kg::setup
