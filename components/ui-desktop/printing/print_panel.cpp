#include "components/ui-desktop/printing/print_panel.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/language/ui_language.h"

namespace kg::sheet::ui {

namespace {

using platform::DuplexMode;
using StatusKind = PrintStatus::Kind;

bool blank_receipt(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

bool start_printer_enumeration(PrinterPanelState& state, const PrinterDiscovery& discovery) {
    if (state.discovery || state.submission) return false;
    state.discovery = discovery ? discovery() : PrinterListReceiver();
    state.enumeration_started = true;
    state.status = {StatusKind::FindingPrinters, {}};
    return true;
}

bool poll_printer_list(PrinterPanelState& state) {
    if (state.discovery) {
        std::optional<std::vector<platform::PrinterInfo>> list;
        switch (state.discovery->try_receive(list)) {
            case PrinterListReceiver::State::Pending: break;
            case PrinterListReceiver::State::Disconnected:
                state.printers.clear();
                state.status = {StatusKind::DiscoveryFailed, {}};
                state.discovery.reset();
                break;
            case PrinterListReceiver::State::Delivered: {
                state.printers = std::move(*list);
                std::string& chosen = state.settings.printer;
                const auto named = [&](const platform::PrinterInfo& p) { return p.name == chosen; };
                if (std::none_of(state.printers.begin(), state.printers.end(), named)) {
                    const auto def = std::find_if(state.printers.begin(), state.printers.end(),
                                                  [](const platform::PrinterInfo& p) { return p.is_default; });
                    chosen = def != state.printers.end() ? def->name
                             : state.printers.empty()    ? std::string()
                                                         : state.printers.front().name;
                }
                state.status = {state.printers.empty() ? StatusKind::NoPrinters : StatusKind::Idle, {}};
                state.discovery.reset();
                break;
            }
        }
    }
    if (state.submission) {
        std::optional<platform::PrintOutcome> outcome;
        switch (state.submission->try_receive(outcome)) {
            case PrintOutcomeReceiver::State::Pending: break;
            case PrintOutcomeReceiver::State::Disconnected:
                state.status = {StatusKind::WorkerStopped, {}};
                state.submission.reset();
                break;
            case PrintOutcomeReceiver::State::Delivered:
                state.status = {outcome->ok ? StatusKind::Submitted : StatusKind::Failed, outcome->text};
                state.submission.reset();
                break;
        }
    }
    return state.discovery || state.submission;
}

std::optional<PrintOutcomeReceiver> store_print_submission(PrinterPanelState& state, PrintOutcomeReceiver receiver) {
    if (state.submission) return receiver;
    state.submission = std::move(receiver);
    state.status = {StatusKind::Submitting, {}};
    return std::nullopt;
}

bool printer_list_has_selected(const PrinterPanelState& state) {
    if (state.submission || state.discovery || state.printers.empty()) return false;
    return std::any_of(state.printers.begin(), state.printers.end(),
                       [&](const platform::PrinterInfo& p) { return p.name == state.settings.printer; });
}

Json printer_to_json(const platform::PrinterInfo& printer) {
    return Json{{"name", printer.name}, {"default", printer.is_default}};
}

const char* print_status_name(StatusKind kind) {
    switch (kind) {
        case StatusKind::Idle: return "idle";
        case StatusKind::FindingPrinters: return "findingPrinters";
        case StatusKind::NoPrinters: return "noPrinters";
        case StatusKind::DiscoveryFailed: return "discoveryFailed";
        case StatusKind::Submitting: return "submitting";
        case StatusKind::Submitted: return "submitted";
        case StatusKind::Failed: return "failed";
        case StatusKind::WorkerStopped: return "workerStopped";
    }
    return "idle";
}

const char* duplex_name(DuplexMode mode) {
    switch (mode) {
        case DuplexMode::Off: return "off";
        case DuplexMode::LongEdge: return "longEdge";
        case DuplexMode::ShortEdge: return "shortEdge";
        case DuplexMode::PrinterDefault: break;
    }
    return "printerDefault";
}

Result<Json, std::string> apply_print_settings(PrinterPanelState& state, const Json& args, const PrinterDiscovery& discovery) {
    if (!args.is_object()) return std::string("print settings must be an object");
    for (const auto& [name, value] : args.items())
        if (name != "printer" && name != "copies" && name != "duplex" && name != "grayscale" && name != "refresh")
            return std::string("unknown print setting; use printer, copies, duplex, grayscale or refresh");
    if (state.submission && !args.empty()) return std::string("wait for the active print submission before changing settings");
    PrinterJobSettings next = state.settings;
    if (const auto it = args.find("printer"); it != args.end()) {
        const bool listed = it->is_string() && std::any_of(state.printers.begin(), state.printers.end(), [&](const platform::PrinterInfo& p) {
                                return p.name == it->get_ref<const std::string&>();
                            });
        if (!listed) return std::string("printer must be a name from the discovered list");
        next.printer = it->get<std::string>();
    }
    if (const auto it = args.find("copies"); it != args.end()) {
        // A plain integer only: 2.0 is a float in the JSON text and refused.
        if (!it->is_number_integer() || it->get<std::int64_t>() < 1 || it->get<std::int64_t>() > 999)
            return std::string("copies must be an integer from 1 to 999");
        next.copies = static_cast<std::uint32_t>(it->get<std::int64_t>());
    }
    if (const auto it = args.find("duplex"); it != args.end()) {
        const std::string text = it->is_string() ? it->get<std::string>() : std::string();
        if (it->is_null() || text == "printerDefault") next.duplex = DuplexMode::PrinterDefault;
        else if (text == "off") next.duplex = DuplexMode::Off;
        else if (text == "longEdge") next.duplex = DuplexMode::LongEdge;
        else if (text == "shortEdge") next.duplex = DuplexMode::ShortEdge;
        else return std::string("duplex must be printerDefault, off, longEdge or shortEdge");
    }
    if (const auto it = args.find("grayscale"); it != args.end()) {
        if (!it->is_boolean()) return std::string("grayscale must be a boolean");
        next.grayscale = it->get<bool>();
    }
    if (const auto it = args.find("refresh"); it != args.end()) {
        if (!it->is_boolean()) return std::string("refresh must be a boolean");
        if (it->get<bool>() && !start_printer_enumeration(state, discovery))
            return std::string("printer discovery or submission is already active");
    }
    state.settings = next;
    Json printers = Json::array();
    for (const auto& p : state.printers) printers.push_back(printer_to_json(p));
    const bool has_text = state.status.kind == StatusKind::Submitted || state.status.kind == StatusKind::Failed;
    return Json{{"printer", state.settings.printer},
                {"copies", state.settings.copies},
                {"duplex", duplex_name(state.settings.duplex)},
                {"grayscale", state.settings.grayscale},
                {"printers", printers},
                {"busy", state.submission.has_value()},
                {"discovering", state.discovery.has_value()},
                {"ready", printer_list_has_selected(state)},
                {"status", print_status_name(state.status.kind)},
                {"detail", has_text ? state.status.text : std::string()}};
}

std::optional<HeldText> print_status_text(const PrintStatus& status) {
    const auto t = [](std::string key) { return HeldText::own(std::move(key)); };
    switch (status.kind) {
        case StatusKind::Idle: return std::nullopt;
        case StatusKind::FindingPrinters: return t("Finding printers\xE2\x80\xA6");
        case StatusKind::NoPrinters: return t("No printers found. Configure a system printer or export a PDF.");
        case StatusKind::DiscoveryFailed: return t("Printer discovery failed.");
        case StatusKind::Submitting: return t("Submitting print job\xE2\x80\xA6");
        case StatusKind::Submitted:
            if (blank_receipt(status.text)) return t("Print job submitted.");
            return HeldText::own("Print job submitted: {receipt}", {{"{receipt}", status.text}});
        case StatusKind::Failed: return HeldText::own("Print failed: {error}", {{"{error}", status.text}});
        case StatusKind::WorkerStopped: return t("Print failed: the printing worker stopped.");
    }
    return std::nullopt;
}

std::optional<std::string> print_status_line(const PrintStatus& status, UiLanguage language) {
    const auto text = print_status_text(status);
    if (!text) return std::nullopt;
    return text->shown(language);
}

}  // namespace kg::sheet::ui
