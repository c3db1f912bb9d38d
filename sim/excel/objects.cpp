// The simulated spreadsheet application's object model, and the model's
// operations.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "base/ascii_text.h"
#include "base/xml_escape.h"
#include "components/core/cell_ref.h"
#include "components/engine/cmd/support/edits/structural_edit.h"
#include "components/engine/io/formula_rewrites.h"
#include "components/engine/io/workbook_file.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/sheet_access.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/running_objects.h"
#include "platform/com/safearray.h"
#include "sim/excel/model.h"

namespace kg::sim::excel {
namespace {

namespace com = platform::com;
using com::Args;
using com::ComPtr;
using com::HRESULT;
using com::IDispatch;
using com::Members;
using com::MemberTable;
using com::VARIANT;

// Both are counts, so a 0-based row runs to 1048575 and a 0-based column to 16383. Checks on
// 1-based numbers therefore refuse with ">" and checks on 0-based ones with ">="; mixing the two
// lets one line too many through or loses the last one.
constexpr std::uint32_t kMaxRows = 1048576;
constexpr std::uint32_t kMaxColumns = 16384;
// The two answers Interior.Pattern can give: whatever pattern a fill has, other than none, reads
// as xlSolid.
constexpr std::int32_t xlNone = -4142;
constexpr std::int32_t xlSolid = 1;
// Range.Value's types: the values, or the block as an XML spreadsheet.
constexpr std::int32_t kValueDefault = 10;
constexpr std::int32_t kValueXmlSpreadsheet = 11;

// Writes over the slot without releasing what it held, so the slot must come in empty. Whatever v
// refers to (a string, an array, an object) goes to the caller of the member with it. Returning
// S_OK from here lets a member end in one "return ret(...)".
HRESULT ret(VARIANT* r, VARIANT v) {
    *r = v;
    return com::S_OK;
}
// The pointer o gives up its reference when this returns, so the variant has to carry a reference
// of its own to keep the object alive for the caller.
HRESULT ret_obj(VARIANT* r, ComPtr<IDispatch> o) { return ret(r, com::make_dispatch(o.get())); }

// An object whose members are given when it is made; every call is refused
// while the application is busy or the object's workbook is closed.
class Obj final : public com::DispatchObject {
public:
    using Alive = std::function<bool()>;
    // fill runs once, here, and is not kept; what stays is the table of members it registered.
    // Those members must therefore capture by value whatever they need later (the application, the
    // workbook, a block). An empty alive means that the object depends on no workbook, so just
    // quitting or a busy application refuses its calls.
    Obj(std::shared_ptr<SimExcel> app, std::string name, Alive alive, const std::function<void(Members<Obj>&)>& fill)
        : app_(std::move(app)), name_(std::move(name)), alive_(std::move(alive)) {
        Members<Obj> m;
        fill(m);
        table_ = m.build();
    }
    // The view points into name_, so it must not be kept longer than the object.
    std::string_view type_name() const override { return name_; }
    // A Range object's cells, for the members that take a range argument.
    WorkbookPtr range_book;
    // Filled in by range_object after construction and empty on any other kind of object. Goto and
    // Range(cell, cell) rely on that to tell a range from, say, a Worksheet passed in its place.
    std::vector<CellBlock> range_areas;
    const MemberTable& members() const override { return table_; }
    // A call is counted first, then shown to before_call, then handed to the base class. Refused
    // calls are thus counted too, and a test that looks at call_counts from its hook already finds
    // the present call in it.
    HRESULT Invoke(com::DISPID id, const com::GUID& iid, com::LCID lcid, std::uint16_t flags, com::DISPPARAMS* params,
                   VARIANT* result, com::EXCEPINFO* excep, std::uint32_t* arg_err) override {
        // Held for the whole call, the test's hook included. The mutex is recursive because the
        // hook, or code under it, may lock it again on the same thread, as calls_to() and
        // clear_calls() do.
        std::lock_guard lock(app_->model_mutex);
        const std::string key = name_ + "." + std::string(members().name_of(id));
        ++app_->call_counts[key];
        // This has to come before the base class's Invoke: a hook that calls quit() or closes the
        // workbook then changes the answer of this very call, as if the user had acted just before
        // it arrived.
        if (app_->before_call) app_->before_call(key);
        return DispatchObject::Invoke(id, iid, lcid, flags, params, result, excep, arg_err);
    }

protected:
    // The order decides which error is seen. quit() also marks the workbooks closed, so running()
    // is asked first; otherwise their objects would answer E_FAIL after a quit instead of
    // RPC_E_DISCONNECTED. Busy comes next, so a closed workbook's object answers
    // RPC_E_CALL_REJECTED for as long as the application is busy.
    HRESULT check_access(std::string_view) override {
        if (!app_->running()) return com::RPC_E_DISCONNECTED;
        if (app_->busy) return com::RPC_E_CALL_REJECTED;
        if (alive_ && !alive_()) return com::E_FAIL;
        return com::S_OK;
    }

private:
    std::shared_ptr<SimExcel> app_;
    std::string name_;
    Alive alive_;
    MemberTable table_;
};

// The one place where objects of the model are created, which is why range_object may cast the
// result back to Obj. adopt takes over the reference the new object starts with rather than adding
// a second one that nobody would release.
ComPtr<IDispatch> make(std::shared_ptr<SimExcel> app, std::string name, Obj::Alive alive,
                       const std::function<void(Members<Obj>&)>& fill) {
    return ComPtr<IDispatch>::adopt(new Obj(std::move(app), std::move(name), std::move(alive), fill));
}

// A collection that can do nothing but tell its size. The number is fixed when the object is made
// and does not follow later changes, and with no alive check it goes on answering after the
// workbook it was taken from is closed.
ComPtr<IDispatch> count_of(std::shared_ptr<SimExcel> app, double n) {
    return make(app, "Collection", {}, [n](Members<Obj>& m) {
        m.get("Count", [n](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(n)); });
    });
}

// Takes a 0-based column and builds the letters from the right. 0 gives "A" and 25 gives "Z"; 26
// gives "A" for the remainder 0, then 26 / 26 - 1 = 0 gives another "A", so "AA". The last column,
// 16383, comes out as "XFD".
std::string column_letters(std::uint32_t c) {
    std::string out;
    for (std::uint64_t v = c;;) {
        out.insert(out.begin(), char('A' + v % 26));
        if (v < 26) break;
        // The letters have no zero digit, hence the - 1: without it column 26 would read "BA"
        // instead of "AA".
        v = v / 26 - 1;
    }
    return out;
}

// A block of one cell gives "$B$2", a larger one "$B$2:$C$3". The row is widened to 64 bits before
// 1 is added, so the largest 32-bit row does not wrap round to 0.
std::string absolute_address(const CellBlock& b) {
    auto corner = [](std::uint32_t row, std::uint32_t column) {
        return "$" + column_letters(column) + "$" + std::to_string(std::uint64_t(row) + 1);
    };
    std::string out = corner(b.first_row, b.first_column);
    if (b.first_row != b.last_row || b.first_column != b.last_column) out += ":" + corner(b.last_row, b.last_column);
    return out;
}

// "B2", "$B$2:$E$9": one block; none for anything else.
std::optional<CellBlock> parse_block(std::string_view text, std::size_t sheet) {
    // Reads one corner into a 0-based row and column. "$" is skipped, so "$B$2" and "B2" read
    // alike. The limits of three letters and seven digits keep the sums small however long the
    // text is.
    auto cell = [](std::string_view t) -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
        std::uint64_t column = 0, row = 0;
        int letters = 0, digits = 0;
        for (char ch : t) {
            if (ch == '$') continue;
            if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
                // A letter after a digit ends the reading, so "B2C" is no cell.
                if (digits || ++letters > 3) return std::nullopt;
                // The column is counted from 1 here: "AA" gives 1, then 1 * 26 + 1 = 27, which
                // becomes the 0-based 26 on return. It is the reverse of column_letters.
                column = column * 26 + std::uint64_t(ascii_lower(ch) - 'a' + 1);
            } else if (ch >= '0' && ch <= '9') {
                if (++digits > 7) return std::nullopt;
                row = row * 10 + std::uint64_t(ch - '0');
            } else {
                return std::nullopt;
            }
        }
        // Both parts must be there and lie on the sheet: "B" and "12" fail for want of the other
        // part, "A0" for its row, and "XFE1" because its column is 16385, one past the last.
        if (!letters || !digits || row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) return std::nullopt;
        return std::pair{std::uint32_t(row - 1), std::uint32_t(column - 1)};
    };
    const auto colon = text.find(':');
    const auto a = cell(text.substr(0, colon));
    // Without a colon the one cell serves as both corners. With two colons, as in "A1:B2:C3", the
    // second part still holds a ":" and is refused by cell.
    const auto b = colon == std::string_view::npos ? a : cell(text.substr(colon + 1));
    if (!a || !b) return std::nullopt;
    // The corners may come in any order, but a CellBlock has its first row and column no greater
    // than its last: "C3:B2" gives rows 1 to 2 and columns 1 to 2. Code that computes last - first
    // + 1 in unsigned numbers depends on it.
    return CellBlock{sheet, std::min(a->first, b->first), std::min(a->second, b->second), std::max(a->first, b->first),
                     std::max(a->second, b->second)};
}

