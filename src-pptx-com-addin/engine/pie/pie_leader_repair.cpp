/*
 * Untangles the leader lines of outside labels after placement, changing the placed labels in
 * place. The crossing repair gathers the elbowed leaders of one side, sorts them by height, and
 * tries common elbow columns on copies before writing one back. The stub step then inserts a short
 * radial point behind a leader's anchor. Repair has to run first, since it only takes leaders of
 * exactly three points and a stub turns such a leader into one of four. Both steps share the same
 * strict crossing test.
 */
#include "src-pptx-com-addin/engine/pie/pie_leader_repair.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "base/numbers.h"

namespace kg::chart {

namespace {

// Moving one group can make it cross a neighbouring leader, so the side is scanned again. The
// limit also ends the work when a group cannot be untangled, as such a group still counts as
// changed.
constexpr int kRepairPasses = 3;
constexpr int kRepairTries = 11;  // the column x and ten steps of 4 px outwards
// Stub lengths in pixels; the long one is tried first.
constexpr double kStubLong = 8, kStubShort = 4;

// The sign tells on which side of the direction u the vector v lies; 0 means they are parallel.
double pie_cross_product(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

bool pie_segments_cross(PiePoint p1, PiePoint p2, PiePoint q1, PiePoint q2) {
    const double dpx = p2.x - p1.x, dpy = p2.y - p1.y;
    const double dqx = q2.x - q1.x, dqy = q2.y - q1.y;
    // Each segment's ends must lie strictly on opposite sides of the other. For (0,0)-(10,0) and
    // (5,-5)-(5,5) both products are -50 x 50, so they cross; ending the second at (5,0) makes a
    // factor 0, a mere touch.
    return pie_cross_product(dpx, dpy, q1.x - p1.x, q1.y - p1.y) * pie_cross_product(dpx, dpy, q2.x - p1.x, q2.y - p1.y) < 0 &&
           pie_cross_product(dqx, dqy, p1.x - q1.x, p1.y - q1.y) * pie_cross_product(dqx, dqy, p2.x - q1.x, p2.y - q1.y) < 0;
}

}  // namespace

bool pie_leaders_cross(const std::vector<PiePoint>& a, const std::vector<PiePoint>& b) {
    // Comparing i + 1 keeps an empty or one-point leader from wrapping the unsigned size; such a
    // leader crosses nothing.
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        for (std::size_t j = 0; j + 1 < b.size(); ++j)
            if (pie_segments_cross(a[i], a[i + 1], b[j], b[j + 1])) return true;
    return false;
}

std::vector<std::size_t> elbow_leader_labels(const std::vector<PlacedPieLabel>& labels, double side) {
    std::vector<std::size_t> members;
    // Hidden labels are skipped too. The size test is what lets the callers read leader[1] and
    // leader[2] unchecked.
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i].side == side && !labels[i].manual && !labels[i].hidden && labels[i].leader.size() == 3)
            members.push_back(i);
    return members;
}

std::vector<ColumnLeader> column_label_leaders(const std::vector<std::size_t>& column,
                                               const std::vector<PlacedPieLabel>& labels, double side,
                                               double column_x) {
    std::vector<ColumnLeader> rerouted;
    rerouted.reserve(column.size());
    for (std::size_t m : column) {
        const PlacedPieLabel& label = labels[m];
        const double middle = label.box.y + label.box.height / 2;
        const double old_end = label.leader[2].x;
        double end = side > 0 ? std::max(old_end, column_x) : std::min(old_end, column_x);
        if (std::isnan(end)) end = old_end;
        // The box starts `gap` beyond the end on the right and finishes `gap` before it on the
        // left. With end 100, gap 4 and width 50, its left is 104 on the right side and 46 on the
        // left side.
        const double left = side > 0 ? label.gap * side + end : label.gap * side + end - label.box.width;
        // Built as a copy: the label itself stays untouched, so a rejected column needs no
        // undoing. Only horizontal positions differ; the top is carried over.
        rerouted.push_back({{label.leader[0], {column_x, middle}, {end, middle}}, m, left, label.box.y,
                            label.box.width, label.box.height});
    }
    return rerouted;
}

