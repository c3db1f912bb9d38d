// Table, Rows, Columns, Row, Column and Cell: a table shape's grid. A cell's
// Shape is a shape of its own (its text frame and fill), as in the host.
#include <algorithm>
#include <cmath>

#include "sim/ppt/objects_util.h"

namespace kg::sim::ppt {

using namespace kg::platform::com;

namespace {

using TableApp = std::shared_ptr<SimApp>;

// The table is an optional part of a shape, so both tests are needed before anything dereferences
// s->table.
bool table_alive(const ShapePtr& s) { return shape_alive(*s) && s->table.has_value(); }

// For a table of three rows, Cell(4, 1) reports that 4 is not in the valid range of 1 to 3.
HRESULT table_out_of_range(const SimObject& o, std::string_view member, std::int64_t i, std::size_t n) {
    return o.fail(E_INVALIDARG, member,
                  "Integer out of range. " + std::to_string(i) + " is not in the valid range of 1 to " +
                      std::to_string(n) + ".");
}

// The table's frame follows its rows and columns.
void table_refresh_frame(Shape& s) {
    // Row heights of 20, 20 and 30 give a shape height of 70. The old frame size is overwritten,
    // while the position stays as it is.
    float h = 0, w = 0;
    for (float v : s.table->row_heights) h += v;
    for (float v : s.table->column_widths) w += v;
    s.height = h;
    s.width = w;
}

// A cell is an address, a shared shape plus a zero-based row and column, and keeps no cell data
// itself. It is a class of its own rather than a bag so that Merge can recognise another cell by
// its type and read its position.
class TableCellObj final : public SimObject {
public:
    TableCellObj(TableApp app, ShapePtr s, std::size_t row, std::size_t col)
        : SimObject(std::move(app)), s_(std::move(s)), row_(row), col_(col) {}
    std::string_view type_name() const override { return "Cell"; }
    // The table test comes first because rows() and cols() dereference the optional. The bounds
    // are tested on every call against the table's current size.
    bool alive() const override { return table_alive(s_) && row_ < s_->table->rows() && col_ < s_->table->cols(); }
    const MemberTable& members() const override {
        using O = TableCellObj;
        // The member table is built once and shared by all cells, so its lambdas capture nothing
        // and take the cell as their first parameter.
        static const MemberTable t =
            Members<O>()
                .get("Shape", [](O& o, const Args&, VARIANT* r) {
                    return ret(r, shape_variant(o.app_ptr(), o.s_->table->cells[o.index()]));
                })
                .get("Selected", [](O&, const Args&, VARIANT* r) { return ret_tri(r, false); })
                // Merge(other cell): the block from this cell to the other becomes one cell.
                .method("Merge", {p_any()}, [](O& o, const Args& a, VARIANT*) {
                    const VARIANT& v = a[0];
                    // The cast gives null both for a null pointer and for an object of another
                    // class, so one test below covers both.
                    auto* other = v.vt == VT_DISPATCH ? dynamic_cast<TableCellObj*>(v.pdispVal) : nullptr;
                    // Comparing the shape pointers ensures that both cells lie in the same table;
                    // otherwise the other cell's row and column could fall outside this grid.
                    if (!other || other->s_ != o.s_) return o.fail(E_INVALIDARG, "Merge", "Invalid request.");
                    o.merge_to(other->row_, other->col_);
                    return S_OK;
                })
                .build();
        return t;
    }

private:
    // Cells are stored row by row. In a table with 4 columns, row 2 and column 1 give 2 * 4 + 1 =
    // 9; the spans in merge_to use the same layout.
    std::size_t index() const { return row_ * s_->table->cols() + col_; }
    void merge_to(std::size_t row, std::size_t col) {
        TableData& t = *s_->table;
        // Sorting the corners lets the merge run in any direction. From (2, 1) to (0, 2) the block
        // covers rows 0 to 2 and columns 1 to 2.
        const std::size_t r0 = std::min(row_, row), r1 = std::max(row_, row);
        const std::size_t c0 = std::min(col_, col), c1 = std::max(col_, col);
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c) {
                TableCellSpan& span = t.spans[r * t.cols() + c];
                // Resetting first drops spans and flags that an earlier merge left on this cell.
                span = TableCellSpan{};
                // Cells right of the block's first column get h_merge and cells below its top row
                // get v_merge, so an inner cell has both and the top left cell neither.
                span.h_merge = c > c0;
                span.v_merge = r > r0;
            }
        // The top left cell carries the size of the block, 3 rows by 2 columns in a merge from (2,
        // 1) to (0, 2). It is written after the loop, which would otherwise reset it.
        TableCellSpan& first = t.spans[r0 * t.cols() + c0];
        first.row_span = std::int32_t(r1 - r0 + 1);
        first.col_span = std::int32_t(c1 - c0 + 1);
    }
    ShapePtr s_;
    std::size_t row_, col_;
};

// Rows (is_rows) or Columns of a table, and one of their members.
VARIANT table_line_variant(const TableApp& app, const ShapePtr& s, bool is_rows, std::size_t i) {
    // One builder serves both directions, and is_rows picks the type name, the bound and the
    // array. The position is tested against the table's current size.
    return bag(app, is_rows ? "Row" : "Column", [s, is_rows, i] {
        return table_alive(s) && i < (is_rows ? s->table->rows() : s->table->cols());
    }, [s, is_rows, i](Members<Bag>& m) {
        const char* member = is_rows ? "Height" : "Width";
        m.get(member, [s, is_rows, i](Bag&, const Args&, VARIANT* r) {
            return ret_r4(r, (is_rows ? s->table->row_heights : s->table->column_widths)[i]);
        });
        m.put(member, p_r4(), [s, is_rows, i, member](Bag& o, const Args& a, VARIANT*) {
            const double v = a.r8(0);
            // Zero is refused along with negative sizes, and 1584 itself is still allowed. NaN
            // needs the finite test because it would pass both comparisons.
            if (!std::isfinite(v) || v <= 0 || v > 1584) return o.fail(E_INVALIDARG, member, "The specified value is out of range.");
            (is_rows ? s->table->row_heights : s->table->column_widths)[i] = float(v);
            // The shape's height and width are sums of these arrays, so they must be recomputed
            // after each change or the frame would keep its old size.
            table_refresh_frame(*s);
            return S_OK;
        });
    });
}

VARIANT table_lines_variant(const TableApp& app, const ShapePtr& s, bool is_rows) {
    return bag(app, is_rows ? "Rows" : "Columns", [s] { return table_alive(s); }, [app, s, is_rows](Members<Bag>& m) {
        m.get("Count", [s, is_rows](Bag&, const Args&, VARIANT* r) {
            return ret_i4(r, std::int32_t(is_rows ? s->table->rows() : s->table->cols()));
        });
        m.get("Item", [app, s, is_rows](Bag& o, const Args& a, VARIANT* r) {
             const std::size_t n = is_rows ? s->table->rows() : s->table->cols();
             const std::int32_t i = a.i4(0);
             // Zero has to be caught before the subtraction below, where it would wrap to a huge
             // index.
             if (i < 1 || std::size_t(i) > n) return table_out_of_range(o, "Item", i, n);
             return ret(r, table_line_variant(app, s, is_rows, std::size_t(i - 1)));
         }, {p_i4()}).as_default();
    });
}

class TableObj final : public SimObject {
public:
    TableObj(TableApp app, ShapePtr s) : SimObject(std::move(app)), s_(std::move(s)) {}
    std::string_view type_name() const override { return "Table"; }
    bool alive() const override { return table_alive(s_); }
    const MemberTable& members() const override {
        using O = TableObj;
        // The lambda runs once, when the static is first initialised; it is there because the loop
        // over the flags cannot be part of a single chained expression.
        static const MemberTable t = [] {
            Members<O> m;
            m.get("Rows", [](O& o, const Args&, VARIANT* r) { return ret(r, table_lines_variant(o.app_ptr(), o.s_, true)); })
                .get("Columns", [](O& o, const Args&, VARIANT* r) {
                    return ret(r, table_lines_variant(o.app_ptr(), o.s_, false));
                })
                .method("Cell", {p_i4(), p_i4()}, [](O& o, const Args& a, VARIANT* r) {
                    const TableData& t = *o.s_->table;
                    const std::int32_t row = a.i4(0), col = a.i4(1);
                    // The row is tested before the column, so a call with both out of range, such
                    // as Cell(0, 99), reports the row.
                    if (row < 1 || std::size_t(row) > t.rows()) return table_out_of_range(o, "Cell", row, t.rows());
                    if (col < 1 || std::size_t(col) > t.cols()) return table_out_of_range(o, "Cell", col, t.cols());
                    return ret(r, object_variant<TableCellObj>(o.app_ptr(), o.s_, std::size_t(row - 1), std::size_t(col - 1)));
                });
            // The six style flags differ only in name and field, so one getter and one setter
            // serve them all through a pointer to member. Any nonzero number sets a flag.
            for (auto [name, field] : {std::pair{"FirstRow", &TableData::first_row}, std::pair{"LastRow", &TableData::last_row},
                                       std::pair{"HorizBanding", &TableData::horiz_banding},
                                       std::pair{"FirstCol", &TableData::first_col}, std::pair{"LastCol", &TableData::last_col},
                                       std::pair{"VertBanding", &TableData::vert_banding}}) {
                m.get(name, [field = field](O& o, const Args&, VARIANT* r) { return ret_tri(r, (*o.s_->table).*field); })
                    .put(name, p_i4(), [field = field](O& o, const Args& a, VARIANT*) {
                        (*o.s_->table).*field = a.i4(0) != 0;
                        return S_OK;
                    });
            }
            return m.build();
        }();
        return t;
    }

private:
    ShapePtr s_;
};

}  // namespace

VARIANT table_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape) {
    return object_variant<TableObj>(app, std::move(shape));
}

ShapePtr add_table_shape(SimApp& app, Slide& slide, std::int32_t rows, std::int32_t cols, float left, float top,
                         float width, float height) {
    ShapePtr s = app.add_shape(slide, msoTable, left, top, width, height);
    s->auto_shape_type = msoShapeMixed;
    // The table's own shape shows neither fill nor outline; each cell has a separate shape with
    // its own fill.
    s->fill.visible = false;
    s->line.visible = false;
    // Until this assignment table_alive is false for the shape. The counts must not be negative,
    // since the unsigned cast would turn -1 into a huge number.
    s->table = new_table(*s, std::size_t(rows), std::size_t(cols));
    return s;
}

}  // namespace kg::sim::ppt
