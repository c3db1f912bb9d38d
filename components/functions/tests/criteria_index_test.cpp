// The index of a criteria range answers exactly what testing every cell
// answers: each indexed criterion's list is the cells criterion_matches
// takes, and the conditional functions give bit for bit the same results
// through the lists as through the walk, over random columns of mixed cells
// and criteria.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "components/functions/criteria/criteria_index.h"
#include "components/functions/criteria/criterion.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Cells of criteria ranges: numbers that are tolerantly equal and not,
// texts of mixed case and texts that read as numbers, dates or truth
// values, truth values, blanks and errors.
std::vector<Value> cell_pool() {
    return {num(0),          num(-0.0),       num(1),           num(10),          num(0.3),
            num(0.1 + 0.2),  num(0.3000000000001), num(1e-300), num(2.5),         num(-3),
            num(43832),      num(1e15),       num(1e15 + 1),    txt("10"),        txt("1e1"),
            txt("0.3"),      txt(" 10 "),     txt("1/2/2020"),  txt("-3"),        txt("apple"),
            txt("Apple"),    txt("APPLE"),    txt("apples"),    txt("\xC3\x81pple"), txt("\xC3\xA1PPLE"),
            txt("\xC4\xB0"), txt("i\xCC\x87"), txt(""),         txt("a*"),        txt("TRUE"),
            txt("true"),     txt("#N/A"),     boolean(true),    boolean(false),   empty(),
            err(CellError::Div0), err(CellError::NA)};
}

// Criteria: every cell above taken as a criterion, and texts with operators,
// wildcards, escapes and lengths past the limit.
std::vector<Value> criteria_pool() {
    std::vector<Value> out = cell_pool();
    for (const char* t : {"=apple", "=APPLE", "=10", "=0.3", "=", "<>", "<>apple", "<>10", "a*", "?pple", "~*",
                          "a~*", ">5", "<=0.3", ">=apple", "=TRUE", "=true", "#N/A", "=#DIV/0!", "==10", "= 10",
                          "=1/2/2020", "=-0", "=1e15"})
        out.push_back(txt(t));
    out.push_back(txt(std::string(300, 'a')));
    out.push_back(txt("=" + std::string(253, 'a') + "\xF0\x9F\x98\x80"));  // cut inside a surrogate pair
    return out;
}

// A context that indexes every array it is asked about from the first ask.
class IndexingContext final : public FixedFunctionContext {
public:
    const CriteriaIndex* criteria_index(const Array& range, CriterionKind kind) override {
        const auto key = std::make_pair(&range, kind);
        auto it = built_.find(key);
        if (it == built_.end()) it = built_.emplace(key, CriteriaIndex::build(range.data, kind)).first;
        asked_ = true;
        return it->second ? &*it->second : nullptr;
    }
    bool asked() const { return asked_; }

private:
    std::map<std::pair<const Array*, CriterionKind>, std::optional<CriteriaIndex>> built_;
    bool asked_ = false;
};

