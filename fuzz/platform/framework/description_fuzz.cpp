// Feeds arbitrary text to the stored-description reader, with a form as the root and the
// framework's and the engine's components (a timer, an image library) besides the description
// tests' part with one property of every kind. A read either fails with EReadError, leaving the
// form with no component and out of its loading state, or gives a form whose written description
// reads into another form and writes back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "quorvane/engine/imagelib/image_lib.h"
#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/description.h"
#include "quorvane/platform/framework/forms.h"
#include "quorvane/platform/framework/method_table.h"
#include "quorvane/platform/framework/timers.h"
#include "tests/platform/framework/description_part.h"

using namespace quorvane;
using quorvane::testing::TPart;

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
  RegisterComponentClass<TPart>("TPart");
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
