#pragma once

namespace rollway {

/// One stage of the world bend: after `delay` scaled seconds (counted from the previous stage),
/// the ranges of the random bend targets, the rest after each glide (scaled seconds) and the
/// length of each glide (real seconds) change to these.
struct CurvedParameter {
  float delay = 0;
  float XBendMin = 0;
  float XBendMax = 0;
  float YBendMin = 0;
  float YBendMax = 0;
  float XYBendWait = 0;
  float XYTimeChanging = 0;
};

}  // namespace rollway
