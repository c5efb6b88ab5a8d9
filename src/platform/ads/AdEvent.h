#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// Names one handler attached to an ad event: the object it belongs to and which of its handlers it
/// is. Two attachments are the same handler when both parts match, which is how a handler is found
/// again to detach it.
struct AdHandlerKey {
  const void* owner = nullptr;
  std::string name;

  friend bool operator==(const AdHandlerKey&, const AdHandlerKey&) = default;
};

/// An event of an ad (failed to load, closed, rewarded) with the handlers attached to it.
///
/// A handler may be attached more than once, and then runs once per attachment; detaching removes the
/// latest attachment under its key. Code that loads the same ad again and again detaches before it
/// attaches, so each handler stays attached exactly once.
///
/// The ad services raise every event on the main thread, inside the frame loop (see `AdNetwork`), so
/// handlers take no lock. A handler may attach or detach handlers, and even drop the ad, while the
/// event is being raised: the raise works on the handlers attached when it began.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  void Subscribe(AdHandlerKey key, Handler handler) {
    handlers_.push_back({std::move(key), std::move(handler)});
  }

  void Unsubscribe(const AdHandlerKey& key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->key == key) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::size_t HandlerCount() const { return handlers_.size(); }

  /// Called by the service that owns the ad, on the main thread: runs every handler in the order
  /// attached.
  void Raise(const Args&... args) const {
    const std::vector<Attachment> handlers = handlers_;
    for (const Attachment& attachment : handlers) attachment.handler(args...);
  }

 private:
  struct Attachment {
    AdHandlerKey key;
    Handler handler;
  };
  std::vector<Attachment> handlers_;
};

}  // namespace platform
