#pragma once

#include <cstdint>

#include "game/PowerUps.h"

namespace rollway {

/// Everything the game keeps from one launch to the next, read and written through the engine's
/// preferences store at every access (nothing is cached here), plus the one process-wide flag that
/// carries a restart across a scene reload.
///
/// Keys and defaults: "Diamond" 100, "BestDistance" 0, "ballPickedID" 0, "UnlockBall<id>" (1 when
/// that ball is bought), and each power-up's stock under the key and default of its row in
/// `PowerUps` ("StoreMagnet", "StoreShield", "StoreX2", 2 each).
/// Every value is read in its domain: a count (diamonds, the best distance, a power-up's stock) is
/// never below zero, and the picked ball is one of the `kBallCount` balls; a stored value outside
/// (a store edited by hand, or written by a faulty build) reads as the nearest count, or as ball 0,
/// with a log line. Callers still keep counts from going below zero by their own checks. Every
/// change of a stored count by an amount (a diamond picked up, a reward, a purchase, a power-up
/// used) goes through `Add...`: it is made on the value the store holds at that moment, in one
/// transaction, so a change made meanwhile by another program is never lost; the result is held at
/// the largest 32-bit count rather than wrapping, and at zero.
///
/// Every write is committed at once, so it survives the game being killed; it survives a power cut
/// once `SyncToDisk` has run. The game calls that, and nothing else does, where a phone may lose
/// power or kill the app, and where losing a write would cost the player: after a purchase, a
/// continue's cost, an ad's reward, a settings change, a reset of the progress, and at a pause, a
/// lost focus, the end of a run, the return to the menu and the end of the program (so a run's
/// diamonds are synced at its end or its pause at the latest).
class GlobalValue {
 public:
  GlobalValue() = delete;

  /// How many ball skins there are: `ballPickedID` is one of 0 to `kBallCount` - 1.
  static constexpr int kBallCount = 12;

  /// Set by the restart just before the playing scene is reloaded; nothing clears it, so every later
  /// load in the process starts its run at once. Not persisted. (Tests reset it between cases.)
  static bool restartAndStartGameImmediately;

  static std::int32_t StoreDiamond();
  static void SetStoreDiamond(std::int32_t value);
  static std::int32_t BestDistance();
  static void SetBestDistance(std::int32_t value);
  /// How many of a power-up the player owns, under its row's key.
  static std::int32_t PowerUpStock(PowerUpKind kind);
  static void SetPowerUpStock(PowerUpKind kind, std::int32_t value);
  static std::int32_t StoreMagnet();
  static void SetStoreMagnet(std::int32_t value);
  static std::int32_t StoreShield();
  static void SetStoreShield(std::int32_t value);
  static std::int32_t StoreX2();
  static void SetStoreX2(std::int32_t value);
  /// The stored count plus `change` (negative to spend), saturated at the 32-bit limits and at zero.
  static void AddStoreDiamond(std::int32_t change);
  static void AddPowerUpStock(PowerUpKind kind, std::int32_t change);
  /// The stored diamonds less `price` (a purchase, a paid continue), held in the same way.
  static void SpendStoreDiamond(std::int32_t price);
  /// `value` + `change`, held at the 32-bit limits: the one rule by which stored counts change.
  static std::int32_t SaturatingAdd(std::int32_t value, std::int64_t change);

  /// Makes every saved value survive a power cut (see the class comment). False, logged, when it
  /// could not, or when there is no store that saves.
  static bool SyncToDisk();

  static std::int32_t ballPickedID();
  static void SetBallPickedID(std::int32_t value);

  /// Records ball `id` as bought (key "UnlockBall" + id in decimal, minus sign included).
  static void UnlockBall(int id);
  /// True exactly when the stored value for ball `id` is 1.
  static bool isBallUnlocked(int id);
};

}  // namespace rollway
