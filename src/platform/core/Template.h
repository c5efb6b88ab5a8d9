#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class GameObject;

/// A named factory that fills a fresh root object with its children and components. Copies are
/// made with `Engine::Instantiate`; their hooks run once the whole copy is built.
class Template {
 public:
  using Build = std::function<void(GameObject& root)>;

  Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& Name() const { return name_; }
  void BuildInto(GameObject& root) const { build_(root); }

 private:
  std::string name_;
  Build build_;
};

/// How components and scene data hold templates.
using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, Template::Build build) {
  return std::make_shared<const Template>(std::move(name), std::move(build));
}

}  // namespace platform
