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
#include "components/functions/criteria/wildcard.h"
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

// Texts and criteria compare by the full lower-case mapping of each
// character on both sides, wildcards included: "İ" lower-cases to "i" and a
// combining dot, so it meets "i̇" written out and not a plain "i"; "?" takes
// one character of the lower-cased text. No final-sigma rule and no folding
// of "ß" to "ss". Each row: the criterion; the cells it selects, as a count
// and as the bits of their rows; MATCH's exact position (0: #N/A); then what
// LibreOffice Calc 7 counted for the same book, recorded once. Calc keeps
// "İ" apart from "i̇", takes "İ" as one character under "?", and folds the
// three sigmas and "ß" against "?" its own way; where it differs the lower-
// case mapping holds.
TEST(CriteriaIndex, TextsAndCriteriaFoldCaseAlike) {
    const std::vector<std::string> texts = {
        "\xC4\xB0stanbul", "i\xCC\x87stanbul", "istanbul", "ISTANBUL", "\xC3\x9F",
        "SS",              "ss",               "\xC7\x85", "\xC7\x86", "\xC7\x84",
        "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3",  // ΟΔΟΣ
        "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",  // οδος, final sigma
        "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83",  // οδοσ
        "Stra\xC3\x9F" "e",                  // Straße
        "STRASSE"};
    struct Row {
        const char* criterion;
        int count;
        int rows;   // bit k: text k is selected
        int match;  // 1-based, 0 for none
        int calc_count;
    };
    const Row table[] = {
        {"\xC4\xB0stanbul", 2, 3, 1, 1},      // İstanbul
        {"i\xCC\x87stanbul", 2, 3, 1, 1},     // i̇stanbul
        {"istanbul", 2, 12, 3, 2},
        {"?stanbul", 2, 12, 3, 3},
        {"??stanbul", 2, 3, 1, 1},
        {"\xC4\xB0*", 2, 3, 1, 1},            // İ*
        {"i*", 4, 15, 1, 3},
        {"\xC3\x9F", 1, 16, 5, 1},            // ß
        {"SS", 2, 96, 6, 2},
        {"\xC7\x85", 3, 896, 8, 3},           // ǅ
        {"\xC7\x86", 3, 896, 8, 3},           // ǆ
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", 2, 5120, 11, 3},
        {"\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82", 1, 2048, 12, 3},
        {"\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83", 2, 5120, 11, 3},
        {"*\xCF\x82", 1, 2048, 12, 3},        // *ς
        {"*\xCF\x83", 2, 5120, 11, 3},        // *σ
        {"Stra\xC3\x9F" "e", 1, 8192, 14, 1},
        {"STRASSE", 1, 16384, 15, 1},
        {"stra?e", 1, 8192, 14, 0},
    };
    std::vector<Value> cells, amounts;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        cells.push_back(txt(texts[k]));
        amounts.push_back(num(static_cast<double>(1 << k)));
    }
    const Value range = column(cells), sums = column(amounts);
    const FunctionDescriptor* countif = find_function_descriptor("COUNTIF");
    const FunctionDescriptor* sumifs = find_function_descriptor("SUMIFS");
    const FunctionDescriptor* match = find_function_descriptor("MATCH");
    ASSERT_TRUE(countif && sumifs && match);
    for (const Row& row : table) {
        SCOPED_TRACE(row.criterion);
        const std::vector<EvalArg> count_args{ref(range), ref(txt(row.criterion))};
        const std::vector<EvalArg> sum_args{ref(sums), ref(range), ref(txt(row.criterion))};
        FixedFunctionContext walking;
        IndexingContext indexing;
        for (FunctionContext* context : {static_cast<FunctionContext*>(&walking), static_cast<FunctionContext*>(&indexing)}) {
            EXPECT_EQ(show(call_worksheet_function(*countif, count_args, *context)), std::to_string(row.count));
            EXPECT_EQ(show(call_worksheet_function(*sumifs, sum_args, *context)), std::to_string(row.rows));
        }
        // Patterns with "*" or "?" are walked on both roads; the others are
        // answered from the index.
        EXPECT_EQ(indexing.asked(), !text_has_wildcards(row.criterion));
        const std::vector<EvalArg> match_args{ref(txt(row.criterion)), ref(range), typed(num(0))};
        const Value found = call_worksheet_function(*match, match_args, walking);
        EXPECT_EQ(show(found), row.match == 0 ? "#N/A" : std::to_string(row.match));
    }
}

}  // namespace
}  // namespace kg::sheet
