// The timed loop of the row-insert benchmarks: a row inserted at the top of
// the engine's active sheet, the edit checked and undone outside the timing,
// so that every round edits the same workbook.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {

// `followed` says whether the workbook after the insert moved what the
// benchmark watches; `what` names it in the error ("the last formula").
inline void insert_row_rounds(benchmark::State& state, Engine& engine,
                              const std::function<bool(const Workbook&)>& followed, const char* what) {
    const kg::Json args{{"rows", "1:1"}};
    for (auto _ : state) {
        const CmdResult r = execute_command(engine, "home.insertRows", args);
        if (!r.ok()) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        const bool moved = followed(*engine.active_document()->workbook);
        const bool undone = execute_command(engine, "edit.undo", kg::Json::object()).ok();
        state.ResumeTiming();
        if (!moved) {
            state.SkipWithError((std::string(what) + " did not follow the inserted row").c_str());
            break;
        }
        if (!undone) {
            state.SkipWithError("the edit could not be undone");
            break;
        }
    }
}

}  // namespace kg::sheet
