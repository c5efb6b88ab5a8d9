#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/LineReader.h"

namespace platform {
namespace {

using Read = LineReader::Read;

/// Lines up to the bound read whole; a longer one is read past to its line break and reported,
/// and the lines after it read as before. A last line with no line break says so.
TEST(LineReaderTest, ALineOverTheBoundIsSkippedAndTheNextOnesRead) {
  std::istringstream in("four\n" + std::string(5, 'x') + "\n\n" + std::string(9, 'y') + "\nlast");
  LineReader reader(in, 5);
  std::vector<std::pair<Read, std::string>> got;
  std::string line;
  for (Read read = reader.Next(line); read != Read::End; read = reader.Next(line))
    got.emplace_back(read, line);
  const std::vector<std::pair<Read, std::string>> expected = {{Read::Line, "four"},
                                                              {Read::Line, "xxxxx"},
                                                              {Read::Line, ""},
                                                              {Read::TooLong, ""},
                                                              {Read::Last, "last"}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(reader.Next(line), Read::End);
}

/// A line that never ends, longer than the bound: reported once, at the end of the input, with
/// nothing of it kept.
TEST(LineReaderTest, AnEndlessLineEndsTooLongWithNothingKept) {
  std::istringstream in(std::string(3 * LineReader::kLongestLine, 'z'));
  LineReader reader(in);
  std::string line;
  EXPECT_EQ(reader.Next(line), Read::TooLong);
  EXPECT_TRUE(line.empty());
  EXPECT_LT(line.capacity(), 64u);
  EXPECT_EQ(reader.Next(line), Read::End);
}

}  // namespace
}  // namespace platform
