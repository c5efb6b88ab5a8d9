/*
 * Lays the controls of all canvases out as one flat list of entries in drawing order, and serves
 * drawing, hit tests, presses and key focus from that list. Each frame starts with Refresh, which
 * keeps the last layout, places changed controls again over their old records, or falls back on a
 * full LayOut; pointer events and then keys are handled against the result. The read records stand
 * in the same depth-first order as the entries, so placing again must meet the same sequence of
 * controls. Entries hold plain pointers, so a Refresh has to come before Build once the tree has
 * changed.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"

namespace platform {

unsigned UiSystem::layoutStamp_ = 0;

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // Canvases made before the system was added never told it.
  for (Canvas* canvas : engine_.FindComponents<Canvas>()) AddCanvas(*canvas);
  // The claim is set just once, here, so an input system added later would never ask the UI;
  // BeginFrame, by contrast, looks the input up anew.
  if (auto* input = engine_.GetSystem<Input>()) {
    input->SetPointerClaim([this](glm::vec2 normalised) { return TakesPointerAt(normalised); });
  }
}

// The engine's systems go together, the input (added first) before this one: nothing asks the
// claim once the UI is gone.
UiSystem::~UiSystem() = default;

// A canvas already known is ignored, so it may report itself repeatedly. A new one clears
// laidOut_, which makes the next Refresh lay everything out.
void UiSystem::AddCanvas(Canvas& canvas) {
  for (const Ref<Canvas>& known : canvases_) {
    if (known.Get() == &canvas) return;
  }
  canvases_.emplace_back(&canvas);
  laidOut_ = false;
}

// A size with a zero or negative side is passed over for the last one laid out, which is 1280 by
// 720 before the first layout.
glm::ivec2 UiSystem::CurrentScreenSize() const {
  if (auto* app = engine_.GetSystem<AppServices>()) {
    const glm::ivec2 size = app->ScreenSize();
    if (size.x > 0 && size.y > 0) return size;
  }
  return screen_;
}

void UiSystem::BeginFrame() {
  Refresh(CurrentScreenSize());
  Input* input = engine_.GetSystem<Input>();
  if (input == nullptr) return;
  // Held buttons are dropped here, because HandlePointer does nothing while covered and would not
  // see their release; without this they would stay drawn as pressed.
  if (Covered()) {
    for (Held& held : held_) {
      if (held.button) held.button->pressed_ = false;
    }
    held_.clear();
    return;
  }
  for (const PointerEvent& event : input->PointerEvents()) HandlePointer(event);
  HandleKeys(*input);
}

Button* UiSystem::AsButton(Widget* widget) {
  return widget != nullptr && widget->role_ == Widget::Role::Button ? static_cast<Button*>(widget) : nullptr;
}

Panel* UiSystem::AsPanel(Widget* widget) {
  return widget != nullptr && widget->role_ == Widget::Role::Panel ? static_cast<Panel*>(widget) : nullptr;
}

UiSystem::Read UiSystem::ReadOf(const Widget& widget) const {
  const glm::vec3& scale = widget.Owner().GetTransform().LocalScale();
  const Widget::Placement at = widget.PlacementFor(portrait_);
  return {at.anchorMin,
          at.anchorMax,
          at.pivot,
          at.position,
          at.size,
          widget.animationScale,
          glm::vec2(scale.x, scale.y),
          widget.alpha,
          widget.animationAlpha,
          (widget.blocksPointer ? 1u : 0u) | (widget.keepsClearOfInsets ? 2u : 0u)};
}

// Compares what only a full layout can put right: the screen, the insets and the canvases. It must
// pass before Refresh follows the widget pointers in read_, since a destroyed control shows up as
// a changed subtree version.
bool UiSystem::SameTree(glm::ivec2 screen) const {
  // The canvases first: while each one's subtree stands, every control read last time is alive.
  if (!laidOut_ || screen != screen_ || canvases_.size() != canvasRead_.size()) return false;
  if (InsetsFor(screen) != insets_) return false;
  for (std::size_t i = 0; i < canvasRead_.size(); ++i) {
    const CanvasRead& read = canvasRead_[i];
    const Canvas* canvas = canvases_[i].Get();
    if (canvas == nullptr || canvas != read.canvas ||
        engine_.SubtreeVersion(canvas->Owner()) != read.subtreeVersion ||
        canvas->sortOrder != read.sortOrder || canvas->ScaleFor(screen) != read.pixelsPerUnit)
      return false;
  }
  return true;
}

bool UiSystem::SameAsRead(const Widget& widget, const Read& read) const {
  // Bit for bit, as the layout would see it: a NaN or a signed zero counts as a change too. The read
  // has no padding, so its bytes are its fields.
  const Read now = ReadOf(widget);
  return std::memcmp(&now, &read, sizeof now) == 0;
}

void UiSystem::Refresh(glm::ivec2 screen) {
  if (!SameTree(screen)) {
    LayOut(screen);
    return;
  }
  // A control whose own values moved is placed again with its subtree, which covers the records
  // of its subtree; the rest of the layout stands.
  for (std::size_t i = 0; i < read_.size();) {
    // Records are in depth-first order, so a changed parent is met before its children and one
    // placing covers them all.
    if (SameAsRead(*read_[i].widget, read_[i].read)) {
      ++i;
      continue;
    }
    if (!PlaceAgain(i)) {
      LayOut(screen);
      return;
    }
    // The end lies at least one past i, so the loop advances. With records 0 to 9 and a changed
    // control 3 whose subtree ends at 7, the next one compared is 7.
    i = read_[i].end;
  }
  // Buttons may have become interactable or not, and panels gained or lost a back button.
  FindTopPanel();
}

bool UiSystem::PlaceAgain(std::size_t record) {
  const ReadRecord& at = read_[record];
  // A control scaled to nothing before has no entries under it to write over.
  if (at.entry < 0) return false;
  readCursor_ = record;
  entryCursor_ = static_cast<std::size_t>(at.entry);
  // Copied because the call writes to this same record's parent while still reading the placement
  // it was handed.
  const UiPlacement parent = at.parent;
  return LayOutObject(at.widget->Owner(), parent, at.panel, true);
}

// Rebuilds entries, records and roles from nothing. Screen, orientation and insets are set first,
// since ReadOf and LayOutObject use them for each control.
void UiSystem::LayOut(glm::ivec2 screen) {
  screen_ = screen;
  portrait_ = screen.y > screen.x;
  insets_ = InsetsFor(screen);
  // Zero is "never laid out" for a widget.
  if (++layoutStamp_ == 0) ++layoutStamp_;
  entries_.clear();
  read_.clear();
  canvasRead_.clear();
  laidOut_ = true;

  // Destroyed canvases go first, as the loops below use the remaining ones without a null check.
  std::erase_if(canvases_, [](const Ref<Canvas>& canvas) { return !canvas; });
  sorted_.clear();
  for (const Ref<Canvas>& canvas : canvases_) {
    if (!canvas->IsActiveAndEnabled()) continue;
    // A canvas inside another one is laid out as part of it.
    bool nested = false;
    for (Transform* up = canvas->GetTransform().Parent(); up != nullptr && !nested; up = up->Parent()) {
      const Canvas* outer = up->Owner().Get<Canvas>();
      // A disabled outer canvas does not count, so the inner one is then laid out as a root of its
      // own.
      nested = outer != nullptr && outer->Enabled();
    }
    if (!nested) sorted_.push_back(canvas.Get());
  }
  // Stable, so canvases of equal order keep the order in which they were added; later ones are
  // drawn on top and hit first.
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

  // Inactive and nested canvases are recorded too: SameTree matches the two lists by index and
  // size, and a change under an inactive one must also be noticed.
  for (const Ref<Canvas>& canvas : canvases_) {
    canvasRead_.push_back(
        {canvas.Get(), canvas->sortOrder, canvas->ScaleFor(screen), engine_.SubtreeVersion(canvas->Owner())});
  }
  for (Canvas* canvas : sorted_) {
    UiPlacement root;
    root.unscaled = {0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    root.pixelsPerUnit = canvas->ScaleFor(screen);
    LayOutObject(canvas->Owner(), root, -1, false);
  }
  // These indices outlast a placing again, which writes entries over in place and never adds,
  // removes or reorders them.
  roleEntries_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (AsButton(entries_[i].widget) != nullptr || AsPanel(entries_[i].widget) != nullptr)
      roleEntries_.push_back(static_cast<std::uint32_t>(i));
  }
  FindTopPanel();
}

// The highest qualifying entry index wins, which is the panel drawn last. With panels at entries 0
// and 5 and the sole interactable button under panel 0, the answer is 0, unless panel 5 has a back
// button.
void UiSystem::FindTopPanel() {
  topPanel_ = -1;
  for (const std::uint32_t i : roleEntries_) {
    const Entry& entry = entries_[i];
    if (auto* button = AsButton(entry.widget)) {
      if (button->interactable && entry.panel >= 0) topPanel_ = std::max(topPanel_, entry.panel);
    } else if (auto* panel = AsPanel(entry.widget)) {
      if (panel->backButton) topPanel_ = std::max(topPanel_, static_cast<int>(i));
    }
  }
  Panel* top =
      topPanel_ >= 0 ? static_cast<Panel*>(entries_[static_cast<std::size_t>(topPanel_)].widget) : nullptr;
  if (topPanelRef_.Get() != top) topPanelRef_ = Ref<Panel>(top);
}

// Works depth first, so parents are stored before, and drawn under, their children. An object
// without an enabled control hands its parent's placement on unchanged, and its children hang from
// the nearest control above. Inactive objects add nothing and count as success.
bool UiSystem::LayOutObject(GameObject& object, const UiPlacement& parent, int panel, bool replay) {
  if (!object.ActiveInHierarchy()) return true;
  const UiPlacement* inner = &parent;
  UiPlacement placement;
  std::size_t record = 0;
  Widget* widget = object.Get<Widget>();
  if (widget != nullptr && widget->Enabled()) {
    if (replay) {
      record = readCursor_++;
      // A different control at the cursor means the recorded order no longer holds, and writing on
      // would overwrite another control's data.
      if (record >= read_.size() || read_[record].widget != widget) return false;
      read_[record].read = ReadOf(*widget);
      read_[record].parent = parent;
    } else {
      record = read_.size();
      // Stored before the children are visited, which keeps parents ahead of them; the entry and
      // end are filled in once known.
      read_.push_back({widget, ReadOf(*widget), parent, panel, -1, 0});
    }
    const float unit = parent.pixelsPerUnit;
    const Widget::Placement at = widget->PlacementFor(portrait_);
    Rect p = parent.unscaled;
    if (widget->keepsClearOfInsets) {
      // The parent as far as it lies in what the insets leave of the screen.
      const Rect free = insets_.Inside(screen_);
      const glm::vec2 low = glm::max(p.Min(), free.Min());
      // Held at or above low, so a parent wholly under an inset gives an empty rectangle and not a
      // negative size.
      const glm::vec2 high = glm::max(glm::min(p.Max(), free.Max()), low);
      p = {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // On a parent 1280 wide at x 0, with anchors and pivot 0.5, position 10, size 200 and unit
    // 1.5, both anchors fall at 640, the extent is 300, the pivot lands at 655 and the left edge
    // at 505.
    const glm::vec2 anchorMin = p.Min() + at.anchorMin * p.Size();
    const glm::vec2 anchorMax = p.Min() + at.anchorMax * p.Size();
    const glm::vec2 extent = glm::max(anchorMax - anchorMin + at.size * unit, glm::vec2(0));
    const glm::vec2 pivotAt = glm::mix(anchorMin, anchorMax, at.pivot) + at.position * unit;
    const glm::vec2 min = pivotAt - extent * at.pivot;

    const glm::vec3& local = object.GetTransform().LocalScale();
    const glm::vec2 own = glm::vec2(local.x, local.y) * widget->animationScale;
    // Scale round the pivot, then the ancestors' mapping.
    placement.unscaled = {min.x, min.y, extent.x, extent.y};
    placement.scale = parent.scale * own;
    // Keeps the pivot where it is: with an unscaled parent, pivot 655 and own scale 0.5, the
    // offset is 327.5, and 327.5 + 0.5 * 655 is 655 again.
    placement.offset = parent.offset + parent.scale * pivotAt * (glm::vec2(1) - own);
    placement.opacity = parent.opacity * widget->alpha * widget->animationAlpha;
    placement.pixelsPerUnit = unit;
    // Scaled to nothing, it and everything under it are not there.
    if (std::fabs(placement.scale.x) < 1e-6f || std::fabs(placement.scale.y) < 1e-6f) {
      // An entry it had before would have to be taken out of the list, which only a full layout
      // can do.
      if (replay && read_[record].entry >= 0) return false;
      read_[record].end = static_cast<std::uint32_t>(replay ? readCursor_ : read_.size());
      return true;
    }

    int index = 0;
    if (replay) {
      index = static_cast<int>(entryCursor_++);
      // Also catches a control that was scaled to nothing, whose entry is -1, and has now grown
      // back.
      if (read_[record].entry != index) return false;
      Entry& entry = entries_[static_cast<std::size_t>(index)];
      entry.placement = placement;
      entry.screenRect = placement.Screen();
      entry.blocksPointer = widget->blocksPointer;
      if (widget->role_ == Widget::Role::Panel) panel = index;
    } else {
      index = static_cast<int>(entries_.size());
      // Set before the entry is stored, so that the panel names itself and the children below
      // inherit its index.
      if (widget->role_ == Widget::Role::Panel) panel = index;
      entries_.push_back({widget, placement, panel, placement.Screen(), widget->blocksPointer});
      read_[record].entry = index;
    }
    widget->screenRect_ = placement.Screen();
    // Placing again leaves the global stamp alone, so controls outside this subtree still count as
    // shown.
    widget->shownStamp_ = layoutStamp_;
    inner = &placement;
  }
  for (Transform* child : object.GetTransform().Children()) {
    if (!LayOutObject(child->Owner(), *inner, panel, replay)) return false;
  }
  if (widget != nullptr && widget->Enabled()) {
    read_[record].end = static_cast<std::uint32_t>(replay ? readCursor_ : read_.size());
  }
  return true;
}

void UiSystem::Build(UiBatch& batch) const {
  batch.Clear();
  for (const Entry& entry : entries_) entry.widget->Draw(batch, entry.placement);
}

// Searches from the last drawn entry back. Controls that do not block pointers are passed over, so
// what lies beneath them can be hit.
Widget* UiSystem::HitTest(glm::vec2 pixel) const {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->blocksPointer && entry->screenRect.Contains(pixel)) return entry->widget;
  }
  return nullptr;
}

bool UiSystem::TakesPointerAt(glm::vec2 normalised) const {
  return !Covered() && HitTest(normalised * glm::vec2(screen_)) != nullptr;
}

void UiSystem::HandlePointer(const PointerEvent& event) {
  if (Covered()) return;
  const glm::vec2 pixel = event.position * glm::vec2(screen_);
  auto held =
      std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointerId == event.pointerId; });
  switch (event.phase) {
    case PointerEvent::Phase::Down: {
      // A down without an up (a lost event) lets go of what the pointer held.
      if (held != held_.end()) {
        if (held->button) held->button->pressed_ = false;
        held_.erase(held);
      }
      // A blocking control that is no button still ends the search, so a press on it never reaches
      // a button underneath.
      auto* button = AsButton(HitTest(pixel));
      if (button == nullptr || !button->interactable) return;
      button->pressed_ = true;
      held_.push_back({event.pointerId, Ref<Button>(button)});
      return;
    }
    case PointerEvent::Phase::Move:
      // Sliding off only lifts the pressed look; the hold stays, and coming back presses the
      // button again.
      if (held != held_.end() && held->button) held->button->pressed_ = HitTest(pixel) == held->button.Get();
      return;
    case PointerEvent::Phase::Up: {
      if (held == held_.end()) return;
      // Copied because erasing the hold invalidates the iterator, and the hold must be gone before
      // Click runs.
      Ref<Button> button = held->button;
      held_.erase(held);
      if (!button) return;
      button->pressed_ = false;
      if (HitTest(pixel) != button.Get()) return;
      button->Click();
      // The click may have shown or hidden panels: later events of the frame meet the new layout.
      LayOut(screen_);
      return;
    }
  }
}

Panel* UiSystem::TopPanel() const { return topPanelRef_.Get(); }

std::vector<Button*> UiSystem::TopPanelButtons() const {
  std::vector<Button*> buttons;
  if (topPanel_ < 0) return buttons;
  for (const Entry& entry : entries_) {
    if (entry.panel != topPanel_) continue;
    if (auto* button = AsButton(entry.widget); button != nullptr && button->interactable) {
      buttons.push_back(button);
    }
  }
  return buttons;
}

void UiSystem::SetFocus(Button* button) {
  // The old flag is cleared before the new one is set, so focusing the same button twice leaves it
  // focused.
  if (Button* old = focused_.Get()) old->focused_ = false;
  focused_ = Ref<Button>(button);
  if (button != nullptr) button->focused_ = true;
}

void UiSystem::MoveFocus(glm::vec2 direction) {
  const std::vector<Button*> buttons = TopPanelButtons();
  if (buttons.empty()) return;
  Button* from = focused_.Get();
  if (from == nullptr || std::find(buttons.begin(), buttons.end(), from) == buttons.end()) {
    SetFocus(buttons.front());
    return;
  }
  // The nearest button ahead in that direction, sideways distance counting double.
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  const glm::vec2 origin = from->ScreenRect().Center();
  for (Button* candidate : buttons) {
    if (candidate == from) continue;
    const glm::vec2 d = candidate->ScreenRect().Center() - origin;
    const float ahead = glm::dot(d, direction);
    if (ahead <= 0.5f) continue;
    // The cross product is the sideways distance for a unit direction. Moving right, a button 100
    // straight ahead scores 100 and beats one at (60, 30), which scores 60 + 2 * 30 = 120.
    const float score = ahead + 2 * std::fabs(d.x * direction.y - d.y * direction.x);
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  if (best != nullptr) SetFocus(best);
}

void UiSystem::HandleKeys(Input& input) {
  // Most frames: no focus to check and no key the panels answer.
  static constexpr Key kKeys[] = {Key::Left,  Key::Right,    Key::Up,     Key::Down,
                                  Key::Enter, Key::GamepadA, Key::Escape, Key::GamepadB};
  if (!focused_ &&
      std::none_of(std::begin(kKeys), std::end(kKeys), [&](Key key) { return input.WasPressed(key); }))
    return;
  Panel* top = TopPanel();
  const std::vector<Button*> buttons = TopPanelButtons();
  // The focus never stays on a button the keys can no longer reach.
  if (Button* focused = focused_.Get();
      focused != nullptr && std::find(buttons.begin(), buttons.end(), focused) == buttons.end()) {
    SetFocus(nullptr);
  }
  // Comes after the focus check: without a top panel the button list is empty, so any focus has
  // been dropped by now.
  if (top == nullptr) return;
  if (top->keyboardNavigation && !buttons.empty()) {
    static constexpr std::pair<Key, glm::vec2> kMoves[] = {
        {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, -1}}, {Key::Down, {0, 1}}};
    for (const auto& [key, direction] : kMoves) {
      if (!input.WasPressed(key)) continue;
      MoveFocus(direction);
      input.ConsumePress(key);
    }
    for (Key key : {Key::Enter, Key::GamepadA}) {
      if (!input.WasPressed(key)) continue;
      // Consumed before the click, so code run by Click no longer sees the key as pressed.
      input.ConsumePress(key);
      if (Button* focused = focused_.Get()) {
        focused->Click();
        LayOut(screen_);
        // The click may have changed the panels, so top and buttons are not used after it.
        return;
      }
      SetFocus(buttons.front());
    }
  }
  for (Key key : {Key::Escape, Key::GamepadB}) {
    Button* back = top->backButton.Get();
    // A back button that cannot be used leaves the key unconsumed for others to read. This part
    // also runs when keyboardNavigation is off.
    if (!input.WasPressed(key) || back == nullptr || !back->Shown() || !back->interactable) continue;
    input.ConsumePress(key);
    back->Click();
    LayOut(screen_);
    return;
  }
}

}  // namespace platform
