#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineWorld.h"

namespace platform::testing {

/// Counts the calls its operations get, as a game component wired to buttons would.
class Clicks : public Component {
 public:
  int count = 0;
  int last = 0;
  void Add() { ++count; }
  void AddMany(int n) {
    count += n;
    last = n;
  }
  static void Describe(ClassBuilder<Clicks>& c) {
    c.Operation("Add", &Clicks::Add).Operation("AddMany", &Clicks::AddMany);
  }
};

/// An engine with input and the UI, a canvas, and helpers to put controls on it and to press the
/// screen as a mouse would (through `Input`, then a frame).
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    input = &world.Engine().AddSystem(std::make_unique<Input>());
    ui = &world.Engine().AddSystem(std::make_unique<UiSystem>(world.Engine()));
    canvasObject = &world.Engine().CreateObject("Canvas");
    canvas = &canvasObject->Add<Canvas>();
    clicks = &world.Engine().CreateObject("Game").Add<Clicks>();
  }

  template <class T>
  T& Control(const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = world.Engine().CreateObject(name, &(parent ? parent : canvasObject)->GetTransform());
    return object.Add<T>();
  }
  Button& WiredButton(const std::string& name, glm::vec2 anchor, GameObject* parent = nullptr) {
    Button& button = Control<Button>(name, parent);
    button.Place(anchor, {0, 0}, {200, 80});
    button.action = "Clicks.Add";
    return button;
  }
  /// A press and a release at a pixel of a 1280 × 720 screen, delivered in the next frame.
  void Tap(glm::vec2 pixel, glm::vec2 releaseAt = {-1, -1}) {
    const glm::vec2 screen(1280, 720);
    input->PushPointerEvent({PointerEvent::Phase::Down, pixel / screen});
    input->PushPointerEvent({PointerEvent::Phase::Up, (releaseAt.x < 0 ? pixel : releaseAt) / screen});
    world.Step();
  }
  void Press(Key key) {
    input->PressKey(key);
    world.Step();
  }

  EngineWorld world;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  Clicks* clicks = nullptr;
};

}  // namespace platform::testing
