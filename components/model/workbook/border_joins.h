#pragma once

// How cell borders meet where cells' corners touch. Each border is drawn as a
// straight stroke along one cell edge; where two strokes meet at a corner (a
// box's corner, an L, a T or a cross) their ends are moved so that the joint
// is filled and the heavier line takes it: a line at least as wide as the
// lines across it reaches over them (half their width past the corner), a
// thinner one stops at the heavier line's near side. A box's corners then
// show no notch, and the printed page and the grid join lines alike.
//
// Corners are named by the grid's boundaries: vertex (r, c) is where row
// boundary r (the top of row r) meets column boundary c (the left of column
// c); a cell (row, col) has its corners at (row, col) .. (row + 1, col + 1).

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace kg::sheet {

class BorderJoins {
public:
    // A horizontal line along row boundary r from column boundary c1 to c2
    // (c1 < c2) of the given width (its full extent across, for a double
    // line both strokes and the space between). Width 0 adds nothing.
    void add_horizontal(std::uint32_t r, std::uint32_t c1, std::uint32_t c2, float width) {
        if (width <= 0) return;
        for (std::uint32_t c = c1; c <= c2 && c >= c1; ++c) {
            float& w = raise(r, c).horizontal;
            w = std::max(w, width);
        }
    }
    // A vertical line along column boundary c from row boundary r1 to r2.
    void add_vertical(std::uint32_t c, std::uint32_t r1, std::uint32_t r2, float width) {
        if (width <= 0) return;
        for (std::uint32_t r = r1; r <= r2 && r >= r1; ++r) {
            float& w = raise(r, c).vertical;
            w = std::max(w, width);
        }
    }
    // How far the end at vertex (r, c) of a horizontal line of the given
    // width moves outward along the line: positive past the vertex,
    // negative short of it, 0 where no line crosses.
    float horizontal_end(std::uint32_t r, std::uint32_t c, float width) const {
        return end_shift(width, at(r, c).vertical);
    }
    float vertical_end(std::uint32_t r, std::uint32_t c, float width) const {
        return end_shift(width, at(r, c).horizontal);
    }

    // The rule on its own: a line of width own meeting lines across it of
    // (greatest) width across.
    static float end_shift(float own, float across) {
        if (across <= 0) return 0;
        return own >= across ? 0.5f * across : -0.5f * across;
    }

private:
    struct Vertex {
        float horizontal = 0;  // the widest horizontal line touching the vertex
        float vertical = 0;    // the widest vertical line touching it
    };
    static std::uint64_t key(std::uint32_t r, std::uint32_t c) { return (std::uint64_t{r} << 32) | c; }
    Vertex& raise(std::uint32_t r, std::uint32_t c) { return vertices_[key(r, c)]; }
    Vertex at(std::uint32_t r, std::uint32_t c) const {
        const auto it = vertices_.find(key(r, c));
        return it == vertices_.end() ? Vertex{} : it->second;
    }
    std::unordered_map<std::uint64_t, Vertex> vertices_;
};

}  // namespace kg::sheet
