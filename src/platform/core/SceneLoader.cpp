/*
 * Decides at the end of each frame which scene definition, if any, is handed to `switchTo`.
 * `Request` and `StartBackground` only store the wish as a pointer, so the definition must stay in
 * place until `EndOfFrame` has used it. `EndOfFrame` advances the background load first and serves
 * the requested switch second.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <utility>

namespace platform {

void SceneLoader::Register(SceneDefinition definition) {
  auto same = [&](const SceneDefinition& d) {
    return d.name == definition.name || d.buildIndex == definition.buildIndex;
  };
  auto existing = std::find_if(definitions_.begin(), definitions_.end(), same);
  if (existing != definitions_.end()) {
    *existing = std::move(definition);
  } else {
    definitions_.push_back(std::move(definition));
  }
}

const SceneDefinition* SceneLoader::Find(std::string_view name) const {
  for (const SceneDefinition& d : definitions_) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

const SceneDefinition* SceneLoader::Find(int buildIndex) const {
  for (const SceneDefinition& d : definitions_) {
    if (d.buildIndex == buildIndex) return &d;
  }
  return nullptr;
}

void SceneLoader::Request(const SceneDefinition& definition) { requested_ = &definition; }

std::shared_ptr<const SceneLoad> SceneLoader::StartBackground(const SceneDefinition& definition) {
  background_ = std::make_shared<SceneLoad>();
  background_->definition_ = &definition;
  // The caller shares this object and reads the progress from it. If another load replaces it, its
  // progress stops and it never becomes done.
  return background_;
}

void SceneLoader::EndOfFrame(const std::function<void(const SceneDefinition&)>& switchTo) {
  if (background_) {
    SceneLoad& load = *background_;
    const auto& steps = load.definition_->preparation;
    // Three steps give 0.3, 0.6 and 0.9 in three frames, and the fourth switches; without steps
    // the first call switches.
    if (load.stepsDone_ < steps.size()) {
      steps[load.stepsDone_]();
      ++load.stepsDone_;
      // Preparation fills the progress up to 0.9; the switch itself is the last tenth.
      load.progress_ = load.stepsDone_ == steps.size()
                           ? 0.9f  // exactly, so that readers comparing with 0.9 see it reached
                           : 0.9f * static_cast<float>(load.stepsDone_) / static_cast<float>(steps.size());
    } else {
      // The background scene replaces whatever switch was asked before it.
      std::shared_ptr<SceneLoad> finished = std::move(background_);
      // Cleared before the switch, not after, so that a request made while the scene is built
      // survives to the last line.
      requested_ = nullptr;
      switchTo(*finished->definition_);
      finished->progress_ = 1;
      finished->done_ = true;
    }
  }
  // Emptied before the call, so a request made during this switch waits for the next frame's end.
  if (requested_ != nullptr) switchTo(*std::exchange(requested_, nullptr));
}

}  // namespace platform
