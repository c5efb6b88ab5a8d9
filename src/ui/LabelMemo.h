#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace rollway {

/// What a label polled every frame was last given: the text is made again only when the value it
/// shows changes, or when something else (the console, another control) has written the label since.
class LabelMemo {
 public:
  /// Calls `write(label)` unless the label still shows `key` as this memo last wrote it.
  template <class Write>
  void Show(platform::Label& label, std::int64_t key, Write&& write) {
    if (label_.Get() == &label && revision_ == label.Revision() && key_ == key) return;
    std::forward<Write>(write)(label);
    label_ = platform::Ref<platform::Label>(&label);
    revision_ = label.Revision();
    key_ = key;
  }

 private:
  platform::Ref<platform::Label> label_;
  unsigned revision_ = 0;
  std::int64_t key_ = 0;
};

}  // namespace rollway
