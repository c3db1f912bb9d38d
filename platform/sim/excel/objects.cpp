// The simulated spreadsheet application's object model, and the model's
// operations.
#include <algorithm>
#include <cmath>
#include <functional>

#include "components/core/cell_ref.h"
#include "components/engine/io/workbook_file.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/safearray.h"
#include "platform/sim/excel/model.h"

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

// Both limits are counts: the last zero-based row is 1048575 and the last zero-based column 16383,
// which column_letters writes as "XFD".
constexpr std::uint32_t kMaxRows = 1048576;
constexpr std::uint32_t kMaxColumns = 16384;
// Interior's Pattern reports just these two numbers: no pattern gives xlNone, and every other
// pattern is folded into xlSolid.
constexpr std::int32_t xlNone = -4142;
constexpr std::int32_t xlSolid = 1;

// Hands the result over by plain assignment: whatever v owns passes to the caller through *r, and
// what *r held before is overwritten, not released.
HRESULT ret(VARIANT* r, VARIANT v) {
    *r = v;
    return com::S_OK;
}
// The parameter o lets go of the object as this returns, so the VARIANT has to carry a reference
// of its own.
HRESULT ret_obj(VARIANT* r, ComPtr<IDispatch> o) { return ret(r, com::make_dispatch(o.get())); }

// An object whose members are given when it is made; every call is refused
// while the application is busy or the object's workbook is closed.
class Obj final : public com::DispatchObject {
public:
    using Alive = std::function<bool()>;
    // `fill` runs once, here, and is not kept. It registers handlers in m, and the table built
    // from them serves the later calls. The handlers outlive `fill`, so they must capture what
    // they use by value.
    Obj(std::shared_ptr<SimExcel> app, std::string name, Alive alive, const std::function<void(Members<Obj>&)>& fill)
        : app_(std::move(app)), name_(std::move(name)), alive_(std::move(alive)) {
        Members<Obj> m;
        fill(m);
        table_ = m.build();
    }
    std::string_view type_name() const override { return name_; }
    const MemberTable& members() const override { return table_; }

protected:
    // Busy is tested first, so a busy application answers RPC_E_CALL_REJECTED even for an object
    // whose workbook has closed. E_FAIL means the object itself has expired. An empty alive_
    // stands for an object that does not expire, such as the application or a count.
    HRESULT check_access(std::string_view) override {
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

// The model's objects are all made here and are not cached: reading a property twice gives two
// objects over the same workbook data. Their handlers hold the application and the workbook by
// shared_ptr, so a client's object keeps both in memory even after the workbook is closed.
ComPtr<IDispatch> make(std::shared_ptr<SimExcel> app, std::string name, Obj::Alive alive,
                       const std::function<void(Members<Obj>&)>& fill) {
    return ComPtr<IDispatch>::adopt(new Obj(std::move(app), std::move(name), std::move(alive), fill));
}

// The number is fixed when the object is made; a count already handed out does not follow later
// changes.
ComPtr<IDispatch> count_of(std::shared_ptr<SimExcel> app, double n) {
    return make(app, "Collection", {}, [n](Members<Obj>& m) {
        m.get("Count", [n](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(n)); });
    });
}

// Turns a zero-based column into letters, last letter first. There is no zero digit, hence the "-
// 1" on each carry: 25 gives "Z"; 26 gives 'A', then 26 / 26 - 1 = 0 gives another 'A', so "AA".
std::string column_letters(std::uint32_t c) {
    std::string out;
    for (std::uint64_t v = c;;) {
        out.insert(out.begin(), char('A' + v % 26));
        if (v < 26) break;
        v = v / 26 - 1;
    }
    return out;
}

std::string absolute_address(const CellBlock& b) {
    auto corner = [](std::uint32_t row, std::uint32_t column) {
        // The row is widened before 1 is added, so even the largest 32-bit index cannot wrap to 0.
        return "$" + column_letters(column) + "$" + std::to_string(std::uint64_t(row) + 1);
    };
    std::string out = corner(b.first_row, b.first_column);
    // A single cell is written without a colon: "$B$2" rather than "$B$2:$B$2".
    if (b.first_row != b.last_row || b.first_column != b.last_column) out += ":" + corner(b.last_row, b.last_column);
    return out;
}

// "B2", "$B$2:$E$9": one block; none for anything else.
std::optional<CellBlock> parse_block(std::string_view text, std::size_t sheet) {
    // Reads one corner into a zero-based row and column: "$E$9" gives column 5 and row 9, returned
    // as (8, 4). Dollar signs are skipped, so absolute and relative references read the same.
    auto cell = [](std::string_view t) -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
        std::uint64_t column = 0, row = 0;
        int letters = 0, digits = 0;
        for (char ch : t) {
            if (ch == '$') continue;
            if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
                // Letters after a digit are refused. The limits of three letters and seven digits
                // are enough for "XFD1048576" and keep the sums far from overflow however long the
                // text is.
                if (digits || ++letters > 3) return std::nullopt;
                column = column * 26 + std::uint64_t((ch | 0x20) - 'a' + 1);
            } else if (ch >= '0' && ch <= '9') {
                if (++digits > 7) return std::nullopt;
                row = row * 10 + std::uint64_t(ch - '0');
            } else {
                return std::nullopt;
            }
        }
        if (!letters || !digits || row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) return std::nullopt;
        return std::pair{std::uint32_t(row - 1), std::uint32_t(column - 1)};
    };
    // Without a colon, substr takes the whole text and b repeats a. A second colon ends up in the
    // second half, where cell refuses it.
    const auto colon = text.find(':');
    const auto a = cell(text.substr(0, colon));
    const auto b = colon == std::string_view::npos ? a : cell(text.substr(colon + 1));
    if (!a || !b) return std::nullopt;
    // The corners may come in either order: "E9:B2" and "B2:E9" both give rows 1 to 8 and columns
    // 1 to 4, zero-based and inclusive.
    return CellBlock{sheet, std::min(a->first, b->first), std::min(a->second, b->second), std::max(a->first, b->first),
                     std::max(a->second, b->second)};
}

