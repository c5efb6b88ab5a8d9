#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform::testing {

/// Writes "name:Hook" into a shared journal for every hook it receives, so a test can assert the
/// order of events across objects.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  bool recordFrames = true;

 protected:
  void OnCreate() override { Write("Create"); }
  void OnEnable() override { Write("Enable"); }
  void OnDisable() override { Write("Disable"); }
  void OnStart() override { Write("Start"); }
  void OnFrame() override {
    if (recordFrames) Write("Frame");
  }
  void OnPhysicsStep() override {
    if (recordFrames) Write("Step");
  }
  void OnDestroy() override { Write("Destroy"); }

 private:
  void Write(const char* hook) { journal_.push_back(label_ + ":" + hook); }

  std::vector<std::string>& journal_;
  std::string label_;
};

}  // namespace platform::testing
