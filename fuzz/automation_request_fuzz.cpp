// Requests of outside callers to the add-in's automation object: the
// object's Call(op, argsJson) on a fresh small deck of the simulated
// PowerPoint, as the MCP server sends it. Every request gets a reply object
// with "ok"; a refused one carries an error code and message. Files go to
// the application's memory store, so nothing reaches the disk but the
// add-in's log in a folder of this run, taken away as the process ends.
//
// Input: one byte choosing the operation, then the request's JSON text.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "fuzz/process_folder.h"
#include "platform/com/variant.h"
#include "sim/ppt/model.h"
#include "sim/ppt/sim_object.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/host/env.h"

namespace {

// Every operation but Export, ExportChartPng and RenderSlide, whose
// pictures go to the disk. New operations go at the end, so that the first bytes of the kept
// inputs keep choosing the operations they were found with.
constexpr std::array<std::string_view, 47> kOperations = {
    "Ping",          "ListPresentations", "InspectDocument", "InspectSlide",     "RunCommands",     "AddTextBox",
    "ReplaceText",   "MoveSlide",         "GoToSlide",       "DeleteSlide",      "DeleteShapes",    "AddSlide",
    "DuplicateSlide", "SetSlideHidden",   "AddShape",        "AddLine",          "InsertPicture",   "DuplicateShapes",
    "SetText",       "NewPresentation",   "OpenPresentation", "SavePresentation", "ClosePresentation", "GetSelection",
    "Select",        "InsertChart",       "SetChartProperty", "SetChartData",    "GetChartDocument", "NoSuchOperation",
    "ListCharts",    "CreateChart",       "PlaceChart",      "SetChartDocument", "SetChartProperties", "ObjectModel",
    "InsertTable",   "SetNotes",          "GetChartElements", "SameScale",       "UnlinkScale",     "LinkScaleOnSlide",
    "CopyCharts",    "SelectChart",       "ResetSpacing",    "SetSuggestTc",     "MissNextTakeover"};

void use_a_home_of_this_run() {
    static const kg::fuzz::ProcessFolder home("kg-fuzz-automation");
    static bool done = false;
    if (done) return;
    done = true;
    kg::addin::set_host_environment_for_tests(kg::addin::HostEnvironment{true, home.path(), home.path()});
}

}  // namespace

KG_FUZZ_TARGET(automation_request) {
    if (size == 0) return 0;
    use_a_home_of_this_run();
    auto app = kg::sim::ppt::SimApp::create();
    app->files = kg::sim::ppt::memory_files();
    auto pres = app->add_presentation();
    auto slide = app->add_slide(*pres, 1);
    app->add_slide(*pres, 2);
    auto box = app->add_shape(*slide, kg::sim::ppt::msoTextBox, 10, 10, 200, 40);
    box->text->runs[0].text = "Revenue grew";
    app->add_shape(*slide, kg::sim::ppt::msoAutoShape, 50, 100, 80, 80);
    kg::sim::ppt::add_table_shape(*app, *slide, 2, 3, 300, 100, 300, 60);  // shape id 4

    kg::addin::AutomationHost host;
    host.application = app->application();
    host.ui_thread_id = [] { return kg::addin::current_thread_id(); };
    host.signed_in = [] { return true; };

    const std::string_view op = kOperations[data[0] % kOperations.size()];
    const std::string_view request(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<kg::platform::com::Variant> args;
    args.emplace_back(kg::platform::com::make_bstr(op));
    args.emplace_back(kg::platform::com::make_bstr(request));
    const kg::Json reply = kg::addin::automation_invoke_by_name(host, "Call", args);
    KG_FUZZ_EXPECT(reply.is_object());
    KG_FUZZ_EXPECT(reply.contains("ok") && reply["ok"].is_boolean());
    if (reply["ok"] == false) {
        KG_FUZZ_EXPECT(reply["error"]["code"].is_string() && !reply["error"]["code"].get<std::string>().empty());
        KG_FUZZ_EXPECT(reply["error"]["message"].is_string());
    }
    KG_FUZZ_EXPECT(kg::dump_compact(reply).size() < (64u << 20));
    return 0;
}
