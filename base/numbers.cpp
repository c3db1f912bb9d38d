#include "base/numbers.h"

#include <bit>

namespace kg {

namespace {
// Maps the bit pattern onto a signed integer whose order is totalOrder.
int64_t total_order_key(double x) {
    auto bits = std::bit_cast<int64_t>(x);
    // Negative doubles order in reverse of their magnitude bits.
    return bits < 0 ? bits ^ std::numeric_limits<int64_t>::max() : bits;
}
}  // namespace

bool total_order_less(double a, double b) { return total_order_key(a) < total_order_key(b); }

}  // namespace kg
