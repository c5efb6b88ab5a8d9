/*
 * Fills in the placement fields that the layout reads through PlacementFor, and tells from the
 * layout stamp whether a control is shown.
 */
#include "platform/ui/Widget.h"

#include "platform/ui/UiSystem.h"

namespace platform {

void Widget::Stretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  position = {0, 0};
  // The size is added to the parent's span: a margin of 10 gives -20, so a parent 400 wide leaves
  // 380.
  size = {-2 * margin, -2 * margin};
}

void Widget::Place(glm::vec2 anchor, glm::vec2 offset, glm::vec2 extent) {
  anchorMin = anchorMax = pivot = anchor;
  position = offset;
  size = extent;
}

void Widget::PlacePortrait(glm::vec2 anchor, glm::vec2 offset, glm::vec2 extent) {
  portraitPlacement = Placement{anchor, anchor, anchor, offset, extent};
}

Widget::Placement Widget::PlacementFor(bool portrait) const {
  if (portrait && portraitPlacement) return *portraitPlacement;
  return {anchorMin, anchorMax, pivot, position, size};
}

bool Widget::Shown() const { return shownStamp_ != 0 && shownStamp_ == UiSystem::LayoutStamp(); }

}  // namespace platform
