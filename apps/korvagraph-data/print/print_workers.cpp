#include "apps/korvagraph-data/print/print_workers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "platform/thread/thread.h"

namespace kg::data {

namespace {

constexpr const char* kPrintLogTarget = "korvagraph_data::print";
// How long the jobs ended at exit get to return (their files removed).
constexpr int kCancelWaitMs = 2000;

// One running job: its thread and whether its body has ended.
struct Worker {
    std::thread thread;
    std::shared_ptr<bool> done;  // guarded by the registry's mutex
    std::shared_ptr<bool> failed;
    bool cancelled = false;  // still spooling when the exit cancelled the jobs
};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<Worker> workers;
};

Registry& registry() {
    static Registry* r = new Registry;  // outlives the threads still spooling at exit
    return *r;
}

void prune_finished(std::vector<Worker>& workers) {
    for (auto it = workers.begin(); it != workers.end();) {
        if (*it->done) {
            if (it->thread.joinable()) it->thread.join();
            it = workers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

platform::PrintJob print_job_of(const sheet::ui::PrinterJobSettings& settings) {
    platform::PrintJob job = platform::default_print_job();
    job.title = "CellForge document";
    job.printer = settings.printer;
    job.copies = settings.copies == 0 ? 1 : std::min<std::uint32_t>(settings.copies, 999);
    job.scaling = platform::PrintScaling::ShrinkToFit;
    job.grayscale = settings.grayscale;
    if (settings.duplex != platform::DuplexMode::PrinterDefault) job.duplex = settings.duplex;
    return job;
}

sheet::ui::PrintOutcomeReceiver print_submitter(platform::PrintSystem& system, std::string pdf,
                                                const sheet::ui::PrinterJobSettings& settings) {
    auto [sender, receiver] = one_shot_channel<platform::PrintOutcome>();
    auto done = std::make_shared<bool>(false);
    auto failed = std::make_shared<bool>(false);
    auto shared_sender = std::make_shared<OneShotSender<platform::PrintOutcome>>(std::move(sender));
    auto bytes = std::make_shared<std::string>(std::move(pdf));
    const platform::PrintJob job = print_job_of(settings);
    auto started = platform::start_named_thread("print-submit", [&system, shared_sender, bytes, job, done, failed] {
        try {
            shared_sender->send(platform::print_pdf(system, *bytes, job));
        } catch (...) {
            *failed = true;
        }
        // The channel closes as the worker ends, sent or not.
        *shared_sender = OneShotSender<platform::PrintOutcome>(nullptr);
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        *done = true;
        r.ended.notify_all();
    });
    if (!started) {
        log_warn(kPrintLogTarget, "print job: " + started.error().message);
        return receiver;  // the sender went with the request: disconnected
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    prune_finished(r.workers);
    r.workers.push_back(Worker{std::move(*started), done, failed, false});
    return receiver;
}

sheet::ui::PrinterListReceiver printer_discovery(platform::PrintSystem& system) {
    auto [sender, receiver] = one_shot_channel<std::vector<platform::PrinterInfo>>();
    auto shared_sender = std::make_shared<OneShotSender<std::vector<platform::PrinterInfo>>>(std::move(sender));
    auto started = platform::start_detached_thread("print-discovery", [&system, shared_sender] {
        try {
            shared_sender->send(platform::list_printers(system));
        } catch (...) {
        }
        *shared_sender = OneShotSender<std::vector<platform::PrinterInfo>>(nullptr);
    });
    if (!started) log_warn(kPrintLogTarget, "printer listing: " + started.error().message);
    return receiver;
}

bool join_print_workers(int time_limit_ms) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    const auto all_done = [&] {
        return std::all_of(r.workers.begin(), r.workers.end(), [](const Worker& w) { return *w.done; });
    };
    // The exit waits for them: the log says why it has not ended yet.
    if (const auto spooling = std::count_if(r.workers.begin(), r.workers.end(), [](const Worker& w) { return !*w.done; }))
        log_info(kPrintLogTarget, "waiting for " + std::to_string(spooling) + " print job(s) still spooling before the exit");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms);
    const bool all_ended = r.ended.wait_until(lock, deadline, all_done);
    if (!all_ended) {
        // A hung spooler is ended with the program (it would outlive it and
        // its own limit, its job's file left behind); the jobs return at once.
        for (Worker& w : r.workers) w.cancelled = !*w.done;
        platform::cancel_print_jobs();
        r.ended.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(kCancelWaitMs), all_done);
    }
    std::vector<Worker> workers = std::move(r.workers);
    r.workers.clear();
    lock.unlock();
    for (Worker& w : workers) {
        if (*w.done) {
            if (w.cancelled) log_warn(kPrintLogTarget, "a print job was still spooling at exit; it was cancelled");
            w.thread.join();
            if (*w.failed) log_error(kPrintLogTarget, "the print worker stopped unexpectedly during shutdown");
        } else {
            // Neither ended within the job's own limit nor when cancelled.
            log_warn(kPrintLogTarget, "a print job was still spooling at exit and did not end when cancelled");
            w.thread.detach();
        }
    }
    return all_ended;
}

}  // namespace kg::data
