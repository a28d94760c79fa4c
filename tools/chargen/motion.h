// Timing curves for poses: every move eases in and out.
#pragma once

#include <QList>
#include <QPair>

#include <cmath>
#include <initializer_list>

namespace chargen {

inline constexpr double kPi = 3.14159265358979323846;

// Sine ease in and out of u in [0, 1], clamped.
inline double ease(double u)
{
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    return 0.5 - 0.5 * std::cos(kPi * u);
}

// Ease out with a small overshoot, for pops and landings.
inline double easeOutBack(double u, double s = 1.6)
{
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    const double v = u - 1;
    return 1 + v * v * ((s + 1) * v + s);
}

// 0 before a, 1 after b, eased between.
inline double ramp(double t, double a, double b)
{
    return ease((t - a) / (b - a));
}

// 0 outside [a, b], rising to 1 in the middle and falling back, smoothly.
inline double bump(double t, double a, double b)
{
    if (t <= a || t >= b)
        return 0;
    return 0.5 - 0.5 * std::cos(2 * kPi * (t - a) / (b - a));
}

// A value through keys (time, value), eased between each pair, held outside.
inline double keys(double t, std::initializer_list<std::pair<double, double>> list)
{
    const auto* k = list.begin();
    const auto n = list.size();
    if (t <= k[0].first)
        return k[0].second;
    for (size_t i = 0; i + 1 < n; ++i)
        if (t < k[i + 1].first)
            return k[i].second + (k[i + 1].second - k[i].second) * ramp(t, k[i].first, k[i + 1].first);
    return k[n - 1].second;
}

// For u in [0, 1]: rises over [0, in], holds, falls over [out, 1].
inline double fadeInOut(double u, double in = 0.15, double out = 0.8)
{
    return ramp(u, 0, in) * (1 - ramp(u, out, 1));
}

// A sine of the given period, 0 at t = 0.
inline double wave(double t, double period, double phase = 0)
{
    return std::sin(2 * kPi * (t / period + phase));
}

} // namespace chargen