// A null cell is one the sheet does not store; it gives an empty VARIANT, as do the value kinds
// not named below. All error values share one code, so a client cannot tell them apart.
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

ComPtr<IDispatch> range_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::vector<CellBlock> areas);

ComPtr<IDispatch> interior_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, CellBlock b) {
    return make(app, "Interior", [wb] { return wb->open; }, [wb, b](Members<Obj>& m) {
        // Looks the style up at each call, so a change made after the Interior was handed out is
        // seen. Only the top-left cell of the block counts, even when the others are filled
        // differently.
        auto fill = [wb, b]() -> sheet::Fill {
            const sheet::Cell* c = wb->book.sheet(b.sheet).cells.get(b.first_row, b.first_column);
            return c ? wb->book.styles.get(c->style).fill : sheet::Fill{};
        };
        m.get("Pattern", [fill](Obj&, const Args&, VARIANT* r) {
            return ret(r, com::make_i4(fill().pattern == sheet::FillPattern::None ? xlNone : xlSolid));
        });
        m.get("Color", [fill](Obj&, const Args&, VARIANT* r) {
            const sheet::Fill f = fill();
            // A colour not given as RGB is reported as white. For an orange of 0xFF8000 the swap
            // below gives 0x0080FF, returned as 33023.
            const std::uint32_t rgb = f.fg.kind == sheet::Color::Kind::Rgb ? f.fg.rgb : 0xFFFFFF;
            // The host's colour numbers hold red in the lowest byte.
            const std::uint32_t bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
            return ret(r, com::make_r8(double(bgr)));
        });
    });
}

// Declared ahead because ranges and worksheets lead to each other: a range's Worksheet makes a
// worksheet object, whose Range makes a range again.
ComPtr<IDispatch> worksheet_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::size_t sheet);

