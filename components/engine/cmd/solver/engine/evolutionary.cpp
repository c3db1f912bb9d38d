// The evolutionary method: tournament selection, blend crossover, Gaussian
// mutation and elitism inside the bound box, then a coordinate pattern
// search on the best point. One SplitMix64 generator seeded from the options
// makes a run repeat exactly.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "components/engine/cmd/solver/engine/solver_engine.h"

namespace kg::sheet {
namespace {


// Searches a finite box around the start values with a seeded random population, then refines the
// best point one coordinate at a time. New points pass through repair, which forces them into the
// box, and then evaluate_candidate, which spends the context's evaluation budget and yields
// nothing once that is refused. The better comparison ranks points throughout, putting feasibility
// ahead of the objective. The order of random draws is part of the result, so adding or moving a
// draw changes what a given seed returns.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed ^ 0x2545F4914F6CDD1Dull) {}
    // The state advances by an odd constant with 64-bit wraparound, so it visits all 2^64 states
    // before repeating. The shifts and multiplications only scramble the output and do not feed
    // back into the state.
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, which a double holds exactly, and scales them by 2^-53. The result
    // can be 0 but not 1.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // The count must not be zero.
    std::size_t index_below(std::size_t count) { return static_cast<std::size_t>(next() % count); }
    // The cosine half of the Box-Muller transform, using two uniform draws per call. A draw of 0
    // would make the logarithm infinite, so it is raised to the smallest normal double, which
    // limits the result to about 37.6 in size.
    double standard_normal() {
        const double a = uniform();
        const double b = uniform();
        return std::cos(2.0 * std::numbers::pi * b) * std::sqrt(-2.0 * std::log(std::max(a, 2.2250738585072014e-308)));
    }

private:
    std::uint64_t state_;
};

// The objective is in merit form, where lower is better, and the violation is the largest
// constraint breach. The infinite defaults rank as the worst possible point.
struct Candidate {
    std::vector<double> values;
    double objective = kSolverInf;
    double violation = kSolverInf;
};

}  // namespace

