/// @file
/// Objects, persistent objects and components: ownership, names, the loading and designing
/// states, the after-loading step, removal notifications, published properties and creation
/// by class name, which the reader of stored descriptions needs.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/events.h"
#include "platform/framework/published.h"
#include "platform/framework/streams.h"

namespace platform {

class TObject {
 public:
  virtual ~TObject() = default;
  virtual const char* ClassName() const { return "TObject"; }
  /// Runs before the destructor: lets a component tell the components it owns while its
  /// derived parts still exist. Free() calls it; plain delete skips it.
  virtual void BeforeDestruction() {}
};

/// Destroys an object the way the framework does: BeforeDestruction, then the destructor.
void Free(TObject* object);

// Declares the class name that reports and stored descriptions use.
#define QUORVANE_CLASS_NAME(Name) \
  const char* ClassName() const override { return #Name; }

/// Declares and hands over a raw-bytes stored property (DefineProperties).
class TFiler {
 public:
  using TStreamProc = std::function<void(TStream&)>;
  virtual ~TFiler() = default;
  virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                                    const TStreamProc& writeData, bool hasData) = 0;
};

class TPersistent : public TObject {
 public:
  QUORVANE_CLASS_NAME(TPersistent)

  /// Copies source into this object through source's AssignTo; nil fails with EConvertError.
  virtual void Assign(const TPersistent* source);
  /// Published properties, base class first.
  virtual void DefinePublished(TPropList& list) {}
  /// Properties stored in a form of their own (raw bytes).
  virtual void DefineProperties(TFiler& filer) {}
  const TPropList& Published() const;

 protected:
  /// The default fails with EConvertError "Cannot assign a %s to a %s" (FailAssign).
  virtual void AssignTo(TPersistent* dest) const;

 private:
  [[noreturn]] static void FailAssign(const char* sourceClass, const char* destClass);

  mutable std::unique_ptr<TPropList> m_published;
};

enum TComponentStateFlag : unsigned {
  csLoading = 1,
  csReading = 2,
  csDesigning = 4,
  csDestroying = 8,
};

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  QUORVANE_CLASS_NAME(TComponent)

  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return m_owner; }
  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  TComponent* Components(int index) const { return m_components.at(static_cast<size_t>(index)); }
  TComponent* FindComponent(const std::string& name) const;

  const std::string& Name() const { return m_name; }
  /// A name is empty or an identifier (letters, digits and '_', not starting with a digit),
  /// unique among the owner's components; EInvalidOperation otherwise.
  void SetName(const std::string& name);

  unsigned ComponentState() const { return m_state; }
  bool IsDesigning() const { return (m_state & csDesigning) != 0; }
  bool IsLoading() const { return (m_state & csLoading) != 0; }
  bool IsDestroying() const { return (m_state & csDestroying) != 0; }
  /// Puts this component and those it owns into (or out of) the designing state.
  void SetDesigning(bool designing);
  /// Marks the component as being read from a stored description until Loaded runs.
  void BeginLoading() { m_state |= csLoading | csReading; }

  /// The after-loading step, once the stored properties have been read.
  virtual void Loaded();
  /// A component of the same owner is being inserted or removed.
  virtual void Notification(TComponent* component, TOperation operation);
  /// A method of this object by name, as a bound TEvent in an any; empty when there is none.
  /// Stored descriptions bind events through the root component's methods.
  virtual std::any FindMethod(const std::string& name);

  void BeforeDestruction() override;
  /// Frees the owned components, the last first.
  void DestroyComponents();

  void DefinePublished(TPropList& list) override;

 private:
  void Destroying();
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* m_owner = nullptr;
  std::vector<TComponent*> m_components;
  std::string m_name;
  unsigned m_state = 0;
};

/// Creation of components by class name, for the reader of stored descriptions.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;
void RegisterComponentClass(const std::string& className, TComponentFactory factory);
template <class T>
void RegisterComponentClass(const std::string& className) {
  RegisterComponentClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
}
/// Empty when no class of that name was registered.
TComponentFactory FindComponentClass(const std::string& className);

}  // namespace platform
