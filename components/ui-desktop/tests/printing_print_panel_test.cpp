/*
 * Tests the print panel's state, the submission of a print job and a few helpers of the file view,
 * without a real printer or worker thread. Printer lists and print outcomes travel through
 * one-shot channels: a start call stores the receiver, and the panel changes only when
 * poll_printer_list takes the answer. The tests therefore keep to the order start, answer, poll,
 * and stop between these steps to look at the pending state. Those that need a window build a
 * whole SpreadsheetUi over a fresh engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/ui-desktop/file_view/file_view.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/language/ui_language.h"
#include "components/ui-desktop/printing/print_panel.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"

namespace kg::sheet::ui {

namespace {

using platform::DuplexCapability;
using platform::PrinterInfo;

// A discovery whose worker answers with `printers`, or never started.
PrinterDiscovery answering(std::vector<PrinterInfo> printers) {
    // The lambda keeps its own copy of the list and opens a new channel on each call. The answer
    // is sent before the receiver is handed back, so the first poll already finds it and no test
    // has to wait.
    return [printers] {
        auto [sender, receiver] = one_shot_channel<std::vector<PrinterInfo>>();
        sender.send(printers);
        return receiver;
    };
}

// Runs one discovery from start to finish. A single poll is enough because the answer is already
// in the channel; the tests start from a panel that is idle again with its list filled.
PrinterPanelState discovered(std::vector<PrinterInfo> printers) {
    PrinterPanelState state;
    EXPECT_TRUE(start_printer_enumeration(state, answering(std::move(printers))));
    EXPECT_FALSE(poll_printer_list(state));
    return state;
}

// The engine is moved into the window, so callers reach the workbook through ui.engine afterwards.
// The clock is pinned at 1000 ms, which keeps results independent of the time of the run.
SpreadsheetUi make_ui(UiHostCallbacks host) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), std::move(host));
    ui.now_ms = [] { return 1000.0; };
    return ui;
}

}  // namespace

TEST(PrintPanel, DiscoveryChoosesTheDefaultPrinterAndKeepsAChosenOne) {
    // Office is second in the list but flagged as the default, so picking it shows that the flag
    // outranks the position.
    PrinterPanelState state = discovered({{"Lab", false, DuplexCapability::OneSided}, {"Office", true, DuplexCapability::TwoSided}});
    EXPECT_EQ(state.settings.printer, "Office");
    EXPECT_EQ(state.status.kind, PrintStatus::Kind::Idle);
    EXPECT_TRUE(printer_list_has_selected(state));
    state.settings.printer = "Lab";
    // Office is again the default here, yet Lab must survive the poll: a choice still in the new
    // list is not replaced by the default.
    ASSERT_TRUE(start_printer_enumeration(state, answering({{"Lab", false, {}}, {"Office", true, {}}})));
    EXPECT_FALSE(printer_list_has_selected(state));  // a discovery is pending
    poll_printer_list(state);
    EXPECT_EQ(state.settings.printer, "Lab");
    // Gone from the list: the first printer when none is the default; none for an empty list.
    ASSERT_TRUE(start_printer_enumeration(state, answering({{"A", false, {}}, {"B", false, {}}})));
    poll_printer_list(state);
    EXPECT_EQ(state.settings.printer, "A");
    // An empty answer is still an answer: it clears the selection and gives NoPrinters, a status
    // distinct from a failed discovery.
    ASSERT_TRUE(start_printer_enumeration(state, answering({})));
    poll_printer_list(state);
    EXPECT_EQ(state.settings.printer, "");
    EXPECT_EQ(state.status.kind, PrintStatus::Kind::NoPrinters);
    // A worker that ends without answering: discovery failed, no printers.
    ASSERT_TRUE(start_printer_enumeration(state, [] { return PrinterListReceiver(); }));
    // The default-made receiver has no sender behind it, so this poll meets an ended channel
    // rather than a pending one.
    poll_printer_list(state);
    EXPECT_EQ(state.status.kind, PrintStatus::Kind::DiscoveryFailed);
}

// The case with copies 3 and grayscale "no" is the one that proves the title: copies is valid by
// itself, but must stay at 1 because a later member is refused. The case 2.0 shows that a whole
// number written as a fraction is not an integer here, and 0, 1000 and -1 lie just outside or
// below the range.
TEST(PrintPanel, PrintSettingsCommandChecksEveryMemberBeforeStoringAny) {
    struct Case {
        const char* args;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {"[]", "print settings must be an object"},
        {R"({"colour": true})", "unknown print setting; use printer, copies, duplex, grayscale or refresh"},
        {R"({"printer": "Nowhere"})", "printer must be a name from the discovered list"},
        {R"({"copies": 2.0})", "copies must be an integer from 1 to 999"},
        {R"({"copies": 0})", "copies must be an integer from 1 to 999"},
        {R"({"copies": 1000})", "copies must be an integer from 1 to 999"},
        {R"({"copies": -1})", "copies must be an integer from 1 to 999"},
        {R"({"duplex": "both"})", "duplex must be printerDefault, off, longEdge or shortEdge"},
        {R"({"grayscale": 1})", "grayscale must be a boolean"},
        {R"({"refresh": "yes"})", "refresh must be a boolean"},
        {R"({"copies": 3, "grayscale": "no"})", "grayscale must be a boolean"},
        {R"({"printer": "Lab", "copies": 999, "duplex": "shortEdge", "grayscale": true})", nullptr},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh panel, so the copies value of 1 checked after a refusal is the
        // initial one and not left over from an earlier case.
        PrinterPanelState state = discovered({{"Lab", false, {}}, {"Office", true, {}}});
        const auto r = apply_print_settings(state, Json::parse(c.args), answering({}));
        if (c.error) {
            ASSERT_FALSE(r) << c.args;
            EXPECT_EQ(r.error(), c.error) << c.args;
            EXPECT_EQ(state.settings.copies, 1u) << c.args;  // nothing stored
            continue;
        }
        ASSERT_TRUE(r) << c.args << ": " << r.error();
        // The reply is the whole panel state, with its keys in alphabetical order and the printers
        // in discovery order. As refresh was not asked for, discovering stays false and the list
        // is unchanged.
        EXPECT_EQ(r->dump(), R"({"busy":false,"copies":999,"detail":"","discovering":false,"duplex":"shortEdge","grayscale":true,)"
                             R"("printer":"Lab","printers":[{"default":false,"name":"Lab"},{"default":true,"name":"Office"}],)"
                             R"("ready":true,"status":"idle"})");
    }
    PrinterPanelState state = discovered({{"Lab", false, {}}});
    // A null duplex is accepted and stands for the printer's own default.
    ASSERT_TRUE(apply_print_settings(state, Json::parse(R"({"duplex": null})"), answering({})));
    EXPECT_EQ(state.settings.duplex, platform::DuplexMode::PrinterDefault);
    // This discovery is started but deliberately not polled, so it is still pending when the next
    // call asks for another one and is refused.
    ASSERT_TRUE(apply_print_settings(state, Json::parse(R"({"refresh": true})"), answering({})));
    EXPECT_EQ(apply_print_settings(state, Json::parse(R"({"refresh": true})"), answering({})).error(),
              "printer discovery or submission is already active");
}

TEST(PrintPanel, StatusTextsAndTheirPlaceholders) {
    // Turns the absent text into "(none)", so that a status without a message can be compared like
    // the others.
    const auto text = [](PrintStatus::Kind kind, const char* detail) {
        const auto held = print_status_text(PrintStatus{kind, detail});
        return held ? held->english() : std::string("(none)");
    };
    EXPECT_EQ(text(PrintStatus::Kind::Idle, ""), "(none)");
    // A detail of blanks counts as no detail, which selects the sentence without a colon.
    EXPECT_EQ(text(PrintStatus::Kind::Submitted, "   "), "Print job submitted.");
    // Braces inside the detail must come out as they went in: text from the printing system is not
    // itself treated as a template.
    EXPECT_EQ(text(PrintStatus::Kind::Submitted, "request id is Lab-3 {error}"), "Print job submitted: request id is Lab-3 {error}");
    EXPECT_EQ(text(PrintStatus::Kind::Failed, "no paper"), "Print failed: no paper");
    EXPECT_EQ(text(PrintStatus::Kind::WorkerStopped, ""), "Print failed: the printing worker stopped.");
    EXPECT_EQ(text(PrintStatus::Kind::NoPrinters, ""), "No printers found. Configure a system printer or export a PDF.");
}

// The status line is one of the window's own texts: shown in a language
// whose table lacks it, its key is noted like every other such text.
TEST(PrintPanel, TheStatusLineIsNotedWhereTheTableLacksIt) {
    // Recording is a switch shared beyond this test, so it is turned off again at the end.
    record_untranslated(true);
    EXPECT_EQ(print_status_line(PrintStatus{PrintStatus::Kind::Failed, "no paper"}, UiLanguage::De), "Print failed: no paper");
    EXPECT_EQ(print_status_line(PrintStatus{PrintStatus::Kind::Idle, ""}, UiLanguage::De), std::nullopt);
    // The key is the template with {error} still in it, not the filled sentence, after the
    // language code and a tab. The list is compared whole, so the idle status must have noted
    // nothing.
    EXPECT_EQ(untranslated_keys(), std::vector<std::string>{"de\tPrint failed: {error}"});
    record_untranslated(false);
}

TEST(PrintRoad, SubmitsThePdfWithTheChosenSettingsAndAnnouncesTheOutcome) {
    std::optional<PrinterJobSettings> seen;
    std::size_t seen_bytes = 0;
    std::optional<OneShotSender<platform::PrintOutcome>> reply;
    UiHostCallbacks host;
    host.printer_discovery = answering({{"Lab", true, {}}});
    // Stands in for the printing worker. It captures the locals above by reference; they are
    // declared before the window and so outlive it. The sender is parked in reply, which keeps the
    // job pending until the test answers.
    host.print_submitter = [&](std::string pdf, const PrinterJobSettings& settings) {
        seen = settings;
        seen_bytes = pdf.size();
        auto [sender, receiver] = one_shot_channel<platform::PrintOutcome>();
        reply.emplace(std::move(sender));
        return receiver;
    };
    SpreadsheetUi ui = make_ui(std::move(host));
    ASSERT_TRUE(execute_ui_command(ui, "cell.set", Json{{"cell", "A1"}, {"input", "printed"}}));
    // No discovery has run yet, so no printer is selected and the job is refused before the
    // submitter is needed.
    EXPECT_EQ(submit_print_job(ui, Json::object()).error(), "Select an available printer in File > Print before submitting.");
    start_printer_enumeration(ui.print_panel, ui.host.printer_discovery);
    poll_printer_list(ui.print_panel);
    ui.print_panel.settings.copies = 3;
    const auto sent = submit_print_job(ui, Json::object());
    ASSERT_TRUE(sent) << sent.error();
    // Submitting returns at once with the job pending; the outcome comes later through the
    // channel.
    EXPECT_EQ((*sent)["pending"], true);
    EXPECT_EQ((*sent)["bytes"], seen_bytes);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->printer, "Lab");
    EXPECT_EQ(seen->copies, 3u);
    // While the job is pending the settings are locked, even for a value that is otherwise valid.
    EXPECT_EQ(apply_print_settings(ui.print_panel, Json{{"copies", 2}}, {}).error(),
              "wait for the active print submission before changing settings");
    reply->send({false, "out of paper"});
    // The same poll that takes printer lists also collects the print outcome, so a caller must go
    // on polling after a submission.
    poll_printer_list(ui.print_panel);
    EXPECT_EQ(ui.print_panel.status, (PrintStatus{PrintStatus::Kind::Failed, "out of paper"}));
}

// The file time is in seconds but the current time in milliseconds, hence the division by 1000.
// Units round down: 60 days are 8.57 weeks and give 8. 730 days still read as 23 months, and 731
// are the first to give 2 years. A time in the future (-500) or one that is not a number reads as
// just now.
TEST(FileViewTexts, RelativeTimesOfAFileModifiedSoMuchAgo) {
    const double now_ms = 2'000'000'000'000.0;
    const double day = 86400;
    struct Case {
        double ago;
        const char* text;
    } cases[] = {
        {59, "Just now"},           {61, "1 min ago"},          {3599, "59 min ago"},        {day + 1, "Yesterday"},
        {13 * day, "13 days ago"},  {14 * day, "2 weeks ago"},  {60 * day, "8 weeks ago"},   {61 * day, "2 months ago"},
        {730 * day, "23 months ago"}, {731 * day, "2 years ago"}, {-500, "Just now"},
    };
    for (const Case& c : cases) EXPECT_EQ(relative_time_text(now_ms / 1000 - c.ago, now_ms, UiLanguage::En), c.text) << c.ago;
    EXPECT_EQ(relative_time_text(std::nan(""), now_ms, UiLanguage::En), "Just now");
    // Counts are clamped to an unsigned 64-bit range: a negative one becomes 0 and 1e30 the
    // largest value. Every {n} in the text is replaced, not just the first.
    EXPECT_EQ(translate_count(UiLanguage::En, "{n} of {n}", -3), "0 of 0");
    EXPECT_EQ(translate_count(UiLanguage::En, "{n}", 1e30), "18446744073709551615");
}

TEST(FileViewTexts, TemplateBarsAndExportNames) {
    // Each row starts at 4 and wraps at 10, advancing by 4, 1 and 8 per bar: in the first row 4,
    // 8, then 12 gives 2. Bars are numbered from 1, the table's columns from 0.
    const int want[3][6] = {{4, 8, 2, 6, 0, 4}, {4, 5, 6, 7, 8, 9}, {4, 2, 0, 8, 6, 4}};
    for (int k = 0; k < 3; ++k)
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(template_bar_tenths(k, i), want[k][i - 1]) << k << " " << i;
    SpreadsheetUi ui = make_ui({});
    EXPECT_EQ(export_file_name(ui, "pdf"), "Book1.pdf");
    ui.engine.active_document()->title = "Q3 report.xlsx";
    // The title's own extension is replaced, not kept in front of the new one.
    EXPECT_EQ(export_file_name(ui, "csv"), "Q3 report.csv");
    // Without the desktop's save picker the export asks through the
    // window's own file dialog, with the name it proposes.
    EXPECT_TRUE(export_html_or_pdf(ui, "csv"));
    EXPECT_FALSE(ui.message_box);
    ASSERT_TRUE(ui.dialog);
    EXPECT_EQ(ui.dialog->kind, "fileChooser");
    // The purpose carries the format after the colon, so the dialog's answer can be matched to
    // this export.
    EXPECT_EQ(ui.dialog->values["purpose"], "export:csv");
    EXPECT_EQ(ui.dialog->values["name"], "Q3 report.csv");
}

// The question has side effects: with a changed workbook, window_may_close opens the saveChanges
// dialog and marks the window as closing. An untouched new workbook does not hold the window open.
TEST(FileViewView, ClosingAsksAboutEachChangedWorkbookInTurn) {
    SpreadsheetUi ui = make_ui({});
    EXPECT_TRUE(window_may_close(ui));
    ASSERT_TRUE(execute_ui_command(ui, "cell.set", Json{{"cell", "A1"}, {"input", "changed"}}));
    EXPECT_FALSE(window_may_close(ui));
    ASSERT_TRUE(ui.dialog);
    EXPECT_EQ(ui.dialog->kind, "saveChanges");
    EXPECT_TRUE(ui.closing_window);
    EXPECT_FALSE(window_may_close(ui));  // still waiting for the answer
    // The flag overrides the check although the workbook is still changed and the dialog
    // unanswered.
    ui.force_close = true;
    EXPECT_TRUE(window_may_close(ui));
}

}  // namespace kg::sheet::ui
