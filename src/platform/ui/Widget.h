#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiPlacement.h"

namespace platform {

class UiBatch;

/// What every retained UI control shares: where it sits. A control is a component on a scene
/// object under an object that carries a `Canvas`; one control per object. Showing or hiding a
/// control (and everything under it) is activating its object.
///
/// The layout is in canvas units (reference pixels of the canvas), y down, relative to the parent
/// rectangle: the rectangle of the nearest ancestor that carries a control, or the whole canvas.
/// On each axis, when `anchorMin` and `anchorMax` are equal the control hangs from that point of
/// the parent and is `size` large; when they differ it spans the part of the parent between them,
/// with `size` added (0 fills it, a negative size leaves a margin). `pivot` is the point of the
/// control (0 its top-left, 1 its bottom-right) that is placed at the anchor, moved by `position`.
///
/// The object's local scale (x and y) scales the control and everything under it round its pivot,
/// so a bar whose scale x is 0.5 is drawn half as wide. Its transform's position and rotation play
/// no part in the UI.
class Widget : public Component {
 public:
  /// Where a control hangs: the fields of the same names below.
  struct Placement {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0, 0};
    glm::vec2 size{100, 40};
  };

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0, 0};
  glm::vec2 size{100, 40};
  /// Multiplies the colours of this control and of everything under it.
  float alpha = 1;
  /// Whether a pointer press on the control stops there (the top-most such control takes it).
  bool blocksPointer = false;
  /// Where the control hangs instead while the screen is taller than wide (a phone held upright),
  /// when that is not where it hangs otherwise: a row that becomes a column, say.
  std::optional<Placement> portraitPlacement;
  /// Lays the control out in the part of its parent that nothing else covers: the screen less the
  /// UI's insets (`UiSystem::SetInsetsFrom`: a banner's strip, a notch), so that what hangs from its
  /// edges keeps clear of them. Meant for controls whose parent is the whole screen (a canvas's
  /// panels) or a part of it that nothing scales.
  bool keepsClearOfInsets = false;

  /// Fills the parent rectangle, less `margin` on each side.
  void Stretch(float margin = 0);
  /// Hangs the control from one point of its parent (anchors and pivot at `anchor`).
  void Place(glm::vec2 anchor, glm::vec2 offset, glm::vec2 extent);
  /// The same, for a portrait screen (`portraitPlacement`).
  void PlacePortrait(glm::vec2 anchor, glm::vec2 offset, glm::vec2 extent);
  /// The placement in force on a portrait screen or on any other.
  Placement PlacementFor(bool portrait) const;

  /// The rectangle on the screen in pixels (y down) as of the last layout, scale included.
  const Rect& ScreenRect() const { return screenRect_; }
  /// Whether the last layout drew it: active, under a canvas, not scaled to nothing.
  bool Shown() const;
  /// The console's name for the kind of control: "panel", "label", "image" or "button".
  virtual const char* KindName() const = 0;

  /// Set by a `UiAnimation` on the same object: multiplies the drawn scale and alpha.
  glm::vec2 animationScale{1, 1};
  float animationAlpha = 1;

  /// Adds the control's own drawing (not its children's) to the batch where the layout placed it.
  virtual void Draw(UiBatch& batch, const UiPlacement& placement) const = 0;

 protected:
  /// What the layout treats specially; set by the constructors of those kinds, so the layout knows
  /// them without a cast per control per frame.
  enum class Role : unsigned char { Other, Button, Panel };
  explicit Widget(Role role = Role::Other) : role_(role) {}

  template <class T>
  static void DescribeLayout(ClassBuilder<T>& c) {
    c.Field("anchorMin", static_cast<glm::vec2 T::*>(&Widget::anchorMin))
        .Field("anchorMax", static_cast<glm::vec2 T::*>(&Widget::anchorMax))
        .Field("pivot", static_cast<glm::vec2 T::*>(&Widget::pivot))
        .Field("position", static_cast<glm::vec2 T::*>(&Widget::position))
        .Field("size", static_cast<glm::vec2 T::*>(&Widget::size))
        .Field("alpha", static_cast<float T::*>(&Widget::alpha));
  }

 private:
  friend class UiSystem;
  Role role_;
  Rect screenRect_;
  unsigned shownStamp_ = 0;
};

}  // namespace platform
