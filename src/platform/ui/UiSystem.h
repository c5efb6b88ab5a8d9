#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/ScreenInsets.h"
#include "platform/ui/UiBatch.h"
#include "platform/ui/UiPlacement.h"

namespace platform {

class Button;
class Canvas;
class Engine;
class Input;
class GameObject;
class Panel;
class Widget;

/// The retained UI's engine system: lays the controls of every active canvas out for the screen,
/// hands pointer and key input to them, and builds what the renderer draws. Add it after `Input`
/// (`engine.AddSystem(std::make_unique<UiSystem>(engine))`); reach it with
/// `GetEngine().GetSystem<UiSystem>()`.
///
/// At step 1 of every frame, after `Input` has taken the frame's events, it lays out for the
/// screen's size (`AppServices::ScreenSize`, else the last size drawn) and then:
/// - pointer events, mouse and touch alike, go to the top-most shown control under the pointer
///   that blocks pointers; a press on an interactable button holds it, and a release on the same
///   button clicks it;
/// - keys go to the top panel (the last-drawn shown `Panel` that owns an interactable button or has
///   a back button; a button belongs to its nearest panel): arrows / d-pad move the focus to the
///   nearest of its interactable buttons in that direction (the first press focuses its first
///   button), Enter / gamepad A clicks the focused button, Escape / gamepad B clicks the panel's
///   `backButton`. A key used so is consumed: `Input::WasPressed` reads false for it for the rest of
///   the frame. A panel whose `keyboardNavigation` is off takes no arrows or Enter.
class UiSystem : public EngineSystem {
 public:
  /// One shown control of the last layout, in drawing order.
  /// Valid until the end of the frame in which it was laid out.
  struct Entry {
    Widget* widget = nullptr;
    UiPlacement placement;
    /// The entry of the nearest panel above it (itself for a panel), or -1.
    int panel = -1;
    /// Copies of what the hit test reads, so that a test against the picture on the screen never
    /// reaches a control destroyed since.
    Rect screenRect;
    bool blocksPointer = false;
  };

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  void BeginFrame() override;

  /// Lays every active canvas out for a screen of this size.
  void LayOut(glm::ivec2 screen);
  /// Lays out as `LayOut` does, unless nothing the last layout read has changed since (the screen's
  /// size, the tree of objects under the canvases and what is active in it, the canvases' order and
  /// scale, any control's anchors, pivot, position, size, alpha, animation or its object's scale):
  /// the same layout is then kept. Where only controls' own values changed (an animation's pulse, a
  /// bar's width), just those controls and what lies under them are placed again, in place; the
  /// result is the same as a whole layout's. Each frame starts with it, and the renderer calls it
  /// before drawing.
  void Refresh(glm::ivec2 screen);
  /// The shown controls of the last layout, bottom first.
  const std::vector<Entry>& Entries() const { return entries_; }
  glm::ivec2 ScreenSize() const { return screen_; }
  /// The screen's size as the frame sees it: the application's screen, or the last size laid out.
  glm::ivec2 CurrentScreenSize() const;

  /// Fills the batch with the last layout's drawing.
  void Build(UiBatch& batch) const;

  /// The top-most shown control at this pixel that blocks pointers, or null.
  Widget* HitTest(glm::vec2 pixel) const;
  /// Whether a press at this point of the screen (0 to 1 across and down) would land on a control,
  /// as the screen was last laid out: the window's pointer then does not also steer.
  bool TakesPointerAt(glm::vec2 normalised) const;
  /// Hands one pointer event to the controls at once, against the current layout (the frame does
  /// this for every pointer event; the console's `tap` and `click` too). Nothing while covered.
  void HandlePointer(const PointerEvent& event);

  Button* Focused() const { return focused_.Get(); }
  /// Puts the focus on a button (null takes it away).
  void SetFocus(Button* button);
  /// The top panel as of the last layout, or null.
  Panel* TopPanel() const;

  /// Counts the layouts made by any UI system; `Widget::Shown` compares against it.
  static unsigned LayoutStamp() { return layoutStamp_; }

  /// What covers the screen's edges on a screen of a given size (a banner's strip): the controls
  /// that keep clear of insets (`Widget::keepsClearOfInsets`) are laid out within the rest. Asked
  /// at every layout and every frame, so a banner that comes or goes moves them at once.
  void SetInsetsFrom(std::function<ScreenInsets(glm::ivec2 screen)> source) {
    insetsFrom_ = std::move(source);
  }
  ScreenInsets InsetsFor(glm::ivec2 screen) const {
    return insetsFrom_ ? insetsFrom_(screen) : ScreenInsets{};
  }
  /// The insets of the last layout.
  const ScreenInsets& Insets() const { return insets_; }