// Bit for bit: the same kind, numbers of the same bits, the same error.
::testing::AssertionResult identical(const Value& a, const Value& b) {
    if (a.kind() == b.kind()) {
        if (!a.is_number() && values_equal(a, b)) return ::testing::AssertionSuccess();
        if (a.is_number() && std::bit_cast<std::uint64_t>(a.as_number()) == std::bit_cast<std::uint64_t>(b.as_number()))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << show(a) << " vs " << show(b);
}

TEST(CriteriaIndex, ListsTheCellsEachCriterionMatches) {
    const std::vector<Value> cells = cell_pool();
    std::vector<std::uint32_t> scratch;
    for (const Value& c : criteria_pool()) {
        const Criterion criterion = criterion_from_value_cut(c);
        const std::optional<CriterionKind> kind = CriteriaIndex::kind_for(criterion);
        if (!kind) continue;
        const std::optional<CriteriaIndex> index = CriteriaIndex::build(cells, *kind);
        ASSERT_TRUE(index.has_value()) << show(c);
        std::vector<std::uint32_t> want;
        for (std::uint32_t p = 0; p < cells.size(); ++p)
            if (criterion_matches(criterion, cells[p])) want.push_back(p);
        const auto got = index->matches(criterion, scratch);
        EXPECT_EQ(std::vector<std::uint32_t>(got.begin(), got.end()), want) << "criterion " << show(c);
    }
}

TEST(CriteriaIndex, AnswersOnlyEqualityOfNumbersTextsAndTruthValues) {
    const struct {
        Value criterion;
        bool indexed;
    } cases[] = {
        {num(10), true},        {txt("=10"), true},         {empty(), true},  // an empty criterion cell is 0
        {txt("apple"), true},   {txt("=Apple"), true},      {txt("a~*"), true},
        {boolean(true), true},  {txt("FALSE"), true},       {txt("a*"), false},
        {txt("?"), false},      {txt("<>apple"), false},    {txt(">5"), false},
        {txt("="), false},      {txt(""), false},           {txt("<>"), false},
        {err(CellError::NA), false}, {txt("#N/A"), false},
        {txt(std::string(300, 'a')), true},  // cut to 255 letters
        {txt(std::string(254, 'a') + "\xF0\x9F\x98\x80"), false},  // cut inside a pair: matches nothing
    };
    for (const auto& c : cases) {
        const Criterion criterion = criterion_from_value_cut(c.criterion);
        EXPECT_EQ(CriteriaIndex::kind_for(criterion).has_value(), c.indexed) << show(c.criterion);
    }
    // Numbers that are not finite are never keyed: such a column is walked.
    EXPECT_FALSE(CriteriaIndex::build(std::vector<Value>{num(1), num(std::nan(""))}, CriterionKind::Number));
    EXPECT_TRUE(CriteriaIndex::build(std::vector<Value>{txt("x"), num(std::nan(""))}, CriterionKind::Text));
}

// Random lists through SUMIF ... MINIFS with the walk and with every range
// indexed: values aggregated in a changed order or a missed or extra cell
// show as a different result.
TEST(CriteriaIndex, ConditionalCallsGiveTheWalksResults) {
    const std::vector<Value> cells = cell_pool();
    const std::vector<Value> criteria = criteria_pool();
    const std::vector<Value> amounts = {num(0.1),   num(0.2),  num(1e16),       num(-1e16), num(3),
                                        num(0.7),   txt("9"),  empty(),         boolean(true),
                                        num(-2.25), num(1e-5), err(CellError::Ref)};
    const char* const functions[] = {"SUMIFS", "COUNTIFS", "AVERAGEIFS", "MAXIFS",
                                     "MINIFS", "SUMIF",    "COUNTIF",    "AVERAGEIF"};
    std::mt19937 random(20270103);
    const auto pick = [&](const std::vector<Value>& from) { return from[random() % from.size()]; };
    bool used_index = false;
    for (int round = 0; round < 3000; ++round) {
        const std::uint64_t rows = 1 + random() % 40, cols = 1 + random() % 2;
        const bool whole_columns = cols == 1 && random() % 4 == 0;
        const auto range = [&](const std::vector<Value>& from, bool errors) {
            std::vector<Value> block;
            for (std::uint64_t k = 0; k < rows * cols; ++k) {
                Value v = pick(from);
                while (!errors && v.is_error()) v = pick(from);
                block.push_back(std::move(v));
            }
            if (whole_columns) return tail_column(std::move(block), rows + 7, Value());
            return arr(rows, cols, std::move(block));
        };
        const std::string function = functions[random() % std::size(functions)];
        std::vector<EvalArg> args;
        if (function.ends_with("IF")) {
            args.push_back(ref(range(cells, true)));
            args.push_back(ref(pick(criteria)));
            if (function != "COUNTIF" && random() % 3 != 0) args.push_back(ref(range(amounts, random() % 8 == 0)));
        } else {
            if (function != "COUNTIFS") args.push_back(ref(range(amounts, random() % 8 == 0)));
            const std::size_t pairs = 1 + random() % 3;
            for (std::size_t k = 0; k < pairs; ++k) {
                args.push_back(ref(range(cells, true)));
                args.push_back(ref(pick(criteria)));
            }
        }
        const FunctionDescriptor* descriptor = find_function_descriptor(function);
        ASSERT_NE(descriptor, nullptr);
        FixedFunctionContext walking;
        IndexingContext indexing;
        const Value walked = call_worksheet_function(*descriptor, args, walking);
        const Value listed = call_worksheet_function(*descriptor, args, indexing);
        used_index = used_index || indexing.asked();
        ASSERT_TRUE(identical(listed, walked)) << function << " round " << round;
    }
    EXPECT_TRUE(used_index);
}

}  // namespace
}  // namespace kg::sheet
