// An EvalHost over a workbook as it stands: formula cells give their stored
// results, spilled values show through empty cells, and the clock and the
// random generator are fixed when the host is made. One-off evaluations
// (evaluate_expr_at, tools, tests) use it.
#pragma once

#include <cstdint>

#include "components/calc/eval/eval_types.h"

namespace kg::sheet {

// xorshift64*: the state advances by s ^= s >> 12, s ^= s << 25,
// s ^= s >> 27; the number is the top 53 bits of s * 0x2545F4914F6CDD1D.
double next_xorshift_random(std::uint64_t& state);
inline constexpr std::uint64_t kOneOffRandomSeed = 0x123456789ABCDEF0ull;

class WorkbookEvalHost : public EvalHost {
public:
    WorkbookEvalHost(const Workbook& workbook, double now_serial, std::uint64_t random_state = kOneOffRandomSeed)
        : workbook_(workbook), now_(now_serial), random_state_(random_state) {}

    const Workbook& workbook() const override { return workbook_; }
    Value cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override;
    double now_serial() override { return now_; }
    double next_random() override { return next_xorshift_random(random_state_); }
    void note_volatile(EvalContext&, std::string_view) override {}
    std::optional<Area> spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override;
    std::vector<Value> read_area(std::uint64_t sheet, const RangeRef& rect) override;
    std::optional<RangeRef> used_extent(std::uint64_t sheet) override;
    bool visit_area(std::uint64_t sheet, const RangeRef& rect, AreaVisitor& visitor) override;

private:
    const Workbook& workbook_;
    double now_;
    std::uint64_t random_state_;
};

}  // namespace kg::sheet
