#pragma once
// Frame-time statistics shared by the whole-level benchmarks.
#include <algorithm>
#include <vector>

// The p-quantile (0..1) of the samples, nearest rank; 0 for no samples.
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}
