// The window's side of printing: the settings of the next job, the state of
// printer discovery and of a job in flight (each a channel the worker answers
// once, polled every frame without waiting), the texts of the print status,
// and the `ui.printSettings` command.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/one_shot.h"
#include "components/ui-desktop/language/translate.h"
#include "platform/print/print.h"

namespace kg::sheet::ui {

enum class UiLanguage : std::uint8_t;

// The settings of the next job (what the print submitter receives).
struct PrinterJobSettings {
    std::string printer;     // "": none chosen
    std::uint32_t copies = 1;  // 1..999
    bool grayscale = false;
    platform::DuplexMode duplex = platform::DuplexMode::PrinterDefault;
};

// The state of the last discovery or submission.
struct PrintStatus {
    enum class Kind : std::uint8_t {
        Idle, FindingPrinters, NoPrinters, DiscoveryFailed, Submitting, Submitted, Failed, WorkerStopped
    };
    Kind kind = Kind::Idle;
    std::string text;  // the receipt (Submitted) or the failure (Failed)
    friend bool operator==(const PrintStatus&, const PrintStatus&) = default;
};

using PrinterListReceiver = OneShotReceiver<std::vector<platform::PrinterInfo>>;
using PrintOutcomeReceiver = OneShotReceiver<platform::PrintOutcome>;
using PrinterDiscovery = std::function<PrinterListReceiver()>;

struct PrinterPanelState {
    std::optional<PrinterListReceiver> discovery;
    std::optional<PrintOutcomeReceiver> submission;
    PrintStatus status;
    PrinterJobSettings settings;
    std::vector<platform::PrinterInfo> printers;
    bool enumeration_started = false;
};

// Starts a discovery when nothing is pending; false otherwise.
bool start_printer_enumeration(PrinterPanelState& state, const PrinterDiscovery& discovery);
// Takes what the channels delivered; true while one is still pending (the
// caller asks for a repaint in 100 ms then).
bool poll_printer_list(PrinterPanelState& state);
// Keeps the job's channel when none is pending; hands it back otherwise.
std::optional<PrintOutcomeReceiver> store_print_submission(PrinterPanelState& state, PrintOutcomeReceiver receiver);
// Nothing pending, and the chosen printer is one of the listed ones.
bool printer_list_has_selected(const PrinterPanelState& state);
// The `ui.printSettings` command: members printer, copies, duplex,
// grayscale, refresh; {} only reads.
Result<Json, std::string> apply_print_settings(PrinterPanelState& state, const Json& args, const PrinterDiscovery& discovery);
Json printer_to_json(const platform::PrinterInfo& printer);
const char* print_status_name(PrintStatus::Kind kind);
const char* duplex_name(platform::DuplexMode mode);
// The status line, kept in English with its detail apart (the panel and the
// toast show it in the interface language); none for Idle.
std::optional<HeldText> print_status_text(const PrintStatus& status);
// The status line as the panel shows it in the language: one of the
// window's own texts, so a key the language's table lacks is noted while
// recording (`HeldText::shown`); none for Idle.
std::optional<std::string> print_status_line(const PrintStatus& status, UiLanguage language);

}  // namespace kg::sheet::ui
