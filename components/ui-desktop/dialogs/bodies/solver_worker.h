// A Solver run on a thread of its own, so the window keeps drawing while a
// long model is solved: its progress, a stop, and the hand-over of the
// finished run to the data.solver that writes it back.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "base/json.h"
#include "base/result.h"
#include "components/engine/cmd/solver/solver_commands.h"

namespace kg::sheet::ui {

class SolverWorker {
public:
    // Prepares the run for `args` on this thread and starts solving it on
    // another; the error text when the model cannot be read.
    static kg::Result<std::shared_ptr<SolverWorker>, std::string> start(const Engine& engine, const Json& args);
    SolverWorker(const SolverWorker&) = delete;
    SolverWorker& operator=(const SolverWorker&) = delete;
    // Stops the run and waits for its thread.
    ~SolverWorker();

    void stop();
    bool stopping() const { return stopping_; }
    bool done() const;
    std::uint64_t trials() const;
    // Once done: waits for the thread and parks the run for data.solver.
    void hand_over();

private:
    explicit SolverWorker(std::shared_ptr<SolverRun> run) : run_(std::move(run)) {}
    std::shared_ptr<SolverRun> run_;
    std::thread thread_;
    bool stopping_ = false;
};

}  // namespace kg::sheet::ui
