// Replays the kept inputs of every fuzz target in the normal test suite: the
// inputs that once crashed, hung or broke a rule (tests/data/<target>/) and
// the seed inputs beside them. Each target is one test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "fuzz/process_folder.h"
#include "cmake/kg_test_data_dir.h"

namespace kg::fuzz {
namespace {

std::map<std::string, TargetFn, std::less<>>& targets() {
    static std::map<std::string, TargetFn, std::less<>> all;
    return all;
}

}  // namespace

bool register_target(std::string_view name, TargetFn fn) {
    targets().emplace(std::string(name), fn);
    return true;
}

TargetFn find_target(std::string_view name) {
    auto it = targets().find(name);
    return it == targets().end() ? nullptr : it->second;
}

namespace {

std::vector<std::filesystem::path> kept_inputs(const std::string& target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = std::filesystem::path(KG_TEST_DATA_DIR) / target;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Replay : public testing::TestWithParam<const char*> {};

TEST_P(Replay, KeptInputsRunClean) {
    const TargetFn fn = find_target(GetParam());
    ASSERT_NE(fn, nullptr) << GetParam();
    const auto files = kept_inputs(GetParam());
    EXPECT_FALSE(files.empty()) << "no kept inputs for " << GetParam();
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(fn(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

// Each case is named after its target (Fuzz/Replay.KeptInputsRunClean/sheet_eval).
constexpr const char* kReplayed[] = {"cell_input", "chart_document", "chart_markup",
                                     "formula_roundtrip", "native_document", "number_format",
                                     "office_package", "regex_pattern", "sheet_eval",
                                     "workbook_json", "read_pptx", "command_args",
                                     "image_files", "clipboard_paste", "user_script", "text_edit_input",
                                     "delimited_text", "picture_bytes", "solver_saved_model",
                                     "chart_text_edit", "scenario_store", "print_texts",
                                     "xlsx_package", "compound_file", "update_feed", "mcp_config",
                                     "sheet_chart", "toolbar_options", "quick_style_markup",
                                     "automation_request", "account_answers", "ods_package", "xlsb_package",
                                     "stored_session", "tc_document", "typed_number_format", "workbook_open",
                                     "excel_link_record", "chart_payload", "calc_field_formula", "sheet_link_line", "settings_files",
                                     "control_lines",
                                     "pptx_host_line", "pptx_host_cond_format", "typed_formula", "addin_settings",
                                     "colour_dialog_answer", "printer_listing", "desktop_record", "xml_content", "control_requests",
                                     "saved_registry", "tc_deck", "workbook_edits", "sheet_cells", "desktop_answers",
                                     "package_identity"};

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::ValuesIn(kReplayed),
                         [](const testing::TestParamInfo<const char*>& target) { return std::string(target.param); });

// A target linked into this binary but missing from the list above would
// have its kept inputs never replayed.
TEST(ReplayList, EveryLinkedTargetIsReplayed) {
    for (const auto& [name, fn] : targets()) {
        EXPECT_NE(std::find(std::begin(kReplayed), std::end(kReplayed), std::string_view(name)), std::end(kReplayed))
            << name << " is linked but not in the replay list";
    }
}

// The id of a process that has ended and been waited for.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// The folder a target that writes files keeps them in: made for the
// process, gone when it ends, and the folders of processes that ended
// without running their destructors (a worker a time-out or a crash ends)
// taken away by the next process, while those of running processes stay.
TEST(ProcessFolder, TakesAwayTheFoldersOfEndedProcessesAndItsOwn) {
    const std::string prefix = "kg-fuzz-folder-test-" + std::to_string(::getpid());
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::filesystem::path ended = temp / (prefix + "-" + std::to_string(ended_process()));
    const std::filesystem::path running = temp / (prefix + "-" + std::to_string(::getppid()));
    const std::filesystem::path other = temp / (prefix + "-kept");
    for (const std::filesystem::path& folder : {ended, running, other}) {
        std::filesystem::create_directories(folder / "home");
        std::ofstream(folder / "home" / "file") << "left";
    }
    std::filesystem::path own;
    {
        const ProcessFolder folder(prefix);
        own = folder.path();
        EXPECT_EQ(own, temp / (prefix + "-" + std::to_string(::getpid())));
        struct stat st {};
        ASSERT_EQ(::stat(own.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_FALSE(std::filesystem::exists(ended));
        EXPECT_TRUE(std::filesystem::exists(running / "home" / "file"));
        EXPECT_TRUE(std::filesystem::exists(other / "home" / "file"));
        std::ofstream(own / "input") << "bytes";
    }
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(running / "home" / "file"));
    std::filesystem::remove_all(running);
    std::filesystem::remove_all(other);
}

}  // namespace
}  // namespace kg::fuzz
