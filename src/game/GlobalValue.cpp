#include "game/GlobalValue.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

namespace rollway {
namespace {

platform::Preferences* Store() {
  platform::Engine* engine = platform::Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetPreferences() : nullptr;
}

std::int32_t Read(std::string_view key, std::int32_t defaultValue) {
  platform::Preferences* store = Store();
  return store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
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
// another program stored meanwhile is lost.
void Add(std::string_view key, std::int32_t defaultValue, std::int64_t change) {
  platform::Preferences* store = Store();
  if (store == nullptr) {
    platform::Log::Error(std::string("no preferences store: \"") + std::string(key) + "\" is not saved");
    return;
  }
  // A failed change logs its own error line.
  store->UpdateInt(key, defaultValue,
                   [&](std::int32_t stored) { return GlobalValue::SaturatingAdd(stored, change); });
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
std::int32_t GlobalValue::ballPickedID() { return Read("ballPickedID", 0); }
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
bool GlobalValue::isBallUnlocked(int id) { return Read(BallKey(id), 0) == 1; }

}  // namespace rollway