// A position with no stored cell and a cell that has a format but no value both give an empty
// VARIANT. For a text the result holds a newly made string, which the receiver has to release, as
// com::Variant does in block_values.
VARIANT cell_variant(const sheet::Cell* cell) {
    if (!cell) return VARIANT{};
    const auto& v = cell->value;
    switch (v.kind()) {
    case sheet::ValueKind::Number: return com::make_r8(v.as_number());
    case sheet::ValueKind::Text: return com::make_bstr(v.as_text());
    case sheet::ValueKind::Bool: return com::make_bool(v.as_bool());
    case sheet::ValueKind::Error: return com::make_error(static_cast<HRESULT>(0x800A07DA));  // #N/A as the host gives it
    default: return VARIANT{};
    }
}

// A block's values as the host's Value2 gives them: one cell's value, or a
// two-dimensional SAFEARRAY counted from 1.
HRESULT block_values(const SimWorkbook& wb, const CellBlock& b, VARIANT* r) {
    const auto& cells = wb.book.sheet(b.sheet).cells;
    // One cell answers with its plain value and not with a 1 by 1 array, so a caller has to be
    // ready for both shapes.
    if (b.first_row == b.last_row && b.first_column == b.last_column)
        return ret(r, cell_variant(cells.get(b.first_row, b.first_column)));
    const std::uint32_t rows = b.last_row - b.first_row + 1, columns = b.last_column - b.first_column + 1;
    // The product needs 64 bits: a whole sheet is 1048576 * 16384 = 2^34 cells, which in 32 bits
    // would come out as 0 and pass the limit. A block of more than four million cells is refused
    // before anything is allocated.
    if (std::uint64_t(rows) * columns > 4'000'000) return com::E_OUTOFMEMORY;
    // Each bound is the number of elements followed by the lowest index, so both dimensions count
    // from 1, rows first.
    const com::SAFEARRAYBOUND bounds[2] = {{rows, 1}, {columns, 1}};
    com::SAFEARRAY* sa = com::SafeArrayCreate(com::VT_VARIANT, 2, bounds);
    if (!sa) return com::E_OUTOFMEMORY;
    for (std::uint32_t i = 0; i < rows; ++i)
        for (std::uint32_t j = 0; j < columns; ++j) {
            // SafeArrayPutElement stores a copy, so the value made here is still owned by this
            // loop. The com::Variant wrapper releases it at the end of the pass; a bare VARIANT
            // would leak a string for each text cell.
            com::Variant v(cell_variant(cells.get(b.first_row + i, b.first_column + j)));
            const std::int32_t at[2] = {std::int32_t(i + 1), std::int32_t(j + 1)};
            com::SafeArrayPutElement(sa, at, v.get());
        }
    // The array is not destroyed here: it passes to the caller with the result, which releases it
    // by clearing the VARIANT.
    VARIANT out{};
    out.vt = com::VT_ARRAY | com::VT_VARIANT;
    out.parray = sa;
    return ret(r, out);
}

// The XML spreadsheet text's escape: & < > and '"' (its attributes are
// double-quoted).
std::string xml_escaped(std::string_view text) { return kg::xml_escaped(text, kg::XmlEscapeRules{.quote = true}); }

// Eight characters hold "#", six hex digits and the ending zero, so 0x1F gives "#00001F". A colour
// that is not given as RGB is written as black.
std::string xml_colour(const sheet::Color& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour.kind == sheet::Color::Kind::Rgb ? colour.rgb : 0u);
    return text;
}

// The block in the host's XML spreadsheet form (Value(11)): the styles its
// cells use (font, fill, number format), its cells' table, and the sheet's
// view options after it (the active cell moves them as the user clicks).
std::string xml_spreadsheet(const SimWorkbook& wb, const CellBlock& b, const std::vector<CellBlock>& selection) {
    const sheet::Sheet& s = wb.book.sheet(b.sheet);
    // A set, so a style shared by many cells is written once, and in order of its id, which gives
    // the same text for the same cells each time. Style 0 is left out here and in the cells below
    // alike; both places must agree, or a cell would name a style that the text does not define.
    std::set<std::uint32_t> used;
    for (std::uint32_t i = b.first_row; i <= b.last_row; ++i)
        for (std::uint32_t j = b.first_column; j <= b.last_column; ++j)
            if (const sheet::Cell* c = s.cells.get(i, j); c && c->style != 0) used.insert(c->style);
    std::string out = "<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n<Styles>\r\n";
    for (const std::uint32_t id : used) {
        const sheet::Style& style = wb.book.styles.get(id);
        char size[32];
        // %g drops needless zeros: 11 is written "11" and 10.5 stays "10.5".
        std::snprintf(size, sizeof size, "%g", double(style.font.size));
        out += "<Style ss:ID=\"s" + std::to_string(id) + "\"><Font ss:FontName=\"" + xml_escaped(style.font.name) +
               "\" ss:Size=\"" + size + "\" ss:Color=\"" + xml_colour(style.font.color) + "\"" +
               (style.font.bold ? " ss:Bold=\"1\"" : "") + (style.font.italic ? " ss:Italic=\"1\"" : "") + "/>";
        // Any pattern but none is written as a solid fill in the pattern's foreground colour, in
        // line with what Interior.Pattern answers.
        if (style.fill.pattern != sheet::FillPattern::None)
            out += "<Interior ss:Color=\"" + xml_colour(style.fill.fg) + "\" ss:Pattern=\"Solid\"/>";
        // "General" is what a style without this element stands for, so it is not written out.
        if (style.number_format() != "General") out += "<NumberFormat ss:Format=\"" + xml_escaped(style.number_format()) + "\"/>";
        out += "</Style>\r\n";
    }
    out += "</Styles>\r\n<Worksheet ss:Name=\"" + xml_escaped(s.name) + "\">\r\n<Table>\r\n";
    for (std::uint32_t i = b.first_row; i <= b.last_row; ++i) {
        out += "<Row>";
        for (std::uint32_t j = b.first_column; j <= b.last_column; ++j) {
            const sheet::Cell* c = s.cells.get(i, j);
            // A Cell element is written for empty positions too. The cells carry no index of their
            // own, so a reader finds the column by counting, and a skipped one would move all that
            // follow it to the left.
            out += "<Cell";
            if (c && c->style != 0) out += " ss:StyleID=\"s" + std::to_string(c->style) + "\"";
            out += ">";
            if (c) {
                const auto& v = c->value;
                char number[32];
                switch (v.kind()) {
                case sheet::ValueKind::Number:
                    // Seventeen significant digits are enough to read back the same double, at the
                    // price of longer texts: 0.1 is written as 0.10000000000000001.
                    std::snprintf(number, sizeof number, "%.17g", v.as_number());
                    out += std::string("<Data ss:Type=\"Number\">") + number + "</Data>";
                    break;
                case sheet::ValueKind::Text: out += "<Data ss:Type=\"String\">" + xml_escaped(v.as_text()) + "</Data>"; break;
                case sheet::ValueKind::Bool: out += std::string("<Data ss:Type=\"Boolean\">") + (v.as_bool() ? "1" : "0") + "</Data>"; break;
                case sheet::ValueKind::Error: out += "<Data ss:Type=\"Error\">#N/A</Data>"; break;
                default: break;
                }
            }
            out += "</Cell>";
        }
        out += "</Row>\r\n";
    }
    out += "</Table>\r\n<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><Selected/>";
    // This is the application's selection and not the block asked for, so two reads of an
    // unchanged block can differ when the user has clicked elsewhere between them. Row and column
    // are 0-based here: with B2 active both are 1.
    if (!selection.empty())
        out += "<Panes><Pane><Number>3</Number><ActiveRow>" + std::to_string(selection.front().first_row) + "</ActiveRow><ActiveCol>" +
               std::to_string(selection.front().first_column) + "</ActiveCol></Pane></Panes>";
    out += "</WorksheetOptions>\r\n</Worksheet>\r\n</Workbook>\r\n";
    return out;
}

// Declared ahead because the objects lead to one another: a range gives its rows, cells and
// worksheet, and these give ranges again. Callers use range_object, which also records the cells
// on the object; range_members alone would yield a range that Goto and Range(cell, cell) do not
// accept.
ComPtr<IDispatch> range_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::vector<CellBlock> areas);
ComPtr<IDispatch> range_members(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::vector<CellBlock> areas);

