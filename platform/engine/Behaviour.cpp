/*
 * Finds controllers and their operations by name, with linear searches in which the first match
 * wins. Controllers enter one shared registry through Add, and Create runs the stored factory; an
 * unknown name gives null, false or an empty list, not an error.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Scene.h"

namespace ff {

int OpTable::Find(std::string_view name) const {
  for (size_t i = 0; i < ops_.size(); ++i)
    if (ops_[i].name == name) return static_cast<int>(i);
  return -1;
}

const OpTable& Behaviour::Operations() {
  // Filled on first use, since a virtual call from the base constructor would not reach the
  // derived class's Ops.
  if (!ops_) {
    ops_ = std::make_unique<OpTable>();
    Ops(*ops_);
  }
  return *ops_;
}

Scene& Behaviour::GetScene() const { return object_->GetScene(); }
Engine& Behaviour::GetEngine() const { return object_->GetScene().GetEngine(); }

ControllerRegistry& ControllerRegistry::Get() {
  // Built on the first call, so static initialisers in different source files can register in any
  // order.
  static ControllerRegistry registry;
  return registry;
}

bool ControllerRegistry::Add(const std::string& name, Factory f, std::vector<std::string> peers) {
  factories_.push_back({name, std::move(f), std::move(peers)});
  return true;
}

const ControllerRegistry::Entry* ControllerRegistry::Lookup(const std::string& name) const {
  for (const Entry& e : factories_)
    if (e.name == name) return &e;
  return nullptr;
}

std::unique_ptr<Behaviour> ControllerRegistry::Create(const std::string& name) const {
  const Entry* e = Lookup(name);
  return e ? e->factory() : nullptr;
}

bool ControllerRegistry::Has(const std::string& name) const { return Lookup(name) != nullptr; }

std::vector<std::string> ControllerRegistry::Names() const {
  std::vector<std::string> names;
  for (const Entry& e : factories_) names.push_back(e.name);
  return names;
}

const std::vector<std::string>& ControllerRegistry::Peers(const std::string& name) const {
  // Static because a reference to it is returned.
  static const std::vector<std::string> kNone;
  const Entry* e = Lookup(name);
  return e ? e->peers : kNone;
}

}  // namespace ff
