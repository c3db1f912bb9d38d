// Long texts printed in the machine's faces: a line of which only its start
// can show is shaped only so far, and prints the file that shaping every
// line whole prints.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "components/engine/tests/command_test_support.h"
#include "components/ui-desktop/theme/print_text_fonts.h"
#include "formats/pdf/pdf_writer.h"

namespace kg::sheet {
namespace {

namespace pdf = formats::pdf;

// The machine's shaper, shaping lines' starts alone or not, and the long
// lines asked of it whole (to measure or to draw).
class WatchedShaper final : public pdf::PdfTextShaper {
public:
    WatchedShaper(std::shared_ptr<MachinePdfTextShaper> machine, bool starts)
        : machine_(std::move(machine)), starts_(starts) {}
    std::optional<pdf::PdfShapedLine> shape(std::string_view utf8, const pdf::PdfTextFont& font) const override {
        note(utf8);
        return machine_->shape(utf8, font);
    }
    std::optional<float> shaped_width(std::string_view utf8, const pdf::PdfTextFont& font) const override {
        note(utf8);
        return machine_->shaped_width(utf8, font);
    }
    bool shapes_all_text(const pdf::PdfTextFont& font) const override { return machine_->shapes_all_text(font); }
    std::optional<pdf::PdfShapedLine> shape_start(std::string_view utf8, std::size_t bytes,
                                                  const pdf::PdfTextFont& font) const override {
        if (!starts_) return std::nullopt;
        return machine_->shape_start(utf8, bytes, font);
    }
    bool shaped_whole(const std::string& text) const {
        const std::lock_guard<std::mutex> hold(lock_);
        return whole_.contains(text);
    }

private:
    void note(std::string_view utf8) const {
        if (utf8.size() < 1000) return;
        const std::lock_guard<std::mutex> hold(lock_);
        whole_.emplace(utf8);
    }
    std::shared_ptr<MachinePdfTextShaper> machine_;
    bool starts_;
    mutable std::mutex lock_;
    mutable std::set<std::string> whole_;
};

// A text of about 32,000 characters beginning with `lead`, of words with
// kerned pairs and a letter beyond ASCII.
std::string long_text(const std::string& lead, const std::string& tail = "") {
    std::string text = lead;
    for (int i = 0; text.size() < 32'000; ++i)
        text += " AVAT Wave " + std::to_string(i) + " caf\xC3\xA9 To, y'all. fi";
    return text + tail;
}

struct Printed {
    std::string pdf;
    std::shared_ptr<WatchedShaper> shaper;
};

Printed print_long_texts(const std::shared_ptr<MachinePdfTextShaper>& machine, bool starts) {
    auto shaper = std::make_shared<WatchedShaper>(machine, starts);
    pdf::set_pdf_text_shaper(shaper);
    Engine engine = cmdtest::engine_with(new_workbook());
    const auto put = [&](const std::string& cell, const std::string& text) {
        const kg::Json args{{"range", cell}, {"values", kg::Json::array({kg::Json::array({text})})}};
        EXPECT_TRUE(cmdtest::run(engine, "range.setValues", args.dump()).ok()) << cell;
    };
    put("A1", long_text("left"));
    put("E3", long_text("right"));
    put("E5", long_text("centre"));
    put("A7", long_text("stopped"));
    put("C7", "x");
    put("A9", long_text("ideograph", "\xE4\xB8\xAD"));  // a character Carlito lacks
    put("A11", long_text("hebrew \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"));
    EXPECT_TRUE(cmdtest::run(engine, "home.alignRight", R"({"range":"E3"})").ok());
    EXPECT_TRUE(cmdtest::run(engine, "home.alignCenter", R"({"range":"E5"})").ok());
    const CmdResult result = cmdtest::run(engine, "file.exportPdf");
    pdf::set_pdf_text_shaper(nullptr);
    EXPECT_TRUE(result.ok());
    return Printed{result.ok() ? (*result)["base64"].get<std::string>() : std::string(), shaper};
}

TEST(PrintTextFonts, ALongLinesStartShapedAlonePrintsAsTheWholeLine) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    const Printed whole = print_long_texts(machine, false);
    const Printed starts = print_long_texts(machine, true);
    ASSERT_FALSE(whole.pdf.empty());
    EXPECT_TRUE(whole.pdf == starts.pdf) << "the same file, byte for byte";
    // Left-aligned lines that run off the page: shaped whole only when
    // starts are not shaped alone.
    for (const std::string& text : {long_text("left"), long_text("stopped")}) {
        EXPECT_TRUE(whole.shaper->shaped_whole(text));
        EXPECT_FALSE(starts.shaper->shaped_whole(text)) << text.substr(0, 10);
    }
    // The right-aligned line is placed by its whole width; a character the
    // face lacks, or one read right to left, keeps its line whole.
    for (const std::string& text : {long_text("right"), long_text("ideograph", "\xE4\xB8\xAD"),
                                    long_text("hebrew \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D")})
        EXPECT_TRUE(starts.shaper->shaped_whole(text)) << text.substr(0, 10);
}

}  // namespace
}  // namespace kg::sheet