void repair_pie_leader_crossings(std::vector<PlacedPieLabel>& labels, double side, double area_left,
                                 double area_right) {
    std::vector<std::size_t> members = elbow_leader_labels(labels, side);
    // Equal tops keep their label order. The repair never changes box.y, so this one sort holds
    // for all passes.
    std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
        return total_order_less(labels[a].box.y, labels[b].box.y);
    });
    const std::size_t n = members.size();
    for (int pass = 0; pass < kRepairPasses; ++pass) {
        bool changed = false;
        std::size_t k = 0;
        while (k + 1 < n) {
            std::vector<std::size_t> group{members[k]};
            ++k;
            // Each leader is tested only against the last one in the group, so a group is a chain
            // of neighbours that cross. k moves on in every round, whether or not the group is
            // repaired.
            while (k < n && pie_leaders_cross(labels[group.back()].leader, labels[members[k]].leader)) {
                group.push_back(members[k]);
                ++k;
            }
            if (group.size() == 1) continue;
            // The search starts at the outermost elbow of the group, so no elbow is pulled
            // inwards. Right-hand elbows at 200 and 206 try 206, 210 and so on up to 246.
            double column = labels[group[0]].leader[1].x;
            for (std::size_t m : group)
                column = side > 0 ? std::max(column, labels[m].leader[1].x) : std::min(column, labels[m].leader[1].x);
            std::optional<std::vector<ColumnLeader>> chosen;
            for (int j = 0; j < kRepairTries; ++j) {
                std::vector<ColumnLeader> tried = column_label_leaders(group, labels, side, column + 4.0 * j * side);
                const bool outside = std::any_of(tried.begin(), tried.end(), [&](const ColumnLeader& r) {
                    return r.left < area_left - 0.5 || r.left + r.width > area_right + 0.5;
                });
                // Leaving the area ends the search and keeps the previous column, if any; when
                // even the first column fails, the group stays as it was.
                if (outside) break;
                bool crossing = false;
                // Every pair is checked, not just neighbours, because sharing a column can make
                // leaders further apart in the group cross.
                for (std::size_t a = 0; a < tried.size() && !crossing; ++a)
                    for (std::size_t b = a + 1; b < tried.size() && !crossing; ++b)
                        crossing = pie_leaders_cross(tried[a].leader, tried[b].leader);
                // Stored before the crossing check, so if no column clears all crossings the last
                // one inside the area is used.
                chosen = std::move(tried);
                if (!crossing) break;
            }
            if (!chosen) continue;
            for (std::size_t g = 0; g < group.size(); ++g) {
                labels[group[g]].leader = std::move((*chosen)[g].leader);
                labels[group[g]].box.x = (*chosen)[g].left;
            }
            changed = true;
        }
        if (!changed) break;
    }
}

void add_pie_leader_stubs(std::vector<PlacedPieLabel>& labels, const std::vector<PiePoint>& centres) {
    // The two lists run parallel: centres[i] belongs to labels[i].
    for (std::size_t i = 0; i < labels.size() && i < centres.size(); ++i) {
        const std::vector<PiePoint>& leader = labels[i].leader;
        if (leader.size() < 2 || labels[i].hidden) continue;
        const PiePoint p0 = leader[0];
        const PiePoint c = centres[i];
        const double d = std::hypot(p0.x - c.x, p0.y - c.y);
        // An anchor on the centre itself has no radial direction.
        if (d == 0 || std::isnan(d)) continue;
        const double ux = (p0.x - c.x) / d, uy = (p0.y - c.y) / d;
        const double sx = leader[1].x - p0.x, sy = leader[1].y - p0.y;
        // With a unit radial vector this is how far the second point lies from the radial line;
        // below 1 px the leader already leaves radially.
        if (std::fabs(uy * sx - ux * sy) < 1) continue;
        for (const double length : {kStubLong, kStubShort}) {
            // A stub takes at most 80% of the first segment's radial reach: a reach of 10 px
            // allows the full 8 px, a reach of 6 px gives 4.8. Under 2 px, or when the segment
            // heads inwards, no stub is made, and the shorter length could not help.
            const double stub = std::min(length, 0.8 * (sx * ux + sy * uy));
            if (!(stub >= 2)) break;
            std::vector<PiePoint> stubbed;
            stubbed.reserve(leader.size() + 1);
            stubbed.push_back(p0);
            stubbed.push_back({p0.x + ux * stub, p0.y + uy * stub});
            stubbed.insert(stubbed.end(), leader.begin() + 1, leader.end());
            bool crossing = false;
            // Leaders handled earlier in the loop are compared with their stubs already in place.
            for (std::size_t j = 0; j < labels.size() && !crossing; ++j)
                if (j != i && !labels[j].hidden && labels[j].leader.size() >= 2) crossing = pie_leaders_cross(stubbed, labels[j].leader);
            if (!crossing) {
                labels[i].leader = std::move(stubbed);
                break;
            }
        }
    }
}

}  // namespace kg::chart
