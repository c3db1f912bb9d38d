// Depth-first branch and bound over relaxations with narrowed bounds.
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "components/engine/cmd/solver/engine/solver_engine.h"

namespace kg::sheet {

// Finds the cheapest point whose kind-1 variables are whole by solving relaxations over ever
// smaller bound boxes. Each box comes off a stack and goes to solve_relaxation; the result is
// dropped, kept as the incumbent, or split in two on the variable branch_variable_choice returns.
// Objectives are compared as values to minimise, so a caller that maximises must hand in negated
// ones. The incumbent serves both as the answer so far and as the cutoff for later boxes, which is
// why the order of the stack matters.
BranchChoice branch_variable_choice(std::span<const double> values, std::span<const std::uint8_t> kinds,
                                    std::size_t first, BranchChoice best) {
    for (std::size_t i = first; i < values.size() && i < kinds.size(); ++i) {
        if (kinds[i] != 1) continue;
        const double dist = std::fabs(values[i] - std::round(values[i]));
        // Values within 1e-6 of an integer count as whole. The >= lets a later index win a tie:
        // 2.5 and 3.5 both lie 0.5 away, so the second is chosen.
        if (dist > 1e-6 && (!best.index || dist >= best.distance)) best = BranchChoice{i, dist};
    }
    return best;
}

SolveOutcome branch_and_bound(const std::vector<double>& lower, const std::vector<double>& upper,
                              std::span<const std::uint8_t> kinds, std::uint64_t node_limit, double gap,
                              const RelaxationSolver& solve_relaxation) {
    using Kind = SolveOutcome::Kind;
    struct Node {
        std::vector<double> lower;
        std::vector<double> upper;
    };
    std::vector<Node> stack;
    stack.push_back({lower, upper});
    std::optional<std::vector<double>> incumbent;
    double incumbent_objective = 0.0;
    bool incomplete_seen = false;
    bool at_root = true;
    std::uint64_t nodes = 0;

    // Used when the search ends early. An incumbent is still returned, but marked as not complete
    // because open nodes remain.
    const auto stop = [&]() {
        if (incumbent) return SolveOutcome::solved(*incumbent, incumbent_objective, false);
        return SolveOutcome::of(Kind::LimitReached);
    };

    while (!stack.empty()) {
        Node node = std::move(stack.back());
        stack.pop_back();
        if (nodes >= node_limit) return stop();
        ++nodes;
        SolveOutcome out = solve_relaxation(node.lower, node.upper);
        const bool root = at_root;
        at_root = false;
        switch (out.kind) {
        case Kind::Infeasible: continue;
        case Kind::Unbounded:
            if (root) return SolveOutcome::of(Kind::Unbounded);
            continue;
        case Kind::LimitReached: return stop();
        case Kind::Solved: break;
        }
        // One relaxation that did not finish properly taints the whole search: the final answer is
        // then not marked complete, and finding no point reads as LimitReached instead of
        // Infeasible.
        if (!out.complete) incomplete_seen = true;
        const double v = out.objective;
        if (incumbent) {
            const double d = incumbent_objective;
            // A node must beat the incumbent by more than the relative gap plus a small rounding
            // allowance. With an incumbent of 100 and a gap of 0.05 the cutoff is just under 95,
            // so a relaxation at 96 is dropped and one at 94 is explored.
            if (v >= d - std::max(std::fabs(d), 1e-12) * gap - (std::fabs(d) + 1.0) * 1e-9) continue;
        }
        const std::vector<double>& x = out.values;
        const std::optional<std::size_t> branch = branch_variable_choice(x, kinds, 0, BranchChoice{}).index;
        if (!branch) {
            std::vector<double> rounded = x;
            for (std::size_t i = 0; i < rounded.size() && i < kinds.size(); ++i) {
                if (kinds[i] != 0) rounded[i] = std::round(rounded[i]);
            }
            incumbent = std::move(rounded);
            incumbent_objective = v;
            continue;
        }
        const std::size_t i = *branch;
        const double w = x[i];
        Node down = node;
        Node up = node;
        // Bound vectors may be shorter than the point, a missing entry meaning no bound, so they
        // are padded with infinities before index i is written.
        if (down.upper.size() <= i) down.upper.resize(i + 1, kSolverInf);
        if (up.lower.size() <= i) up.lower.resize(i + 1, -kSolverInf);
        // For w = 2.3 one child gets upper bound 2 and the other lower bound 3. Only the open
        // interval between them is lost, and it holds no integer.
        down.upper[i] = std::fmin(down.upper[i], std::floor(w));
        up.lower[i] = std::fmax(up.lower[i], std::ceil(w));
        // The last node pushed is popped first, so the side nearer to w is searched first: 2.3
        // goes down first, 2.7 goes up first, and an exact half goes up.
        if (w - std::floor(w) < 0.5) {
            stack.push_back(std::move(up));
            stack.push_back(std::move(down));
        } else {
            stack.push_back(std::move(down));
            stack.push_back(std::move(up));
        }
    }
    if (incumbent) return SolveOutcome::solved(*incumbent, incumbent_objective, !incomplete_seen);
    return SolveOutcome::of(incomplete_seen ? Kind::LimitReached : Kind::Infeasible);
}

}  // namespace kg::sheet
