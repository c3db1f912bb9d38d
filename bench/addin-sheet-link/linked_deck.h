// The deck the Excel link's benchmarks run on: N slides, each with a title,
// two boxes and a native chart, the charts of the first `links` slides
// linked in turn to one range of `workbooks` workbooks open (and saved) in
// the simulated spreadsheet application.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/window/message_box.h"
#include "sim/excel/model.h"
#include "sim/ppt/model.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/excel-link/excel_commands.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"

namespace kg::bench {

// Built completely in its constructor, which reports failure through `error` instead of throwing:
// it stops at the first step that fails and leaves the deck partly filled, so a caller checks
// `error` before it uses anything else. The destructor runs in that case too and removes whatever
// files were named by then.
struct LinkedDeck {
    std::shared_ptr<sim::ppt::SimApp> app = sim::ppt::SimApp::create();
    platform::com::ComPtr<platform::com::IDispatch> app_obj;
    std::shared_ptr<sim::excel::SimExcel> xl = sim::excel::SimExcel::create();
    std::vector<sim::excel::WorkbookPtr> books;
    std::vector<std::filesystem::path> paths;
    std::vector<std::string> linked;  // the linked charts' refs, in slide order
    // Null when no chart was linked, as with `links` 0.
    sim::ppt::SlidePtr last;          // the slide of the last linked chart
    // Empty when the whole deck was built.
    std::string error;

    // `links` < 0: every chart linked.
    explicit LinkedDeck(int slides, int workbooks = 1, int links = -1) {
        for (int b = 0; b < workbooks; ++b) {
            auto book = xl->add_workbook();
            for (std::uint32_t c = 1; c < 4; ++c) xl->type_text(*book, 0, 0, c, "C" + std::to_string(c));
            for (std::uint32_t r = 1; r < 4; ++r) {
                xl->type_text(*book, 0, r, 0, "S" + std::to_string(r));
                // Each cell's value tells its place: row 2, column 3 holds 23. With the headings,
                // the block fills rows and columns 0 to 3, its corner cell left untyped.
                for (std::uint32_t c = 1; c < 4; ++c) xl->type_number(*book, 0, r, c, double(r * 10 + c));
            }
            // Listed before the save, so that the destructor also removes a file whose save
            // failed. The process id and the workbook's number keep the names of concurrent runs
            // and of one deck's workbooks apart.
            paths.push_back(std::filesystem::temp_directory_path() /
                            ("kg-bench-linked-deck-" + std::to_string(::getpid()) + "-" + std::to_string(b) + ".xlsx"));
            if (!xl->save_workbook(*book, paths.back().string())) {
                error = "the workbook was not saved";
                return;
            }
            books.push_back(book);
        }
        xl->publish();
        auto pres = app->add_presentation();
        app_obj = app->application();
        for (int s = 1; s <= slides; ++s) {
            auto slide = app->add_slide(*pres, std::size_t(s));
            app->add_shape(*slide, sim::ppt::msoTextBox, 40, 20, 880, 60)->name = "Title";
            app->add_shape(*slide, sim::ppt::msoAutoShape, 40, 400, 200, 80);
            app->add_shape(*slide, sim::ppt::msoAutoShape, 700, 400, 200, 80);
            addin::InsertOptions options;
            options.document = *chart::default_document_for_type("stackedBar");
            options.slide_index = s;
            auto chart = addin::insert_native_chart(app_obj.get(), options);
            if (!chart) {
                error = chart.error().message;
                return;
            }
            if (links >= 0 && s > links) continue;
            // With 3 workbooks, slides 1, 2, 3 take books 1, 2, 0; with 2, the even slides take
            // book 0, which is half of an even number of slides. `workbooks` must be at least 1
            // here, being the divisor.
            xl->active = std::size_t(s % workbooks);
            // The link call below is given no range, so the active workbook and this selection
            // must be set before it.
            xl->select(0, 0, 0, 3, 3);
            if (auto done = addin::excel::link_chart_to_excel(app_obj.get(), chart->chart_ref,
                                                              addin::excel::OrientationRequest::Columns);
                !done) {
                error = done.error().text;
                return;
            }
            linked.push_back(chart->chart_ref);
            last = slide;
        }
        (void)platform::window::take_message_boxes();
    }
    ~LinkedDeck() {
        xl->quit();
        // A benchmark may have deleted a workbook's file already; the error code overload keeps a
        // failed removal from throwing out of the destructor.
        std::error_code ignored;
        for (const std::filesystem::path& path : paths) std::filesystem::remove(path, ignored);
    }
    // A copy would share the spreadsheet application and the file paths, and the first one
    // destroyed would quit and delete them under the other.
    LinkedDeck(const LinkedDeck&) = delete;
    LinkedDeck& operator=(const LinkedDeck&) = delete;
};

}  // namespace kg::bench