// `areas` must not be empty, as its front is taken at once. Areas and Address cover the whole
// list, while the other members speak for the first block alone.
ComPtr<IDispatch> range_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::vector<CellBlock> areas) {
    const CellBlock b = areas.front();
    return make(app, "Range", [wb] { return wb->open; }, [app, wb, areas, b](Members<Obj>& m) {
        m.get("Row", [b](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(b.first_row + 1.0)); });
        m.get("Column", [b](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_r8(b.first_column + 1.0)); });
        // The corners are inclusive, hence the added 1: rows 1 to 8 count as 8 - 1 + 1 = 8.
        m.get("Rows", [app, b](Obj&, const Args&, VARIANT* r) { return ret_obj(r, count_of(app, b.last_row - b.first_row + 1.0)); });
        m.get("Columns", [app, b](Obj&, const Args&, VARIANT* r) {
            return ret_obj(r, count_of(app, b.last_column - b.first_column + 1.0));
        });
        m.get("Areas", [app, areas](Obj&, const Args&, VARIANT* r) { return ret_obj(r, count_of(app, double(areas.size()))); });
        // Areas are joined by commas, as in "$B$2:$E$9,$G$1". parse_block takes one block only, so
        // such a joined text cannot be passed back to the worksheet's Range.
        m.get("Address", [areas](Obj&, const Args&, VARIANT* r) {
            std::string text;
            for (const auto& a : areas) text += (text.empty() ? "" : ",") + absolute_address(a);
            return ret(r, com::make_bstr(text));
        });
        m.get("Worksheet", [app, wb, b](Obj&, const Args&, VARIANT* r) { return ret_obj(r, worksheet_object(app, wb, b.sheet)); });
        m.get("Value2", [wb, b](Obj&, const Args&, VARIANT* r) {
            const auto& cells = wb->book.sheet(b.sheet).cells;
            // One cell gives its bare value, not a 1 by 1 array, so clients have to handle both
            // shapes.
            if (b.first_row == b.last_row && b.first_column == b.last_column)
                return ret(r, cell_variant(cells.get(b.first_row, b.first_column)));
            const std::uint32_t rows = b.last_row - b.first_row + 1, columns = b.last_column - b.first_column + 1;
            // The product needs 64 bits: a whole sheet is 1048576 * 16384 = 2^34 cells, which
            // would wrap to 0 in 32 bits and slip under the limit.
            if (std::uint64_t(rows) * columns > 4'000'000) return com::E_OUTOFMEMORY;
            // Both dimensions start at 1, rows first, so the element for the top-left cell is (1,
            // 1). The i + 1 and j + 1 below depend on these lower bounds.
            const com::SAFEARRAYBOUND bounds[2] = {{rows, 1}, {columns, 1}};
            com::SAFEARRAY* sa = com::SafeArrayCreate(com::VT_VARIANT, 2, bounds);
            if (!sa) return com::E_OUTOFMEMORY;
            for (std::uint32_t i = 0; i < rows; ++i)
                for (std::uint32_t j = 0; j < columns; ++j) {
                    com::Variant v(cell_variant(cells.get(b.first_row + i, b.first_column + j)));
                    const std::int32_t at[2] = {std::int32_t(i + 1), std::int32_t(j + 1)};
                    com::SafeArrayPutElement(sa, at, v.get());
                }
            VARIANT out{};
            // The type has to name both the array and its elements for a client to read parray.
            // From here the array belongs to the returned VARIANT.
            out.vt = com::VT_ARRAY | com::VT_VARIANT;
            out.parray = sa;
            return ret(r, out);
        });
        m.get("NumberFormat", [wb, b](Obj&, const Args&, VARIANT* r) {
            const auto& book = wb->book;
            // Stays empty until the first cell is read, then holds the format every further cell
            // must match. Cells that are not stored count as "General", so a block with one
            // formatted cell among blank ones usually gives Null.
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
            // Indices are one-based and relative to the block's top-left cell, and may reach
            // beyond the block but not beyond the sheet. From a range at B2, Cells(2, 3) gives row
            // 1 + 2 - 1 = 2 and column 1 + 3 - 1 = 3, which is D3. The 64-bit sums keep a huge
            // index from overflowing before the test.
            const std::int64_t i = a.i4(0), j = a.i4(1);
            const std::int64_t row = std::int64_t(b.first_row) + i - 1, column = std::int64_t(b.first_column) + j - 1;
            if (i < 1 || j < 1 || row >= kMaxRows || column >= kMaxColumns) return com::DISP_E_BADINDEX;
            const CellBlock cell{b.sheet, std::uint32_t(row), std::uint32_t(column), std::uint32_t(row), std::uint32_t(column)};
            return ret_obj(r, range_object(app, wb, {cell}));
        }, {com::p_i4(), com::p_i4()});
    });
}

ComPtr<IDispatch> worksheet_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb, std::size_t sheet) {
    // The sheet is held by position, not by name, so the object survives a rename. It expires when
    // the workbook closes or has too few sheets left for the index.
    return make(app, "Worksheet", [wb, sheet] { return wb->open && sheet < wb->book.sheet_count(); },
                [app, wb, sheet](Members<Obj>& m) {
                    m.get("Name", [wb, sheet](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr(wb->book.sheet(sheet).name)); });
                    m.method("Range", {com::p_bstr()}, [app, wb, sheet](Obj&, const Args& a, VARIANT* r) {
                        auto block = parse_block(a.text(0), sheet);
                        if (!block) return com::E_INVALIDARG;
                        return ret_obj(r, range_object(app, wb, {*block}));
                    });
                });
}

