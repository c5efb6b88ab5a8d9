/*
 * Turns settings text into the per-target ad settings and back again. Two tables drive both
 * directions: one names the targets, the other lists each key with a bit mask of the targets that
 * have it. For each comma-separated pair, Apply finds the key, narrows the target mask, checks the
 * value and writes it to the targets left in the mask. The writes go to a copy, which replaces the
 * object after the last pair has passed. Describe walks the same tables, so their order is also
 * the order of its output.
 */
#include "platform/ads/AdSimulationSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/NumberText.h"
#include "platform/core/Value.h"

namespace platform {
namespace {

// An enum cannot be iterated, so loops over the targets go through this list; it must hold each
// enumerator once.
constexpr std::array<AdTarget, kAdTargetCount> kTargets{AdTarget::Banner, AdTarget::Interstitial,
                                                        AdTarget::Rewarded, AdTarget::Video, AdTarget::Extra};
constexpr EnumNames<AdTarget, kAdTargetCount> kTargetNames{{
    {AdTarget::Banner, "banner"},
    {AdTarget::Interstitial, "interstitial"},
    {AdTarget::Rewarded, "rewarded"},
    {AdTarget::Video, "video"},
    {AdTarget::Extra, "extra"},
}};
// Closed has a name here for records, but Apply does not accept it as a value of `outcome`.
constexpr EnumNames<AdOutcome, 4> kOutcomeNames{{
    {AdOutcome::Closed, "closed"},
    {AdOutcome::Finished, "finished"},
    {AdOutcome::Skipped, "skipped"},
    {AdOutcome::Failed, "failed"},
}};
// Upper bound of `latency` and of a finite `show`. The error texts spell out 3600 themselves, so
// they must change together with it.
constexpr double kMaxSeconds = 3600;

// A new key needs an entry in `kKeys` and a case in three switches: the check and the write in
// Apply, and the one in Describe.
enum class Key { Fill, Latency, Message, Outcome, Show, Supported };

struct KeyInfo {
  Key key;
  const char* name;
  /// Which targets have it, one bit per target in the order of `AdTarget`.
  unsigned targets;
};

// The enumerator's position gives the bit: Banner is 0 and gives 1, Video is 3 and gives 8.
constexpr unsigned Bit(AdTarget target) { return 1u << static_cast<unsigned>(target); }
// With five targets this is 32 - 1 = 31, the five low bits set.
constexpr unsigned kAll = (1u << kAdTargetCount) - 1;

// The masks decide where a key without a target goes and which targets refuse it: `show` has 31
// without bit 1, so 30, which is everything but the banner.
constexpr std::array<KeyInfo, 6> kKeys{{
    {Key::Fill, "fill", kAll},
    {Key::Latency, "latency", kAll},
    {Key::Message, "message", Bit(AdTarget::Banner) | Bit(AdTarget::Interstitial) | Bit(AdTarget::Rewarded)},
    {Key::Outcome, "outcome", Bit(AdTarget::Rewarded) | Bit(AdTarget::Video)},
    {Key::Show, "show", kAll & ~Bit(AdTarget::Banner)},
    {Key::Supported, "supported", Bit(AdTarget::Video)},
}};

/// A setting's number. Text that is no number gets `expected` as its message; NaN, an infinity
/// or a number beyond a double say so instead.
std::optional<double> ReadNumber(std::string_view key, std::string_view text, std::string_view expected,
                                 std::string& error) {
  const NumberRead<double> read = ParseNumber<double>(text);
  if (read.problem == NumberProblem::NotANumber) {
    error = fmt::format("{}, got \"{}\"", expected, text);
  } else if (!read) {
    error = read.Message(key, text);
  }
  if (!read) return std::nullopt;
  return read.value;
}

std::string KeyNames() {
  std::string names;
  for (const KeyInfo& info : kKeys) names += std::string(names.empty() ? "" : ", ") + info.name;
  return names;
}

// Lists the targets of a mask for error messages: 12 is 4 + 8 and gives "rewarded, video".
std::string TargetsOf(unsigned targets) {
  std::string names;
  for (AdTarget target : kTargets) {
    if (targets & Bit(target)) names += std::string(names.empty() ? "" : ", ") + AdTargetName(target);
  }
  return names;
}

// Infinity is written as the same word that Apply reads for it.
std::string FormatSeconds(double seconds) {
  return std::isinf(seconds) ? "never" : FormatFloat(static_cast<float>(seconds));
}

}  // namespace

const char* AdTargetName(AdTarget target) { return kTargetNames.Name(target); }

std::optional<AdTarget> ParseAdTarget(std::string_view name) { return kTargetNames.Find(name); }

const char* AdOutcomeName(AdOutcome outcome) { return kOutcomeNames.Name(outcome); }

// Targets not named here keep the `show` of 5 seconds that AdFormatSettings starts with.
AdSimulationSettings::AdSimulationSettings() {
  // A rewarded or engine video runs longer than an interstitial stays up.
  For(AdTarget::Rewarded).show = 15;
  For(AdTarget::Video).show = 15;
}

bool AdSimulationSettings::Apply(std::string_view text, std::string& error) {
  error.clear();
  // Work on a copy, so a mistake anywhere in the text changes nothing.
  AdSimulationSettings result = *this;
  bool any = false;
  std::size_t start = 0;
  // The bound is inclusive so that an empty text, or the empty piece after a final comma, still
  // gets a pass. The last piece sets `comma` to the text's size and `start` to one more, which
  // ends the loop.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view pair = Trim(text.substr(start, comma - start));
    start = comma + 1;
    // Empty pieces are skipped, so doubled and trailing commas do no harm.
    if (pair.empty()) continue;
    any = true;

    // The first equals sign splits the pair, so a value may hold more of them: "message=a=b" sets
    // the message "a=b".
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
      error = fmt::format("ad setting \"{}\" needs the form KEY=VALUE", pair);
      return false;
    }
    std::string_view name = Trim(pair.substr(0, equals));
    const std::string_view value = Trim(pair.substr(equals + 1));

