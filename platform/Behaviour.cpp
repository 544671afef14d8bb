/*
 * Finds operations and controllers by name. A behaviour fills its table of operations when first
 * asked and keeps it; controllers are made by factories held in one registry for the whole
 * process.
 */
#include "platform/Behaviour.h"

#include "platform/Scene.h"

namespace ff {

int OpTable::Find(std::string_view name) const {
  for (size_t i = 0; i < ops_.size(); ++i)
    if (ops_[i].name == name) return static_cast<int>(i);
  return -1;
}

const OpTable& Behaviour::Operations() {
  if (!ops_) {
    ops_ = std::make_unique<OpTable>();
    Ops(*ops_);
  }
  return *ops_;
}

Scene& Behaviour::GetScene() const { return object_->GetScene(); }
Engine& Behaviour::GetEngine() const { return object_->GetScene().GetEngine(); }

// The local static is built on first use, so Add may be called from static initialisers in
// whatever order they run.
ControllerRegistry& ControllerRegistry::Get() {
  static ControllerRegistry registry;
  return registry;
}

bool ControllerRegistry::Add(const std::string& name, Factory f) {
  factories_.emplace_back(name, std::move(f));
  return true;
}

// Searches in the order of registration: of two factories under one name, the first is used. An
// unknown name gives null.
std::unique_ptr<Behaviour> ControllerRegistry::Create(const std::string& name) const {
  for (const auto& [n, f] : factories_)
    if (n == name) return f();
  return nullptr;
}

bool ControllerRegistry::Has(const std::string& name) const {
  for (const auto& [n, f] : factories_)
    if (n == name) return true;
  return false;
}

std::vector<std::string> ControllerRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [n, f] : factories_) names.push_back(n);
  return names;
}

}  // namespace ff
