#pragma once

namespace rollway {

/// A receiver of the game's events, broadcast by `GameManager` to every registered receiver in
/// list order. `ISuccess`, `IOnStopMovingOn` and `IOnStopMovingOff` are part of the interface but
/// nothing broadcasts them.
class IListener {
 public:
  virtual ~IListener() = default;
  virtual void IPlay() = 0;
  virtual void ISuccess() = 0;
  virtual void IPause() = 0;
  virtual void IUnPause() = 0;
  virtual void IGameOver() = 0;
  virtual void IOnRespawn() = 0;
  virtual void IOnStopMovingOn() = 0;
  virtual void IOnStopMovingOff() = 0;
};

}  // namespace rollway