// The range a defined name's formula stands for ("='Q1'!$B$2:$E$9",
// "=Sheet1!A1"); none for anything else (a deleted range reads "#REF!").
std::optional<CellBlock> refers_to_block(const sheet::Workbook& book, std::string formula) {
    // Names are kept without the "=", but a formula may come with it, so both forms are taken.
    if (!formula.empty() && formula.front() == '=') formula.erase(0, 1);
    // The last "!" is the one that parts sheet from cells, since a quoted sheet name may hold one
    // itself: "'a!b'!$A$1" splits into 'a!b' and $A$1. For "#REF!" the sheet part is "#REF", which
    // is then looked up as a sheet name like any other.
    const auto bang = formula.rfind('!');
    if (bang == std::string::npos) return std::nullopt;
    std::string sheet = formula.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        std::string plain;
        // Takes off the outer quotes and turns each doubled apostrophe into one: 'Q''1' gives Q'1.
        // At the first of the pair the apostrophe is copied and the second is stepped over. The
        // test i + 2 < size keeps the closing quote from being taken for the second half of a
        // pair.
        for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
            plain += sheet[i];
            if (sheet[i] == '\'' && i + 2 < sheet.size() && sheet[i + 1] == '\'') ++i;
        }
        sheet = plain;
    }
    auto at = sheet::sheet_index_by_name(book, sheet);
    if (!at) return std::nullopt;
    return parse_block(formula.substr(bang + 1), *at);
}

// The first cell of the block speaks for all of it; mixed fills are not reported. The fill is
// looked up at each call, so an Interior taken earlier shows a colour set later.
ComPtr<IDispatch> interior_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, CellBlock b) {
    return make(app, "Interior", [wb] { return wb->open; }, [wb, b](Members<Obj>& m) {
        auto fill = [wb, b]() -> sheet::Fill {
            const sheet::Cell* c = wb->book.sheet(b.sheet).cells.get(b.first_row, b.first_column);
            return c ? wb->book.styles.get(c->style).fill : sheet::Fill{};
        };
        m.get("Pattern", [fill](Obj&, const Args&, VARIANT* r) {
            return ret(r, com::make_i4(fill().pattern == sheet::FillPattern::None ? xlNone : xlSolid));
        });
        m.get("Color", [fill](Obj&, const Args&, VARIANT* r) {
            const sheet::Fill f = fill();
            // A foreground that is not given as RGB, such as that of a cell with no stored fill,
            // reads as white.
            const std::uint32_t rgb = f.fg.kind == sheet::Color::Kind::Rgb ? f.fg.rgb : 0xFFFFFF;
            // The host's colour numbers hold red in the lowest byte.
            const std::uint32_t bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
            // The red and blue bytes have changed places: a fill of 0x112233 is answered as
            // 0x332211, that is 3351057, and as a double.
            return ret(r, com::make_r8(double(bgr)));
        });
    });
}

ComPtr<IDispatch> worksheet_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::size_t sheet);

// A block's rows (or columns): their count, and each one as a range.
ComPtr<IDispatch> range_lines(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, CellBlock b, bool rows) {
    return make(app, rows ? "Rows" : "Columns", [wb] { return wb->open; }, [app, wb, b, rows](Members<Obj>& m) {
        // Adding 1.0 turns the sum into a double, the form in which Count is answered. The number
        // is fixed when the object is made, as the block is.
        const double n = rows ? b.last_row - b.first_row + 1.0 : b.last_column - b.first_column + 1.0;
        m.get("Count", [n](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(n)); });
        m.method("Item", {com::p_i4()}, [app, wb, b, rows, n](Obj&, const Args& a, VARIANT* r) {
            const std::int32_t i = a.i4(0);
            if (i < 1 || i > n) return com::DISP_E_BADINDEX;
            // Starts from the whole block and narrows one direction, so the line keeps the block's
            // extent in the other. For B2:E9, Rows.Item(3) is B4:E4 (first_row 1 plus 2 gives the
            // 0-based row 3) and Columns.Item(2) is C2:C9.
            CellBlock line = b;
            if (rows) line.first_row = line.last_row = b.first_row + std::uint32_t(i - 1);
            else line.first_column = line.last_column = b.first_column + std::uint32_t(i - 1);
            return ret_obj(r, range_object(app, wb, {line}));
        });
    });
}

// areas must hold at least one block, since range_members reads the first without asking. The list
// goes in twice: a copy for the members' answers and, moved in last, the one on the object that
// other members read when this range is given to them as an argument.
ComPtr<IDispatch> range_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::vector<CellBlock> areas) {
    ComPtr<IDispatch> made = range_members(app, wb, areas);
    // A static cast is enough because make always creates an Obj. Where an object comes in from a
    // caller, a dynamic_cast is used instead, as it could be of any class.
    auto* obj = static_cast<Obj*>(made.get());
    obj->range_book = wb;
    obj->range_areas = std::move(areas);
    return made;
}

ComPtr<IDispatch> range_members(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::vector<CellBlock> areas) {
    // For a range of several areas the first one answers for position, size, values and formats;
    // Areas and Address alone look at the whole list.
    const CellBlock b = areas.front();
    return make(app, "Range", [wb] { return wb->open; }, [app, wb, areas, b](Members<Obj>& m) {
        m.get("Row", [b](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(b.first_row + 1.0)); });
        // Computed in doubles: a whole sheet has 2^34 cells, more than 32 bits can hold.
        m.get("Count", [b](Obj&, const Args&, VARIANT* r) {
            return ret(r, com::make_r8((b.last_row - b.first_row + 1.0) * (b.last_column - b.first_column + 1.0)));
        });
        m.get("Column", [b](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(b.first_column + 1.0)); });
        m.get("Rows", [app, wb, b](Obj&, const Args&, VARIANT* r) { return ret_obj(r, range_lines(app, wb, b, true)); });
        m.get("Columns", [app, wb, b](Obj&, const Args&, VARIANT* r) { return ret_obj(r, range_lines(app, wb, b, false)); });
        // Where the block lies on its sheet, in points (uniform cells).
        m.get("Left", [app, b](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(b.first_column * app->column_width_pt)); });
        // The 0-based row is also the number of rows above it: row 4 has first_row 3, and with
        // rows of 15 points its top is at 45. The size is read from the application at each call,
        // so a test may change it after the range was taken.
        m.get("Top", [app, b](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(b.first_row * app->row_height_pt)); });
        // B2:E9 is four columns wide, which at 48 points each gives 192.
        m.get("Width", [app, b](Obj&, const Args&, VARIANT* r) {
            return ret(r, com::make_r8((b.last_column - b.first_column + 1.0) * app->column_width_pt));
        });
        m.get("Height", [app, b](Obj&, const Args&, VARIANT* r) {
            return ret(r, com::make_r8((b.last_row - b.first_row + 1.0) * app->row_height_pt));
        });
        m.get("Areas", [app, areas](Obj&, const Args&, VARIANT* r) { return ret_obj(r, count_of(app, double(areas.size()))); });
        // The areas are joined by commas in their order, as in "$A$1,$C$3:$D$4". The separator
        // goes in front of an area when text already holds something, so none is left at either
        // end.
        m.get("Address", [areas](Obj&, const Args&, VARIANT* r) {
            std::string text;
            for (const auto& a : areas) text += (text.empty() ? "" : ",") + absolute_address(a);
            return ret(r, com::make_bstr(text));
        });
        m.get("Worksheet", [app, wb, b](Obj&, const Args&, VARIANT* r) { return ret_obj(r, worksheet_object(app, wb, b.sheet)); });
        m.get("Value2", [wb, b](Obj&, const Args&, VARIANT* r) { return block_values(*wb, b, r); });
        // Value(type): the values as Value2 gives them (no type, or 10), or
        // (11) the block as an XML spreadsheet text, its cells' formats with it.
        m.get("Value", [app, wb, b](Obj&, const Args& a, VARIANT* r) {
            // A missing argument means the plain values. The -1 handed to i4 matches neither type,
            // so an argument that yields it ends in E_INVALIDARG rather than passing for one of
            // them.
            const std::int32_t type = a.present(0) ? a.i4(0, -1) : kValueDefault;
            if (type == kValueDefault) return block_values(*wb, b, r);
            if (type != kValueXmlSpreadsheet) return com::E_INVALIDARG;
            return ret(r, com::make_bstr(xml_spreadsheet(*wb, b, app->selection)));
        }, {com::p_any(true)});
        m.get("NumberFormat", [wb, b](Obj&, const Args&, VARIANT* r) {
            const auto& book = wb->book;
            // Unset until the first cell has been seen, then the format the cells so far have in
            // common. The first one that differs ends the search with null. A position with no
            // stored cell counts as "General", so a date next to an empty, unformatted cell is
            // already a mixed block.
            std::optional<std::string> shared;
            for (std::uint32_t i = b.first_row; i <= b.last_row; ++i)
                for (std::uint32_t j = b.first_column; j <= b.last_column; ++j) {
                    const sheet::Cell* c = book.sheet(b.sheet).cells.get(i, j);
                    const std::string f = c ? book.styles.get(c->style).number_format() : "General";
                    if (shared && *shared != f) return ret(r, com::make_null());  // mixed formats
                    shared = f;
                }
            return ret(r, com::make_bstr(shared.value_or("General")));
        });
        m.get("Interior", [app, wb, b](Obj&, const Args&, VARIANT* r) { return ret_obj(r, interior_object(app, wb, b)); });
        m.get("Cells", [app, wb, b](Obj&, const Args& a, VARIANT* r) {
            const std::int64_t i = a.i4(0), j = a.i4(1);
            // Counted from the block's first corner, and free to leave the block: from B2:C3,
            // Cells(4, 1) is 1 + 4 - 1 = 4, which is B5. In 64 bits a large argument cannot wrap
            // round to a valid row.
            const std::int64_t row = std::int64_t(b.first_row) + i - 1, column = std::int64_t(b.first_column) + j - 1;
            if (i < 1 || j < 1 || row >= kMaxRows || column >= kMaxColumns) return com::DISP_E_BADINDEX;
            const CellBlock cell{b.sheet, std::uint32_t(row), std::uint32_t(column), std::uint32_t(row), std::uint32_t(column)};
            return ret_obj(r, range_object(app, wb, {cell}));
        }, {com::p_i4(), com::p_i4()});
    });
}

