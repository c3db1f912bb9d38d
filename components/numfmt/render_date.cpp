// Date and time sections: calendar parts from the serial, the clock with
// rounding to the shown precision, elapsed times, AM/PM.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "components/core/date_serial.h"
#include "components/numfmt/section_render.h"

namespace kg::sheet {
namespace {

using K = FormatToken::Kind;

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Count 1: plain; 2 or more: zero-padded to min(count, 20) digits.
std::string padded(std::int64_t value, unsigned count) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    const std::size_t width = count >= 2 ? std::min(count, 20u) : 1;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::optional<SectionText> render_date_section(const FormatSection& section, double x,
                                               DateSystem date_system) {
    const double limit = date_system == DateSystem::D1900 ? 2958466 : 2957004;
    if (!std::isfinite(x) || x >= limit || x < 0) return std::nullopt;

    bool calendar = false;
    bool twelve_hour = false;
    unsigned precision = 0;
    for (const FormatToken& t : section.tokens) {
        if (t.kind != K::DatePart) continue;
        calendar |= t.part == DatePartKind::Year || t.part == DatePartKind::Month || t.part == DatePartKind::Day;
        twelve_hour |= t.part == DatePartKind::AmPm;
        if (t.part == DatePartKind::FractionalSecond) precision = std::max<unsigned>(precision, t.count);
    }
    const std::int64_t unit = precision == 0 ? 1000 : precision == 1 ? 100 : precision == 2 ? 10 : 1;

    auto day = static_cast<std::int64_t>(std::floor(x));
    std::int64_t ms =
        static_cast<std::int64_t>(std::round((x - static_cast<double>(day)) * 86400000.0 / static_cast<double>(unit))) * unit;
    if (ms >= kDayMs) {
        ++day;
        ms -= kDayMs;
    }
    const std::int64_t total = day * kDayMs + ms;  // at most about 2.6e14: no overflow

    DateParts parts;
    if (calendar) {
        parts = date_parts_from_serial(date_system, static_cast<double>(day));
        if (!parts.valid) return std::nullopt;
    }
    std::int64_t hour = ms / 3'600'000;
    const std::int64_t minute = (ms / 60'000) % 60;
    const std::int64_t second = (ms / 1000) % 60;
    const std::int64_t millis = ms % 1000;
    if (twelve_hour) {
        if (hour == 0) hour = 12;
        else if (hour > 12) hour -= 12;
    }
    const bool afternoon = ms >= kDayMs / 2;

    SectionText out;
    for (const FormatToken& t : section.tokens) {
        if (t.kind == K::Fill) {
            if (!out.fill) out.fill = FormatFill{t.text, out.text.size()};
            continue;
        }
        if (t.kind != K::DatePart) {
            out.text += format_token_text(t);
            continue;
        }
        const unsigned c = t.count;
        switch (t.part) {
        case DatePartKind::Year:
            if (c <= 2) out.text += padded(((parts.year % 100) + 100) % 100, 2);
            else out.text += padded(parts.year, 4);
            break;
        case DatePartKind::Month: {
            const std::string_view name = kMonths[static_cast<std::size_t>(std::clamp(parts.month, 1, 12) - 1)];
            if (c <= 2) out.text += padded(parts.month, c);
            else if (c == 3) out.text += name.substr(0, 3);
            else if (c == 5) out.text += name.substr(0, 1);
            else out.text += name;
            break;
        }
        case DatePartKind::Day: {
            const std::string_view name = kWeekdays[static_cast<std::size_t>(std::clamp(parts.weekday, 0, 6))];
            if (c <= 2) out.text += padded(parts.day, c);
            else if (c == 3) out.text += name.substr(0, 3);
            else out.text += name;
            break;
        }
        case DatePartKind::Hour: out.text += padded(hour, c); break;
        case DatePartKind::Minute: out.text += padded(minute, c); break;
        case DatePartKind::Second: out.text += padded(second, c); break;
        case DatePartKind::ElapsedHours: out.text += padded(total / 3'600'000, c); break;
        case DatePartKind::ElapsedMinutes: out.text += padded(total / 60'000, c); break;
        case DatePartKind::ElapsedSeconds: out.text += padded(total / 1000, c); break;
        case DatePartKind::FractionalSecond: {
            std::string frac = "." + padded(millis, 3);
            frac.resize(1 + std::min(c, 3u));
            if (c > 3) frac.append(c - 3, '0');
            out.text += frac;
            break;
        }
        case DatePartKind::AmPm:
            if (t.ap) out.text += afternoon ? t.ap->second : t.ap->first;
            else out.text += afternoon ? "PM" : "AM";
            break;
        }
    }
    return out;
}

}  // namespace kg::sheet
