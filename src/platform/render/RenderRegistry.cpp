/*
 * Fills a new registry with the drawing components already enabled, and creates it the first time
 * an engine is asked for one.
 */
#include "platform/render/RenderRegistry.h"

#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sky.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldBender.h"

namespace platform {
namespace {

template <class T>
void FindEnabled(const Engine& engine, std::vector<T*>& list) {
  for (T* member : engine.FindComponents<T>()) {
    if (member->Enabled()) list.push_back(member);
  }
}

}  // namespace

RenderRegistry::RenderRegistry(Engine& engine) {
  // Calls `FindEnabled` once per list in the tuple, the list's element type choosing the
  // component, so a kind added to `members_` is searched for too, provided its header is included
  // here.
  std::apply([&engine](auto&... lists) { (FindEnabled(engine, lists), ...); }, members_);
}

RenderRegistry& RenderRegistry::Of(Engine& engine) {
  if (auto* registry = engine.GetSystem<RenderRegistry>()) return *registry;
  return engine.AddSystem(std::make_unique<RenderRegistry>(engine));
}

}  // namespace platform
