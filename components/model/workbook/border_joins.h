#pragma once

// How cell borders meet where cells' corners touch. Each border is drawn as a
// straight stroke along one cell edge; where two strokes meet at a corner (a
// box's corner, an L, a T or a cross) their ends are moved so that the joint
// is filled and the heavier line takes it: a line at least as wide as the
// lines across it reaches over them (half their width past the corner), a
// thinner one stops at the heavier line's near side. Of lines as wide, one
// running on across the corner takes it from one that ends there (a T), so
// its dashes stay dashes; where both run on or both end, both reach over. A
// box's corners then show no notch, and the printed page and the grid join
// lines alike. Two double lines turning a corner join stroke by stroke: the
// outer strokes meet at the outer corner, the inner ones at the inner
// corner.
//
// Corners are named by the grid's boundaries: vertex (r, c) is where row
// boundary r (the top of row r) meets column boundary c (the left of column
// c); a cell (row, col) has its corners at (row, col) .. (row + 1, col + 1).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kg::sheet {

// How far one end of a border line moves along the line (positive outward,
// past the corner; negative short of it). A double line's two strokes may
// move apart: `before` is the stroke on the lower side (above a level line,
// left of an upright one, in the grid's own directions), `after` the other;
// a single line moves by `before`, which then equals `after`.
struct EndShift {
    float before = 0, after = 0;
};

// A double line as it is drawn: its two strokes lie `offset` either side of
// the edge, each `stroke` wide.
struct TwinStrokes {
    float offset = 0, stroke = 0;
};

class BorderJoins {
public:
    // A horizontal line along row boundary r from column boundary c1 to c2
    // (c1 < c2) of the given width (its full extent across, for a double
    // line both strokes and the space between). Width 0 adds nothing.
    void add_horizontal(std::uint32_t r, std::uint32_t c1, std::uint32_t c2, float width, bool twin = false) {
        if (width <= 0 || c2 <= c1) return;
        for (std::uint32_t c = c1; c <= c2 && c >= c1; ++c) {
            Vertex& v = raise(r, c);
            if (c > c1) v.left.take(width, twin);
            if (c < c2) v.right.take(width, twin);
        }
    }
    // A vertical line along column boundary c from row boundary r1 to r2.
    void add_vertical(std::uint32_t c, std::uint32_t r1, std::uint32_t r2, float width, bool twin = false) {
        if (width <= 0 || r2 <= r1) return;
        for (std::uint32_t r = r1; r <= r2 && r >= r1; ++r) {
            Vertex& v = raise(r, c);
            if (r > r1) v.up.take(width, twin);
            if (r < r2) v.down.take(width, twin);
        }
    }

    // The end at vertex (r, c) of a horizontal line of the given width; at
    // its start (the vertex is its left end) or its end. `twin` describes
    // the line's strokes when it is a double line.
    EndShift horizontal_end(std::uint32_t r, std::uint32_t c, float width, bool at_start,
                            const TwinStrokes* twin = nullptr) const {
        const Vertex v = at(r, c);
        return join(width, at_start ? v.left : v.right, v.up, v.down, twin);
    }
    // The end at vertex (r, c) of a vertical line; at its start (its top).
    EndShift vertical_end(std::uint32_t r, std::uint32_t c, float width, bool at_start,
                          const TwinStrokes* twin = nullptr) const {
        const Vertex v = at(r, c);
        return join(width, at_start ? v.up : v.down, v.left, v.right, twin);
    }

    // The rule for a single line: a line of width own meeting lines across
    // it of (greatest) width across.
    static float end_shift(float own, float across) {
        if (across <= 0) return 0;
        return own >= across ? 0.5f * across : -0.5f * across;
    }

private:
    struct Arm {
        float width = 0;    // the widest line along this arm
        bool twin = false;  // whether the widest lines there are all double
        void take(float w, bool is_twin) {
            if (w > width) twin = is_twin;
            else if (w == width) twin = twin && is_twin;
            width = std::max(width, w);
        }
    };
    struct Vertex {
        Arm left, right, up, down;  // the lines leaving the vertex each way
    };

