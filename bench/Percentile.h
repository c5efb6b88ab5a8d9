#pragma once

#include <algorithm>
#include <vector>

namespace bench {

/// The sample at `fraction` (0.5 the median, 0.99 the 99th percentile) of a set of measurements.
inline double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  return samples[index];
}

}  // namespace bench
