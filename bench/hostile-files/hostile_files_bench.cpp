// Small hostile files through the commands that read them: every kept input
// of the deck reader's fuzz target (the hostile decks of
// scripts/gen-hostile-decks.py among them) through `kg-ppt charts` and
// `kg-ppt dump`, and the JSON workbook and OpenDocument targets' seeds
// (column styles over rows repeated to the sheet's foot among them) through
// `kg-sheet calc`. Each run is a process of its own, so its peak resident
// memory is its own (wait4); the run checks that the tool ended by itself
// with exit 0 or 1 (a refusal), never by a signal.
//
// Goal: each run under 2 s and 200 MB. The last lines print the worst wall
// time, CPU time and peak memory seen and whether the goal held. On this
// shared machine wall times run long under load; the CPU time is the
// steadier figure.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

struct Run {
    std::string tool, command, file;
};

struct Worst {
    double wall = 0, cpu = 0, peak_mb = 0;
    std::string wall_run, cpu_run, peak_run;
    bool failed = false;
} worst;

std::vector<std::string> files_of(const std::string& target) {
    std::vector<std::string> out;
    const std::filesystem::path dir = std::filesystem::path(KG_FUZZ_DATA_DIR) / target;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

void BM_HostileFile(benchmark::State& state, Run run) {
    const std::string name = run.command + " " + std::filesystem::path(run.file).filename().string();
    for (auto _ : state) {
        std::vector<std::string> args = {run.tool, run.command, run.file};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, run.tool.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("cannot start the tool");
            worst.failed = true;
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        const double peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.SetIterationTime(wall);
        state.counters["cpu_s"] = cpu;
        state.counters["peakRSS_MB"] = peak_mb;
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
            state.SkipWithError("the tool crashed or failed otherwise than by refusing the file");
            worst.failed = true;
        }
        if (wall > worst.wall) worst.wall = wall, worst.wall_run = name;
        if (cpu > worst.cpu) worst.cpu = cpu, worst.cpu_run = name;
        if (peak_mb > worst.peak_mb) worst.peak_mb = peak_mb, worst.peak_run = name;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Run> runs;
    for (const std::string& f : files_of("read_pptx"))
        for (const char* command : {"charts", "dump"}) runs.push_back({KG_PPT_TOOL, command, f});
    for (const std::string& f : files_of("workbook_json")) runs.push_back({KG_SHEET_TOOL, "calc", f});
    for (const std::string& f : files_of("ods_package"))
        if (f.ends_with(".ods") || f.ends_with(".fods")) runs.push_back({KG_SHEET_TOOL, "calc", f});
    for (const Run& r : runs) {
        const std::string name = "hostile/" + r.command + "/" + std::filesystem::path(r.file).filename().string();
        benchmark::RegisterBenchmark(name.c_str(), BM_HostileFile, r)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool met = !worst.failed && worst.wall < 2 && worst.cpu < 2 && worst.peak_mb < 200;
    std::printf("worst wall time %.2f s (%s), CPU time %.2f s (%s), peak memory %.0f MB (%s); goal 2 s and 200 MB: %s\n",
                worst.wall, worst.wall_run.c_str(), worst.cpu, worst.cpu_run.c_str(), worst.peak_mb,
                worst.peak_run.c_str(), met ? "met" : "missed");
    return worst.failed ? 1 : 0;
}