    // `beyond`: the arm that would continue the line past the vertex; `lower`
    // and `upper`: the arms across it on its before and after sides.
    static EndShift join(float own, Arm beyond, Arm lower, Arm upper, const TwinStrokes* twin) {
        const float across = std::max(lower.width, upper.width);
        // A line ending where a line as wide runs on across it (a T) leaves
        // the joint to that line: reaching over, it would show through its
        // dashes, dots or the space of a double line.
        if (beyond.width <= 0 && lower.width > 0 && upper.width > 0 && own <= across)
            return {-0.5f * across, -0.5f * across};
        const float shift = end_shift(own, across);
        // Two double lines turning a corner (the line ends here, one double
        // line of its width leaves across): the stroke on the far side from
        // that line reaches its outer stroke's outer side, the near one stops
        // at its inner stroke's outer side.
        if (twin && beyond.width <= 0 && (lower.width > 0) != (upper.width > 0)) {
            const Arm& across = lower.width > 0 ? lower : upper;
            if (across.twin && across.width == own) {
                const float outer = twin->offset + 0.5f * twin->stroke, inner = -(twin->offset - 0.5f * twin->stroke);
                return lower.width > 0 ? EndShift{inner, outer} : EndShift{outer, inner};
            }
        }
        return {shift, shift};
    }

    static std::uint64_t key(std::uint32_t r, std::uint32_t c) { return (std::uint64_t{r} << 32) | c; }
    Vertex& raise(std::uint32_t r, std::uint32_t c) { return vertices_[key(r, c)]; }
    Vertex at(std::uint32_t r, std::uint32_t c) const {
        const auto it = vertices_.find(key(r, c));
        return it == vertices_.end() ? Vertex{} : it->second;
    }
    std::unordered_map<std::uint64_t, Vertex> vertices_;
};

// Where a line stands in its pattern of dashes or dots, `period` long, at
// a point `along` past the pattern's origin the way the line runs: in
// [0, period). The printed page and the grid count a border's pattern from
// the origin of the sheet as they place it, so lines drawn in separate runs
// or pieces keep one pattern.
inline double dash_phase(double along, double period) {
    if (!(period > 0) || !std::isfinite(along)) return 0;
    const double phase = std::fmod(along, period);
    return phase < 0 ? phase + period : phase;
}

// The order in which the printed page and the grid draw the cells' border
// edges, their ends already joined (an `Edge` has `horizontal`, the line
// `at` it lies on, the lines `from` and `to` it runs between, `after`: the
// side of the cell after its line, and `start`, `end`: its EndShifts).
// Edges are taken along each line in order; of two at one place the later
// cell's (`after`) is on top and the other is left out when `same_line`
// holds for them, else drawn first, under it. Along a line, edges that
// follow on and are the same line make one run, drawn with one pattern of
// dashes, in pieces that stop where a heavier line across cuts it (an end
// short of its corner on either stroke). `draw(first, a, z)` draws the
// piece from edge a's start to edge z's end of the run that begins at
// `first`.
template <class Edge, class SameLine, class DrawPiece>
void draw_edges_in_runs(std::vector<Edge> edges, SameLine same_line, DrawPiece draw) {
    std::stable_sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
        return std::tie(x.horizontal, x.at, x.from, x.after) < std::tie(y.horizontal, y.at, y.from, y.after);
    });
    std::vector<Edge> top, under;
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i + 1;
        while (j < edges.size() && edges[j].horizontal == edges[i].horizontal && edges[j].at == edges[i].at &&
               edges[j].from == edges[i].from)
            ++j;
        for (std::size_t k = i; k + 1 < j; ++k)
            if (!same_line(edges[k], edges[j - 1])) under.push_back(std::move(edges[k]));
        top.push_back(std::move(edges[j - 1]));
        i = j;
    }
    const auto passes = [](const EndShift& e) { return e.before >= 0 && e.after >= 0; };
    const auto runs = [&](const std::vector<Edge>& line) {
        for (std::size_t i = 0; i < line.size();) {
            std::size_t j = i + 1;
            while (j < line.size()) {
                const Edge& a = line[j - 1];
                const Edge& z = line[j];
                if (a.horizontal != z.horizontal || a.at != z.at || a.to != z.from || !same_line(a, z)) break;
                ++j;
            }
            for (std::size_t k = i; k < j;) {
                std::size_t m = k;
                while (m + 1 < j && passes(line[m].end) && passes(line[m + 1].start)) ++m;
                draw(line[i], line[k], line[m]);
                k = m + 1;
            }
            i = j;
        }
    };
    runs(under);
    runs(top);
}

}  // namespace kg::sheet
