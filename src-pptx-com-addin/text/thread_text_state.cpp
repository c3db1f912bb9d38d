/*
 * The measurer, the recorded measurements and the declined keys are parts of the current thread's
 * session, so they need no lock; the factory is shared by all threads and guarded by a mutex. Each
 * accessor looks up the session first and answers null, false or an empty set without one. The
 * warm-up goes through thread_measurer, so later callers on that thread find the measurer already
 * made.
 */
#include "src-pptx-com-addin/text/thread_text_state.h"

#include <cmath>
#include <mutex>
#include <set>

#include "base/number_text.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin::text {

namespace {

std::mutex factory_mutex;
// Callers must hold factory_mutex while they use the returned reference.
MeasurerFactory& factory_slot() {
    static MeasurerFactory factory;
    return factory;
}

// Returns a copy, so the factory runs after the lock is released: a slow creation does not hold up
// other threads.
MeasurerFactory current_factory() {
    std::lock_guard lock(factory_mutex);
    if (factory_slot()) return factory_slot();
    return [] { return DirectWriteMeasurer::create(default_measurer_environment()); };
}

struct MeasurerSlot {
    // A slot holding null is still a made part, which is what prevents another attempt.
    std::unique_ptr<DirectWriteMeasurer> measurer;  // none when creation failed
};
}  // namespace

LogSink addin_log_sink() {
    return [](std::string_view level, std::string_view message) { write_log(level, message); };
}

void set_measurer_factory(MeasurerFactory factory) {
    std::lock_guard lock(factory_mutex);
    factory_slot() = std::move(factory);
}

DirectWriteMeasurer* thread_measurer(const LogSink& log) {
    ThreadSession* session = ThreadSession::current();
    if (!session) return nullptr;
    // The log is used only by the call that makes the slot; sinks passed later receive no warning.
    MeasurerSlot& slot = session->part<MeasurerSlot>([&] {
        MeasurerSlot made;
        auto created = current_factory()();
        if (created) {
            made.measurer = std::move(*created);
        } else if (log) {
            log("WARN", "text measurer unavailable, text boxes keep the engine's sizes: " + created.error().message);
        }
        return made;
    });
    return slot.measurer.get();
}

const chart::text::OracleMeasurements* thread_text_measurements() {
    ThreadSession* session = ThreadSession::current();
    return session ? &session->part<chart::text::OracleMeasurements>([] { return chart::text::load_oracle_measurements(); }) : nullptr;
}

bool note_declined_workbook(std::string_view key) {
    ThreadSession* session = ThreadSession::current();
    if (!session) return false;
    // False therefore means either a key already present or no session.
    return session->part<DeclinedWorkbooks>().keys.emplace(key).second;
}

std::set<std::string> declined_workbooks() {
    ThreadSession* session = ThreadSession::current();
    if (!session) return {};
    const auto& keys = session->part<DeclinedWorkbooks>().keys;
    // Copied into a set with the default ordering, since the stored one uses std::less<>.
    return {keys.begin(), keys.end()};
}

void measurer_warm_up(const platform::Clock& clock, const LogSink& log) {
    const double start = clock.now_ms();
    bool ready = false;
    if (DirectWriteMeasurer* measurer = thread_measurer(log)) {
        const TextStyle style{"Arial", 10, 0, 0};
        // A measurer that exists but fails this measurement is also reported as unavailable, then
        // without a WARN line.
        ready = measurer->measure_text("0", style).ok();
    }
    const double ms = clock.now_ms() - start;
    if (log) {
        log("INFO", std::string("text measurer ") + (ready ? "ready" : "unavailable") + " in " +
                        fixed_decimals(ms, 0) + " ms");
    }
}

void measurer_warm_up() { measurer_warm_up(host_clock(), addin_log_sink()); }

}  // namespace kg::addin::text
