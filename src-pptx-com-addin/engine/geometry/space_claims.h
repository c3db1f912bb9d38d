// Room that features outside the bars ask for beside the plot.
//
// A claim says how large a side's innermost chart-padding part must be for
// one feature ("stacked-bar-totals-top-padding": 40). The claims of a side
// combine by their maximum, never by their sum, so every claim states the
// whole size measured from that part's start.
#pragma once

#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/side.h"

namespace kg::chart {

struct SpaceClaim {
    std::string_view id;  // a static text, the same in every pass for the same feature
    double amount = 0;    // px; always > 0 and finite once added

    friend bool operator==(const SpaceClaim&, const SpaceClaim&) = default;
};

// Side -> claims in the order they were added, visited bottom, left, right,
// top (the byte order of the side names, which the reports keep). A side
// nobody claimed has no entry.
using ClaimsMap = std::map<Side, std::vector<SpaceClaim>>;
static_assert(side_name(Side::Bottom) < side_name(Side::Left) && side_name(Side::Left) < side_name(Side::Right) &&
                  side_name(Side::Right) < side_name(Side::Top),
              "claims are visited in the byte order of the side names");

// Appends (id, amount) to the side's claims; an amount that is not > 0 or not
// finite adds nothing (and creates no entry). Claims are never merged.
void push_space_claim(ClaimsMap& claims, Side side, double amount, std::string_view id);

// The largest amount among claims (one side's), 0 when there are none: the
// size of that side's chart-padding part.
double largest_claim(std::span<const SpaceClaim> claims);
// The largest amount of a side's claims; 0 when it has none.
double largest_claim(const ClaimsMap& claims, Side side);

// Two amounts of one claim closer than this are the same claim. The claims
// that the totals rows round are held to the nearest whole pixel (half a
// pixel either way), and an amount left unrounded (the room below negative
// totals) creeps towards its value by ever smaller fractions from pass to
// pass, so that compared exactly a layout whose room no longer moves by a
// visible amount would run to the pass limit and be reported unsettled.
inline constexpr double kSameClaimPx = 0.5;

// Whether one side holds the same claims in both maps once each is sorted
// stably by id: same count, equal ids, amounts less than kSameClaimPx apart
// (NaN never is).
bool same_side_claims(const ClaimsMap& a, const ClaimsMap& b, Side side);

}  // namespace kg::chart