ComPtr<IDispatch> worksheet_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::size_t sheet) {
    // The object holds the sheet's position and not its name. It stays usable when the sheet is
    // renamed; once delete_sheet has removed an earlier tab it answers for the sheet now at that
    // position, or fails if there is none.
    return make(app, "Worksheet", [wb, sheet] { return wb->open && sheet < wb->book.sheet_count(); },
                [app, wb, sheet](Members<Obj>& m) {
                    m.get("Name", [wb, sheet](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr(wb->book.sheet(sheet).name)); });
                    // Range("B2:C3"), or Range(cell, cell): the block between two cells of this sheet.
                    m.method("Range", {com::p_any(), com::p_any(true)}, [app, wb, sheet](Obj&, const Args& a, VARIANT* r) {
                        if (a[0].vt == com::VT_BSTR) {
                            auto block = parse_block(a.text(0), sheet);
                            if (!block) return com::E_INVALIDARG;
                            return ret_obj(r, range_object(app, wb, {*block}));
                        }
                        // Accepts an argument when it is a range of this model, from the same
                        // workbook and the same sheet; anything else gives null. The pointer leads
                        // into the argument's own object, which the caller holds for the length of
                        // the call, so it must not be captured by the range that is made.
                        auto corner = [&](std::size_t i) -> const CellBlock* {
                            auto* o = a.present(i) && a[i].vt == com::VT_DISPATCH ? dynamic_cast<Obj*>(a[i].pdispVal) : nullptr;
                            if (!o || o->range_book != wb || o->range_areas.empty() || o->range_areas.front().sheet != sheet) return nullptr;
                            return &o->range_areas.front();
                        };
                        const CellBlock* c1 = corner(0);
                        // Range(cell) without a second argument is that cell's own block. A second
                        // argument that is there but does not fit gives null and fails the call
                        // instead of being passed over.
                        const CellBlock* c2 = a.present(1) ? corner(1) : c1;
                        if (!c1 || !c2) return com::E_INVALIDARG;
                        // The smallest block that covers both arguments, whole blocks included:
                        // B2:C3 with E1 gives rows 0 to 2 and columns 1 to 4, which is B1:E3.
                        const CellBlock block{sheet, std::min(c1->first_row, c2->first_row), std::min(c1->first_column, c2->first_column),
                                              std::max(c1->last_row, c2->last_row), std::max(c1->last_column, c2->last_column)};
                        return ret_obj(r, range_object(app, wb, {block}));
                    });
                    m.method("Cells", {com::p_i4(), com::p_i4()}, [app, wb, sheet](Obj&, const Args& a, VARIANT* r) {
                        const std::int64_t row = a.i4(0), column = a.i4(1);
                        // Row and column are 1-based here, so 1048576 and 16384 are still valid.
                        // Held in 64 bits, they are compared with the unsigned limits as signed
                        // numbers.
                        if (row < 1 || column < 1 || row > kMaxRows || column > kMaxColumns) return com::DISP_E_BADINDEX;
                        const CellBlock cell{sheet, std::uint32_t(row - 1), std::uint32_t(column - 1), std::uint32_t(row - 1),
                                             std::uint32_t(column - 1)};
                        return ret_obj(r, range_object(app, wb, {cell}));
                    });
                });
}

ComPtr<IDispatch> names_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb) {
    // A Name object remembers its text and looks the entry up afresh at each call. Adding and
    // deleting names moves the entries about, so a kept position or iterator could end up at a
    // different name.
    auto name_object = [app, wb](std::string name) {
        auto find_name = [wb, name]() { return std::find_if(wb->book.names.begin(), wb->book.names.end(),
                                                            [&](const auto& n) { return n.name == name; }); };
        // This check is what allows the members below to use the result of find() without testing
        // it: a name that is gone fails here with E_FAIL before a member runs. It holds for the
        // rest of the call because the model's mutex is held throughout.
        return make(app, "Name", [wb, name] { return wb->open && std::any_of(wb->book.names.begin(), wb->book.names.end(),
                                                                            [&](const auto& n) { return n.name == name; }); },
                    [app, wb, name, find_name](Members<Obj>& m) {
                        auto find = find_name;
                        m.get("RefersToRange", [app, wb, find](Obj&, const Args&, VARIANT* r) {
                            auto block = refers_to_block(wb->book, find()->formula);
                            // A name may stand for a constant, a formula or cells that were
                            // deleted; it still exists then, but has no range to give.
                            if (!block) return com::E_FAIL;
                            return ret_obj(r, range_object(app, wb, {*block}));
                        });
                        m.get("Name", [wb, name](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr(name)); });
                        m.get("RefersTo", [find](Obj&, const Args&, VARIANT* r) {
                            std::string f = find()->formula;
                            // Puts back the "=" that the model leaves off, so "Sheet1!$A$1" is
                            // answered as "=Sheet1!$A$1". An empty formula reads "=".
                            if (f.empty() || f.front() != '=') f.insert(f.begin(), '=');
                            return ret(r, com::make_bstr(f));
                        });
                        m.method("Delete", {}, [wb, find](Obj&, const Args&, VARIANT*) {
                            // The position is taken as a number first, since the entry is then
                            // removed through the editable list, which is a different object from
                            // the one searched. Further calls on this Name fail in its alive
                            // check.
                            const auto at = find() - wb->book.names.begin();
                            auto names = wb->book.names.edit();
                            names.list().erase(names.list().begin() + at);
                            return com::S_OK;
                        });
                    });
    };
    return make(app, "Names", [wb] { return wb->open; }, [wb, name_object](Members<Obj>& m) {
        m.get("Count", [wb](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_i4(std::int32_t(wb->book.names.size()))); });
        // A text is compared exactly, upper and lower case included; anything else is read as a
        // position counted from 1. Both kinds of miss answer E_INVALIDARG, unlike Worksheets and
        // Workbooks, which answer DISP_E_BADINDEX.
        m.method("Item", {com::p_any()}, [wb, name_object](Obj&, const Args& a, VARIANT* r) {
            const VARIANT& key = a[0];
            if (key.vt == com::VT_BSTR) {
                const std::string wanted = a.text(0);
                for (const auto& n : wb->book.names)
                    if (n.name == wanted) return ret_obj(r, name_object(n.name));
                return com::E_INVALIDARG;
            }
            const std::int32_t i = a.i4(0);
            if (i < 1 || std::size_t(i) > wb->book.names.size()) return com::E_INVALIDARG;
            return ret_obj(r, name_object(wb->book.names[std::size_t(i) - 1].name));
        });
        m.method("Add", {com::p_bstr(), com::p_bstr()}, [wb, name_object](Obj&, const Args& a, VARIANT* r) {
            const std::string name = a.text(0);
            if (name.empty()) return com::E_INVALIDARG;
            // Adding a name that exists replaces it, so at most one workbook-wide entry of that
            // spelling remains. Names scoped to a sheet are left as they are.
            wb->book.names.erase_if([&](const sheet::DefinedName& n) { return !n.scope && n.name == name; });
            sheet::DefinedName n;
            n.name = name;
            // The model keeps a name's formula without its "=", as files hold it.
            n.formula = a.text(1);
            if (!n.formula.empty() && n.formula.front() == '=') n.formula.erase(0, 1);
            // Names added through the object model are hidden ones; there is no argument to choose
            // otherwise.
            n.hidden = true;
            wb->book.names.push_back(std::move(n));
            return ret_obj(r, name_object(name));
        });
    });
}

