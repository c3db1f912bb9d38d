/*
 * Solves a prepared run on a named thread that shares the run with its worker object, which can
 * ask for progress or a stop meanwhile and joins the thread before parking the finished run.
 */
#include "components/ui-desktop/dialogs/bodies/solver_worker.h"

#include "platform/thread/thread.h"

namespace kg::sheet::ui {

kg::Result<std::shared_ptr<SolverWorker>, std::string> SolverWorker::start(const Engine& engine, const Json& args) {
    auto run = prepare_solver_run(engine, args);
    if (!run) return run.error().text();
    std::shared_ptr<SolverWorker> worker(new SolverWorker(*run));
    // The thread holds the run and not the worker, so dropping the last worker pointer reaches the
    // destructor even while solving goes on.
    std::shared_ptr<SolverRun> job = *run;
    auto thread = platform::start_named_thread("solver", [job] { solve_solver_run(*job); });
    if (!thread) {
        // No thread to be had: solve here, as the command would.
        solve_solver_run(*job);
    } else {
        worker->thread_ = std::move(*thread);
    }
    return worker;
}

SolverWorker::~SolverWorker() {
    // The stop comes first; otherwise the join would wait for the whole solve.
    stop_solver_run(*run_);
    if (thread_.joinable()) thread_.join();
}

void SolverWorker::stop() {
    stopping_ = true;
    stop_solver_run(*run_);
}

bool SolverWorker::done() const { return solver_run_done(*run_); }

std::uint64_t SolverWorker::trials() const { return solver_run_progress(*run_); }

void SolverWorker::hand_over() {
    // Not joinable when the run was solved inside start.
    if (thread_.joinable()) thread_.join();
    park_solver_run(run_);
}

}  // namespace kg::sheet::ui