ComPtr<IDispatch> names_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb) {
    // A Name object keeps the name's text and searches for it at each call, since an index or
    // pointer into the list would go stale when entries are added or erased. Its alive test
    // requires the name to be present still; that is why the handlers below can use find() without
    // comparing it with end().
    auto name_object = [app, wb](std::string name) {
        return make(app, "Name", [wb, name] { return wb->open && std::any_of(wb->book.names.begin(), wb->book.names.end(),
                                                                            [&](const auto& n) { return n.name == name; }); },
                    [wb, name](Members<Obj>& m) {
                        auto find = [wb, name]() { return std::find_if(wb->book.names.begin(), wb->book.names.end(),
                                                                       [&](const auto& n) { return n.name == name; }); };
                        m.get("Name", [wb, name](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr(name)); });
                        m.get("RefersTo", [find](Obj&, const Args&, VARIANT* r) {
                            std::string f = find()->formula;
                            // The stored formula may or may not begin with "=", but clients get it
                            // with one: "Sheet1!$A$1" becomes "=Sheet1!$A$1".
                            if (f.empty() || f.front() != '=') f.insert(f.begin(), '=');
                            return ret(r, com::make_bstr(f));
                        });
                        m.method("Delete", {}, [wb, find](Obj&, const Args&, VARIANT*) {
                            // Once the entry is gone the alive test fails, so further calls on
                            // this Name object return E_FAIL.
                            wb->book.names.erase(find());
                            return com::S_OK;
                        });
                    });
    };
    return make(app, "Names", [wb] { return wb->open; }, [wb, name_object](Members<Obj>& m) {
        m.get("Count", [wb](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_i4(std::int32_t(wb->book.names.size()))); });
        m.method("Item", {com::p_any()}, [wb, name_object](Obj&, const Args& a, VARIANT* r) {
            const VARIANT& key = a[0];
            // A string looks the name up by exact, case-sensitive comparison; any other key is
            // read as a one-based position. Both kinds of miss give E_INVALIDARG, whereas
            // Worksheets and Workbooks answer DISP_E_BADINDEX.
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
            // An existing workbook-wide name is replaced, while one scoped to a sheet is left
            // alone. The new entry goes to the end, so positions used with Item can shift.
            std::erase_if(wb->book.names, [&](const sheet::DefinedName& n) { return !n.scope && n.name == name; });
            sheet::DefinedName n;
            n.name = name;
            n.formula = a.text(1);
            // Names added through this interface are stored as hidden.
            n.hidden = true;
            wb->book.names.push_back(std::move(n));
            return ret_obj(r, name_object(name));
        });
    });
}

ComPtr<IDispatch> workbook_object(const std::shared_ptr<SimExcel>& app, const WorkbookPtr& wb) {
    return make(app, "Workbook", [wb] { return wb->open; }, [app, wb](Members<Obj>& m) {
        m.get("Name", [wb](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr(wb->name())); });
        m.get("FullName", [wb](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr(wb->full_name)); });
        m.get("Names", [app, wb](Obj&, const Args&, VARIANT* r) { return ret_obj(r, names_object(app, wb)); });
        m.method("Worksheets", {com::p_any()}, [app, wb](Obj&, const Args& a, VARIANT* r) {
            // A string is looked up as a sheet name; anything else is a one-based position, turned
            // into the zero-based index worksheet_object expects.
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
            // Saves under the workbook's present full_name. The reason for a failure is dropped
            // and the client sees only E_FAIL.
            return app->save_workbook(*wb) ? com::S_OK : com::E_FAIL;
        });
        // The argument is accepted but not read, and closing does not save: unsaved changes are
        // lost with the workbook.
        m.method("Close", {com::p_any(true)}, [app, wb](Obj&, const Args&, VARIANT*) {
            app->close_workbook(wb);
            return com::S_OK;
        });
    });
}

}  // namespace

