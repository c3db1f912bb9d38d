// fdlibm's sin and cos: polynomial kernels on [-pi/4, pi/4] and a reduction
// of the argument by multiples of pi/2: in up to three steps of a split pi/2
// (33 + 33 + 33 bits) for |x| up to about 2^19 * pi/2, each step taken only
// when cancellation calls for it, and with as many bits of 2/pi as needed
// beyond that.
// Constants are written as bit patterns so that they are exact.
#include "src-pptx-com-addin/engine/util/js_trig.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kg::chart {

namespace {

constexpr double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

std::int32_t high_word(double x) {
    return static_cast<std::int32_t>(std::bit_cast<std::uint64_t>(x) >> 32);
}

// Sine kernel coefficients: sin(x) ~ x + S1 x^3 + ... + S6 x^13.
constexpr double S1 = from_bits(0xBFC5555555555549);  // -1.66666666666666324348e-01
constexpr double S2 = from_bits(0x3F8111111110F8A6);  //  8.33333333332248946124e-03
constexpr double S3 = from_bits(0xBF2A01A019C161D5);  // -1.98412698298579493134e-04
constexpr double S4 = from_bits(0x3EC71DE357B1FE7D);  //  2.75573137070700676789e-06
constexpr double S5 = from_bits(0xBE5AE5E68A2B9CEB);  // -2.50507602534068634195e-08
constexpr double S6 = from_bits(0x3DE5D93A5ACFD57C);  //  1.58969099521155010221e-10

// Cosine kernel coefficients: cos(x) ~ 1 - x^2/2 + C1 x^4 + ... + C6 x^14.
constexpr double C1 = from_bits(0x3FA555555555554C);  //  4.16666666666666019037e-02
constexpr double C2 = from_bits(0xBF56C16C16C15177);  // -1.38888888888741095749e-03
constexpr double C3 = from_bits(0x3EFA01A019CB1590);  //  2.48015872894767294178e-05
constexpr double C4 = from_bits(0xBE927E4F809C52AD);  // -2.75573143513906633035e-07
constexpr double C5 = from_bits(0x3E21EE9EBDB4B1C4);  //  2.08757232129817482790e-09
constexpr double C6 = from_bits(0xBDA8FAE9BE8838D4);  // -1.13596475577881948265e-11

// pi/2 split into parts: pio2_1 holds the first 33 bits, pio2_1t the rest;
// pio2_2 the next 33 bits and pio2_2t the rest; pio2_3 and pio2_3t likewise.
constexpr double invpio2 = from_bits(0x3FE45F306DC9C883);  // 2/pi
constexpr double pio2_1 = from_bits(0x3FF921FB54400000);
constexpr double pio2_1t = from_bits(0x3DD0B4611A626331);
constexpr double pio2_2 = from_bits(0x3DD0B4611A600000);
constexpr double pio2_2t = from_bits(0x3BA3198A2E037073);
constexpr double pio2_3 = from_bits(0x3BA3198A2E000000);
constexpr double pio2_3t = from_bits(0x397B839A252049C1);

// High words of n * pi / 2 for n = 1..32: an argument whose high word differs
// from its multiple's cannot lose many bits in the first step.
constexpr std::array<std::int32_t, 32> kMultipleHighWords = {
    0x3FF921FB, 0x400921FB, 0x4012D97C, 0x401921FB, 0x401F6A7A, 0x4022D97C, 0x4025FDBB, 0x402921FB,
    0x402C463A, 0x402F6A7A, 0x4031475C, 0x4032D97C, 0x40346B9C, 0x4035FDBB, 0x40378FDB, 0x403921FB,
    0x403AB41B, 0x403C463A, 0x403DD85A, 0x403F6A7A, 0x40407E4C, 0x4041475C, 0x4042106C, 0x4042D97C,
    0x4043A28C, 0x40446B9C, 0x404534AC, 0x4045FDBB, 0x4046C6CB, 0x40478FDB, 0x404858EB, 0x404921FB,
};

constexpr std::int32_t kPiOver4High = 0x3fe921fb;     // |x| <= pi/4: no reduction
constexpr std::int32_t kThreePiOver4High = 0x4002d97c; // |x| < 3pi/4: n = +-1
constexpr std::int32_t kMediumLimitHigh = 0x413921fb;  // |x| about 2^19 * pi/2
constexpr std::int32_t kTinyHigh = 0x3e400000;         // |x| < 2^-27

// sin(x + y) for |x| <= pi/4, y the tail of x; `with_tail` says whether y
// counts.
double kernel_sin(double x, double y, bool with_tail) {
    const std::int32_t ix = high_word(x) & 0x7fffffff;
    if (ix < kTinyHigh) return x;
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    if (!with_tail) return x + v * (S1 + z * r);
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos(x + y) for |x| <= pi/4, y the tail of x.
double kernel_cos(double x, double y) {
    const std::int32_t ix = high_word(x) & 0x7fffffff;
    if (ix < kTinyHigh) return 1.0;
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    if (ix < 0x3FD33333) return 1.0 - (0.5 * z - (z * r - x * y));  // |x| < 0.3
    // Subtract qx from both 1 and z/2 so that 1 - qx is exact and the small
    // remainder keeps its bits.
    const double qx = ix > 0x3fe90000 ? 0.28125  // |x| > 0.78125
                                      : from_bits(static_cast<std::uint64_t>(ix - 0x00200000) << 32);
    const double hz = 0.5 * z - qx;
    const double a = 1.0 - qx;
    return a - (hz - (z * r - x * y));
}

// The medium-range reduction: x = n * pi/2 + (y0 + y1) with |y0 + y1| <=
// pi/4 (about). For pi/4 < |x| <= about 2^19 * pi/2 only.
int reduce_medium(double x, double& y0, double& y1) {
    const std::int32_t hx = high_word(x);
    const std::int32_t ix = hx & 0x7fffffff;
    if (ix < kThreePiOver4High) {
        // n is +1 or -1; near pi/2 itself the first split is not enough.
        if (hx > 0) {
            double z = x - pio2_1;
            if (ix != 0x3ff921fb) {
                y0 = z - pio2_1t;
                y1 = (z - y0) - pio2_1t;
            } else {
                z -= pio2_2;
                y0 = z - pio2_2t;
                y1 = (z - y0) - pio2_2t;
            }
            return 1;
        }
        double z = x + pio2_1;
        if (ix != 0x3ff921fb) {
            y0 = z + pio2_1t;
            y1 = (z - y0) + pio2_1t;
        } else {
            z += pio2_2;
            y0 = z + pio2_2t;
            y1 = (z - y0) + pio2_2t;
        }
        return -1;
    }

    const double t0 = std::fabs(x);
    // Truncation of a value below 2^20: no overflow.
    const int n = static_cast<int>(t0 * invpio2 + 0.5);
    const double fn = static_cast<double>(n);
    double r = t0 - fn * pio2_1;
    double w = fn * pio2_1t;  // the first step's tail, good to about 85 bits
    if (n < 32 && ix != kMultipleHighWords[static_cast<std::size_t>(n - 1)]) {
        y0 = r - w;
    } else {
        const std::int32_t j = ix >> 20;
        y0 = r - w;
        std::int32_t i = j - ((high_word(y0) >> 20) & 0x7ff);
        if (i > 16) {  // more than 16 bits cancelled: second step, about 118 bits
            double t = r;
            w = fn * pio2_2;
            r = t - w;
            w = fn * pio2_2t - ((t - r) - w);
            y0 = r - w;
            i = j - ((high_word(y0) >> 20) & 0x7ff);
            if (i > 49) {  // more than 49 bits: third step, about 151 bits
                t = r;
                w = fn * pio2_3;
                r = t - w;
                w = fn * pio2_3t - ((t - r) - w);
                y0 = r - w;
            }
        }
    }
    y1 = (r - y0) - w;
    if (hx < 0) {
        y0 = -y0;
        y1 = -y1;
        return -n;
    }
    return n;
}

// ---------------------------------------------------------------------------
// Large arguments: x = n * pi/2 + r with as many bits of 2/pi as the exponent
// of x needs (Payne and Hanek). x is cut into three 24-bit pieces; the product
// with 24-bit pieces of 2/pi is kept as a list of 24-bit integers, whose
// integer part gives n mod 8 and whose fraction, times pi/2, gives r.

// 2/pi in 24-bit pieces: 0.A2F9836E4E44... (hexadecimal).
constexpr std::array<std::int32_t, 66> kTwoOverPi = {
    0xA2F983, 0x6E4E44, 0x1529FC, 0x2757D1, 0xF534DD, 0xC0DB62, 0x95993C, 0x439041, 0xFE5163,
    0xABDEBB, 0xC561B7, 0x246E3A, 0x424DD2, 0xE00649, 0x2EEA09, 0xD1921C, 0xFE1DEB, 0x1CB129,
    0xA73EE8, 0x8235F5, 0x2EBB44, 0x84E99C, 0x7026B4, 0x5F7E41, 0x3991D6, 0x398353, 0x39F49C,
    0x845F8B, 0xBDF928, 0x3B1FF8, 0x97FFDE, 0x05980F, 0xEF2F11, 0x8B5A0A, 0x6D1F6D, 0x367ECF,
    0x27CB09, 0xB74F46, 0x3F669E, 0x5FEA2D, 0x7527BA, 0xC7EBE5, 0xF17B3D, 0x0739F7, 0x8A5292,
    0xEA6BFB, 0x5FB11F, 0x8D5D08, 0x560330, 0x46FC7B, 0x6BABF0, 0xCFBC20, 0x9AF436, 0x1DA9E3,
    0x91615E, 0xE61B08, 0x659985, 0x5F14A0, 0x68408D, 0xFFD880, 0x4D7327, 0x310606, 0x1556CA,
    0x73A8C9, 0x60E27B, 0xC08C6B,
};

// pi/2 in 24-bit pieces as doubles: 1.57079625129699707031e+00 + ...
constexpr std::array<double, 8> kPiOver2Pieces = {
    from_bits(0x3FF921FB40000000), from_bits(0x3E74442D00000000), from_bits(0x3CF8469880000000),
    from_bits(0x3B78CC5160000000), from_bits(0x39F01B8380000000), from_bits(0x387A252040000000),
    from_bits(0x36E3822280000000), from_bits(0x3569F31D00000000),
};

constexpr double kTwo24 = 16777216.0;
constexpr double kTwoMinus24 = 1.0 / 16777216.0;

// The reduction proper. `xs` holds nx (1..3) 24-bit pieces of |x| scaled so
// that x = sum xs[i] * 2^(e0 - 24 i); gives n mod 8 and y0 + y1 = r.
int reduce_pieces(const double* xs, int nx, int e0, double& y0, double& y1) {
    constexpr int kTerms = 4;      // pieces of the product kept beyond the first
    constexpr int kPiTerms = 4;    // pieces of pi/2 summed per product piece
    const int last_x = nx - 1;
    // First needed piece of 2/pi: earlier pieces only add multiples of 8 to n.
    const int first = std::max(0, (e0 - 3) / 24);
    int q0 = e0 - 24 * (first + 1);  // exponent of the product's last piece

    // f[i] = piece (first - last_x + i) of 2/pi, 0 before the table.
    std::array<double, 20> f{};
    auto load_f = [&](int i) {
        const int j = first - last_x + i;
        f[static_cast<std::size_t>(i)] = j < 0 ? 0.0 : static_cast<double>(kTwoOverPi[static_cast<std::size_t>(j)]);
    };
    for (int i = 0; i <= last_x + kTerms; ++i) load_f(i);

    // q[i]: the product's pieces, each a sum of piece products (exact).
    std::array<double, 20> q{};
    auto product_piece = [&](int i) {
        double sum = 0.0;
        for (int j = 0; j <= last_x; ++j) sum += xs[j] * f[static_cast<std::size_t>(last_x + i - j)];
        q[static_cast<std::size_t>(i)] = sum;
    };
    for (int i = 0; i <= kTerms; ++i) product_piece(i);

    std::array<std::int32_t, 20> iq{};
    int top = kTerms;  // index of the last product piece in use
    int n = 0;
    int sign_flip = 0;  // 1: fraction >= 1/2, so r is taken from the next multiple
    double z = 0;
    for (;;) {
        // Carry-normalise q into 24-bit integers iq[0..top-1] (most
        // significant first); z keeps the integer-and-top part.
        z = q[static_cast<std::size_t>(top)];
        for (int i = 0, j = top; j > 0; ++i, --j) {
            const double hi = static_cast<double>(static_cast<std::int32_t>(kTwoMinus24 * z));
            iq[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(z - kTwo24 * hi);
            z = q[static_cast<std::size_t>(j - 1)] + hi;
        }
        // Integer part modulo 8.
        z = std::scalbn(z, q0);
        z -= 8.0 * std::floor(z * 0.125);
        n = static_cast<int>(z);
        z -= static_cast<double>(n);
        sign_flip = 0;
        std::int32_t& last = iq[static_cast<std::size_t>(top - 1)];
        if (q0 > 0) {
            // Integer bits inside the last piece.
            const std::int32_t whole = last >> (24 - q0);
            n += whole;
            last -= whole << (24 - q0);
            sign_flip = last >> (23 - q0);
        } else if (q0 == 0) {
            sign_flip = last >> 23;
        } else if (z >= 0.5) {
            sign_flip = 2;
        }

        if (sign_flip > 0) {
            // Fraction >= 1/2: take 1 - fraction and count one more multiple.
            n += 1;
            bool borrow = false;
            for (int i = 0; i < top; ++i) {
                const std::int32_t v = iq[static_cast<std::size_t>(i)];
                if (!borrow) {
                    if (v != 0) {
                        borrow = true;
                        iq[static_cast<std::size_t>(i)] = 0x1000000 - v;
                    }
                } else {
                    iq[static_cast<std::size_t>(i)] = 0xffffff - v;
                }
            }
            if (q0 == 1) last &= 0x7fffff;
            else if (q0 == 2) last &= 0x3fffff;
            if (sign_flip == 2) {
                z = 1.0 - z;
                if (borrow) z -= std::scalbn(1.0, q0);
            }
        }

        // When every kept bit of the fraction cancelled, take more pieces of
        // 2/pi and start again.
        if (z == 0.0) {
            std::int32_t any = 0;
            for (int i = top - 1; i >= kTerms; --i) any |= iq[static_cast<std::size_t>(i)];
            if (any == 0) {
                int more = 1;
                while (iq[static_cast<std::size_t>(kTerms - more)] == 0) ++more;
                for (int i = top + 1; i <= top + more; ++i) {
                    load_f(last_x + i);
                    product_piece(i);
                }
                top += more;
                continue;
            }
        }
        break;
    }

    // Drop zero pieces at the end, or store the remaining fraction.
    if (z == 0.0) {
        top -= 1;
        q0 -= 24;
        while (iq[static_cast<std::size_t>(top)] == 0) {
            --top;
            q0 -= 24;
        }
    } else {
        z = std::scalbn(z, -q0);
        if (z >= kTwo24) {
            const double hi = static_cast<double>(static_cast<std::int32_t>(kTwoMinus24 * z));
            iq[static_cast<std::size_t>(top)] = static_cast<std::int32_t>(z - kTwo24 * hi);
            top += 1;
            q0 += 24;
            iq[static_cast<std::size_t>(top)] = static_cast<std::int32_t>(hi);
        } else {
            iq[static_cast<std::size_t>(top)] = static_cast<std::int32_t>(z);
        }
    }

    // The fraction as doubles, then times pi/2.
    double scale = std::scalbn(1.0, q0);
    for (int i = top; i >= 0; --i) {
        q[static_cast<std::size_t>(i)] = scale * static_cast<double>(iq[static_cast<std::size_t>(i)]);
        scale *= kTwoMinus24;
    }
    std::array<double, 20> fq{};
    for (int i = top; i >= 0; --i) {
        double sum = 0.0;
        for (int k = 0; k <= kPiTerms && k <= top - i; ++k)
            sum += kPiOver2Pieces[static_cast<std::size_t>(k)] * q[static_cast<std::size_t>(i + k)];
        fq[static_cast<std::size_t>(top - i)] = sum;
    }

    // Sum from the smallest piece up: head and tail of r.
    double head = 0.0;
    for (int i = top; i >= 0; --i) head += fq[static_cast<std::size_t>(i)];
    double tail = fq[0] - head;
    for (int i = 1; i <= top; ++i) tail += fq[static_cast<std::size_t>(i)];
    y0 = sign_flip == 0 ? head : -head;
    y1 = sign_flip == 0 ? tail : -tail;
    return n & 7;
}

// Reduction of |x| above the medium range (finite x only).
int reduce_large(double x, double& y0, double& y1) {
    const std::int32_t hx = high_word(x);
    const std::int32_t ix = hx & 0x7fffffff;
    // z = |x| scaled to [2^23, 2^24): e0 = exponent of x - 23.
    const int e0 = (ix >> 20) - 1046;
    const std::uint64_t low = std::bit_cast<std::uint64_t>(x) & 0xffffffffu;
    double z = from_bits((static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix - (e0 << 20))) << 32) | low);
    double pieces[3];
    for (int i = 0; i < 2; ++i) {
        pieces[i] = static_cast<double>(static_cast<std::int32_t>(z));
        z = (z - pieces[i]) * kTwo24;
    }
    pieces[2] = z;
    int nx = 3;
    while (nx > 1 && pieces[nx - 1] == 0.0) --nx;
    const int n = reduce_pieces(pieces, nx, e0, y0, y1);
    if (hx < 0) {
        y0 = -y0;
        y1 = -y1;
        return -n;
    }
    return n;
}

}  // namespace