// The object shares ownership of the workbook, so its data stays in memory after a close, but the
// open flag makes each call fail from then on. Keep to that flag when adding members: whether the
// pointer is set tells nothing.
ComPtr<IDispatch> workbook_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb) {
    return make(app, "Workbook", [wb] { return wb->open; }, [app, wb](Members<Obj>& m) {
        m.get("Name", [wb](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr(wb->name())); });
        m.get("FullName", [wb](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr(wb->full_name)); });
        m.get("Names", [app, wb](Obj&, const Args&, VARIANT* r) { return ret_obj(r, names_object(app, wb)); });
        m.get("Application", [app](Obj&, const Args&, VARIANT* r) { return ret_obj(r, app->application()); });
        m.method("Activate", {}, [app, wb](Obj&, const Args&, VARIANT*) {
            // The position is searched for at each call because it moves down when an earlier
            // workbook closes.
            for (std::size_t i = 0; i < app->workbooks.size(); ++i)
                if (app->workbooks[i] == wb) app->active = i;
            return com::S_OK;
        });
        m.method("Worksheets", {com::p_any()}, [app, wb](Obj&, const Args& a, VARIANT* r) {
            if (a[0].vt == com::VT_BSTR) {
                auto at = sheet::sheet_index_by_name(wb->book, a.text(0));
                if (!at) return com::DISP_E_BADINDEX;
                return ret_obj(r, worksheet_object(app, wb, *at));
            }
            const std::int32_t i = a.i4(0);
            if (i < 1 || std::size_t(i) > wb->book.sheet_count()) return com::DISP_E_BADINDEX;
            return ret_obj(r, worksheet_object(app, wb, std::size_t(i) - 1));
        });
        m.method("Save", {}, [app, wb](Obj&, const Args&, VARIANT*) {
            // Saves under the present full name. A new "Book1" has no spreadsheet extension, so
            // save_workbook refuses it and the caller gets E_FAIL; the reason itself does not
            // cross this border.
            return app->save_workbook(*wb) ? com::S_OK : com::E_FAIL;
        });
        // The optional argument is accepted so that callers may pass one, but it is not read:
        // nothing is saved on closing. Later calls on this object then answer E_FAIL.
        m.method("Close", {com::p_any(true)}, [app, wb](Obj&, const Args&, VARIANT*) {
            app->close_workbook(wb);
            return com::S_OK;
        });
    });
}

}  // namespace

// Both kinds of slash count as separators. A name with neither, such as "Book1", is returned
// whole.
std::string SimWorkbook::name() const {
    const auto at = full_name.find_last_of("\\/");
    return at == std::string::npos ? full_name : full_name.substr(at + 1);
}

// With nothing selected the first sheet counts as the active one, so callers get an index in any
// case.
std::size_t SimExcel::active_sheet() const { return selection.empty() ? 0 : selection.front().sheet; }

double SimExcel::pixels_per_point() const {
    // At least 96, also when no window exists yet to ask. The result is used as a divisor in
    // visible_block and cell_at_screen and must not become 0.
    const std::int32_t dpi = std::max(platform::window::GetDpiForWindow(main_window_), 96);
    // A point is 1/72 inch: at 96 dpi and 100 % zoom this is 96 / 72, about 1.33 pixels, and at
    // 150 % it is 2.
    return zoom / 100 * dpi / 72;
}

std::int32_t SimExcel::pane_count() const { return frozen_rows ? 2 : 1; }

std::int32_t SimExcel::points_to_screen(double points, bool vertical, std::int32_t pane) {
    const platform::window::Rect frame = platform::window::GetWindowRect(main_window()).value_or(platform::window::Rect{});
    // The frozen pane (the first of two) never scrolls down.
    const bool frozen_pane = frozen_rows && pane == 1;
    // The part of the sheet hidden above or to the left, in points. Columns scroll alike in both
    // panes.
    const double scrolled = vertical ? (frozen_pane ? 0 : scroll_row * row_height_pt) : scroll_column * column_width_pt;
    const double origin = vertical ? frame.top + grid_top_px : frame.left + grid_left_px;
    // With the window at 0, the grid at 180 and two rows of 15 points scrolled away, the vertical
    // position 45 lies (45 - 30) * 96 / 72 = 20 pixels below the grid's corner, at 200. A point
    // that is scrolled out of view still gets a position, above or left of the grid.
    return std::int32_t(std::lround(origin + (points - scrolled) * pixels_per_point()));
}

CellBlock SimExcel::visible_block(std::int32_t pane) {
    const platform::window::Rect frame = platform::window::GetWindowRect(main_window()).value_or(platform::window::Rect{});
    const double k = pixels_per_point();
    // Counts the rows that fit whole, after the grid's offset and 40 pixels at the bottom are
    // taken off. With the starting values that is (800 - 180 - 40) / 20 = 29 rows, and across
    // (1280 - 30 - 20) / 64, rounded down to 19 columns. At least one of each is kept, so the - 1
    // below cannot wrap however small the window is.
    const double rows = std::max(1.0, std::floor((frame.bottom - frame.top - grid_top_px - 40) / (row_height_pt * k)));
    const double columns = std::max(1.0, std::floor((frame.right - frame.left - grid_left_px - 20) / (column_width_pt * k)));
    const auto last_column = std::min<std::uint32_t>(scroll_column + std::uint32_t(columns) - 1, kMaxColumns - 1);
    if (frozen_rows && pane == 1) return {active_sheet(), 0, scroll_column, frozen_rows - 1, last_column};
    // scroll_row counts from below the frozen rows, so both are added. points_to_screen takes off
    // scroll_row alone, which puts this row exactly below the frozen ones; the two must be changed
    // together.
    const std::uint32_t first_row = frozen_rows + scroll_row;
    // The frozen rows use up part of the height. Where they fill all of it the difference would be
    // 0 or less, and turning that into an unsigned number would give a wrong or huge row.
    const double below = std::max(1.0, rows - frozen_rows);
    return {active_sheet(), first_row, scroll_column, std::min<std::uint32_t>(first_row + std::uint32_t(below) - 1, kMaxRows - 1),
            last_column};
}

std::optional<CellBlock> SimExcel::cell_at_screen(std::int32_t x, std::int32_t y) {
    const double k = pixels_per_point();
    // The panes are tried in turn, because the same point on the screen means a different row in
    // each once the lower one has scrolled. A pane's answer counts just when the cell is among
    // those it shows.
    for (std::int32_t pane = 1; pane <= pane_count(); ++pane) {
        const CellBlock view = visible_block(pane);
        // Undoes points_to_screen: the position of point 0 is where the sheet's edge would lie
        // under this pane's scrolling, possibly off the screen. With the starting values x = 100
        // gives (100 - 30) / 64, column 1, and y = 225 gives (225 - 180) / 20, row 2: the cell B3.
        const double column = std::floor((x - points_to_screen(0, false, pane)) / (column_width_pt * k));
        const double row = std::floor((y - points_to_screen(0, true, pane)) / (row_height_pt * k));
        // Compared while still doubles: a point above or left of the sheet gives a negative
        // number, which must be turned away before the conversion to unsigned below.
        if (row < view.first_row || column < view.first_column || row > view.last_row || column > view.last_column) continue;
        const auto r = std::uint32_t(row), c = std::uint32_t(column);
        return CellBlock{active_sheet(), r, c, r, c};
    }
    return std::nullopt;
}

// The constructor is private, which make_shared could not reach. The model has to be owned by a
// shared_ptr from the start, since application() and sync_running_objects() call
// shared_from_this().
std::shared_ptr<SimExcel> SimExcel::create(platform::Clock& clock) { return std::shared_ptr<SimExcel>(new SimExcel(clock)); }

platform::window::Hwnd SimExcel::main_window() {
    // Made when somebody first needs it, so a test can set window_rect beforehand; a change to it
    // afterwards has no effect on the window.
    if (!main_window_) {
        platform::window::WindowDesc desc;
        desc.class_name = "XLMAIN";
        desc.title = "Excel";
        desc.style = platform::window::WS_VISIBLE;
        desc.rect = window_rect;
        main_window_ = platform::window::CreateWindow(desc);
    }
    return main_window_;
}

void SimExcel::publish() {
    if (published_) return;
    // Set before the tables are filled, because sync_running_objects() does nothing while it is
    // false.
    published_ = true;
    (void)main_window();
    auto app = application();
    active_cookie_ = com::RegisterActiveObject("Excel.Application", app.get());
    sync_running_objects();
}

