// The installer's memory: `kg_pptx_setup install` run as a user runs it, in
// a temporary home, first into an empty one and then again over its own
// install (every carried file compared with the one there, and the old
// files kept for a rollback). Each run is a process of its own, so its peak
// resident memory is its own (wait4).
//
// Goal: each run under 96 MB resident whatever the program carries (an
// optimised build carries the add-in and the data-sheet program, and the
// install once held them several times over). The program's size is
// printed beside it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kGoalMb = 96;

struct Home {
    fs::path root;
    Home() {
        root = fs::temp_directory_path() / ("kg-setup-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "tmp");
    }
    ~Home() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// One run of the program with `args` in the home; its exit status and peak
// resident memory in MB.
std::pair<int, double> run_setup(const Home& home, const std::vector<std::string>& args) {
    std::vector<std::string> env = {"HOME=" + (home.root / "home").string(), "TMPDIR=" + (home.root / "tmp").string(),
                                    "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all = {KG_SETUP_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KG_SETUP_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {-1, 0};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void BM_InstallPeakMemory(benchmark::State& state) {
    std::error_code ec;
    const double program_mb = static_cast<double>(fs::file_size(KG_SETUP_PROGRAM, ec)) / (1024.0 * 1024.0);
    for (auto _ : state) {
        const Home home;
        const auto [first_status, first_mb] = run_setup(home, {"install", "--quiet"});
        const auto [again_status, again_mb] = run_setup(home, {"install", "--quiet"});
        state.counters["program_MB"] = program_mb;
        state.counters["first_peakRSS_MB"] = first_mb;
        state.counters["again_peakRSS_MB"] = again_mb;
        if (first_status != 0 || again_status != 0) state.SkipWithError("an install failed");
        else if (first_mb > kGoalMb || again_mb > kGoalMb) state.SkipWithError("an install's peak memory is over 96 MB");
    }
}
BENCHMARK(BM_InstallPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
