// The data sheet's chart gone from a large deck, as the connected add-in
// meets it through its automation object: the look after each operation
// searches the deck once and then no more, until the host or its decks tell
// of a change that may have brought the chart back (an undo, a slide back).
#include <gtest/gtest.h>

#include <variant>

#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/sheet-link/sheet_process.h"
#include "src-pptx-com-addin/sheet-link/sheet_session.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin {
namespace {

namespace com = platform::com;
namespace window = platform::window;

constexpr int kSlides = 120;
constexpr std::uint64_t kOperations = 25;

class ChartGone : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        window::set_message_clock(&clock_);
        window::kill_thread_timers();
        (void)window::take_message_boxes();
        // Every slide: a title, two boxes and a chart; the data sheet shows
        // the last slide's.
        for (int s = 1; s <= kSlides; ++s) {
            auto slide = s <= 2 ? (s == 1 ? slide1 : slide2) : app->add_slide(*pres, std::size_t(s));
            app->add_shape(*slide, sim::ppt::msoTextBox, 40, 20, 880, 60)->name = "Title";
            app->add_shape(*slide, sim::ppt::msoAutoShape, 40, 400, 200, 80);
            app->add_shape(*slide, sim::ppt::msoAutoShape, 700, 400, 200, 80);
            shown = add_chart(slide, "c" + std::to_string(s));
        }
        addin = com::ComPtr<com::IDTExtensibility2>::adopt(make_addin_object(AddinClass::powerpoint));
        app->com_addins.push_back({"Korvagraph.PptAddin", nullptr});
        app->com_addin_connected.push_back(true);
        auto comaddins = dispatch_get_object(app_obj.get(), "COMAddIns");
        ASSERT_TRUE(comaddins);
        com::Variant key(com::make_bstr("Korvagraph.PptAddin"));
        auto comaddin = dispatch_call_object(comaddins->get(), "Item", {*key});
        ASSERT_TRUE(comaddin);
        ASSERT_EQ(addin->OnConnection(app_obj.get(), com::ext_cm_Startup, comaddin->get(), nullptr), com::S_OK);
        window::run_due_timers();  // the deferred start-up: the overlay and its events
        auto object = dispatch_get_object(comaddin->get(), "Object");
        ASSERT_TRUE(object);
        automation = std::move(*object);

        // The data sheet as the add-in holds it while it shows a chart: a
        // program slot whose messages come to this test, and the session.
        auto [sender, rx] = sheet::make_link_channel();
        receiver.emplace(std::move(rx));
        auto process = std::make_unique<sheet::DataSheetProcess>();
        process->sender = std::move(sender);
        process->link = std::make_shared<sheet::SheetLinkState>();
        {
            sheet::DataSheetSlot& slot = sheet::data_sheet_slot();
            sheet::PoisonGuard guard(slot.lock);
            slot.process = std::move(process);
        }
        sheet::DataSheetSession session;
        session.helper_ref = session.chart_ref = shown_ref();
        sheet::data_sheet_session() = std::move(session);
    }
    void TearDown() override {
        sheet::data_sheet_session().reset();
        std::unique_ptr<sheet::DataSheetProcess> process;
        {
            sheet::DataSheetSlot& slot = sheet::data_sheet_slot();
            sheet::PoisonGuard guard(slot.lock);
            process = std::move(slot.process);
        }
        process.reset();
        receiver.reset();
        automation = nullptr;
        if (addin) {
            EXPECT_EQ(addin->OnDisconnection(com::ext_dm_HostShutdown, nullptr), com::S_OK);
        }
        addin = nullptr;
        app->com_addins.clear();
        window::kill_thread_timers();
        window::set_message_clock(nullptr);
        NativeDeck::TearDown();
    }
    static std::string shown_ref() { return "pptcom:c" + std::to_string(kSlides); }

    // One operation through the automation object's Call.
    Json call(const std::string& op, const std::string& args = "{}") {
        com::Variant name(com::make_bstr(op)), request(com::make_bstr(args));
        auto reply = dispatch_invoke(automation.get(), "Call", kCallFlags, {*name, *request});
        if (!reply || (*reply)->vt != com::VT_BSTR) return Json();
        return Json::parse(com::utf16_to_utf8(com::bstr_view((*reply)->bstrVal)));
    }
    // The shapes the add-in read from the host's shape collections over
    // `ops` Pings.
    std::uint64_t shape_reads_over_pings(std::uint64_t ops) {
        app->clear_calls();
        for (std::uint64_t i = 0; i < ops; ++i) EXPECT_EQ(call("Ping")["ok"], true);
        return app->call_counts["Shapes.Item"];
    }
    // How often the add-in told the data sheet that its chart went.
    std::size_t times_told() {
        std::size_t n = 0;
        for (const std::string& line : log_lines())
            n += line.find("is in no open presentation; the data sheet is told") != std::string::npos;
        return n;
    }
    // The chart of the data sheet's session in the deck as it is now (an
    // undo puts new shapes in place of the old).
    sim::ppt::ShapePtr shown_chart() {
        for (const auto& slide : app->active_presentation()->slides)
            for (const auto& shape : slide->shapes)
                if (shape->tags.get("KGNATIVEID") == "c" + std::to_string(kSlides)) return shape;
        return nullptr;
    }
    // Every failure message the data sheet was sent (its channel closed first).
    std::size_t failures_sent() {
        sheet::data_sheet_slot().process->sender.reset();
        std::size_t failed = 0;
        while (auto m = receiver->receive()) failed += std::holds_alternative<kg::sheet::link::FailedMessage>(*m);
        return failed;
    }

    static constexpr std::uint64_t kDeckShapes = std::uint64_t(kSlides) * 4;
    sim::ppt::ShapePtr shown;
    com::ComPtr<com::IDTExtensibility2> addin;
    com::ComPtr<com::IDispatch> automation;
    std::optional<sheet::LinkReceiver> receiver;
};