SolveOutcome evolutionary_solve(SolverEvalContext& context, const EvolutionaryOptions& options, SolverGoal goal,
                                double target, std::span<const double> x0, std::span<const double> lower,
                                std::span<const double> upper, std::span<const std::uint8_t> kinds) {
    using Kind = SolveOutcome::Kind;
    const std::size_t n = x0.size();
    const std::vector<std::uint8_t> relations = constraint_relations(context);
    const double tol = feasibility_tolerance(context);
    const auto kind_of = [&](std::size_t i) -> std::uint8_t { return i < kinds.size() ? kinds[i] : 0; };

    std::vector<double> x(x0.begin(), x0.end());
    std::vector<double> lo(n);
    std::vector<double> up(n);
    std::vector<double> range(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double l = i < lower.size() ? lower[i] : -kSolverInf;
        const double u = i < upper.size() ? upper[i] : kSolverInf;
        x[i] = std::min(std::max(x[i], l), u);
        // A missing bound becomes 100 either side of the clamped start, because sampling needs a
        // finite box. A start of 5 with only a lower bound of 0 searches 0 to 105, and nothing
        // beyond 105 is tried.
        lo[i] = std::isfinite(l) ? l : x[i] - 100.0;
        up[i] = std::isfinite(u) ? u : x[i] + 100.0;
        // A start value that is not finite leaves nothing to search around.
        if (!(lo[i] <= up[i])) return SolveOutcome::of(Kind::Infeasible);
        // An integer variable needs a whole number inside its box: 2.2 to 2.8 gives ceil 3 above
        // floor 2. The check also guarantees ordered limits for the integer clamp in repair.
        if (kind_of(i) == 1 && std::ceil(lo[i]) > std::floor(up[i])) return SolveOutcome::of(Kind::Infeasible);
        range[i] = std::max(up[i] - lo[i], 1e-9);
    }
    SplitMix64 rng(options.random_seed);
    const std::size_t pop_size =
        static_cast<std::size_t>(std::clamp<std::uint64_t>(options.population_size, 10, 1000));

    // The second clamp is needed because rounding can leave the box: with an upper bound of 3.7,
    // the value 3.7 rounds to 4 and is brought back to 3. Non-finite values fall to the lower
    // bound.
    const auto repair = [&](std::vector<double>& v) {
        for (std::size_t i = 0; i < n; ++i) {
            v[i] = std::isfinite(v[i]) ? std::clamp(v[i], lo[i], up[i]) : lo[i];
            if (kind_of(i) == 1) v[i] = std::clamp(std::round(v[i]), std::ceil(lo[i]), std::floor(up[i]));
        }
    };
    const auto evaluate_candidate = [&](std::vector<double> values) -> std::optional<Candidate> {
        const auto e = evaluate_model(context, values);
        if (!e) return std::nullopt;
        const MeritValues m = model_merit(*e, relations, goal, target);
        Candidate c;
        c.values = std::move(values);
        c.objective = std::isfinite(m.objective) ? m.objective : kSolverInf;
        // A residual of minus infinity would pass for a satisfied constraint in merit_violation,
        // so finiteness is tested separately and such a point gets infinite violation.
        const bool all_finite = std::all_of(m.constraint_values.begin(), m.constraint_values.end(),
                                            [](double v) { return std::isfinite(v); });
        const double viol = merit_violation(m.constraint_values, relations);
        c.violation = all_finite && std::isfinite(viol) ? viol : kSolverInf;
        return c;
    };
    // Says whether b strictly beats a. A feasible b with objective 50 beats an infeasible a with
    // objective 1; two feasible points compare by objective, two infeasible ones by violation
    // alone. Equal points do not replace each other.
    const auto better = [&](const Candidate& b, const Candidate& a) {
        if (b.violation <= tol) return a.violation > tol || b.objective < a.objective;
        return a.violation > tol && b.violation < a.violation;
    };

    std::vector<Candidate> population;
    population.reserve(pop_size);
    for (std::size_t k = 0; k < pop_size; ++k) {
        std::vector<double> v(n);
        // The first member is the repaired start point itself, so the search has the user's values
        // as a baseline.
        if (k == 0) {
            v = x;
        } else {
            for (std::size_t i = 0; i < n; ++i) v[i] = lo[i] + rng.uniform() * (up[i] - lo[i]);
        }
        repair(v);
        auto c = evaluate_candidate(std::move(v));
        // A refused evaluation leaves the population short, which keeps the generation loop from
        // running at all; the best point so far can still be reported.
        if (!c) break;
        population.push_back(std::move(*c));
    }
    std::optional<Candidate> best;
    for (const Candidate& c : population) {
        if (!best || better(c, *best)) best = c;
    }

    std::uint8_t stop = kStopEvaluationLimit;
    std::uint64_t generation = 0;
    std::uint64_t last_improvement = 0;
    while (population.size() == pop_size && best) {
        std::size_t settled = 0;
        for (const Candidate& c : population) {
            if (c.violation <= tol &&
                std::fabs(c.objective - best->objective) <= std::max(std::fabs(best->objective), 1.0) * options.convergence) {
                ++settled;
            }
        }
        // Integer arithmetic for a 99 percent test: a population of 100 needs 99 settled members,
        // while one of 10 needs all 10. The first five generations are exempt.
        if (best->violation <= tol && generation >= 5 && 100 * settled >= 99 * pop_size) {
            stop = kStopConverged;
            break;
        }
        const std::uint64_t since = generation > last_improvement ? generation - last_improvement : 0;
        if (since >= options.generations_without_improvement) {
            stop = kStopNoImprovement;
            break;
        }
        std::vector<Candidate> next;
        next.reserve(pop_size);
        // The best point is carried over without a new evaluation, so crossover and mutation
        // cannot lose it.
        next.push_back(*best);
        bool refused = false;
        // Draws two members with replacement and keeps the first on a tie. The references it
        // returns stay valid because the population is replaced only after the next generation is
        // full.
        const auto tournament = [&]() -> const Candidate& {
            const std::size_t i1 = rng.index_below(population.size());
            const std::size_t i2 = rng.index_below(population.size());
            return better(population[i2], population[i1]) ? population[i2] : population[i1];
        };
        while (next.size() < pop_size) {
            const Candidate& a = tournament();
            const Candidate& b = tournament();
            std::vector<double> child(n);
            for (std::size_t i = 0; i < n; ++i) {
                const double u = rng.uniform();
                // The blend factor runs from -0.25 to 1.25, so a child can land a quarter of the
                // gap beyond either parent. Parents 2 and 6 give values from 1 up to 7, drawn
                // separately for each coordinate.
                child[i] = a.values[i] + (b.values[i] - a.values[i]) * (1.5 * u - 0.25);
                const double u2 = rng.uniform();
                // Mutation adds noise with a standard deviation of a tenth of the variable's
                // range, so one rate suits variables of different size.
                if (u2 < options.mutation_rate) child[i] += range[i] * 0.1 * rng.standard_normal();
            }
            repair(child);
            auto c = evaluate_candidate(std::move(child));
            if (!c) {
                refused = true;
                break;
            }
            next.push_back(std::move(*c));
        }
        if (refused) {
            stop = kStopEvaluationLimit;
            break;
        }
        ++generation;
        for (const Candidate& c : next) {
            if (!better(c, *best)) continue;
            // A feasible gain within a relative 1e-9 is kept but does not restart the
            // no-improvement count; otherwise endless minute gains would hold the loop open.
            // Progress made while still infeasible does restart it.
            const bool tiny = best->violation <= tol &&
                              best->objective - c.objective <= std::max(1.0, std::fabs(best->objective)) * 1e-9;
            best = c;
            if (!tiny) last_improvement = generation;
        }
        population = std::move(next);
    }

    if (best) {
        std::vector<double> step(n);
        // Steps start at one percent of the range and are halved only after a full round without
        // gain. For a range of 1 or more, 24 halvings bring them below the 1e-9 cutoff.
        for (std::size_t i = 0; i < n; ++i) step[i] = 0.01 * range[i];
        bool polishing = true;
        for (int round = 0; round < 10000 && polishing; ++round) {
            bool movable = false;
            for (std::size_t i = 0; i < n; ++i) {
                if (kind_of(i) == 0 && step[i] > std::max(range[i], 1.0) * 1e-9) movable = true;
            }
            if (!movable) break;
            bool improved = false;
            for (std::size_t i = 0; i < n && polishing; ++i) {
                if (kind_of(i) != 0) continue;
                for (const double sign : {1.0, -1.0}) {
                    std::vector<double> trial = best->values;
                    trial[i] += sign * step[i];
                    repair(trial);
                    // At a bound the clamp can undo the move, so an evaluation is not spent on the
                    // same point.
                    if (trial == best->values) continue;
                    auto c = evaluate_candidate(std::move(trial));
                    if (!c) {
                        // A refusal here ends the refinement but leaves the stop reason alone, so
                        // a run that had already converged still counts as complete.
                        polishing = false;
                        break;
                    }
                    if (better(*c, *best)) {
                        best = std::move(*c);
                        improved = true;
                        break;
                    }
                }
            }
            if (polishing && !improved) {
                for (double& s : step) s /= 2.0;
            }
        }
    }

    if (!best || best->violation > tol) {
        return SolveOutcome::of(stop == kStopEvaluationLimit ? Kind::LimitReached : Kind::Infeasible);
    }
    return SolveOutcome::solved(best->values, best->objective, stop != kStopEvaluationLimit, stop);
}

}  // namespace kg::sheet
