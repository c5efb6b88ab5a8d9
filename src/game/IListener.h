#pragma once

namespace rollway {

/// A receiver of the game's events, broadcast by `GameManager` to every registered receiver in
/// list order. `ISuccess`, `IOnStopMovingOn` and `IOnStopMovingOff` are part of the interface but
/// nothing broadcasts them. Every event does nothing unless a receiver overrides it, so a receiver
/// names only the events it acts on.
class IListener {
 public:
  virtual ~IListener() = default;
  virtual void IPlay() {}
  virtual void ISuccess() {}
  virtual void IPause() {}
  virtual void IUnPause() {}
  virtual void IGameOver() {}
  virtual void IOnRespawn() {}
  virtual void IOnStopMovingOn() {}
  virtual void IOnStopMovingOff() {}
};

}  // namespace rollway
