#pragma once
// Small statistics for benches that time several set-ups side by side in one run: per-frame
// samples, their median (a busy machine adds long frames, never short ones), and the straight
// line through (count, time) points, whose intercept is a frame's fixed cost and whose slope is
// the cost of one more of what was counted.

#include <algorithm>
#include <chrono>
#include <vector>

namespace sl::bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    if (v.size() % 2) return v[mid];
    const double upper = v[mid];
    return (upper + *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid))) /
           2.0;
}

// Least squares through (x, y) points.
struct Line {
    double intercept = 0.0, slope = 0.0;
};
inline Line FitLine(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double d = n * sxx - sx * sx;
    if (n < 2 || d == 0) return {n > 0 ? sy / n : 0.0, 0.0};
    const double slope = (n * sxy - sx * sy) / d;
    return {(sy - slope * sx) / n, slope};
}

// Times one call in microseconds of wall time.
template <class F>
double TimeMicros(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Times `times` calls in a row; microseconds per call.
template <class F>
double MicrosPerCall(int times, F&& f) {
    return TimeMicros([&] {
               for (int i = 0; i < times; ++i) f();
           }) /
           times;
}

}  // namespace sl::bench