double js_sin(double x) {
    const std::int32_t ix = high_word(x) & 0x7fffffff;
    if (ix <= kPiOver4High) return kernel_sin(x, 0.0, false);
    if (ix >= 0x7ff00000) return x - x;  // NaN or infinity
    double y0 = 0, y1 = 0;
    const int n = ix > kMediumLimitHigh ? reduce_large(x, y0, y1) : reduce_medium(x, y0, y1);
    switch (n & 3) {
        case 0: return kernel_sin(y0, y1, true);
        case 1: return kernel_cos(y0, y1);
        case 2: return -kernel_sin(y0, y1, true);
        default: return -kernel_cos(y0, y1);
    }
}

double js_cos(double x) {
    const std::int32_t ix = high_word(x) & 0x7fffffff;
    if (ix <= kPiOver4High) return kernel_cos(x, 0.0);
    if (ix >= 0x7ff00000) return x - x;
    double y0 = 0, y1 = 0;
    const int n = ix > kMediumLimitHigh ? reduce_large(x, y0, y1) : reduce_medium(x, y0, y1);
    switch (n & 3) {
        case 0: return kernel_cos(y0, y1);
        case 1: return -kernel_sin(y0, y1, true);
        case 2: return -kernel_cos(y0, y1);
        default: return kernel_sin(y0, y1, true);
    }
}

}  // namespace kg::chart
