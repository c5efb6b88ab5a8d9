#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace rollway::testing {

/// Sends one command and gives its one-line answer.
inline std::string Ask(ChildProcess& console, const std::string& command) {
  console.WriteLine(command);
  return console.ReadLine().value_or("<no answer>");
}

/// Reads a many-line console answer: `lines N`, the N lines, `.`. A malformed block (an error line,
/// a wrong count, a missing `.`) fails the test and gives what was read.
inline std::vector<std::string> ReadBlock(ChildProcess& console) {
  std::vector<std::string> lines;
  const std::string opening = console.ReadLine().value_or("<no answer>");
  if (!opening.starts_with("lines ")) {
    ADD_FAILURE() << "expected a block opening \"lines N\", got \"" << opening << "\"";
    return {opening};
  }
  const std::size_t count = std::stoul(opening.substr(6));
  for (std::size_t i = 0; i < count; ++i) lines.push_back(console.ReadLine().value_or("<no answer>"));
  const std::string closing = console.ReadLine().value_or("<no answer>");
  EXPECT_EQ(closing, ".") << "after " << count << " lines";
  return lines;
}

/// Sends a command whose answer is a block, and gives its lines.
inline std::vector<std::string> AskBlock(ChildProcess& console, const std::string& command) {
  console.WriteLine(command);
  return ReadBlock(console);
}

}  // namespace rollway::testing