    unsigned targets = kAll;
    // The dot is looked for in the name alone, so the one in "fill=0.5" is not taken for a target
    // separator.
    const std::size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
      const std::string_view targetName = name.substr(0, dot);
      const auto target = ParseAdTarget(targetName);
      if (!target) {
        error = fmt::format("unknown ad target \"{}\" (known: {})", targetName, TargetsOf(kAll));
        return false;
      }
      targets = Bit(*target);
      name = name.substr(dot + 1);
    }
    const KeyInfo* info = nullptr;
    for (const KeyInfo& candidate : kKeys) {
      if (name == candidate.name) info = &candidate;
    }
    if (info == nullptr) {
      error = fmt::format("unknown ad setting \"{}\" (known: {})", name, KeyNames());
      return false;
    }
    // Every key has at least one target, so this can fail only for a pair that names a target:
    // "banner.show=3" gives 1 & 30 = 0.
    if ((targets & info->targets) == 0) {
      error = fmt::format("{} ads have no setting \"{}\" (it is for: {})", TargetsOf(targets), info->name,
                          TargetsOf(info->targets));
      return false;
    }
    // A key without a target keeps just the targets that have it: for `outcome`, 31 & 12 = 12, the
    // rewarded and the video ads.
    targets &= info->targets;

    // The switch below fills the one its key needs, and the write loop then dereferences it
    // unchecked. `message` uses `value` itself.
    std::optional<double> number;
    std::optional<AdOutcome> outcome;
    std::optional<bool> flag;
    switch (info->key) {
      case Key::Fill:
        number = ReadNumber(info->name, value, "fill must be a number from 0 to 1", error);
        if (!number) return false;
        if (*number < 0 || *number > 1) {
          error = fmt::format("fill must be a number from 0 to 1, got \"{}\"", value);
          return false;
        }
        break;
      case Key::Latency:
        number = ReadNumber(info->name, value, "latency must be a number of seconds from 0 to 3600", error);
        if (!number) return false;
        if (*number < 0 || *number > kMaxSeconds) {
          error = fmt::format("latency must be a number of seconds from 0 to 3600, got \"{}\"", value);
          return false;
        }
        break;
      case Key::Show:
        // The word becomes infinity, which the range check below has to let through.
        number = value == "never"
                     ? std::optional(std::numeric_limits<double>::infinity())
                     : ReadNumber(info->name, value,
                                  "show must be a number of seconds from 0 to 3600 or never", error);
        if (!number) return false;
        if (*number < 0 || (!std::isinf(*number) && *number > kMaxSeconds)) {
          error = fmt::format("show must be a number of seconds from 0 to 3600 or never, got \"{}\"", value);
          return false;
        }
        break;
      case Key::Outcome:
        // Closed is left out because these ads finish, are skipped or fail.
        for (AdOutcome candidate : {AdOutcome::Finished, AdOutcome::Skipped, AdOutcome::Failed}) {
          if (value == AdOutcomeName(candidate)) outcome = candidate;
        }
        if (!outcome) {
          error = fmt::format("outcome must be finished, skipped or failed, got \"{}\"", value);
          return false;
        }
        break;
      case Key::Supported:
        if (value == "true" || value == "false") flag = value == "true";
        if (!flag) {
          error = fmt::format("supported must be true or false, got \"{}\"", value);
          return false;
        }
        break;
      case Key::Message:
        if (value.empty()) {
          error = "message must not be empty";
          return false;
        }
        break;
    }

    // Pairs take effect from left to right, so the later one wins: "fill=0.5,video.fill=1" leaves
    // video at 1 and the rest at 0.5, while the reverse order leaves all at 0.5.
    for (AdTarget target : kTargets) {
      if ((targets & Bit(target)) == 0) continue;
      AdFormatSettings& format = result.For(target);
      switch (info->key) {
        case Key::Fill:
          format.fill = static_cast<float>(*number);
          break;
        case Key::Latency:
          format.latency = static_cast<float>(*number);
          break;
        case Key::Show:
          format.show = *number;
          break;
        case Key::Outcome:
          format.outcome = *outcome;
          break;
        case Key::Message:
          format.message = std::string(value);
          break;
        case Key::Supported:
          // This is one field of the whole settings, not of a format; the mask has Video alone
          // here, so it is written once.
          result.videoSupported = *flag;
          break;
      }
    }
  }
  // Text with nothing but commas and blanks is refused too, rather than accepted as a change of
  // nothing.
  if (!any) {
    error = "no ad settings given (say, fill=0.5,latency=2)";
    return false;
  }
  *this = std::move(result);
  return true;
}

// The result is for reading, not for Apply: settings are joined by spaces, and the target stands
// once at the start of its line.
std::string AdSimulationSettings::Describe() const {
  std::string text;
  for (AdTarget target : kTargets) {
    const AdFormatSettings& format = For(target);
    text += AdTargetName(target);
    for (const KeyInfo& info : kKeys) {
      if ((info.targets & Bit(target)) == 0) continue;
      switch (info.key) {
        case Key::Fill:
          text += fmt::format(" fill={}", FormatFloat(format.fill));
          break;
        case Key::Latency:
          text += fmt::format(" latency={}", FormatFloat(format.latency));
          break;
        case Key::Message:
          text += fmt::format(" message={}", format.message);
          break;
        case Key::Outcome:
          text += fmt::format(" outcome={}", AdOutcomeName(format.outcome));
          break;
        case Key::Show:
          text += fmt::format(" show={}", FormatSeconds(format.show));
          break;
        case Key::Supported:
          text += fmt::format(" supported={}", videoSupported ? "true" : "false");
          break;
      }
    }
    text += '\n';
  }
  return text;
}

}  // namespace platform
