// Feeds arbitrary text to the stored-description reader, with a form as the root and the
// framework's and the engine's components (a timer, an image library) besides one of every
// property kind. A read either fails with EReadError, leaving the form with no component and
// out of its loading state, or gives a form whose written description reads into another form
// and writes back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/imagelib/image_lib.h"
#include "platform/framework/application.h"
#include "platform/framework/description.h"
#include "platform/framework/forms.h"
#include "platform/framework/method_table.h"
#include "platform/framework/timers.h"

using namespace platform;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

class TFuzzForm : public TForm {
 public:
  QUORVANE_CLASS_NAME(TFuzzForm)
  using TForm::TForm;

  void Read(std::string_view text) { ReadDescription(text); }

  void FormActivate(TObject*) {}
  void FormKeyDown(TObject*, uint16_t&, TShiftState) {}

  std::any FindMethod(const std::string& name) override {
    static const TMethodTable<TFuzzForm> methods =
        TMethodTable<TFuzzForm>()
            .Add("FormActivate", &TFuzzForm::FormActivate)
            .Add("FormKeyDown", &TFuzzForm::FormKeyDown);
    return methods.Find(this, name);
  }
};

enum TFuzzShade { shLight, shDark };

// A component with one property of every kind the reader knows, a raw one included.
class TFuzzPart : public TComponent {
 public:
  QUORVANE_CLASS_NAME(TFuzzPart)
  using TComponent::TComponent;

  int64_t Count = 0;
  std::string Label;
  TFuzzShade Shade = shLight;
  int64_t Flags = 0;
  bool Ready = true;
  TComponent* Partner = nullptr;
  TNotifyEvent OnPoke;
  TFont Font;
  std::vector<uint8_t> Blob;

  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Partner) Partner = nullptr;
  }

  void DefinePublished(TPropList& list) override {
    TComponent::DefinePublished(list);
    list.Integer<TFuzzPart>(
        "Count", [](TFuzzPart& p) { return p.Count; }, [](TFuzzPart& p, int64_t v) { p.Count = v; },
        0);
    list.Last().Constants = ColorIdentifiers();
    list.String<TFuzzPart>(
        "Label", [](TFuzzPart& p) { return p.Label; },
        [](TFuzzPart& p, const std::string& v) { p.Label = v; });
    list.Enumeration<TFuzzPart>(
        "Shade", {"shLight", "shDark"}, [](TFuzzPart& p) -> int64_t { return p.Shade; },
        [](TFuzzPart& p, int64_t v) { p.Shade = static_cast<TFuzzShade>(v); }, shLight);
    list.Set<TFuzzPart>(
        "Flags", {"pfA", "pfB", "pfC"}, [](TFuzzPart& p) { return p.Flags; },
        [](TFuzzPart& p, int64_t v) { p.Flags = v; }, 0);
    list.Boolean<TFuzzPart>(
        "Ready", [](TFuzzPart& p) { return p.Ready; }, [](TFuzzPart& p, bool v) { p.Ready = v; },
        true);
    list.Component<TFuzzPart>(
        "Partner", [](TFuzzPart& p) { return p.Partner; },
        [](TFuzzPart& p, TComponent* v) { p.Partner = v; });
    list.Event<TFuzzPart>("OnPoke", &TFuzzPart::OnPoke);
    list.Object<TFuzzPart>("Font", [](TFuzzPart& p) -> TPersistent* { return &p.Font; });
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

bool Loading(const TComponent& form) {
  if (form.IsLoading()) return true;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    if (form.Components(i)->IsLoading()) return true;
  }
  return false;
}

void CheckReadForm(TFuzzForm& form) {
  Check(!Loading(form));
  const std::string written = WriteComponentDescription(form);
  TFuzzForm again(nullptr);
  again.Read(written);
  Check(again.ComponentCount() == form.ComponentCount());
  Check(WriteComponentDescription(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Timers schedule their ticks with the application object.
  Application = new TApplication();
  RegisterComponentClass<TTimer>("TTimer");
  RegisterComponentClass<TDGCImageLib>("TDGCImageLib");
  RegisterComponentClass<TFuzzPart>("TFuzzPart");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzForm form(nullptr);
  try {
    form.Read(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const EReadError&) {
    Check(form.ComponentCount() == 0 && !form.IsLoading());
    return 0;
  }
  CheckReadForm(form);
  return 0;
}