// Present, the chart costs a read of its own slide per operation; gone, the
// first operation searches the deck and tells the data sheet, and the next
// ones read no shape at all, however many they are.
TEST_F(ChartGone, OperationsAfterTheChartWentSearchTheDeckOnce) {
    const std::uint64_t first = shape_reads_over_pings(1);  // no place known yet: one search
    EXPECT_GE(first, kDeckShapes);
    EXPECT_LE(shape_reads_over_pings(kOperations), kOperations * 4);  // its slide, each time
    EXPECT_EQ(times_told(), 0u);

    app->delete_shape(shown);
    const std::uint64_t walk = shape_reads_over_pings(1);
    EXPECT_GE(walk, kDeckShapes - 4);
    EXPECT_EQ(times_told(), 1u);
    EXPECT_EQ(shape_reads_over_pings(kOperations), 0u);
    EXPECT_EQ(times_told(), 1u);
    ASSERT_TRUE(sheet::data_sheet_session());
    EXPECT_TRUE(sheet::data_sheet_session()->told_gone);
    EXPECT_EQ(failures_sent(), 1u);
}

// The user's deletion undone in the host: the host raises no event of the
// undo itself, so operations alone do not search again; the selection
// change that comes with it does. A slide deleted and brought back changes
// the deck's outline, which the next operation sees without any event.
// Found again, the chart's next going is told again.
TEST_F(ChartGone, AChartBroughtBackIsFoundAgainAndItsNextGoingTold) {
    const auto found_again = [&] {
        const auto& session = sheet::data_sheet_session();
        return session && !session->told_gone && session->found_at &&
               session->found_at->slide_id == app->active_presentation()->slides.back()->slide_id;
    };
    app->user_delete({shown});
    EXPECT_GE(shape_reads_over_pings(1), kDeckShapes - 4);
    EXPECT_EQ(times_told(), 1u);
    ASSERT_TRUE(app->undo());
    ASSERT_TRUE(shown_chart());
    EXPECT_EQ(shape_reads_over_pings(kOperations), 0u);  // unseen yet
    EXPECT_FALSE(found_again());
    app->fire_selection_change(*app->active_presentation());
    window::PumpMessages();  // the overlay takes the event
    EXPECT_GT(shape_reads_over_pings(1), 0u);
    EXPECT_TRUE(found_again());

    // Its slide deleted through the automation: told at once; undone, the
    // next operation finds it.
    EXPECT_EQ(call("DeleteSlide", R"({"index":)" + std::to_string(kSlides) + "}")["ok"], true);
    EXPECT_EQ(times_told(), 2u);
    EXPECT_EQ(shape_reads_over_pings(kOperations), 0u);
    ASSERT_TRUE(app->undo());
    EXPECT_GE(shape_reads_over_pings(1), kDeckShapes - 4);
    EXPECT_TRUE(found_again());

    auto chart = shown_chart();
    ASSERT_TRUE(chart);
    app->delete_shape(chart);
    EXPECT_GT(shape_reads_over_pings(1), 0u);
    EXPECT_EQ(times_told(), 3u);
    EXPECT_EQ(failures_sent(), 3u);
}

}  // namespace
}  // namespace kg::addin