// Registrations go first, so nobody can look up an object of an application that is already
// ending. After that running_ turns all objects handed out so far to RPC_E_DISCONNECTED, and the
// workbooks are marked closed and dropped. No "close" events are recorded for them.
void SimExcel::quit() {
    for (const auto& [name, cookie] : running_cookies_) com::RevokeRunningObject(cookie);
    running_cookies_.clear();
    if (active_cookie_) com::RevokeActiveObject(active_cookie_);
    active_cookie_ = 0;
    published_ = false;
    running_ = false;
    for (const auto& wb : workbooks) wb->open = false;
    workbooks.clear();
    if (main_window_) platform::window::DestroyWindow(main_window_);
    main_window_ = 0;
}

// A workbook is in the table under its full name once it has been saved
// (an unsaved "Book1" has no file moniker).
void SimExcel::sync_running_objects() {
    // Brings the table in line with the open workbooks in two passes: entries whose name no
    // workbook has any more are revoked, then names not yet listed are registered. A workbook
    // saved under a new path thus loses its old entry and gains a new one. It must be called after
    // the list or a full name has changed, not before.
    if (!published_) return;
    for (auto it = running_cookies_.begin(); it != running_cookies_.end();) {
        const bool open = std::any_of(workbooks.begin(), workbooks.end(), [&](const WorkbookPtr& w) { return w->full_name == it->first; });
        if (open) {
            ++it;
        } else {
            com::RevokeRunningObject(it->second);
            it = running_cookies_.erase(it);
        }
    }
    auto self = shared_from_this();
    for (const auto& wb : workbooks) {
        // A name with a slash or backslash in it is taken for a saved file's path.
        if (wb->full_name.find_first_of("\\/") == std::string::npos) continue;
        const bool listed = std::any_of(running_cookies_.begin(), running_cookies_.end(), [&](const auto& e) { return e.first == wb->full_name; });
        if (listed) continue;
        auto object = workbook_object(self, wb);
        running_cookies_.emplace_back(wb->full_name, com::RegisterRunningObject(wb->full_name, object.get()));
    }
}

// Null when no workbook is open, as active is then 0 and the list is empty; callers have to test
// for it.
WorkbookPtr SimExcel::active_workbook() const { return active < workbooks.size() ? workbooks[active] : nullptr; }

WorkbookPtr SimExcel::add_workbook() {
    auto wb = std::make_shared<SimWorkbook>();
    // The number goes up with each new workbook and is not given again: after Book1 is closed the
    // next one is Book2.
    wb->full_name = "Book" + std::to_string(next_book_++);
    wb->book = sheet::new_workbook();
    workbooks.push_back(wb);
    active = workbooks.size() - 1;
    // The selection belongs to the application and not to a workbook, so it is set back to A1 of
    // the first sheet for the new one.
    selection = {CellBlock{}};
    return wb;
}

Result<WorkbookPtr> SimExcel::open_workbook(const std::string& path) {
    const auto kind = sheet::io::file_kind_from_extension(path);
    if (kind != sheet::io::WorkbookFileKind::Xlsx) return Error{"not_a_workbook", path + " is not a spreadsheet package"};
    // Asked before the check on equal names below, which would otherwise refuse a workbook because
    // of itself. The workbook is made active without reading the file again, and the selection and
    // the event log stay as they were.
    for (std::size_t i = 0; i < workbooks.size(); ++i)
        if (workbooks[i]->full_name == path) {
            active = i;
            return workbooks[i];
        }
    // The host holds one workbook of a name: the same file name from another
    // folder is refused while the first is open.
    for (const auto& open : workbooks)
        if (ascii_iequals(open->name(), SimWorkbook{path, {}, true}.name()))
            return Error{"same_name", "A document with the name '" + open->name() +
                                          "' is already open. You cannot open two documents with the same name."};
    // Read before anything in the model changes, so a file that cannot be read leaves the list,
    // the active workbook and the selection alone.
    auto loaded = sheet::io::load_opened_workbook_file(path);
    if (!loaded) return loaded.error();
    auto wb = std::make_shared<SimWorkbook>();
    wb->full_name = path;
    wb->book = std::move(loaded->workbook);
    workbooks.push_back(wb);
    active = workbooks.size() - 1;
    selection = {CellBlock{}};
    events.push_back("open " + wb->name());
    sync_running_objects();
    return wb;
}

Result<void> SimExcel::save_workbook(SimWorkbook& workbook, const std::optional<std::string>& path) {
    const std::string target = path.value_or(workbook.full_name);
    if (sheet::io::file_kind_from_extension(target) != sheet::io::WorkbookFileKind::Xlsx)
        return Error{"not_a_workbook", target + " is not a spreadsheet package"};
    if (auto saved = sheet::io::save_workbook_file(workbook.book, target); !saved) return saved.error();
    // Takes the new name once the file is written; after a failed save the workbook keeps its old
    // one. The event and the running objects below both use the new name.
    workbook.full_name = target;
    events.push_back("save " + workbook.name());
    sync_running_objects();
    return {};
}

void SimExcel::close_workbook(const WorkbookPtr& workbook) {
    auto it = std::find(workbooks.begin(), workbooks.end(), workbook);
    // A workbook that is not in the list, such as one closed before, is left alone and no second
    // event is recorded.
    if (it == workbooks.end()) return;
    workbook->open = false;
    events.push_back("close " + workbook->name());
    // The parameter may be a reference to this very element of the list, so it must not be used
    // after the erase; the flag and the event come before it for that reason.
    workbooks.erase(it);
    // The first workbook becomes active, whichever was closed. With none left, active_workbook()
    // gives null.
    active = 0;
    sync_running_objects();
}

void SimExcel::select(std::size_t sheet, std::uint32_t first_row, std::uint32_t first_column, std::uint32_t last_row,
                      std::uint32_t last_column) {
    // One area replaces all earlier ones. The first row and column become the active cell, and the
    // corners are taken as given, so the caller passes them in order. No event is recorded.
    selection = {CellBlock{sheet, first_row, first_column, last_row, last_column}};
}

void SimExcel::type_number(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, double value) {
    put_value(workbook, sheet, row, column, sheet::Value::number(value));
}

void SimExcel::type_text(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, std::string text) {
    put_value(workbook, sheet, row, column, sheet::Value::text(std::move(text)));
}

void SimExcel::rename_sheet(SimWorkbook& workbook, std::size_t sheet, std::string name) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    if (!s) return;
    const std::string old = s->name;
    // Defined names follow the sheet, as in the host.
    for (auto& n : workbook.book.names.edit()) {
        for (const std::string& from : {"'" + old + "'!", old + "!"}) {
            for (std::size_t at = n.formula.find(from); at != std::string::npos; at = n.formula.find(from, at + 1)) {
                std::string quoted = name;
                bool plain = true;
                // Letters, digits, "_" and "." can stand without quotes. Any other character puts
                // the whole name in quotes with its apostrophes doubled: "Q 1" becomes 'Q 1'! and
                // "It's" becomes 'It''s'!, the form refers_to_block reads back.
                for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.');
                if (!plain) {
                    quoted.clear();
                    for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
                    quoted = "'" + quoted + "'";
                }
                n.formula.replace(at, from.size(), quoted + "!");
                // Steps over the text just put in, so the search goes on behind it. Without this,
                // renaming A to BA would find "A!" again inside the new "BA!" and never come to an
                // end.
                at += quoted.size();
            }
        }
    }
    s->name = std::move(name);
    events.push_back("rename " + workbook.name() + "!" + old + " " + s->name);
}

void SimExcel::put_value(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, sheet::Value value) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    if (!s) return;
    // Starts from a copy of the stored cell so that its style stays when the value changes; a
    // position without a cell gets a new one.
    sheet::Cell cell = s->cells.get(row, column) ? *s->cells.get(row, column) : sheet::Cell{};
    cell.value = std::move(value);
    // A typed value takes the place of a formula; a formula left in would contradict it.
    cell.formula.reset();
    s->cells.set(row, column, cell);
    events.push_back("edit " + workbook.name() + "!" + s->name + "!" + column_letters(column) + std::to_string(row + 1));
}

void SimExcel::format_cell(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, std::string_view code) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    if (!s) return;
    sheet::Cell cell = s->cells.get(row, column) ? *s->cells.get(row, column) : sheet::Cell{};
    // Styles are shared between cells by number, so the cell is given the number of a style with
    // this format rather than having its present style altered, which would change other cells
    // too. An empty cell can be formatted: it is then stored with a style and no value. No event
    // is recorded, here or in the two methods below.
    cell.style = workbook.book.styles.with_number_format(cell.style, code);
    s->cells.set(row, column, cell);
}

