/*
 * Sorts the cells of a range into groups of equal value once, so that an equality criterion is
 * answered by finding its group. build gives each cell a group number, group_positions turns those
 * numbers into one packed list of positions, and matches returns a slice of that list, or a merged
 * copy when several numbers are tolerantly equal to the criterion. The answers have to agree with
 * criterion_matches, so kind_for and build give none for criteria and cells the groups cannot
 * represent.
 */
#include "components/functions/criteria/criteria_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/core/cell_input.h"

namespace kg::sheet {

namespace {

// Marks a cell that belongs to no group. build refuses ranges of this many cells or more, so no
// position or group number reaches it.
constexpr std::uint32_t kNoGroup = std::numeric_limits<std::uint32_t>::max();

bool literal_pattern(const WildcardPattern& pattern) {
    return std::none_of(pattern.begin(), pattern.end(),
                        [](char32_t c) { return c == kWildcardAnyOne || c == kWildcardAnyRun; });
}

}  // namespace

std::optional<CriterionKind> CriteriaIndex::kind_for(const Criterion& criterion) {
    if (criterion.blank || criterion.op != CriterionOp::Equal) return std::nullopt;
    switch (criterion.kind) {
        case CriterionKind::Number:
            // The search window in matches is computed from this number; an infinity or NaN would
            // give no usable bounds.
            if (!std::isfinite(criterion.number)) return std::nullopt;
            return CriterionKind::Number;
        case CriterionKind::Bool: return CriterionKind::Bool;
        case CriterionKind::Text:
            // A pattern without "*" or "?" matches exactly the texts whose
            // lower-case mapping it is ("~" escapes leave literals).
            if (!literal_pattern(criterion.pattern)) return std::nullopt;
            return CriterionKind::Text;
        default: return std::nullopt;
    }
}

// Numbers 7 and 5 and the text "7" at positions 0 to 2 give key_of 0, 1, 0: a new value takes the
// next group number, a repeated one reuses its own. group_positions then makes starts_ 0, 2, 3 and
// positions_ 0, 2, 1.
std::optional<CriteriaIndex> CriteriaIndex::build(std::span<const Value> cells, CriterionKind kind) {
    if (cells.size() >= kNoGroup) return std::nullopt;
    CriteriaIndex index(kind);
    std::vector<std::uint32_t> key_of(cells.size(), kNoGroup);
    std::uint32_t groups = 0;
    switch (kind) {
        case CriterionKind::Number: {
            // A text cell meets an equal number criterion when it reads as an
            // equal number: it is listed under the number it reads as.
            std::unordered_map<double, std::uint32_t> group_of;
            for (std::size_t p = 0; p < cells.size(); ++p) {
                const Value& v = cells[p];
                std::optional<double> number;
                if (v.is_number()) number = v.as_number();
                else if (v.is_text()) number = parse_cell_number_text(v.as_text(), DateSystem::D1900);
                else if (v.is_array()) return std::nullopt;
                // Truth values, errors, empty cells and texts that read as no number never meet an
                // equal number criterion, so they stay in kNoGroup.
                if (!number) continue;
                if (!std::isfinite(*number)) return std::nullopt;
                const double key = *number + 0.0;  // -0 and 0 are one value
                const auto [it, fresh] = group_of.try_emplace(key, groups);
                if (fresh) index.numbers_.emplace_back(key, groups++);
                key_of[p] = it->second;
            }
            // Each pair carries its group number along, so key_of stays valid although the numbers
            // change places.
            std::sort(index.numbers_.begin(), index.numbers_.end());
            break;
        }
        case CriterionKind::Text:
            for (std::size_t p = 0; p < cells.size(); ++p) {
                const Value& v = cells[p];
                // criterion_matches would look inside an array for its first scalar; the groups do
                // not, so one array cell turns the whole index down.
                if (v.is_array()) return std::nullopt;
                if (!v.is_text()) continue;
                const auto [it, fresh] = index.texts_.try_emplace(criterion_text_key(v.as_text()), groups);
                if (fresh) ++groups;
                key_of[p] = it->second;
            }
            break;
        case CriterionKind::Bool:
            // Both groups exist even if no cell holds one of the values, so matches can ask for
            // either without a check and gets an empty slice.
            groups = 2;
            for (std::size_t p = 0; p < cells.size(); ++p) {
                const Value& v = cells[p];
                if (v.is_array()) return std::nullopt;
                if (v.is_bool()) key_of[p] = v.as_bool() ? 1 : 0;
            }
            break;
        default: return std::nullopt;
    }
    index.group_positions(key_of, groups);
    return index;
}

// Lays the positions out group after group, each group in ascending order.
void CriteriaIndex::group_positions(std::span<const std::uint32_t> key_of, std::uint32_t groups) {
    // A counting sort. Counts sit one slot to the right, so the running sum leaves in starts_[g]
    // the number of positions before group g and in the last slot the total.
    starts_.assign(std::size_t{groups} + 1, 0);
    for (const std::uint32_t g : key_of)
        if (g != kNoGroup) ++starts_[g + 1];
    for (std::size_t g = 1; g < starts_.size(); ++g) starts_[g] += starts_[g - 1];
    positions_.resize(starts_.back());
    // Write cursors, copied so that starts_ stays intact.
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (std::size_t p = 0; p < key_of.size(); ++p)
        if (key_of[p] != kNoGroup) positions_[next[key_of[p]]++] = static_cast<std::uint32_t>(p);
}

std::span<const std::uint32_t> CriteriaIndex::group(std::uint32_t g) const {
    return std::span<const std::uint32_t>(positions_).subspan(starts_[g], starts_[g + 1] - starts_[g]);
}

std::span<const std::uint32_t> CriteriaIndex::matches(const Criterion& criterion,
                                                     std::vector<std::uint32_t>& scratch) const {
    switch (kind_) {
        case CriterionKind::Number: {
            // Tolerantly equal numbers differ by at most 1e-13 of the larger;
            // every number within a wider margin is asked as the walk asks a
            // cell, so the margin only has to hold them all (the floor keeps
            // it above what the tolerance gives at the smallest numbers).
            const double x = criterion.number;
            const double w = std::fabs(x) * 1e-12 + std::numeric_limits<double>::min();
            // Group 0 in the probe keeps an entry exactly at x - w from being skipped.
            auto it = std::lower_bound(numbers_.begin(), numbers_.end(), std::make_pair(x - w, std::uint32_t{0}));
            std::optional<std::uint32_t> only;
            bool several = false;
            scratch.clear();
            for (; it != numbers_.end() && it->first <= x + w; ++it) {
                if (!criterion_matches(criterion, Value::number(it->first))) continue;
                // The first match is only remembered: if it stays alone, its slice of positions_
                // is returned without copying. A second match moves it into scratch.
                if (!only && !several) {
                    only = it->second;
                    continue;
                }
                if (only) {
                    const auto first = group(*only);
                    scratch.assign(first.begin(), first.end());
                    only.reset();
                    several = true;
                }
                const auto more = group(it->second);
                scratch.insert(scratch.end(), more.begin(), more.end());
            }
            if (only) return group(*only);
            // Each group is ascending, but joined ones need not be: 1, 4 followed by 0, 3 must
            // become 0, 1, 3, 4. With no match scratch is empty.
            std::sort(scratch.begin(), scratch.end());
            return scratch;
        }
        case CriterionKind::Text: {
            const auto it = texts_.find(criterion.pattern);
            if (it == texts_.end()) return {};
            return group(it->second);
        }
        case CriterionKind::Bool: return group(criterion.flag != 0 ? 1 : 0);
        default: return {};
    }
}

}  // namespace kg::sheet
