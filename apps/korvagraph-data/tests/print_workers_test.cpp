#include "apps/korvagraph-data/print/print_workers.h"

#include <gtest/gtest.h>

#include "base/test_waits.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace kg::data {
namespace {

using platform::PrintOutcome;

// A print system whose job waits until it is let go, or throws.
class HeldSystem final : public platform::PrintSystem {
public:
    std::atomic<bool> release{false};
    bool fail = false;
    Result<platform::ProgramRun> run_job(const platform::PrintJob&, const std::string&,
                                         const std::vector<std::pair<std::string, std::string>>&,
                                         const std::vector<platform::SheetGeometry>&) override {
        if (fail) throw std::runtime_error("driver fault");
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return platform::ProgramRun{0, "spooled\n", ""};
    }
    Result<std::vector<platform::PrinterInfo>> printers() override {
        return std::vector<platform::PrinterInfo>{{"Lab", true, platform::DuplexCapability::OneSided}};
    }
};

// Until the receiver is no longer pending (a loaded machine may take
// seconds to run the worker).
template <class R, class T>
typename R::State wait_for(R& receiver, std::optional<T>& out) {
    auto state = R::State::Pending;
    (void)test_waits::eventually([&] { return (state = receiver.try_receive(out)) != R::State::Pending; });
    return state;
}

TEST(PrintWorkers, TheJobOfTheChosenSettings) {
    sheet::ui::PrinterJobSettings s;
    s.printer = "Lab";
    s.copies = 0;
    EXPECT_EQ(print_job_of(s).copies, 1u);
    s.copies = 1000;
    s.duplex = platform::DuplexMode::PrinterDefault;
    const platform::PrintJob job = print_job_of(s);
    EXPECT_EQ(job.copies, 999u);
    EXPECT_FALSE(job.duplex.has_value());
    EXPECT_EQ(job.title, "CellForge document");
    EXPECT_EQ(job.scaling, platform::PrintScaling::ShrinkToFit);
    EXPECT_TRUE(job.collate);
    s.duplex = platform::DuplexMode::Off;
    EXPECT_EQ(print_job_of(s).duplex, platform::DuplexMode::Off);
}

TEST(PrintWorkers, ExitWaitsForAJobOnlyWithinItsLimit) {
    HeldSystem system;
    auto receiver = print_submitter(system, "%PDF", {});
    std::optional<PrintOutcome> outcome;
    EXPECT_EQ(receiver.try_receive(outcome), sheet::ui::PrintOutcomeReceiver::State::Pending);
    // A hung job: the exit gives up after its limit and leaves it (the job
    // cannot end before it is released below, so "false" is the give-up).
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(join_print_workers(100));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    system.release = true;
    ASSERT_EQ(wait_for(receiver, outcome), sheet::ui::PrintOutcomeReceiver::State::Delivered);
    EXPECT_EQ(*outcome, (PrintOutcome{true, "spooled"}));
    // A job that ends in time is waited for.
    auto second = print_submitter(system, "%PDF", {});
    EXPECT_TRUE(join_print_workers(60000));
    EXPECT_EQ(second.try_receive(outcome), sheet::ui::PrintOutcomeReceiver::State::Delivered);
}

TEST(PrintWorkers, TheExitOutwaitsAJobsOwnTimeLimit) {
    // A spooler that answers slowly but within the job's limit is joined,
    // never left running while the program ends.
    EXPECT_GT(kExitPrintWaitMs, platform::kPrintTimeLimitMs);
    HeldSystem system;
    auto receiver = print_submitter(system, "%PDF", {});
    std::thread releaser([&] { system.release = true; });
    EXPECT_TRUE(join_print_workers());
    releaser.join();
    std::optional<PrintOutcome> outcome;
    EXPECT_EQ(receiver.try_receive(outcome), sheet::ui::PrintOutcomeReceiver::State::Delivered);
}

TEST(PrintWorkers, AWorkerThatFailsDisconnectsAndDiscoveryAnswersOnce) {
    HeldSystem system;
    system.fail = true;
    auto receiver = print_submitter(system, "%PDF", {});
    std::optional<PrintOutcome> outcome;
    EXPECT_EQ(wait_for(receiver, outcome), sheet::ui::PrintOutcomeReceiver::State::Disconnected);
    EXPECT_TRUE(join_print_workers(60000));
    auto listing = printer_discovery(system);
    std::optional<std::vector<platform::PrinterInfo>> printers;
    ASSERT_EQ(wait_for(listing, printers), sheet::ui::PrinterListReceiver::State::Delivered);
    EXPECT_EQ(printers->at(0).name, "Lab");
}

}  // namespace
}  // namespace kg::data
