#include "src-pptx-com-addin/engine/annotations/label_box.h"

#include <cmath>
#include <limits>
#include <vector>


namespace kg::chart::annotations {

namespace {

constexpr double kNegInf = -std::numeric_limits<double>::infinity();

// Rounded to one decimal, halves up.
double round_tenth(double v) { return std::floor(10 * v + 0.5) / 10; }

// An extra amount by line count: one line, two lines, three or more.
double by_lines(std::size_t n, double one, double two, double more) {
    return n >= 3 ? more : n == 2 ? two : one;
}

// The half extent, from the block's centre, that one line's text core needs.
struct HalfExtent {
    double dx = 0, dy = 0;
};

// Box sizing, case by case (n lines, W widest, T block height, pads from
// base = max(T / n, largest size, 10)):
//
//   shape     horizontal pad           vertical pad (per side)          then
//   "none"    max(padX - 1, 2)         max(padY - 0.5, 2) + 0/.8/1.4    -
//   "pill"    padX + 1                 padY + .2 + 0/1.1/1.9 (+.4/.8)   corners inside the end circles
//   "circle"  max(padX + .4, 3.5)      padY + .35 + 0/1.3/2.2 (+k*base) corners inside the ellipse
//   other     padX                     padY + 0/.9/1.6                  at least every text core
struct Stack {
    std::size_t n = 0;
    double widest = 0, largest_size = 0, block = 0, base = 0, pad_x = 0, pad_y = 0;
    std::vector<HalfExtent> cores;
    double largest_dx = kNegInf, largest_dy = kNegInf;
};

Stack stack_items(const std::vector<LabelItem>& items) {
    Stack s;
    s.n = items.size();
    s.block = static_cast<double>(s.n - 1);
    for (const LabelItem& item : items) {
        s.widest = std::fmax(s.widest, item.width);
        s.largest_size = std::fmax(s.largest_size, item.pixel_size);
        s.block += item.height;
    }
    s.base = std::fmax(std::fmax(s.block / static_cast<double>(s.n), s.largest_size), 10.0);
    s.pad_x = std::fmax(round_tenth(0.22 * s.base), 3.0);
    s.pad_y = std::fmax(round_tenth(0.12 * s.base), 1.8);

    double top = -s.block / 2;
    for (const LabelItem& item : items) {
        const double margin = std::fmax(0.2 * item.pixel_size, 2.0);
        const double h2 = item.height / 2, s2 = item.pixel_size / 2;
        const double half_core = std::isnan(h2) || std::isnan(s2) ? h2 : std::min(h2, s2);
        HalfExtent core{margin + item.width / 2, margin + half_core + std::fabs(top + item.height / 2)};
        s.largest_dx = std::fmax(s.largest_dx, core.dx);
        s.largest_dy = std::fmax(s.largest_dy, core.dy);
        s.cores.push_back(core);
        top = top + item.height + 1;
    }
    return s;
}

BoxSize none_box(const Stack& s) {
    const double e = by_lines(s.n, 0, 0.8, 1.4);
    return {s.widest + 2 * std::fmax(s.pad_x - 1, 2.0), s.block + 2 * (std::fmax(s.pad_y - 0.5, 2.0) + e)};
}

BoxSize pill_box(const Stack& s) {
    const double px = s.pad_x + 1;
    const double py = s.pad_y + 0.2 + by_lines(s.n, 0, 1.1, 1.9);
    const double w0 = s.widest + 2 * px;
    const double h0 = s.block + 2 * py + by_lines(s.n, 0, 0.4, 0.8);
    const double u = std::fmax(h0 / 2, s.largest_dy + 0.5);
    double o = std::fmax(w0 / 2, u);
    // Each core's corner must lie inside the end circle of radius u.
    for (const HalfExtent& c : s.cores) o = std::fmax(o, c.dx - std::sqrt(std::fmax(u * u - c.dy * c.dy, 0.0)) + u);
    return {std::fmax(2 * o, 1.05 * 2 * u), 2 * u};
}

BoxSize circle_box(const Stack& s) {
    const double cx = std::fmax(s.pad_x + 0.4, 3.5);
    const double cy = s.pad_y + 0.35 + by_lines(s.n, 0, 1.3, 2.2);
    const double k = by_lines(s.n, 0.02, 0.05, 0.08);
    const double w0 = s.widest + 2 * cx;
    const double h0 = s.block + 2 * cy + k * s.base;
    const double u = std::fmax(h0 / 2, s.largest_dy / 0.85);
    double o = w0 / 2;
    // Each core's corner must lie inside the ellipse with half axes o and u;
    // u >= dy / 0.85 keeps the root away from 0.
    for (const HalfExtent& c : s.cores) {
        const double ratio = c.dy / u;
        o = std::fmax(o, c.dx / std::sqrt(1 - ratio * ratio));
    }
    const double f = s.n >= 2 ? 1.14 : 1.06;
    return {std::fmax(2 * o, f * 2 * u), 2 * u};
}

BoxSize rectangle_box(const Stack& s) {
    const double e = by_lines(s.n, 0, 0.9, 1.6);
    const double w0 = s.widest + 2 * s.pad_x;
    const double h0 = s.block + 2 * (s.pad_y + e);
    return {std::fmax(w0, 2 * s.largest_dx), std::fmax(h0, 2 * s.largest_dy)};
}

}  // namespace

BoxSize label_box_size(const std::vector<LabelItem>& items, std::string_view shape) {
    if (items.empty()) return {};
    const Stack s = stack_items(items);
    if (shape == "none") return none_box(s);
    if (shape == "pill") return pill_box(s);
    if (shape == "circle") return circle_box(s);
    return rectangle_box(s);
}

}  // namespace kg::chart::annotations