void SimExcel::fill_cell(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column,
                         std::optional<std::uint32_t> rgb) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    if (!s) return;
    sheet::Cell cell = s->cells.get(row, column) ? *s->cells.get(row, column) : sheet::Cell{};
    // Derived from the cell's present style, so its font and number format stay. Without a colour
    // the fill goes back to the empty one.
    cell.style = workbook.book.styles.derive_style(cell.style, [&](sheet::Style& style) {
        style.fill = rgb ? sheet::Fill{sheet::FillPattern::Solid, sheet::Color::from_rgb(*rgb), {}} : sheet::Fill{};
    });
    s->cells.set(row, column, cell);
}

void SimExcel::restyle_cell(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column,
                            const std::function<void(sheet::Style&)>& change) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    if (!s) return;
    sheet::Cell cell = s->cells.get(row, column) ? *s->cells.get(row, column) : sheet::Cell{};
    // change gets a style to alter and the result comes back as a style number, so cells that
    // share the old style keep it.
    cell.style = workbook.book.styles.derive_style(cell.style, change);
    s->cells.set(row, column, cell);
}

namespace {

// A protected sheet takes no inserted or deleted lines unless its
// protection allows them.
bool lines_allowed(const sheet::Sheet& s, bool rows, bool insert) {
    if (!s.protection) return true;
    const sheet::SheetProtection& p = *s.protection;
    // The protection has a separate permission for each of the four actions: inserting or
    // deleting, rows or columns.
    return rows ? (insert ? p.insert_rows : p.delete_rows) : (insert ? p.insert_columns : p.delete_columns);
}

}  // namespace

bool SimExcel::insert_lines(SimWorkbook& workbook, std::size_t sheet, bool rows, std::uint32_t at, std::uint32_t count) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    const std::uint32_t limit = rows ? kMaxRows : kMaxColumns;
    // All refusals come before the first change. at is compared with the limit first so that limit
    // - at cannot wrap, and count is compared with that difference because at + count could
    // overflow for a large count.
    if (!s || count == 0 || at >= limit || count > limit - at || !lines_allowed(*s, rows, true)) return false;
    // The host shifts no filled cell off the sheet.
    if (const auto used = sheet::sheet_used_range(*s)) {
        const std::uint32_t last = rows ? used->end.row : used->end.col;
        // With the last used row at index 1048570, inserting 5 rows above it moves it to 1048575,
        // which still fits; 6 would push it off and are refused. Cells that all lie before the
        // inserted lines do not move, so they cannot stand in the way.
        if (last >= at && std::uint64_t(last) + count >= limit) return false;
    }
    const sheet::EditAxis axis = rows ? sheet::EditAxis::Rows : sheet::EditAxis::Cols;
    // Three steps keep the workbook consistent: the cells move, then what the sheet itself records
    // by line, then the references to this sheet from anywhere in the workbook. Leaving one out
    // would have formulas, names or the sheet's own ranges point at the wrong cells.
    if (rows) s->cells.shift_rows_from(at, count);
    else s->cells.shift_columns_from(at, count);
    sheet::shift_sheet_for_lines(*s, axis, at, count, true);
    const std::string name = s->name;
    sheet::rewrite_workbook_references(workbook.book, name, sheet::InsertLines{at, count, axis});
    events.push_back(std::string("insert ") + (rows ? "rows " : "columns ") + workbook.name() + "!" + name);
    return true;
}

bool SimExcel::delete_lines(SimWorkbook& workbook, std::size_t sheet, bool rows, std::uint32_t at, std::uint32_t count) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    const std::uint32_t limit = rows ? kMaxRows : kMaxColumns;
    if (!s || count == 0 || at >= limit || count > limit - at || !lines_allowed(*s, rows, false)) return false;
    const sheet::EditAxis axis = rows ? sheet::EditAxis::Rows : sheet::EditAxis::Cols;
    // Cannot overflow, since count was checked against limit - at. For rows 5 and 6 (at 4, count
    // 2) this is 5. Those cells are taken out first, and then the ones from index 6 on move up by
    // 2, onto places that are now free.
    const std::uint32_t last = at + count - 1;
    (void)s->cells.take_range(rows ? sheet::RangeRef::whole_rows(at, last) : sheet::RangeRef::whole_columns(at, last));
    // When the deleted lines reach the end of the sheet there is nothing behind them to move, and
    // the start of the shift would lie past the last line.
    if (std::uint64_t(at) + count < limit) {
        // Widened before the sign is changed: an unsigned count negated as it is would become a
        // huge positive shift.
        if (rows) s->cells.shift_rows_from(at + count, -std::int64_t(count));
        else s->cells.shift_columns_from(at + count, -std::int64_t(count));
    }
    sheet::shift_sheet_for_lines(*s, axis, at, count, false);
    const std::string name = s->name;
    sheet::rewrite_workbook_references(workbook.book, name, sheet::DeleteLines{at, count, axis});
    events.push_back(std::string("delete ") + (rows ? "rows " : "columns ") + workbook.name() + "!" + name);
    return true;
}

bool SimExcel::delete_sheet(SimWorkbook& workbook, std::size_t sheet) {
    sheet::Workbook& book = workbook.book;
    // A workbook keeps at least one sheet, so the last is refused. All tests come before the first
    // change.
    if (book.protected_structure || sheet >= book.sheet_count() || book.sheet_count() < 2) return false;
    // The names of the tabs as they stand before the deletion, the deleted one among them. They
    // are collected now because the rewriting further down needs the old order, which can no
    // longer be read from the workbook once the sheet is erased.
    std::vector<std::string> order;
    for (std::size_t i = 0; i < book.sheet_count(); ++i) order.push_back(book.sheet(i).name);
    const std::string deleted = order[sheet];
    book.sheets.erase(book.sheets.begin() + std::ptrdiff_t(sheet));
    // Names scoped to the sheet go with it; the others' scopes follow the tabs.
    book.names.erase_if([&](const sheet::DefinedName& n) { return n.scope && *n.scope == sheet; });
    // Scopes are positions, so those behind the deleted sheet go down by one. The names of the
    // deleted sheet itself must be removed before this: a scope just behind it becomes equal to
    // its number here and would be taken for one of them.
    for (sheet::DefinedName& n : book.names.edit())
        if (n.scope && *n.scope > sheet) *n.scope -= 1;
    sheet::io::rewrite_all_formula_texts(book, [&](std::string_view, sheet::Expr tree) {
        return sheet::retarget_deleted_sheet_refs(std::move(tree), deleted, order);
    });
    // Deleting can leave the active position past the end, for instance when the last tab was
    // active; the new last one then takes its place.
    if (book.active_sheet >= book.sheet_count()) book.active_sheet = std::uint32_t(book.sheet_count() - 1);
    for (CellBlock& b : selection) {
        if (b.sheet == sheet) b = CellBlock{};
        else if (b.sheet > sheet) --b.sheet;
    }
    events.push_back("delete sheet " + workbook.name() + "!" + deleted);
    return true;
}

void SimExcel::merge_cells(SimWorkbook& workbook, const CellBlock& block) {
    sheet::Sheet* s = workbook.book.sheet_mut(block.sheet);
    if (!s) return;
    for (std::uint32_t r = block.first_row; r <= block.last_row; ++r)
        for (std::uint32_t c = block.first_column; c <= block.last_column; ++c)
            if ((r != block.first_row || c != block.first_column) && s->cells.get(r, c)) {
                // A copy, so the emptied cell keeps its style while value and formula go.
                // Positions without a stored cell are passed over, so merging a large empty block
                // stores nothing new.
                sheet::Cell emptied = *s->cells.get(r, c);
                emptied.value = sheet::Value{};
                emptied.formula.reset();
                s->cells.set(r, c, emptied);
            }
    s->merges.push_back(sheet::RangeRef{{block.first_row, block.first_column}, {block.last_row, block.last_column}});
    events.push_back("merge " + workbook.name() + "!" + s->name + "!" + absolute_address(block));
}

void SimExcel::protect_sheet(SimWorkbook& workbook, std::size_t sheet) {
    // Sets the default protection, also in place of an earlier one, so permissions granted before
    // are lost. A sheet that does not exist is ignored.
    if (sheet::Sheet* s = workbook.book.sheet_mut(sheet)) s->protection = sheet::SheetProtection{};
}

void SimExcel::protect_workbook(SimWorkbook& workbook) { workbook.book.protected_structure = true; }

