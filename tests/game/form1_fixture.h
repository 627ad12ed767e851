// The main form made from its stored description on the headless backend, with GameState as
// at program start before and after each test.
#pragma once

#include "game/form1.h"
#include "tests/game/game_state_fixture.h"
#include "tests/platform/framework/application_fixture.h"

class Form1Test : public ApplicationFixture {
 protected:
  void SetUp() override {
    ApplicationFixture::SetUp();
    GameState = {};
    RegisterGameClasses();
    quorvane::Application->CreateForm(Form1);
  }
  void TearDown() override {
    ApplicationFixture::TearDown();
    Form1 = nullptr;
    GameState = {};
  }

  // Shown, then activated for the first time: the display opens and fades in.
  void ShowAndActivate() {
    Form1->Show();
    backend.Push({quorvane::TBackendEvent::Activate});
    quorvane::Application->ProcessMessages();
  }
  // Turns of the idle loop, each composing one frame and flipping it onto the display.
  void ComposeFrames(int count) {
    for (int i = 0; i < count; ++i) quorvane::Application->Idle();
  }
};
