// The message loop: one message or the idle event per turn, waiting only while Done stays
// true, and where exceptions go.
#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <vector>

#include "quorvane/platform/framework/forms.h"
#include "tests/platform/framework/application_fixture.h"

using namespace quorvane;

namespace {

// Drives the global Application against a headless backend and checks the traces left behind:
// messages that reached a window procedure, idle calls, wait and wake counts, and reported texts.
// The loop tests post to a window allocated in SetUp and turn the loop by hand with HandleMessage
// or ProcessMessages. The form tests queue backend events before calling Run, so the loop finds
// its input waiting and has to end by itself. The base SetUp must run first, since it creates the
// Application that everything else goes through.
class LoopTest : public ApplicationFixture {
 protected:
  void SetUp() override {
    ApplicationFixture::SetUp();
    window = Application->AllocateHWnd([this](TMsg& msg) {
      // Recorded before the throws, so a message whose handling fails still shows up in
      // dispatched.
      dispatched.push_back(msg.message);
      if (msg.message == kThrow) throw EInvalidOperation("dispatch failed");
      if (msg.message == kAbort) throw EAbort("quiet");
    });
  }

  // The handler writes done into the event's by-reference flag, which is how it tells the loop
  // whether it may wait. It captures done by value because it runs after this call has returned.
  void SetIdle(bool done) {
    Application->OnIdle =
        TIdleEvent([this, done](TObject*, bool& d) { ++idleCalls, d = done; }, this, "Idle");
  }

  static constexpr uint32_t kPlain = WM_USER + 1, kThrow = WM_USER + 2, kAbort = WM_USER + 3;
  HWND window = 0;
  std::vector<uint32_t> dispatched;
  int idleCalls = 0;
};

TEST_F(LoopTest, OneMessagePerTurnThenIdle) {
  SetIdle(true);
  Application->PostMessage(window, kPlain, 0, 0);
  // The value is WM_USER + 11, clear of kThrow and kAbort, so the window procedure just records
  // it.
  Application->PostMessage(window, kPlain + 10, 0, 0);
  Application->HandleMessage();
  EXPECT_THAT(dispatched, testing::ElementsAre(kPlain));
  EXPECT_EQ(idleCalls, 0);
  Application->HandleMessage();
  EXPECT_EQ(dispatched.size(), 2u);
  EXPECT_EQ(idleCalls, 0);
  Application->HandleMessage();
  EXPECT_EQ(idleCalls, 1);
}

TEST_F(LoopTest, WaitsOnlyWhileDoneStaysTrue) {
  SetIdle(false);
  Application->HandleMessage();
  Application->HandleMessage();
  EXPECT_EQ(idleCalls, 2);
  EXPECT_EQ(backend.WaitCount(), 0);
  SetIdle(true);
  Application->HandleMessage();
  EXPECT_EQ(backend.WaitCount(), 1);
  // No idle event at all counts as Done.
  Application->OnIdle.Clear();
  // The count runs on through the test: 2 is the one wait from the turn before plus one from this
  // turn.
  Application->HandleMessage();
  EXPECT_EQ(backend.WaitCount(), 2);
}

TEST_F(LoopTest, OnlyAPostFromAnotherThreadWakesTheBackend) {
  Application->PostMessage(window, kPlain, 0, 0);
  EXPECT_EQ(backend.Wakes(), 0) << "the loop's own thread is not waiting";
  // Joining at once finishes the post before the count is read, so the check cannot run ahead of
  // the wake.
  std::thread([&] { Application->PostMessage(window, kPlain, 0, 0); }).join();
  EXPECT_EQ(backend.Wakes(), 1);
  Application->ProcessMessages();
  EXPECT_THAT(dispatched, testing::ElementsAre(kPlain, kPlain));
}

TEST_F(LoopTest, ExceptionInDispatchReachesTheExceptionEventAndTheLoopGoesOn) {
  std::vector<std::string> seen;
  TObject* sender = nullptr;
  Application->OnException = TExceptionEvent(
      [&](TObject* s, const Exception& e) {
        // The exception is only lent to the handler, so its class name and message are copied into
        // one string to compare later.
        sender = s, seen.push_back(std::string(e.ClassName()) + ":" + e.Message());
      },
      this, "Report");
  Application->PostMessage(window, kThrow, 0, 0);
  // Queued behind the throwing message: its arrival in dispatched shows that the same
  // ProcessMessages call went on after the exception.
  Application->PostMessage(window, kPlain, 0, 0);
  EXPECT_NO_THROW(Application->ProcessMessages());
  EXPECT_THAT(seen, testing::ElementsAre("EInvalidOperation:dispatch failed"));
  EXPECT_EQ(sender, Application);
  EXPECT_THAT(dispatched, testing::ElementsAre(kThrow, kPlain));
  EXPECT_TRUE(backend.Reports().empty()) << "the event replaces the default report";
}

TEST_F(LoopTest, WithoutExceptionEventTheDefaultReportShowsIt) {
  Application->PostMessage(window, kThrow, 0, 0);
  testing::internal::CaptureStderr();
  Application->ProcessMessages();
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("dispatch failed"));
  EXPECT_THAT(backend.Reports(), testing::ElementsAre("EInvalidOperation: dispatch failed"));
}

