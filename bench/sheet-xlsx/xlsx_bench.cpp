// Spreadsheet packages at a million cells (10,000 rows x 100 columns:
// numbers, texts, booleans, formulas, two styles): writing the package and
// reading it back. Goal: each under 2 s (optimised build). Each benchmark
// checks its answer. `--write PATH` writes the same package to PATH instead
// (for scripts/time-calc-xlsx.sh, which times LibreOffice Calc on it).
//
// The long list of 100,000 rows x 10 columns (numbers, texts, a date, a
// boolean and one formula a row: 100,000 formulas): opened, and opened and
// saved. Goals: 0.4 s and 1 s. `--write-list PATH` writes it to PATH (for
// scripts/compare-xlsx-open.sh); `--memory PATH` opens the package at PATH
// once and prints, as JSON, the resident memory the workbook holds after
// the read and the read's peak, both above what the process held before;
// `--time PATH RUNS [PIECES]` opens, and opens and saves, any package RUNS
// times and prints the median wall and CPU times (for a LibreOffice-made
// copy); PIECES, when given, is the reader's `row_pieces`;
// `--save-time PATH RUNS` opens it once and saves it RUNS times, in memory
// and as a file through the safe save (beside PATH, removed after), and
// prints the medians of the save alone; `--recalc-time PATH RUNS` opens it
// RUNS times and prints the medians of the recalculation `kg-sheet convert`
// runs after each open (every formula, the file's values compared).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "components/calc/recalc/recalc.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/zip.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/comments_links.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kRows = 10'000;
constexpr std::uint32_t kCols = 100;

double peak_rss_mb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

Workbook million_cells() {
    Workbook wb = new_workbook();
    Style money = default_style();
    money.num_fmt = make_format_code("#,##0.00");
    money.font.bold = true;
    const std::uint32_t money_id = wb.styles.intern(money);
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        for (std::uint32_t c = 0; c < kCols; ++c) {
            Cell cell;
            switch (c % 5) {
            case 0: cell.value = Value::number(r * 0.5 + c); break;
            case 1: cell.value = Value::text("item " + std::to_string(r % 997)); break;
            case 2: cell.value = Value::boolean((r + c) % 2 == 0); break;
            case 3:
                cell = cell_from_formula(parse_formula_input("=A" + std::to_string(r + 1) + "*2"));
                cell.value = Value::number((r * 0.5) * 2);
                break;
            default: cell.value = Value::number(r * 1.25); cell.style = money_id; break;
            }
            s.cells.set(r, c, std::move(cell));
        }
    }
    return wb;
}

const Workbook& book() {
    static const Workbook wb = million_cells();
    return wb;
}

const std::string& package() {
    static const std::string bytes = *io::write_xlsx_workbook(book());
    return bytes;
}

constexpr std::uint32_t kListRows = 100'000;
constexpr std::uint32_t kListCols = 10;

Workbook million_cell_list() {
    Workbook wb = new_workbook();
    Style money = default_style();
    money.num_fmt = make_format_code("#,##0.00");
    const std::uint32_t money_id = wb.styles.intern(money);
    Style date = default_style();
    date.num_fmt = make_format_code("yyyy-mm-dd");
    const std::uint32_t date_id = wb.styles.intern(date);
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kListRows; ++r) {
        const std::string n = std::to_string(r + 1);
        for (std::uint32_t c = 0; c < kListCols; ++c) {
            Cell cell;
            switch (c) {
            case 0: cell.value = Value::number(r + 1); break;
            case 1: cell.value = Value::text("region " + std::to_string(r % 13)); break;
            case 2: cell.value = Value::text("product " + std::to_string(r % 251)); break;
            case 3: cell.value = Value::number(44'000 + r % 1'000); cell.style = date_id; break;
            case 4: cell.value = Value::number((r % 97) + 1); break;
            case 5: cell.value = Value::number(0.25 * (r % 400)); cell.style = money_id; break;
            case 6: cell.value = Value::boolean(r % 3 == 0); break;
            case 7: cell.value = Value::number(r * 1.5); break;
            case 8:
                cell = cell_from_formula(parse_formula_input("=E" + n + "*F" + n));
                cell.value = Value::number(((r % 97) + 1) * 0.25 * (r % 400));
                cell.style = money_id;
                break;
            default: cell.value = Value::text("note " + std::to_string(r % 7)); break;
            }
            s.cells.set(r, c, std::move(cell));
        }
    }
    return wb;
}

const std::string& list_package() {
    static const std::string bytes = *io::write_xlsx_workbook(million_cell_list());
    return bytes;
}

bool list_read_right(const io::XlsxReadResult& read) {
    const Sheet& s = read.workbook.sheet(0);
    const Cell* f = s.cells.get(kListRows - 1, 8);
    return s.cells.size() == std::uint64_t{kListRows} * kListCols && f != nullptr && f->formula &&
           f->formula->text() == "E100000*F100000";
}