// Makes a new object at each call; all of them work on the same model and keep no state of their
// own. The members capture a shared_ptr, so the model lives for as long as a caller holds one of
// its objects. The alive check is empty because the application depends on no workbook.
ComPtr<IDispatch> SimExcel::application() {
    auto self = shared_from_this();
    return make(self, "Application", {}, [self](Members<Obj>& m) {
        m.get("Name", [](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr("Microsoft Excel")); });
        m.get("Hwnd", [self](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(double(self->main_window()))); });
        m.get("Ready", [self](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bool(self->ready)); });
        m.get("ActiveSheet", [self](Obj&, const Args&, VARIANT* r) {
            auto wb = self->active_workbook();
            // With no workbook open the answer is an empty object and not an error. ActiveCell
            // below answers E_FAIL in that case, so a caller has to handle both.
            if (!wb) return ret(r, com::make_dispatch(nullptr));
            return ret_obj(r, worksheet_object(self, wb, self->active_sheet()));
        });
        m.get("ActiveCell", [self](Obj&, const Args&, VARIANT* r) {
            auto wb = self->active_workbook();
            if (!wb || self->selection.empty()) return com::E_FAIL;
            const CellBlock& b = self->selection.front();
            // The active cell is the first corner of the first area, as a block of its own: with
            // B2:C3 selected it is B2.
            return ret_obj(r, range_object(self, wb, {{b.sheet, b.first_row, b.first_column, b.first_row, b.first_column}}));
        });
        m.get("Visible", [self](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bool(self->visible)); });
        m.put("Visible", com::p_bool(), [self](Obj&, const Args& a, VARIANT*) {
            self->visible = a.boolean(0);
            return com::S_OK;
        });
        // Goes to a range object of this model; a text or a foreign object is refused. The range's
        // workbook becomes active and all its areas are selected, while the event names just the
        // first. The second argument is accepted but not read.
        m.method("Goto", {com::p_any(), com::p_bool(true)}, [self](Obj&, const Args& a, VARIANT*) {
            const VARIANT& target = a[0];
            auto* range = target.vt == com::VT_DISPATCH ? dynamic_cast<Obj*>(target.pdispVal) : nullptr;
            if (!range || !range->range_book || range->range_areas.empty()) return com::E_INVALIDARG;
            for (std::size_t i = 0; i < self->workbooks.size(); ++i)
                if (self->workbooks[i] == range->range_book) self->active = i;
            self->selection = range->range_areas;
            const CellBlock& b = range->range_areas.front();
            self->events.push_back("goto " + range->range_book->name() + "!" + range->range_book->book.sheet(b.sheet).name +
                                   "!" + absolute_address(b));
            return com::S_OK;
        });
        m.get("COMAddIns", [self](Obj&, const Args&, VARIANT* r) {
            return ret_obj(r, make(self, "COMAddIns", {}, [self](Members<Obj>& c) {
                c.method("Update", {}, [](Obj&, const Args&, VARIANT*) { return com::S_OK; });
                c.method("Item", {com::p_any()}, [self](Obj&, const Args& a, VARIANT* rr) {
                    const std::string id = a.text(0);
                    auto at = std::find_if(self->com_addins.begin(), self->com_addins.end(),
                                           [&](const auto& e) { return e.first == id; });
                    if (at == self->com_addins.end()) return com::E_INVALIDARG;
                    // The add-in is remembered by its id and looked up in com_addins at each call,
                    // because a test may add entries to that public list and so move the others.
                    // The id has to stay in the list for as long as such an object is used.
                    return ret_obj(rr, make(self, "COMAddIn", {}, [self, id](Members<Obj>& d) {
                        auto entry = [self, id]() {
                            return std::find_if(self->com_addins.begin(), self->com_addins.end(),
                                                [&](const auto& e) { return e.first == id; });
                        };
                        d.get("Connect", [entry](Obj&, const Args&, VARIANT* r3) { return ret(r3, com::make_bool(entry()->second)); });
                        d.put("Connect", com::p_bool(), [self, entry, id](Obj&, const Args& a3, VARIANT*) {
                            entry()->second = a3.boolean(0);
                            // Switching on is recorded, even when the add-in was on already;
                            // switching off changes the flag and leaves no event.
                            if (a3.boolean(0)) self->events.push_back("addin on " + id);
                            return com::S_OK;
                        });
                    }));
                });
            }));
        });
        m.get("ActiveWorkbook", [self](Obj&, const Args&, VARIANT* r) {
            auto wb = self->active_workbook();
            if (!wb) return ret(r, com::make_dispatch(nullptr));
            return ret_obj(r, workbook_object(self, wb));
        });
        m.get("ActiveWindow", [self](Obj&, const Args&, VARIANT* r) {
            auto wb = self->active_workbook();
            if (!wb) return ret(r, com::make_dispatch(nullptr));
            // The window stays with the workbook that was active when it was asked for and fails
            // once that one closes. Zoom, scrolling and selection are kept once for the
            // application, so windows of different workbooks give the same answers for them.
            return ret_obj(r, make(self, "Window", [wb] { return wb->open; }, [self, wb](Members<Obj>& w) {
                w.get("RangeSelection", [self, wb](Obj&, const Args&, VARIANT* rr) {
                    // Tested here because a range needs at least one area.
                    if (self->selection.empty()) return com::E_FAIL;
                    return ret_obj(rr, range_object(self, wb, self->selection));
                });
                w.get("Zoom", [self](Obj&, const Args&, VARIANT* rr) { return ret(rr, com::make_r8(self->zoom)); });
                // One pane: the grid below the ribbon, scrolled to the view's first row and column.
                w.get("Panes", [self, wb](Obj&, const Args&, VARIANT* rr) {
                    return ret_obj(rr, make(self, "Panes", [wb] { return wb->open; }, [self, wb](Members<Obj>& ps) {
                        ps.get("Count", [self](Obj&, const Args&, VARIANT* r3) { return ret(r3, com::make_i4(self->pane_count())); });
                        ps.method("Item", {com::p_i4()}, [self, wb](Obj&, const Args& a, VARIANT* r3) {
                            const std::int32_t i = a.i4(0);
                            // Panes count from 1. With frozen rows 1 is the frozen pane and 2 the
                            // scrolling one; without them 1 is the whole grid and 2 is refused.
                            if (i < 1 || i > self->pane_count()) return com::DISP_E_BADINDEX;
                            return ret_obj(r3, make(self, "Pane", [wb] { return wb->open; }, [self, wb, i](Members<Obj>& pane) {
                                pane.method("PointsToScreenPixelsX", {com::p_i4()}, [self, i](Obj&, const Args& a4, VARIANT* r4) {
                                    // The argument is a position on the sheet in whole points,
                                    // counted from the sheet's edge and not from the first column
                                    // shown.
                                    return ret(r4, com::make_i4(self->points_to_screen(a4.i4(0), false, i)));
                                });
                                pane.method("PointsToScreenPixelsY", {com::p_i4()}, [self, i](Obj&, const Args& a4, VARIANT* r4) {
                                    return ret(r4, com::make_i4(self->points_to_screen(a4.i4(0), true, i)));
                                });
                                pane.get("VisibleRange", [self, wb, i](Obj&, const Args&, VARIANT* r4) {
                                    // The cells in view are worked out at the time of the call;
                                    // the range given back does not follow later scrolling.
                                    return ret_obj(r4, range_object(self, wb, {self->visible_block(i)}));
                                });
                            }));
                        });
                    }));
                });
                // The cell under a screen point, or nothing outside the grid.
                w.method("RangeFromPoint", {com::p_i4(), com::p_i4()}, [self, wb](Obj&, const Args& a, VARIANT* rr) {
                    auto cell = self->cell_at_screen(a.i4(0), a.i4(1));
                    if (!cell) return ret(rr, com::make_dispatch(nullptr));
                    return ret_obj(rr, range_object(self, wb, {*cell}));
                });
            }));
        });
        m.get("Workbooks", [self](Obj&, const Args&, VARIANT* r) {
            return ret_obj(r, make(self, "Workbooks", {}, [self](Members<Obj>& w) {
                w.get("Count", [self](Obj&, const Args&, VARIANT* rr) { return ret(rr, com::make_i4(std::int32_t(self->workbooks.size()))); });
                w.method("Item", {com::p_any()}, [self](Obj&, const Args& a, VARIANT* rr) {
                    if (a[0].vt == com::VT_BSTR) {
                        // The bare name and the full path both find a workbook, compared exactly,
                        // upper and lower case included.
                        for (const auto& wb : self->workbooks)
                            if (wb->name() == a.text(0) || wb->full_name == a.text(0)) return ret_obj(rr, workbook_object(self, wb));
                        return com::DISP_E_BADINDEX;
                    }
                    const std::int32_t i = a.i4(0);
                    if (i < 1 || std::size_t(i) > self->workbooks.size()) return com::DISP_E_BADINDEX;
                    return ret_obj(rr, workbook_object(self, self->workbooks[std::size_t(i) - 1]));
                });
                w.method("Open", {com::p_bstr()}, [self](Obj&, const Args& a, VARIANT* rr) {
                    auto wb = self->open_workbook(a.text(0));
                    // The different reasons open_workbook gives (another file type, an equal name,
                    // a failed read) all reach the caller as E_FAIL. On success the workbook is
                    // also the active one.
                    if (!wb) return com::E_FAIL;
                    return ret_obj(rr, workbook_object(self, *wb));
                });
            }));
        });
    });
}

}  // namespace kg::sim::excel
