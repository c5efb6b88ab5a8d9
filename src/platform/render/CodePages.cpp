#include "platform/render/CodePages.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {
namespace {

/// The number of kB in a field line such as "Rss:  1234 kB", in bytes.
std::size_t KilobytesField(std::string_view line) {
  const std::size_t digits = line.find_first_of("0123456789");
  std::size_t value = 0;
  if (digits != std::string_view::npos)
    std::from_chars(line.data() + digits, line.data() + line.size(), value);
  return value * 1024;
}

/// A mapping's header: "START-END PERMS OFFSET DEVICE INODE [PATH]"; false for a field line.
bool ReadHeader(std::string_view line, std::uintptr_t& start, std::uintptr_t& end, std::string_view& perms,
                bool& ofFile) {
  const std::size_t dash = line.find('-');
  const std::size_t space = line.find(' ');
  if (dash == std::string_view::npos || space == std::string_view::npos || dash > space) return false;
  const char* first = line.data();
  if (std::from_chars(first, first + dash, start, 16).ptr != first + dash) return false;
  if (std::from_chars(first + dash + 1, first + space, end, 16).ptr != first + space) return false;
  perms = line.substr(space + 1, 4);
  // A file's mapping names it by an absolute path; "[vdso]" and nameless ones are no file's.
  ofFile = line.find(" /", space) != std::string_view::npos;
  return end > start;
}

std::string ReadAll(const char* file) {
  std::ifstream in(file);
  return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())
            : std::string();
}

}  // namespace

std::vector<CodePages::Range> CodePages::Releasable(std::string_view smaps) {
  std::vector<Range> ranges;
  bool candidate = false;
  bool ownPages = false;
  Range current;
  const auto close = [&] {
    if (candidate && !ownPages) ranges.push_back(current);
    candidate = false;
  };
  while (!smaps.empty()) {
    const std::size_t end = smaps.find('\n');
    const std::string_view line = smaps.substr(0, end);
    smaps.remove_prefix(end == std::string_view::npos ? smaps.size() : end + 1);
    std::uintptr_t from = 0, to = 0;
    std::string_view perms;
    bool ofFile = false;
    if (ReadHeader(line, from, to, perms, ofFile)) {
      close();
      candidate = ofFile && perms == "r-xp";
      ownPages = false;
      current = {from, static_cast<std::size_t>(to - from), 0, std::string(line)};
    } else if (line.starts_with("Rss:")) {
      current.resident = KilobytesField(line);
    } else if (line.starts_with("Anonymous:") || line.starts_with("Private_Dirty:") ||
               line.starts_with("Swap:")) {
      // Pages the process made or changed itself: dropping them would lose what it wrote.
      if (KilobytesField(line) != 0) ownPages = true;
    }
  }
  close();
  return ranges;
}

std::vector<CodePages::Range> CodePages::Find() { return Releasable(ReadAll("/proc/self/smaps")); }

CodePages::Figures CodePages::Measure() {
  Figures figures;
  for (const Range& range : Find()) figures.resident += range.resident;
  return figures;
}

CodePages::Figures CodePages::Unmap(const std::vector<Range>& ranges) {
  Figures figures;
  // The mappings as they stand now: a cheap listing, without the counting that smaps does.
  const std::string maps = ReadAll("/proc/self/maps");
  std::unordered_set<std::string_view> standing;
  for (std::string_view rest = maps; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    standing.insert(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  for (const Range& range : ranges) {
    if (!standing.contains(range.mapping)) continue;
    figures.resident += range.resident;
    if (range.resident == 0) continue;
#if defined(__linux__)
    // The mapping stays; only its pages go, to be read back from the file when next used.
    if (madvise(reinterpret_cast<void*>(range.start), range.length, MADV_DONTNEED) == 0)
      figures.released += range.resident;
#endif
  }
  return figures;
}

CodePages::Figures CodePages::Release() { return Unmap(Find()); }

}  // namespace platform