std::string SimWorkbook::name() const {
    // Both separators count, so "C:\data\a.xlsx" and "/data/a.xlsx" both give "a.xlsx". A name
    // without a folder is returned whole.
    const auto at = full_name.find_last_of("\\/");
    return at == std::string::npos ? full_name : full_name.substr(at + 1);
}

// The object must be owned by a shared_ptr from the start, because application() calls
// shared_from_this().
std::shared_ptr<SimExcel> SimExcel::create(platform::Clock& clock) { return std::shared_ptr<SimExcel>(new SimExcel(clock)); }

// Null when no workbook is open: `active` is then 0, which is not below a size of 0.
WorkbookPtr SimExcel::active_workbook() const { return active < workbooks.size() ? workbooks[active] : nullptr; }

// The new workbook becomes the active one with a fresh selection. Unlike opening, saving and
// closing, this leaves no entry in `events`.
WorkbookPtr SimExcel::add_workbook() {
    auto wb = std::make_shared<SimWorkbook>();
    wb->full_name = "Book" + std::to_string(next_book_++);
    wb->book = sheet::new_workbook();
    workbooks.push_back(wb);
    active = workbooks.size() - 1;
    selection = {CellBlock{}};
    return wb;
}

Result<WorkbookPtr> SimExcel::open_workbook(const std::string& path) {
    const auto kind = sheet::io::file_kind_from_extension(path);
    if (kind != sheet::io::WorkbookFileKind::Xlsx) return Error{"not_a_workbook", path + " is not a spreadsheet package"};
    // A path that is already open, compared as exact text, gives the same workbook and only makes
    // it active. The file is not read again, and neither the selection nor `events` changes.
    for (std::size_t i = 0; i < workbooks.size(); ++i)
        if (workbooks[i]->full_name == path) {
            active = i;
            return workbooks[i];
        }
    // Loading comes before any change of state, so a file that fails to load leaves the open
    // workbooks, the active one and the selection as they were.
    auto loaded = sheet::io::load_workbook_file(path);
    if (!loaded) return loaded.error();
    auto wb = std::make_shared<SimWorkbook>();
    wb->full_name = path;
    wb->book = std::move(*loaded);
    workbooks.push_back(wb);
    active = workbooks.size() - 1;
    selection = {CellBlock{}};
    events.push_back("open " + wb->name());
    return wb;
}

Result<void> SimExcel::save_workbook(SimWorkbook& workbook, const std::optional<std::string>& path) {
    const std::string target = path.value_or(workbook.full_name);
    if (sheet::io::file_kind_from_extension(target) != sheet::io::WorkbookFileKind::Xlsx)
        return Error{"not_a_workbook", target + " is not a spreadsheet package"};
    // full_name changes only after the file is written, so a failed save under another path keeps
    // the old name. The event then carries the new one.
    if (auto saved = sheet::io::save_workbook_file(workbook.book, target); !saved) return saved.error();
    workbook.full_name = target;
    events.push_back("save " + workbook.name());
    return {};
}

void SimExcel::close_workbook(const WorkbookPtr& workbook) {
    auto it = std::find(workbooks.begin(), workbooks.end(), workbook);
    if (it == workbooks.end()) return;
    // Clearing `open` is what expires the Workbook, Worksheet, Range and Name objects that clients
    // still hold; their pointers keep the data alive, but each call now fails.
    workbook->open = false;
    // Written before the erase, because `workbook` may be a reference to the very list element
    // that is removed.
    events.push_back("close " + workbook->name());
    workbooks.erase(it);
    // The first remaining workbook becomes active, whichever one was closed.
    active = 0;
}

// Replaces the whole selection with one area. The corners are zero-based and inclusive, and are
// stored unchecked.
void SimExcel::select(std::size_t sheet, std::uint32_t first_row, std::uint32_t first_column, std::uint32_t last_row,
                      std::uint32_t last_column) {
    selection = {CellBlock{sheet, first_row, first_column, last_row, last_column}};
}

void SimExcel::type_number(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, double value) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    if (!s) return;
    // Starts from a copy of the existing cell, so its style survives the new value; a cell not
    // stored yet starts from the defaults.
    sheet::Cell cell = s->cells.get(row, column) ? *s->cells.get(row, column) : sheet::Cell{};
    cell.value = sheet::Value::number(value);
    // Typing over a formula replaces it, so the cell does not keep a formula beside a typed value.
    cell.formula.reset();
    s->cells.set(row, column, cell);
    // Row and column are zero-based, so row 4 and column 1 are logged as "B5", after the names of
    // the workbook and the sheet.
    events.push_back("edit " + workbook.name() + "!" + s->name + "!" + column_letters(column) + std::to_string(row + 1));
}

