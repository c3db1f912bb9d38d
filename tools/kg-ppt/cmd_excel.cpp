// Charts fed from workbook files, through the add-in's Excel link:
// kg-ppt link DECK.pptx REF BOOK.xlsx SHEET!RANGE [--orientation rows|columns]:
//   the chart takes the range's values, number format and fills, and the
//   workbook gets the link's names (saved in place).
// kg-ppt refresh DECK.pptx [REF]: the linked charts (or one) read their
//   ranges again; a chart whose data did not change is not written.
#include <filesystem>

#include "base/ascii_text.h"
#include "platform/clock/clock.h"
#include "src-pptx-com-addin/excel-link/file_link.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "tools/kg-ppt/deck_file.h"
#include "tools/kg-ppt/excel_link_cmds.h"

namespace kg::cli {
namespace {

namespace excel = addin::excel;

// The deck's path is made absolute before its parent is taken, so a bare "deck.pptx" yields the
// current directory instead of an empty folder. When that fails the result is nullopt, and both
// commands pass it on as it is.
std::optional<std::string> deck_folder(const std::string& deck_path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(deck_path, ec);
    if (ec) return std::nullopt;
    return absolute.parent_path().string();
}

std::string now_text() { return excel::update_time_text(platform::system_clock().wall_now()); }

// A record without a document counts as a null one, and a missing field comes out as null, so the
// summary has the same five keys for a linked and an unlinked chart.
Json chart_summary(const std::string& ref, const Json& record) {
    const Json document = record.contains("document") ? record["document"] : Json(nullptr);
    auto value = [&](const char* key) { return document.is_object() && document.contains(key) ? document[key] : Json(nullptr); };
    return Json{{"chart_ref", ref},
                {"linked", excel::origin_is_excel(document)},
                {"origin", value("origin")},
                {"seriesData", value("seriesData")},
                {"legend", value("legend")}};
}

// Looks only at the text after the last dot, in lower case: "Q3.final.XLSX" gives "xlsx" and
// passes, while "book.xls" or a name without a dot does not.
bool has_spreadsheet_extension(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = kg::ascii_lower(std::string_view(path).substr(dot + 1));
    return ext == "xlsx" || ext == "xlsm" || ext == "xltx" || ext == "xltm";
}

int cmd_refresh(Args args) {
    if (args.empty() || args.size() > 2) return usage_error("refresh needs DECK.pptx and at most one chart ref");
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    std::vector<std::string> refs;
    // A ref named by the user goes into the list without the origin test that the scan below
    // applies.
    if (args.size() == 2) {
        refs.push_back(args[1]);
    } else {
        for (const auto& slide : deck->presentation->slides) {
            auto records = addin::read_slide_chart_records(deck->app->object_of(slide).get());
            // One unreadable slide ends the command here, before a chart has been refreshed or the
            // deck saved.
            if (!records) return fail(Error{"powerpoint", records.error().message});
            for (const auto& r : *records)
                if (excel::origin_is_excel(*r.document)) refs.push_back(addin::chart_ref_of_id(r.id));
        }
    }
    const auto folder = deck_folder(args[0]);
    Json charts = Json::array();
    bool any_written = false;
    bool any_failed = false;
    // A chart that fails does not stop the others: its entry carries the error and the loop goes
    // on.
    for (const auto& ref : refs) {
        auto r = excel::refresh_chart_from_workbook_file(app.get(), ref, now_text(), folder);
        Json entry = {{"chart_ref", ref}};
        if (r) {
            entry["updated"] = r->written;
            any_written = any_written || r->written;
        } else {
            entry["error"] = Json{{"code", r.error().code}, {"message", r.error().message}};
            warn(Error{r.error().code, "chart " + ref + ": " + r.error().message});
            any_failed = true;
        }
        // Read after the refresh, so the entry shows the chart as it now stands, even when its
        // refresh failed. An unreadable record just leaves these two keys out.
        if (auto record = addin::read_native_chart_record(app.get(), ref)) {
            Json summary = chart_summary(ref, *record);
            entry["seriesData"] = summary["seriesData"];
            entry["origin"] = summary["origin"];
        }
        charts.push_back(std::move(entry));
    }
    // One written chart is enough to save the deck, whatever happened to the rest. With three
    // charts, one written, one unchanged and one failed, the deck is saved, the JSON lists all
    // three and the exit code is 1.
    if (any_written)
        if (auto saved = save_deck(*deck->presentation, args[0]); !saved) return fail(saved.error());
    if (auto printed = print_json(Json{{"charts", std::move(charts)}}); printed != 0) return printed;
    return any_failed ? 1 : 0;
}

}  // namespace

// The size test comes first because args[2] must exist. Positions are counted on the raw
// arguments, so an --orientation placed before the workbook shifts it out of args[2] and the
// answer is false.
bool is_excel_link_request(const Args& args) {
    return args.size() >= 4 && has_spreadsheet_extension(args[2]);
}

int cmd_excel_link(Args args) {
    std::vector<std::string> operands;
    auto orientation = excel::LinkOrientation::Columns;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A trailing --orientation without a word is taken as an operand; after four real ones it
        // makes five, and the count check below rejects it.
        if (args[i] == "--orientation" && i + 1 < args.size()) {
            const std::string& word = args[++i];
            if (word == "rows") orientation = excel::LinkOrientation::Rows;
            else if (word == "columns") orientation = excel::LinkOrientation::Columns;
            else return usage_error("orientation must be rows or columns");
        } else {
            operands.push_back(args[i]);
        }
    }
    if (operands.size() != 4) return usage_error("link needs DECK.pptx REF BOOK.xlsx SHEET!RANGE");
    auto deck = open_deck(operands[0]);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    std::error_code ec;
    // From /work/decks, "../data/b.xlsx" becomes "/work/data/b.xlsx". The normalising is purely
    // textual and does not resolve symbolic links. If no absolute path can be formed, the call
    // below gets the path as typed.
    const std::string book = std::filesystem::absolute(operands[2], ec).lexically_normal().string();
    auto r = excel::link_chart_to_workbook_file(app.get(), operands[1], ec ? operands[2] : book, operands[3], orientation,
                                                now_text(), deck_folder(operands[0]));
    if (!r) return fail(r.error());
    if (auto saved = save_deck(*deck->presentation, operands[0]); !saved) return fail(saved.error());
    // The summary comes from the chart as read back, not from the request. The deck is already
    // saved by now, so an error here does not undo the link.
    auto record = addin::read_native_chart_record(app.get(), operands[1]);
    if (!record) return fail(Error{record.error().code, record.error().message});
    Json out = chart_summary(operands[1], *record);
    out["notes"] = excel::link_result_notes(r->mapping);
    out["fingerprint"] = r->mapping.fingerprint;
    return print_json(out);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("refresh", "DECK.pptx [REF]", "read linked charts' workbook ranges again", kg::cli::cmd_refresh)