// Opens the list `iterations` times, saving each workbook when `save`; the
// workbook and the saved bytes are freed outside the timing (opening never
// frees one).
void open_list(benchmark::State& state, bool save) {
    const std::string& bytes = list_package();
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(bytes);
        if (!read || !list_read_right(*read)) {
            state.SkipWithError("read back the wrong cells");
            break;
        }
        std::string saved;
        if (save) {
            auto written = io::write_xlsx_workbook(read->workbook);
            if (!written) state.SkipWithError("write failed");
            else saved = std::move(*written);
            benchmark::DoNotOptimize(saved);
        }
        state.PauseTiming();
        read = io::XlsxReadResult{};
        saved = std::string();
        state.ResumeTiming();
    }
    state.counters["package_mb"] = static_cast<double>(bytes.size()) / (1 << 20);
}

void BM_OpenMillionCellList(benchmark::State& state) { open_list(state, false); }
BENCHMARK(BM_OpenMillionCellList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenAndSaveMillionCellList(benchmark::State& state) { open_list(state, true); }
BENCHMARK(BM_OpenAndSaveMillionCellList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The list read with its sheet's text streamed, inflated and cut into
// pieces at row starts of about the argument's bytes (the 1 MiB of a real
// read, inflated 256 KiB at a time; 4 KiB; 256 bytes, a row a piece, as
// the fuzz target cuts them), three parsed at once: the threads that parse
// the pieces are started once a read, not once a piece.
void BM_OpenListInStreamedPieces(benchmark::State& state) {
    const std::string& bytes = list_package();
    io::XlsxReadLimits limits;
    limits.stream_parts_from_bytes = 0;
    limits.stream_piece_bytes = static_cast<std::size_t>(state.range(0));
    limits.stream_chunk_bytes = std::min(limits.stream_chunk_bytes, limits.stream_piece_bytes);
    limits.row_pieces = 3;
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(bytes, limits);
        if (!read || !list_read_right(*read)) {
            state.SkipWithError("read back the wrong cells");
            break;
        }
        state.PauseTiming();
        read = io::XlsxReadResult{};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenListInStreamedPieces)
    ->Arg(256)
    ->Arg(4096)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_WriteMillionCellPackage(benchmark::State& state) {
    const Workbook& wb = book();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = io::write_xlsx_workbook(wb);
        if (!bytes) state.SkipWithError("write failed");
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["package_mb"] = static_cast<double>(size) / (1 << 20);
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_WriteMillionCellPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadMillionCellPackage(benchmark::State& state) {
    const std::string& bytes = package();
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(bytes);
        if (!read || read->workbook.sheet(0).cells.size() != std::uint64_t{kRows} * kCols) {
            state.SkipWithError("read back the wrong cells");
            break;
        }
        const Cell* f = read->workbook.sheet(0).cells.get(kRows - 1, 3);
        if (f == nullptr || !f->formula || f->formula->text() != "A10000*2") state.SkipWithError("formula lost");
        benchmark::DoNotOptimize(read);
    }
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_ReadMillionCellPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

// Twenty sheets of 5,000 links to web pages: each link is a relationship
// of its sheet, so what the read spends on the sheets' relationships parts
// shows beside their cells.
constexpr std::uint32_t kLinkedSheets = 20;
constexpr std::uint32_t kLinksASheet = 5'000;

const std::string& linked_package() {
    static const std::string bytes = [] {
        Workbook wb = new_workbook();
        for (std::uint32_t i = 0; i < kLinkedSheets; ++i) {
            if (i > 0) wb.push_sheet(new_sheet("Links" + std::to_string(i + 1)));
            Sheet& s = *wb.sheet_mut(i);
            for (std::uint32_t r = 0; r < kLinksASheet; ++r) {
                Cell cell;
                cell.value = Value::text("page " + std::to_string(r));
                s.cells.set(r, 0, std::move(cell));
                s.hyperlinks[CellRef{r, 0}] =
                    Hyperlink{"https://example.com/" + std::to_string(i) + "/" + std::to_string(r), {}, true};
            }
        }
        return *io::write_xlsx_workbook(wb);
    }();
    return bytes;
}

// Reads `bytes` once a run, each read's workbook checked by `right`.
template <class Check>
void read_each_run(benchmark::State& state, const std::string& bytes, Check right, const char* wrong) {
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(bytes);
        if (!read || !right(read->workbook)) {
            state.SkipWithError(wrong);
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.counters["package_mb"] = static_cast<double>(bytes.size()) / (1 << 20);
}

void BM_ReadLinkedSheets(benchmark::State& state) {
    read_each_run(
        state, linked_package(),
        [](const Workbook& wb) {
            return wb.sheets.size() == kLinkedSheets && wb.sheet(kLinkedSheets - 1).hyperlinks.size() == kLinksASheet;
        },
        "read back the wrong links");
}
BENCHMARK(BM_ReadLinkedSheets)->Unit(benchmark::kMillisecond)->Iterations(5);

// One sheet of 20,000 pictures, each a relationship of the drawing part
// (one picture file shared by all): what finding each picture's part by
// its id costs shows beside the drawing's XML.
constexpr std::uint32_t kPictures = 20'000;

const std::string& pictured_package() {
    static const std::string bytes = [] {
        // A 1 x 1 PNG.
        static constexpr std::uint8_t kPng[] = {
            0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
            0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
            0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
            0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
        Workbook wb = new_workbook();
        Sheet& s = *wb.sheet_mut(0);
        for (std::uint32_t i = 0; i < kPictures; ++i) {
            Image image;
            image.id = i + 1;
            image.anchor.cell = CellRef{i, i % 20};
            image.anchor.width = 16;
            image.anchor.height = 16;
            image.data.assign(std::begin(kPng), std::end(kPng));
            image.mime = "image/png";
            s.images.push_back(std::move(image));
        }
        return *io::write_xlsx_workbook(wb);
    }();
    return bytes;
}

void BM_ReadPicturedSheet(benchmark::State& state) {
    read_each_run(
        state, pictured_package(), [](const Workbook& wb) { return wb.sheet(0).images.size() == kPictures; },
        "read back the wrong pictures");
}
BENCHMARK(BM_ReadPicturedSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

// 5,000 sheets that a hand-edited workbook part all names "Data": each
// later one is renamed "Data (2)", "Data (3)" ... The names taken are
// looked up in a set and each stem's numbering goes on from the last
// number it gave, so naming them costs time linear in the sheets.
constexpr std::uint32_t kSheetsOfOneName = 5'000;

const std::string& sheets_of_one_name_package() {
    static const std::string bytes = [] {
        Workbook wb = new_workbook();
        wb.sheet_mut(0)->name = "S1";
        for (std::uint32_t i = 1; i < kSheetsOfOneName; ++i) wb.push_sheet(new_sheet("S" + std::to_string(i + 1)));
        auto entries = *formats::opc::read_zip(*io::write_xlsx_workbook(wb));
        for (auto& e : entries) {
            if (e.name != "xl/workbook.xml") continue;
            const std::string_view open = "<sheet name=\"";
            std::string renamed;
            std::size_t from = 0;
            for (std::size_t at = e.data.find(open); at != std::string::npos; at = e.data.find(open, from)) {
                renamed.append(e.data, from, at + open.size() - from).append("Data");
                from = e.data.find('"', at + open.size());
            }
            e.data = renamed.append(e.data, from);
        }
        return *formats::opc::write_zip(entries);
    }();
    return bytes;
}

void BM_ReadSheetsOfOneName(benchmark::State& state) {
    read_each_run(
        state, sheets_of_one_name_package(),
        [](const Workbook& wb) {
            return wb.sheets.size() == kSheetsOfOneName &&
                   wb.sheet(kSheetsOfOneName - 1).name == "Data (" + std::to_string(kSheetsOfOneName) + ")";
        },
        "named the sheets otherwise");
}
BENCHMARK(BM_ReadSheetsOfOneName)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resident memory now, from /proc/self/statm, in MB.
double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

std::optional<std::string> file_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof()) return std::nullopt;
    return bytes;
}

double seconds_now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The middle of the timings (the lower middle of an even count).
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

// Opens the package at `path` `runs` times, and opens and saves it as many
// times, and prints the medians in ms: wall time and the process's CPU time
// (every thread), as JSON. Any package (a LibreOffice-made one too).
int print_open_times(const char* path, int runs, io::XlsxReadLimits limits) {
    const auto bytes = file_bytes(path);
    if (!bytes || runs < 1) return 1;
    std::vector<double> open_wall, open_cpu, both_wall, both_cpu;
    for (int save = 0; save < 2; ++save)
        for (int i = 0; i < runs; ++i) {
            const double wall = seconds_now(CLOCK_MONOTONIC), cpu = seconds_now(CLOCK_PROCESS_CPUTIME_ID);
            auto read = io::read_xlsx_workbook(*bytes, limits);
            if (!read) return 1;
            if (save == 1 && !io::write_xlsx_workbook(read->workbook)) return 1;
            (save == 1 ? both_wall : open_wall).push_back((seconds_now(CLOCK_MONOTONIC) - wall) * 1000);
            (save == 1 ? both_cpu : open_cpu).push_back((seconds_now(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000);
        }
    std::cout << "{\"open_ms\": " << median(open_wall) << ", \"open_cpu_ms\": " << median(open_cpu)
              << ", \"open_save_ms\": " << median(both_wall) << ", \"open_save_cpu_ms\": " << median(both_cpu) << "}\n";
    return 0;
}

// Opens the package at `path` once, then saves it `runs` times into memory
// and `runs` times as a file (the safe save: a temporary file beside it,
// flushed and renamed over "PATH.saved.xlsx", removed at the end), and
// prints the medians in ms of the save alone, wall and CPU of every thread.
int print_save_times(const char* path, int runs) {
    const auto bytes = file_bytes(path);
    if (!bytes || runs < 1) return 1;
    auto read = io::read_xlsx_workbook(*bytes);
    if (!read) return 1;
    const std::string saved = std::string(path) + ".saved.xlsx";
    std::vector<double> wall[2], cpu[2];
    std::size_t size = 0;
    for (int file = 0; file < 2; ++file)
        for (int i = 0; i < runs; ++i) {
            const double w = seconds_now(CLOCK_MONOTONIC), c = seconds_now(CLOCK_PROCESS_CPUTIME_ID);
            if (file == 1) {
                if (!io::save_workbook_file(read->workbook, saved)) return 1;
            } else {
                auto written = io::write_xlsx_workbook(read->workbook);
                if (!written) return 1;
                size = written->size();
            }
            wall[file].push_back((seconds_now(CLOCK_MONOTONIC) - w) * 1000);
            cpu[file].push_back((seconds_now(CLOCK_PROCESS_CPUTIME_ID) - c) * 1000);
        }
    std::remove(saved.c_str());
    std::cout << "{\"save_ms\": " << median(wall[0]) << ", \"save_cpu_ms\": " << median(cpu[0])
              << ", \"save_file_ms\": " << median(wall[1]) << ", \"save_file_cpu_ms\": " << median(cpu[1])
              << ", \"package_bytes\": " << size << "}\n";
    return 0;
}

// Opens the package at `path` `runs` times and times the recalculation a
// convert runs on each opened workbook (recalc_full_values: every formula,
// the file's stored values kept where they are the results), and prints the
// medians in ms, wall and CPU of every thread, and the formulas counted.
int print_recalc_times(const char* path, int runs) {
    const auto bytes = file_bytes(path);
    if (!bytes || runs < 1) return 1;
    std::vector<double> wall, cpu;
    std::size_t formulas = 0;
    for (int i = 0; i < runs; ++i) {
        auto read = io::read_xlsx_workbook(*bytes);
        if (!read) return 1;
        formulas = 0;
        for (std::uint32_t s = 0; s < read->workbook.sheet_count(); ++s)
            read->workbook.sheet(s).cells.for_each_formula([&](std::uint32_t, std::uint32_t, const Cell&) { ++formulas; });
        const double w = seconds_now(CLOCK_MONOTONIC), c = seconds_now(CLOCK_PROCESS_CPUTIME_ID);
        CalcEngine engine;
        recalc_full_values(engine, read->workbook);
        wall.push_back((seconds_now(CLOCK_MONOTONIC) - w) * 1000);
        cpu.push_back((seconds_now(CLOCK_PROCESS_CPUTIME_ID) - c) * 1000);
    }
    std::cout << "{\"recalc_ms\": " << median(wall) << ", \"recalc_cpu_ms\": " << median(cpu)
              << ", \"formulas\": " << formulas << "}\n";
    return 0;
}

int print_read_memory(const char* path) {
    const auto file = file_bytes(path);
    if (!file) return 1;
    const std::string& bytes = *file;
    const double before = resident_mb();
    const double peak_before = peak_rss_mb();
    auto read = io::read_xlsx_workbook(bytes);
    if (!read) return 1;
    const double peak = peak_rss_mb();
    const double held = resident_mb();
    std::cout << "{\"cells\": " << read->workbook.sheet(0).cells.size() << ", \"held_mb\": " << held - before
              << ", \"peak_mb\": " << peak - before << ", \"peak_over_held\": " << (peak - before) / (held - before)
              << ", \"peak_was_before_read\": " << (peak_before >= peak) << "}\n";
    return 0;
}

}  // namespace
}  // namespace kg::sheet

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream out(argv[2], std::ios::binary);
        out << kg::sheet::package();
        return out ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-list") == 0) {
        std::ofstream out(argv[2], std::ios::binary);
        out << kg::sheet::list_package();
        return out ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--memory") == 0) return kg::sheet::print_read_memory(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--save-time") == 0) return kg::sheet::print_save_times(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--recalc-time") == 0)
        return kg::sheet::print_recalc_times(argv[2], std::atoi(argv[3]));
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--time") == 0) {
        kg::sheet::io::XlsxReadLimits limits;
        if (argc == 5) limits.row_pieces = static_cast<std::size_t>(std::max(1, std::atoi(argv[4])));
        return kg::sheet::print_open_times(argv[2], std::atoi(argv[3]), limits);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
