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

#include "quorvane/platform/framework/events.h"
#include "quorvane/platform/framework/published.h"
#include "quorvane/platform/framework/streams.h"

namespace quorvane {
inline namespace platform {

/// The root of the framework's classes: a virtual destructor, the class name reports use, and
/// the step before destruction that Free runs.
class TObject {
 public:
  /// Objects are destroyed through their base.
  virtual ~TObject() = default;
  /// The class's name as reports and stored descriptions show it ("TDGCScreen").
  virtual const char* ClassName() const { return "TObject"; }
  /// Runs before the destructor: lets a component tell the components it owns while its
  /// derived parts still exist. Free() calls it; plain delete skips it.
  virtual void BeforeDestruction() {}
};

/// Destroys an object the way the framework does: BeforeDestruction, then the destructor.
void Free(TObject* object);

/// Declares the class name that reports and stored descriptions use.
#define QUORVANE_CLASS_NAME(Name) \
  const char* ClassName() const override { return #Name; }

/// Declares and hands over a raw-bytes stored property (DefineProperties).
class TFiler {
 public:
  /// Reads or writes a property's bytes on the stream it is handed.
  using TStreamProc = std::function<void(TStream&)>;
  /// Filers are owned by the reader or writer that makes them.
  virtual ~TFiler() = default;
  /// Declares the raw-bytes property name: the reader calls readData with a stream over its
  /// stored bytes; the writer stores what writeData writes, and only while hasData.
  virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                                    const TStreamProc& writeData, bool hasData) = 0;
};

/// An object with published properties and stored properties, which stored descriptions read
/// and write, and which can be copied into another of its kind (Assign).
class TPersistent : public TObject {
 public:
  QUORVANE_CLASS_NAME(TPersistent)

  /// Copies source into this object through source's AssignTo; nil fails with EConvertError.
  virtual void Assign(const TPersistent* source);
  /// Published properties, base class first.
  virtual void DefinePublished(TPropList& list) {}
  /// Properties stored in a form of their own (raw bytes).
  virtual void DefineProperties(TFiler& filer) {}
  /// The published properties, listed by DefinePublished on first use and kept.
  const TPropList& Published() const;

 protected:
  /// The default fails with EConvertError "Cannot assign a %s to a %s" (FailAssign).
  virtual void AssignTo(TPersistent* dest) const;

 private:
  [[noreturn]] static void FailAssign(const char* sourceClass, const char* destClass);

  mutable std::unique_ptr<TPropList> m_published;
};

/// The states a component can be in, each a bit of TComponent::ComponentState.
enum TComponentStateFlag : unsigned {
  csLoading = 1,    ///< its stored description is being read, until Loaded
  csReading = 2,    ///< its properties are being read, until Loaded
  csDesigning = 4,  ///< it is being edited, not run
  csDestroying = 8  ///< it is being freed
};

/// What happens to a component, as Notification tells the others.
enum TOperation {
  opInsert,  ///< it joined its owner
  opRemove   ///< it is leaving its owner (being freed)
};

/// An object that an owner frees, with a name unique among its owner's components, the loading
/// and designing states, and notifications when a component of the same owner comes or goes.
/// A component owns the components made with it as their owner and frees them, the last
/// first, when it is freed.
class TComponent : public TPersistent {
 public:
  QUORVANE_CLASS_NAME(TComponent)

  /// A component owned by owner (none when null), taking the owner's designing state.
  explicit TComponent(TComponent* owner);
  /// Frees the owned components and leaves the owner.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  /// The component that frees this one, or null.
  TComponent* Owner() const { return m_owner; }
  /// How many components this one owns.
  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  /// Owned component index, in the order they were made; raises std::out_of_range outside
  /// 0 to ComponentCount() - 1.
  TComponent* Components(int index) const { return m_components.at(static_cast<size_t>(index)); }
  /// The owned component named exactly name, or null (always for an empty name).
  TComponent* FindComponent(const std::string& name) const;

  /// The name, empty or unique among the owner's components.
  const std::string& Name() const { return m_name; }
  /// A name is empty or an identifier (letters, digits and '_', not starting with a digit),
  /// unique among the owner's components; EInvalidOperation otherwise.
  void SetName(const std::string& name);

  /// The TComponentStateFlag bits set now.
  unsigned ComponentState() const { return m_state; }
  /// Whether the component is being edited rather than run.
  bool IsDesigning() const { return (m_state & csDesigning) != 0; }
  /// Whether its stored description is being read (until Loaded).
  bool IsLoading() const { return (m_state & csLoading) != 0; }
  /// Whether it is being freed.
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

  /// The published Name.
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
/// Registers factory as the maker of components of class className.
void RegisterComponentClass(const std::string& className, TComponentFactory factory);
/// Registers T, made with new T(owner), as the class className.
template <class T>
void RegisterComponentClass(const std::string& className) {
  RegisterComponentClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
}
/// Empty when no class of that name was registered.
TComponentFactory FindComponentClass(const std::string& className);

}  // namespace platform
}  // namespace quorvane
