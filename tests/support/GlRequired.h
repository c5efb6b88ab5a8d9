#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace rollway::testing {

/// Whether this run must have OpenGL ES. CI sets `ROLLWAY_REQUIRE_GL=1`, so that a machine whose
/// driver has gone missing fails the render tests instead of passing them by skipping them all.
inline bool GlRequired() {
  const char* value = std::getenv("ROLLWAY_REQUIRE_GL");
  return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

}  // namespace rollway::testing

/// Ends a test (or its SetUp) that cannot start OpenGL ES: skipped, saying why, or failed where the
/// run requires OpenGL ES. Stream the reason into it, in braces of its own:
/// `if (!window) { ROLLWAY_WITHOUT_GL() << error; }`.
#define ROLLWAY_WITHOUT_GL()                                                                     \
  if (::rollway::testing::GlRequired())                                                          \
    GTEST_FAIL() << "OpenGL ES is required here (ROLLWAY_REQUIRE_GL is set) but cannot start: "; \
  else                                                                                           \
    GTEST_SKIP() << "no offscreen OpenGL ES: "