  /// While `covered` answers true (a full-screen ad is up, say) the controls get no pointer events
  /// and no keys: whatever covers the screen has them, and a button held is let go unclicked.
  void SetCoveredWhen(std::function<bool()> covered) { covered_ = std::move(covered); }
  bool Covered() const { return covered_ && covered_(); }

  /// Called by a canvas when it becomes active.
  void AddCanvas(Canvas& canvas);

 private:
  // The control as a button or a panel when it is one (by its role, without a cast), else null.
  static Button* AsButton(Widget* widget);
  static Panel* AsPanel(Widget* widget);
  struct Held {
    long long pointerId;
    Ref<Button> button;
  };

  /// What the layout reads of one control (its placement in force on this screen's orientation); a
  /// change of any of it is a change of the layout. Four-byte members without padding, compared
  /// bit for bit.
  struct Read {
    glm::vec2 anchorMin, anchorMax, pivot, position, size, animationScale, scale;
    float alpha, animationAlpha;
    /// 1: blocks pointers; 2: keeps clear of the insets.
    std::uint32_t flags;
  };
  static_assert(sizeof(Read) == 17 * 4, "a control's read has no padding");
  Read ReadOf(const Widget& widget) const;
  /// Whether the control still holds what `ReadOf` read of it, bit for bit.
  bool SameAsRead(const Widget& widget, const Read& read) const;
  /// One control the last layout met, in the order met, and where it stood in that layout.
  struct ReadRecord {
    Widget* widget;
    Read read;
    /// What its parent handed it, so it and its subtree can be placed again alone.
    UiPlacement parent;
    int panel;
    /// Its entry, or -1 when scaled to nothing.
    int entry;
    /// The record after the last one of its subtree.
    std::uint32_t end;
  };
  struct CanvasRead {
    Canvas* canvas;
    int sortOrder;
    float pixelsPerUnit;
    std::uint64_t subtreeVersion;
  };
  /// Whether a layout now would meet the same controls in the same order, under the same canvases.
  bool SameTree(glm::ivec2 screen) const;
  /// Places the control of this record and its subtree again where they are in the entries; false
  /// when one of them is scaled to nothing now and was not then, or the other way round (the caller
  /// then lays everything out).
  bool PlaceAgain(std::size_t record);
  /// Lays the object and its subtree out. `replay` places again controls met before, writing over
  /// their records and entries from `cursor_` on; it is false when the tree turns out otherwise.
  bool LayOutObject(GameObject& object, const UiPlacement& parent, int panel, bool replay);
  void FindTopPanel();
  void HandleKeys(Input& input);
  void MoveFocus(glm::vec2 direction);
  std::vector<Button*> TopPanelButtons() const;

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> sorted_;
  std::vector<Entry> entries_;
  std::vector<Held> held_;
  Ref<Button> focused_;
  std::function<bool()> covered_;
  std::function<ScreenInsets(glm::ivec2)> insetsFrom_;
  ScreenInsets insets_;
  // The screen of the last layout is taller than wide: the controls' portrait placements hold.
  bool portrait_ = false;
  int topPanel_ = -1;
  // The same panel, safe to read between frames (when the entries may name destroyed controls).
  Ref<Panel> topPanelRef_;
  /// Grows at every layout; a widget laid out in the last one carries the same stamp.
  static unsigned layoutStamp_;
  glm::ivec2 screen_{1280, 720};
  // What the last layout read: every control it met (shown or scaled to nothing), every canvas
  // with the version of the tree under it then. The controls are read only while every canvas's
  // version stands (any control destroyed or moved away changes one), so the pointers are alive
  // whenever they are read; the rest of the world's changes wake nothing here.
  std::vector<ReadRecord> read_;
  std::vector<CanvasRead> canvasRead_;
  // The entries that are buttons or panels: the only ones the top panel depends on.
  std::vector<std::uint32_t> roleEntries_;
  // While placing again: the next record and the next entry to write over.
  std::size_t readCursor_ = 0;
  std::size_t entryCursor_ = 0;
  bool laidOut_ = false;
};

}  // namespace platform