TEST_F(LoopTest, AbortIsSilent) {
  int events = 0;
  Application->OnException =
      TExceptionEvent([&](TObject*, const Exception&) { ++events; }, this, "Report");
  Application->PostMessage(window, kAbort, 0, 0);
  Application->ProcessMessages();
  // The second pass runs without an event, the case in which an ordinary exception gets the
  // default report, so the empty report list covers both routes.
  Application->OnException.Clear();
  Application->PostMessage(window, kAbort, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(backend.Reports().empty());
}

TEST_F(LoopTest, ExceptionsInTheIdleOrMessageEventLeaveTheLoop) {
  Application->OnIdle =
      TIdleEvent([](TObject*, bool&) { throw EInvalidOperation("idle failed"); }, this, "Idle");
  EXPECT_THROW(Application->HandleMessage(), EInvalidOperation);
  // Cleared so that the next exception can come only from the message hook.
  Application->OnIdle.Clear();

  Application->OnMessage =
      TMessageEvent([](TMsg&, bool&) { throw EInvalidOperation("hook failed"); }, this, "Hook");
  Application->PostMessage(window, kPlain, 0, 0);
  EXPECT_THROW(Application->HandleMessage(), EInvalidOperation);
  EXPECT_TRUE(dispatched.empty());
}

TEST_F(LoopTest, TheMessageEventSeesEveryMessageFirstAndMayKeepItFromDispatch) {
  std::vector<uint32_t> hooked;
  Application->OnMessage = TMessageEvent(
      [&](TMsg& msg, bool& handled) {
        // The first message sets handled to true, so finding it false on the second shows that the
        // flag starts afresh for each message.
        EXPECT_FALSE(handled);
        hooked.push_back(msg.message);
        handled = msg.message == kPlain;
      },
      this, "Hook");
  Application->PostMessage(window, kPlain, 0, 0);
  Application->PostMessage(window, kPlain + 1, 0, 0);
  Application->ProcessMessages();
  EXPECT_THAT(hooked, testing::ElementsAre(kPlain, kPlain + 1));
  EXPECT_THAT(dispatched, testing::ElementsAre(kPlain + 1));
}

class TEventForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<std::string> log;
};

TEST_F(ApplicationFixture, RunShowsTheMainFormAndEndsWhenItCloses) {
  TEventForm* form = nullptr;
  Application->CreateForm(form);
  // The log is expected to hold "show", not "show:visible": OnShow runs before Visible() turns
  // true.
  form->OnShow = TNotifyEvent(
      [form](TObject*) { form->log.push_back(form->Visible() ? "show:visible" : "show"); }, form,
      "Show");
  form->OnActivate =
      TNotifyEvent([form](TObject*) { form->log.push_back("activate"); }, form, "Activate");
  form->OnKeyDown = TKeyEvent(
      [form](TObject*, uint16_t& key, TShiftState) {
        form->log.push_back("key " + std::to_string(key));
        if (key == 27) form->Close();
      },
      form, "KeyDown");
  Application->OnMessage = TMessageEvent(
      [form](TMsg& msg, bool&) {
        if (msg.message == WM_ACTIVATEAPP)
          form->log.push_back("WM_ACTIVATEAPP " + std::to_string(msg.wParam));
      },
      this, "Hook");
  // Each Activate gives two log lines, WM_ACTIVATEAPP 1 from the hook and then "activate" from the
  // form, while Deactivate gives only WM_ACTIVATEAPP 0.
  backend.Push({TBackendEvent::Activate});
  backend.Push({TBackendEvent::KeyDown, 65});
  backend.Push({TBackendEvent::Deactivate});
  backend.Push({TBackendEvent::Activate});
  backend.Push({TBackendEvent::KeyDown, 27});
  // Queued behind the key that closes the form; "key 66" must be missing from the log, since Run
  // handles no more input after the close.
  backend.Push({TBackendEvent::KeyDown, 66});
  Application->Run();
  EXPECT_THAT(form->log,
              testing::ElementsAre("show", "WM_ACTIVATEAPP 1", "activate", "key 65",
                                   "WM_ACTIVATEAPP 0", "WM_ACTIVATEAPP 1", "activate", "key 27"));
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(form->Visible());
}

TEST_F(ApplicationFixture, ClosingTheWindowClosesTheMainForm) {
  TEventForm* form = nullptr;
  Application->CreateForm(form);
  backend.Push({TBackendEvent::CloseRequest});
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(backend.ShownForms().empty());
}

}  // namespace

#include "quorvane/platform/framework/dialogs.h"

namespace {
TEST_F(ApplicationFixture, ShowMessageGoesToTheBackendsBoxWithTheApplicationsTitle) {
  quorvane::ShowMessage("Hello");
  // Set between the two calls, so the second box shows that the title is looked up when a box
  // opens.
  Application->SetTitle("Program");
  quorvane::ShowMessage("Again");
  EXPECT_THAT(backend.Reports(), testing::ElementsAre("Hello", "Again"));
  EXPECT_THAT(backend.BoxTitles(), testing::ElementsAre("", "Program"));
}
}  // namespace