// Follows the same steps as type_number. The value is stored as text whatever it looks like, so
// "12" does not become a number.
void SimExcel::type_text(SimWorkbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t column, std::string text) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    if (!s) return;
    sheet::Cell cell = s->cells.get(row, column) ? *s->cells.get(row, column) : sheet::Cell{};
    cell.value = sheet::Value::text(std::move(text));
    cell.formula.reset();
    s->cells.set(row, column, cell);
    events.push_back("edit " + workbook.name() + "!" + s->name + "!" + column_letters(column) + std::to_string(row + 1));
}

void SimExcel::rename_sheet(SimWorkbook& workbook, std::size_t sheet, std::string name) {
    sheet::Sheet* s = workbook.book.sheet_mut(sheet);
    if (!s) return;
    // Copied because s->name is overwritten at the end, while the event still needs the old name.
    const std::string old = s->name;
    // Defined names follow the sheet, as in the host.
    for (auto& n : workbook.book.names) {
        for (const std::string& from : {"'" + old + "'!", old + "!"}) {
            for (std::size_t at = n.formula.find(from); at != std::string::npos; at = n.formula.find(from, at + 1)) {
                std::string quoted = name;
                bool plain = true;
                // The cast is needed because isalnum is undefined for negative values, which bytes
                // beyond ASCII can have where char is signed.
                for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.');
                // Letters, digits, '_' and '.' can stand bare; any other character puts the name
                // in quotes with inner apostrophes doubled. "My Data" becomes 'My Data', and
                // O'Neil becomes 'O''Neil'.
                if (!plain) {
                    quoted.clear();
                    for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
                    quoted = "'" + quoted + "'";
                }
                n.formula.replace(at, from.size(), quoted + "!");
                at += quoted.size();
            }
        }
    }
    s->name = std::move(name);
    events.push_back("rename " + workbook.name() + "!" + old + " " + s->name);
}

// The root from which clients reach the rest of the model. The handlers hold `self`, so the
// application lives as long as a client keeps this object.
ComPtr<IDispatch> SimExcel::application() {
    auto self = shared_from_this();
    return make(self, "Application", {}, [self](Members<Obj>& m) {
        m.get("Name", [](Obj&, const Args&, VARIANT* r) { return ret(r, com::make_bstr("Microsoft Excel")); });
        m.get("ActiveWorkbook", [self](Obj&, const Args&, VARIANT* r) {
            auto wb = self->active_workbook();
            // Having no workbook is not an error: the call succeeds with a null object, which
            // clients must test for. ActiveWindow does the same.
            if (!wb) return ret(r, com::make_dispatch(nullptr));
            return ret_obj(r, workbook_object(self, wb));
        });
        m.get("ActiveWindow", [self](Obj&, const Args&, VARIANT* r) {
            auto wb = self->active_workbook();
            if (!wb) return ret(r, com::make_dispatch(nullptr));
            return ret_obj(r, make(self, "Window", [wb] { return wb->open; }, [self, wb](Members<Obj>& w) {
                w.get("RangeSelection", [self, wb](Obj&, const Args&, VARIANT* rr) {
                    // The selection is read at the time of this call, and an empty one is refused
                    // here because range_object needs at least one area.
                    if (self->selection.empty()) return com::E_FAIL;
                    return ret_obj(rr, range_object(self, wb, self->selection));
                });
            }));
        });
        m.get("Workbooks", [self](Obj&, const Args&, VARIANT* r) {
            return ret_obj(r, make(self, "Workbooks", {}, [self](Members<Obj>& w) {
                w.get("Count", [self](Obj&, const Args&, VARIANT* rr) { return ret(rr, com::make_i4(std::int32_t(self->workbooks.size()))); });
                w.method("Item", {com::p_any()}, [self](Obj&, const Args& a, VARIANT* rr) {
                    if (a[0].vt == com::VT_BSTR) {
                        // Either the bare file name or the full path matches. When two open
                        // workbooks share a file name, the one earlier in the list wins.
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
                    if (!wb) return com::E_FAIL;
                    return ret_obj(rr, workbook_object(self, *wb));
                });
            }));
        });
    });
}

}  // namespace kg::sim::excel
