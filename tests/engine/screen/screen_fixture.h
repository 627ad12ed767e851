// A form with a screen and an image library on the headless backend, and helpers to activate
// the form, to drive the loop and to check failures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "quorvane/engine/imagelib/image_lib.h"
#include "quorvane/engine/screen/screen.h"
#include "quorvane/platform/display/display_driver.h"
#include "tests/engine/imagelib/image_set_support.h"
#include "tests/platform/framework/application_fixture.h"
#include "tests/support/library_bytes.h"

class ScreenFixture : public ApplicationFixture {
 protected:
  void SetUp() override {
    ApplicationFixture::SetUp();
    quorvane::Application->CreateForm(form);
    form->OnActivate = quorvane::MakeEvent(this, &ScreenFixture::FormActivate, "FormActivate");
    screen = new quorvane::TDGCScreen(form);
    library = new quorvane::TDGCImageLib(form);
    Load(*library->Images(), TwoImageLibrary());
  }

  // Two small images whose rows carry fill bytes: 5 x 3 (stride 8) and 64 x 2 (stride 64).
  static std::vector<uint8_t> TwoImageLibrary() {
    return LibraryBytes(2).Image(5, 3, "five", 3).Image(64, 2, "wide", 9).Bytes();
  }

  void FormActivate(quorvane::TObject*) {
    calls.push_back(screen->DisplayOpen() ? "FormActivate(open)" : "FormActivate");
  }

  // The form's activation as the framework runs it: OnActivate, whose failures go to the
  // application's exception handling.
  void Activate() {
    quorvane::GuardedCall(form, [&] { form->SetActive(true); });
  }

  // Activation with the screen's library set, as the game's form holds it.
  void OpenWithLibrary() {
    screen->SetImageLibraryProperty(library);
    Activate();
  }

  // One idle turn of the loop; returns Done.
  bool IdleTurn() { return quorvane::Application->Idle(); }

  // The application's activation changes as the backend reports them, handled through the loop.
  void AppActivation(bool active) {
    backend.Push(
        {active ? quorvane::TBackendEvent::Activate : quorvane::TBackendEvent::Deactivate});
    quorvane::Application->ProcessMessages();
  }

  quorvane::THeadlessProbe& probe() { return backend.DriverProbe(); }
  quorvane::THeadlessOutput& output() { return backend.DisplayOutput(); }

  quorvane::TForm* form = nullptr;
  quorvane::TDGCScreen* screen = nullptr;
  quorvane::TDGCImageLib* library = nullptr;
  std::vector<std::string> calls;
};

// A file name of this test's own: tests run as parallel processes. A parameterised test's
// name holds a '/', which must not make a folder of it.
inline std::string UniqueTempFile(const std::string& prefix) {
  std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(test.begin(), test.end(), '/', '_');
  return testing::TempDir() + prefix + test + "_" + std::to_string(::getpid()) + ".iml";
}

// Binds a lambda as a notify event for the screen's events.
inline quorvane::TNotifyEvent Handler(std::function<void(quorvane::TObject*)> code) {
  static int bound = 0;
  return quorvane::TNotifyEvent(std::move(code), &bound, "Handler" + std::to_string(++bound));
}
