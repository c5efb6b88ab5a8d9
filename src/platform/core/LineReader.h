#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace platform {

/// Reads text line by line with a bound on a line's length, so that input that never ends a line
/// (a device, a damaged file, a script gone wrong) costs no more memory than the bound: the rest of
/// a longer line is read past without being kept.
class LineReader {
 public:
  /// The bound every reader of outside text uses unless it has its own.
  static constexpr std::size_t kLongestLine = std::size_t{1} << 20;

  enum class Read {
    Line,     // a whole line, without its line break
    Last,     // the last line of the input, which no line break ends
    TooLong,  // a line longer than the bound, read past (to its line break or the end)
    End,      // nothing more
  };

  explicit LineReader(std::istream& in, std::size_t longest = kLongestLine) : in_(in), longest_(longest) {}

  /// The next line into `line` (cleared first; left empty for a line that is too long).
  Read Next(std::string& line);
  std::size_t Longest() const { return longest_; }

 private:
  std::istream& in_;
  std::size_t longest_;
};

}  // namespace platform
