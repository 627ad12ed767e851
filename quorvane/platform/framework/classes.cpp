/*
 * Implements the ownership tree of components and the services built around it: copying between
 * objects, lazily built property lists, name checks and a registry of factories by class name. A
 * component enters its owner's list in its constructor and leaves it when freed, and both moves
 * are announced through Notification. Freeing first marks the whole subtree as being destroyed,
 * then frees the owned components from the last to the first. The registry is shared by the whole
 * program, while the other state lives in each object.
 */
#include "quorvane/platform/framework/classes.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace quorvane {
inline namespace platform {

void Free(TObject* object) {
  if (object == nullptr) return;
  object->BeforeDestruction();
  delete object;
}

int TPropInfo::IdentifierIndex(const std::string& identifier) const {
  for (size_t i = 0; i < Identifiers.size(); ++i) {
    if (Identifiers[i] == identifier) return static_cast<int>(i);
  }
  return -1;
}

const TPropInfo* TPropList::Find(const std::string& name) const {
  for (const TPropInfo& info : m_items) {
    if (info.Name == name) return &info;
  }
  return nullptr;
}

// Turns FindMethod's empty answer into EReadError, so a caller gets either a bound method or an
// exception.
std::any FindRootMethod(TComponent& root, const std::string& methodName) {
  std::any method = root.FindMethod(methodName);
  if (!method.has_value()) {
    throw EReadError("Method " + methodName + " not found in " + root.ClassName());
  }
  return method;
}

// TPersistent ---------------------------------------------------------------------------

void TPersistent::Assign(const TPersistent* source) {
  if (source == nullptr) FailAssign("nil", ClassName());
  // The source does the copying because it knows its own type; a class that cannot handle dest
  // ends in the base AssignTo, which throws.
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const { FailAssign(ClassName(), dest->ClassName()); }

void TPersistent::FailAssign(const char* sourceClass, const char* destClass) {
  throw EConvertError(FormatText("Cannot assign a %s to a %s", {sourceClass, destClass}));
}

const TPropList& TPersistent::Published() const {
  if (!m_published) {
    m_published = std::make_unique<TPropList>();
    // DefinePublished is virtual and not const, so the cast lets a const object fill its cached
    // list.
    const_cast<TPersistent*>(this)->DefinePublished(*m_published);
  }
  return *m_published;
}

// TComponent ----------------------------------------------------------------------------

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) {
    // Set before insertion, so components notified of the arrival already see the right state.
    // They hear of it while derived constructors have yet to run.
    if (owner->IsDesigning()) m_state |= csDesigning;
    owner->InsertComponent(this);
  }
}

TComponent::~TComponent() {
  // Normally done by BeforeDestruction; a plain delete still frees what it owns.
  Destroying();
  DestroyComponents();
  if (m_owner != nullptr) m_owner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  Destroying();
  DestroyComponents();
}

void TComponent::Destroying() {
  // The flag ends repeated calls, since both BeforeDestruction and the destructor come here.
  if (IsDestroying()) return;
  m_state |= csDestroying;
  for (TComponent* component : m_components) component->Destroying();
}

void TComponent::DestroyComponents() {
  while (!m_components.empty()) {
    TComponent* last = m_components.back();
    // Detaching first clears m_owner, so the destructor run by Free does not remove the component
    // a second time. With A, B, C owned, C goes first, then B, then A.
    RemoveComponent(last);
    Free(last);
  }
}

void TComponent::InsertComponent(TComponent* component) {
  component->m_owner = this;
  m_components.push_back(component);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  // Sent while the component is still listed and still has its owner, so the others can drop their
  // references to it.
  Notification(component, opRemove);
  m_components.erase(std::remove(m_components.begin(), m_components.end(), component),
                     m_components.end());
  component->m_owner = nullptr;
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // Owned components hear of each other's arrival and removal: they often refer to each other.
  for (TComponent* other : m_components) {
    // Each call passes the news on to that component's own children, provided an override calls
    // the inherited version. A handler must not add to or remove from this list, as the loop is
    // walking it.
    if (other != component) other->Notification(component, operation);
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* component : m_components) {
    if (component->m_name == name) return component;
  }
  return nullptr;
}

namespace {
// Empty, or an identifier: stored descriptions write a name unquoted and refer to it by it.
bool IsValidComponentName(const std::string& name) {
  // Taking unsigned char matters: std::isalnum is undefined for negative values, which a plain
  // char can hold.
  auto identifierChar = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  return name.empty() || (!std::isdigit(static_cast<unsigned char>(name[0])) &&
                          std::all_of(name.begin(), name.end(), identifierChar));
}
}  // namespace

void TComponent::SetName(const std::string& name) {
  if (!IsValidComponentName(name))
    throw EInvalidOperation("'" + name + "' is not a valid component name");
  if (m_owner != nullptr && !name.empty()) {
    TComponent* existing = m_owner->FindComponent(name);
    // Setting a component's current name again is allowed. A failed check throws before m_name
    // changes, so the old name stays.
    if (existing != nullptr && existing != this) {
      throw EInvalidOperation("A component named " + name + " already exists");
    }
  }
  m_name = name;
}

void TComponent::SetDesigning(bool designing) {
  m_state = designing ? (m_state | csDesigning) : (m_state & ~csDesigning);
  for (TComponent* component : m_components) component->SetDesigning(designing);
}

// Clears both bits BeginLoading set, on this component only; owned ones need their own call.
void TComponent::Loaded() { m_state &= ~(csLoading | csReading); }

std::any TComponent::FindMethod(const std::string&) { return {}; }

void TComponent::DefinePublished(TPropList& list) {
  TPersistent::DefinePublished(list);
  list.String<TComponent>(
      "Name", [](TComponent& c) { return c.Name(); },
      [](TComponent& c, const std::string& v) { c.SetName(v); });
}

// The class registry -----------------------------------------------------------------------

namespace {
// A local static is built on first use, so classes can register during static initialisation.
std::map<std::string, TComponentFactory>& ClassRegistry() {
  static std::map<std::string, TComponentFactory> registry;
  return registry;
}
}  // namespace

void RegisterComponentClass(const std::string& className, TComponentFactory factory) {
  // Registering a name again replaces its earlier factory.
  ClassRegistry()[className] = std::move(factory);
}

TComponentFactory FindComponentClass(const std::string& className) {
  auto it = ClassRegistry().find(className);
  return it == ClassRegistry().end() ? TComponentFactory() : it->second;
}

}  // namespace platform
}  // namespace quorvane
