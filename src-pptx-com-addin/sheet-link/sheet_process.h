// The data-sheet program as a child of PowerPoint's process: its start
// (pipes, the program, the pipe threads), its release, the one process slot
// of the add-in under the session lock, and the start ahead of use
// (prewarm, on the thread "kg-sheet-prewarm").
//
// The program is `korvagraph-data` beside the add-in's library (or
// `korvagraph-data.exe`, as the installer writes it there). Under the
// test mode (KORVAGRAPH_EVAL=1) the add-in's settings file may name another
// program ("dataSheetProgram", a full path): the simulated data sheet of
// the tests. No request ever chooses the program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/process/child_process.h"
#include "src-pptx-com-addin/sheet-link/link_state.h"

namespace kg::addin::sheet {

inline constexpr std::string_view kRendererGpu = "gpu";
inline constexpr std::string_view kRendererOpenGl = "opengl";
inline constexpr std::string_view kDataSheetProgramName = "korvagraph-data";

struct DataSheetProcess {
    std::unique_ptr<platform::ChildProcess> child;
    LinkSender sender;
    std::string pipe_base;
    std::shared_ptr<SheetLinkState> link;
    std::string renderer;
    double started_at_ms = 0;
    // Releasing ends the program (release_data_sheet_process).
    ~DataSheetProcess();
};

// The program's file: the settings' choice under the test mode, else the
// add-in's folder and `korvagraph-data`; the error texts of the start.
// The error's message is the start's error text.
Result<std::string> data_sheet_program_path();
Result<std::unique_ptr<DataSheetProcess>, std::string> start_data_sheet_process(std::int64_t owner,
                                                                                std::string renderer);
// Ends the program, wakes pipe threads still waiting for it, drops the
// sender; what the destructor runs (once).
void release_data_sheet_process(DataSheetProcess& process);

// The process slot and its lock.
struct DataSheetSlot {
    PoisonMutex lock;
    std::unique_ptr<DataSheetProcess> process;
};
DataSheetSlot& data_sheet_slot();

// The renderer passed to the next start, per thread (PowerPoint's).
std::string& data_sheet_renderer_arg();

// Starts the program hidden when none runs and none is being started; the
// start itself runs on its own thread. Never waits.
void prewarm_data_sheet_helper();
void prewarm_worker_main(std::int64_t owner, std::string renderer);
// A prewarm under way releases what it starts instead of keeping it (the
// next prewarm starts afresh).
void cancel_prewarm();

}  // namespace kg::addin::sheet
