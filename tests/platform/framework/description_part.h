// A component with one published property of every kind the description reader knows, for the
// description tests and the description fuzzer: an integer that also takes colour identifiers,
// a string, an enumeration, a set, a boolean, a component reference, an event, an object's
// properties, a raw binary property, and an integer whose setter refuses some values with a
// failure of its own, as a timer's interval does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/graphics.h"
#include "quorvane/platform/framework/published.h"
#include "quorvane/platform/framework/streams.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {
namespace testing {

enum TShade { shLight, shDark };

class TPart : public TComponent {
 public:
  QUORVANE_CLASS_NAME(TPart)
  explicit TPart(TComponent* owner) : TComponent(owner) { ++Live; }
  ~TPart() override { --Live; }

  // How many parts exist: a failed read must leave none behind.
  static inline int Live = 0;

  int64_t Count = 0;
  std::string Label;
  TShade Shade = shLight;
  int64_t Flags = 0;
  bool Ready = true;
  TComponent* Partner = nullptr;
  TNotifyEvent OnPoke;
  TFont Font;
  std::vector<uint8_t> Blob;
  int64_t Limit = 0;
  bool IsLoaded = false;
  bool PartnerKnownWhenLoaded = false;

  void Loaded() override {
    TComponent::Loaded();
    IsLoaded = true;
    PartnerKnownWhenLoaded = Partner != nullptr;
  }

  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Partner) Partner = nullptr;
  }

  void DefinePublished(TPropList& list) override {
    TComponent::DefinePublished(list);
    list.Integer<TPart>(
        "Count", [](TPart& p) { return p.Count; }, [](TPart& p, int64_t v) { p.Count = v; }, 0);
    list.Last().Constants = ColorIdentifiers();
    list.String<TPart>(
        "Label", [](TPart& p) { return p.Label; },
        [](TPart& p, const std::string& v) { p.Label = v; });
    list.Enumeration<TPart>(
        "Shade", {"shLight", "shDark"}, [](TPart& p) -> int64_t { return p.Shade; },
        [](TPart& p, int64_t v) { p.Shade = static_cast<TShade>(v); }, shLight);
    list.Set<TPart>(
        "Flags", {"pfA", "pfB", "pfC"}, [](TPart& p) { return p.Flags; },
        [](TPart& p, int64_t v) { p.Flags = v; }, 0);
    list.Boolean<TPart>(
        "Ready", [](TPart& p) { return p.Ready; }, [](TPart& p, bool v) { p.Ready = v; }, true);
    list.Component<TPart>(
        "Partner", [](TPart& p) { return p.Partner; },
        [](TPart& p, TComponent* v) { p.Partner = v; });
    list.Event<TPart>("OnPoke", &TPart::OnPoke);
    list.Object<TPart>("Font", [](TPart& p) -> TPersistent* { return &p.Font; });
    list.Integer<TPart>(
        "Limit", [](TPart& p) { return p.Limit; },
        [](TPart& p, int64_t v) {
          if (v < 0) throw EInvalidOperation("Invalid limit");
          p.Limit = v;
        },
        0);
  }

  void DefineProperties(TFiler& filer) override {
    filer.DefineBinaryProperty(
        "Blob",
        [this](TStream& s) {
          Blob.resize(static_cast<size_t>(s.Remaining()));
          s.ReadBuffer(Blob.data(), static_cast<int64_t>(Blob.size()));
        },
        [this](TStream& s) { s.WriteBuffer(Blob.data(), static_cast<int64_t>(Blob.size())); },
        !Blob.empty());
  }
};

}  // namespace testing
}  // namespace platform
}  // namespace quorvane
