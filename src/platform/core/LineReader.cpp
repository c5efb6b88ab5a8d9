#include "platform/core/LineReader.h"

namespace platform {

LineReader::Read LineReader::Next(std::string& line) {
  line.clear();
  std::streambuf* buffer = in_.rdbuf();
  if (buffer == nullptr || !in_.good()) return Read::End;
  bool tooLong = false;
  bool any = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in_.setstate(std::ios::eofbit);
      if (!any) return Read::End;
      return tooLong ? Read::TooLong : Read::Last;
    }
    any = true;
    if (c == '\n') return tooLong ? Read::TooLong : Read::Line;
    if (tooLong) continue;
    if (line.size() == longest_) {
      tooLong = true;
      // What was kept of it goes too: a line too long is not held, whole or in part.
      std::string().swap(line);
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace platform
