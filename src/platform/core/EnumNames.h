#pragma once

#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

/// The names of an enumeration's values, the one table from which they are written as text and read
/// back (console answers, settings, key names):
///
///     constexpr EnumNames<AdOutcome, 2> kOutcomeNames{{{AdOutcome::Closed, "closed"},
///                                                     {AdOutcome::Finished, "finished"}}};
///     kOutcomeNames.Name(AdOutcome::Closed);  // "closed"
///     kOutcomeNames.Find("finished");         // AdOutcome::Finished
template <class E, std::size_t N>
class EnumNames {
 public:
  struct Entry {
    E value;
    const char* name;
  };

  constexpr EnumNames(const Entry (&entries)[N]) {  // NOLINT: a table reads best without a cast
    for (std::size_t i = 0; i < N; ++i) entries_[i] = entries[i];
  }

  /// The value's name; "unknown" for a value the table leaves out.
  constexpr const char* Name(E value) const {
    for (const Entry& entry : entries_) {
      if (entry.value == value) return entry.name;
    }
    return "unknown";
  }
  /// The value of exactly this name.
  constexpr std::optional<E> Find(std::string_view name) const {
    for (const Entry& entry : entries_) {
      if (name == entry.name) return entry.value;
    }
    return std::nullopt;
  }
  /// The value whose name matches whatever the case of its letters.
  std::optional<E> FindIgnoringCase(std::string_view name) const {
    for (const Entry& entry : entries_) {
      const std::string_view candidate = entry.name;
      if (candidate.size() != name.size()) continue;
      std::size_t i = 0;
      while (i < name.size() && std::tolower(static_cast<unsigned char>(name[i])) ==
                                    std::tolower(static_cast<unsigned char>(candidate[i]))) {
        ++i;
      }
      if (i == name.size()) return entry.value;
    }
    return std::nullopt;
  }
  constexpr const std::array<Entry, N>& Entries() const { return entries_; }

 private:
  std::array<Entry, N> entries_{};
};

}  // namespace platform
