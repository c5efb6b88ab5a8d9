#include "game/GlobalValue.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

namespace rollway {
namespace {

// Null both when there is no current engine and when the engine has no store; callers must test
// it.
platform::Preferences* Store() {
  platform::Engine* engine = platform::Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetPreferences() : nullptr;
}

std::int32_t Stored(std::string_view key, std::int32_t defaultValue) {
  platform::Preferences* store = Store();
  return store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
}

// The values out of their domain that have been logged, by key, until the key is seen in its
// domain again.
std::map<std::string, std::int32_t, std::less<>>& Reported() {
  static std::map<std::string, std::int32_t, std::less<>> reported;
  return reported;
}

// A stored value out of its key's domain (a store edited by hand, or written by a faulty build) is
// read as `inDomain`, never shown as it is; the log says so once while it stays stored, not at each
// of the many reads a frame makes.
std::int32_t OutOfDomain(std::string_view key, std::int32_t stored, std::int32_t inDomain,
                         const char* domain) {
  if (auto [found, added] = Reported().try_emplace(std::string(key), stored);
      added || found->second != stored) {
    found->second = stored;
    platform::Log::Error(
        fmt::format("stored \"{}\" is {}, which is not {}: read as {}", key, stored, domain, inDomain));
  }
  return inDomain;
}

std::int32_t InDomain(std::string_view key, std::int32_t stored) {
  // Nearly always empty: a read in the domain costs one test.
  if (!Reported().empty()) {
    if (auto found = Reported().find(key); found != Reported().end()) Reported().erase(found);
  }
  return stored;
}

// A count (diamonds, a best distance, a power-up's stock) is never below zero.
std::int32_t CountInDomain(std::string_view key, std::int32_t stored) {
  return stored >= 0 ? InDomain(key, stored) : OutOfDomain(key, stored, 0, "a count of zero or more");
}

// A count: the stored value brought into its domain.
std::int32_t Read(std::string_view key, std::int32_t defaultValue) {
  return CountInDomain(key, Stored(key, defaultValue));
}

void Write(std::string_view key, std::int32_t value) {
  platform::Preferences* store = Store();
  if (store == nullptr) {
    platform::Log::Error(std::string("no preferences store: \"") + std::string(key) + "\" is not saved");
    return;
  }
  store->SetInt(key, value);  // a failed write logs its own error line
}

// Changes a count by `change` on the value the store holds now, in one transaction, so that nothing
// another program stored meanwhile is lost. The result stays a count: a change that would take it
// below zero (a caller spending what is not there) stops at zero, and says so.
void Add(std::string_view key, std::int32_t defaultValue, std::int64_t change) {
  platform::Preferences* store = Store();
  if (store == nullptr) {
    platform::Log::Error(std::string("no preferences store: \"") + std::string(key) + "\" is not saved");
    return;
  }
  // A failed change logs its own error line, and the count reads as it was.
  store->UpdateInt(key, defaultValue, [&](std::int32_t stored) {
    const std::int32_t from = CountInDomain(key, stored);
    const std::int32_t sum = GlobalValue::SaturatingAdd(from, change);
    if (sum >= 0) return InDomain(key, sum);
    platform::Log::Error(
        fmt::format("\"{}\": {} changed by {} would be below zero: stored as 0", key, from, change));
    return 0;
  });
}

std::string BallKey(int id) { return "UnlockBall" + std::to_string(id); }

}  // namespace

bool GlobalValue::restartAndStartGameImmediately = false;

std::int32_t GlobalValue::StoreDiamond() { return Read("Diamond", 100); }
void GlobalValue::SetStoreDiamond(std::int32_t value) { Write("Diamond", value); }
std::int32_t GlobalValue::BestDistance() { return Read("BestDistance", 0); }
void GlobalValue::SetBestDistance(std::int32_t value) { Write("BestDistance", value); }
std::int32_t GlobalValue::PowerUpStock(PowerUpKind kind) {
  const PowerUp& row = PowerUps::Of(kind);
  return Read(row.storedKey, row.storedDefault);
}
void GlobalValue::SetPowerUpStock(PowerUpKind kind, std::int32_t value) {
  Write(PowerUps::Of(kind).storedKey, value);
}
std::int32_t GlobalValue::StoreMagnet() { return PowerUpStock(PowerUpKind::Magnet); }
void GlobalValue::SetStoreMagnet(std::int32_t value) { SetPowerUpStock(PowerUpKind::Magnet, value); }
std::int32_t GlobalValue::StoreShield() { return PowerUpStock(PowerUpKind::Shield); }
void GlobalValue::SetStoreShield(std::int32_t value) { SetPowerUpStock(PowerUpKind::Shield, value); }
std::int32_t GlobalValue::StoreX2() { return PowerUpStock(PowerUpKind::X2); }
void GlobalValue::SetStoreX2(std::int32_t value) { SetPowerUpStock(PowerUpKind::X2, value); }
std::int32_t GlobalValue::ballPickedID() {
  const std::int32_t stored = Stored("ballPickedID", 0);
  return stored >= 0 && stored < kBallCount ? InDomain("ballPickedID", stored)
                                            : OutOfDomain("ballPickedID", stored, 0, "a ball there is");
}
void GlobalValue::SetBallPickedID(std::int32_t value) { Write("ballPickedID", value); }

void GlobalValue::AddStoreDiamond(std::int32_t change) { Add("Diamond", 100, change); }
void GlobalValue::AddPowerUpStock(PowerUpKind kind, std::int32_t change) {
  const PowerUp& row = PowerUps::Of(kind);
  Add(row.storedKey, row.storedDefault, change);
}
void GlobalValue::SpendStoreDiamond(std::int32_t price) { Add("Diamond", 100, -std::int64_t{price}); }

std::int32_t GlobalValue::SaturatingAdd(std::int32_t value, std::int64_t change) {
  // Both fit 33 bits at most for every caller (a 32-bit count, a negated 32-bit amount).
  const std::int64_t sum = std::int64_t{value} + change;
  // The sum is made in 64 bits and clamped before it is narrowed: 2147483647 plus 1 stays
  // 2147483647 instead of turning negative.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

bool GlobalValue::SyncToDisk() {
  platform::Preferences* store = Store();
  if (store == nullptr) {
    platform::Log::Error("no preferences store: nothing is synced to the disk");
    return false;
  }
  // A store that saves nothing said so once at open, and says so at each refused write.
  if (!store->IsPersistent()) return false;
  return store->SyncToDisk();  // a failed sync logs its own error line
}

void GlobalValue::UnlockBall(int id) { Write(BallKey(id), 1); }
bool GlobalValue::isBallUnlocked(int id) { return Stored(BallKey(id), 0) == 1; }

}  // namespace rollway
