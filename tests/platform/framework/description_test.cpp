// Stored descriptions: read, written and read again; every kind of value; the order the
// reader works in; and what a faulty description does.
#include "quorvane/platform/framework/description.h"

#include <gmock/gmock.h>

#include "quorvane/platform/framework/method_table.h"
#include "tests/platform/framework/description_part.h"

namespace quorvane {
// Feeds textual descriptions to the reader and checks the component tree it builds, the text
// written back from that tree, and what remains after a failure. The test creates the root, a
// TRootForTest, and the reader fills it; the TPart children are made from their class name, so
// SetUp has to register that class before anything is read. Event values are method names, which
// the root resolves through FindMethod. Most tests start from kDescription, and the fault test
// changes one place in it per case. TPart::Live is static and shared by the tests, so SetUp resets
// it.
inline namespace platform {
namespace testing {
namespace {

class TRootForTest : public TComponent {
 public:
  QUORVANE_CLASS_NAME(TRootForTest)
  using TComponent::TComponent;

  TNotifyEvent OnStart;
  std::string Title;
  std::vector<std::string> pokes;
  bool loaded = false;
  // For each part made: were the root's own settings in place already? A component that takes
  // over its owner's event needs them so.
  std::vector<bool> handlerSetWhenPartMade;

  // The sender must be a TComponent, because its name is what goes into the log.
  void Poke(TObject* sender) { pokes.push_back(dynamic_cast<TComponent*>(sender)->Name()); }
  void Start(TObject*) {}
  void Loaded() override { TComponent::Loaded(), loaded = true; }
  // The root hears of each part as it is inserted, and notes at that moment whether OnStart has
  // been assigned.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opInsert) handlerSetWhenPartMade.push_back(static_cast<bool>(OnStart));
  }

  // The table is built once, on the first call, and holds no instance; Find ties the method to
  // this root. A part's "OnPoke = Poke" is looked up here too, not in the part.
  std::any FindMethod(const std::string& name) override {
    static const TMethodTable<TRootForTest> methods = TMethodTable<TRootForTest>()
                                                          .Add("Poke", &TRootForTest::Poke)
                                                          .Add("Start", &TRootForTest::Start);
    return methods.Find(this, name);
  }

  void DefinePublished(TPropList& list) override {
    TComponent::DefinePublished(list);
    list.String<TRootForTest>(
        "Title", [](TRootForTest& r) { return r.Title; },
        [](TRootForTest& r, const std::string& v) { r.Title = v; });
    list.Event<TRootForTest>("OnStart", &TRootForTest::OnStart);
  }
};

const char* const kDescription = R"(object Root1: TRootForTest
  Title = 'It''s'#10'here'
  OnStart = Start
  object Part1: TPart
    Count = -42
    Label = 'first'
    Shade = shDark
    Flags = [pfA, pfC]
    Ready = False
    Partner = Part2
    OnPoke = Poke
    Font.Color = clYellow
    Font.Height = -13
    Font.Style = [fsBold]
    Blob = {
      00FF10
      7f}
  end
  object Part2: TPart
    Partner = Root1
  end
end
)";

class DescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterComponentClass<TPart>("TPart");
    TPart::Live = 0;
  }
  // Gives null when no component has that name or when it is not a TPart.
  TPart* Part(TComponent& root, const char* name) {
    return dynamic_cast<TPart*>(root.FindComponent(name));
  }
};

TEST_F(DescriptionTest, ReadsEveryKindOfValue) {
  TRootForTest root(nullptr);
  ReadComponentDescription(root, kDescription);
  // ASSERT here and below, because the later checks go through the part pointers.
  ASSERT_EQ(root.ComponentCount(), 2);
  TPart* part1 = Part(root, "Part1");
  TPart* part2 = Part(root, "Part2");
  ASSERT_TRUE(part1 && part2);
  EXPECT_EQ(root.Name(), "Root1");
  // Within quotes a doubled quote stands for one, and #10 adds the character with code 10, a line
  // feed.
  EXPECT_EQ(root.Title, "It's\nhere");
  EXPECT_TRUE(root.OnStart);
  EXPECT_EQ(part1->Count, -42);
  EXPECT_EQ(part1->Label, "first");
  EXPECT_EQ(part1->Shade, shDark);
  // Each set element is one bit in the order of its name: pfA is bit 0 and pfC is bit 2, giving 1
  // + 4 = 5.
  EXPECT_EQ(part1->Flags, 0b101);
  EXPECT_FALSE(part1->Ready);
  EXPECT_EQ(part1->Partner, part2);
  EXPECT_EQ(part2->Partner, &root);
  EXPECT_EQ(part1->Font.Color, clYellow);
  EXPECT_EQ(part1->Font.Height, -13);
  EXPECT_EQ(part1->Font.Style, 1u << fsBold);
  // The digits are spread over two lines and mix upper and lower case, yet give one run of four
  // bytes.
  EXPECT_EQ(part1->Blob, (std::vector<uint8_t>{0x00, 0xFF, 0x10, 0x7F}));
  // Calling the event shows that the name was bound to this root's method, and not merely that
  // something was assigned.
  part1->OnPoke(part1);
  EXPECT_THAT(root.pokes, ::testing::ElementsAre("Part1"));
}

TEST_F(DescriptionTest, RootSettingsComeFirstReferencesResolveBeforeLoadedRuns) {
  TRootForTest root(nullptr);
  ReadComponentDescription(root, kDescription);
  TPart* part1 = Part(root, "Part1");
  // One entry for each of the two parts; true means that OnStart was read before the part was
  // inserted.
  EXPECT_THAT(root.handlerSetWhenPartMade, ::testing::ElementsAre(true, true));
  EXPECT_TRUE(root.loaded);
  EXPECT_TRUE(part1->IsLoaded);
  EXPECT_TRUE(part1->PartnerKnownWhenLoaded)
      << "Part2 is created after Part1 but resolved before Loaded";
  EXPECT_FALSE(part1->IsLoading());
}

TEST_F(DescriptionTest, WrittenAndReadAgainGivesTheSameDescription) {
  TRootForTest first(nullptr);
  ReadComponentDescription(first, kDescription);
  const std::string written = WriteComponentDescription(first);
  TRootForTest second(nullptr);
  ReadComponentDescription(second, written);
  // The second text is compared with the first written one, not with kDescription, whose hand-made
  // layout the writer need not reproduce.
  EXPECT_EQ(WriteComponentDescription(second), written);
  EXPECT_EQ(Part(second, "Part1")->Blob, Part(first, "Part1")->Blob);
  EXPECT_EQ(second.Title, first.Title);
  // Values at their defaults stay out; others are written.
  EXPECT_THAT(written, ::testing::HasSubstr("Font.Color = clYellow"));
  EXPECT_THAT(written, ::testing::HasSubstr("Flags = [pfA, pfC]"));
  // Part2 keeps Count at its default of 0, so this line would appear if defaults were written.
  EXPECT_THAT(written, ::testing::Not(::testing::HasSubstr("Count = 0")));
  EXPECT_THAT(written, ::testing::HasSubstr("OnPoke = Poke"));
}

TEST_F(DescriptionTest, EmptyRawPropertyIsNotWritten) {
  TRootForTest root(nullptr);
  ReadComponentDescription(root, kDescription);
  Part(root, "Part1")->Blob.clear();
  EXPECT_THAT(WriteComponentDescription(root), ::testing::Not(::testing::HasSubstr("Blob")));
}

TEST_F(DescriptionTest, FaultyDescriptionsNameTheFaultAndLeaveNothingBehind) {
  const struct {
    const char* replace;
    const char* with;
    const char* message;
  } cases[] = {
      {"object Part2: TPart", "object Part2: TNoSuchPart", "class TNoSuchPart not found"},
      {"Count = -42", "Counter = -42", "property Counter does not exist in TPart"},
      {"Font.Color", "Face.Color", "property Face does not exist in TPart"},
      {"Font.Color = clYellow", "Font.Color = clPlaid", "invalid value for property Color"},
      {"OnPoke = Poke", "OnPoke = Prod", "Method Prod not found in TRootForTest"},
      {"Partner = Part2", "Partner = Part9", "component Part9 not found"},
      {"Shade = shDark", "Shade = shMedium", "invalid value for property Shade"},
      {"Flags = [pfA, pfC]", "Flags = [pfA, pfZ]", "invalid set element pfZ"},
      {"Ready = False", "Ready = 3", "invalid value for property Ready"},
      {"Blob = {", "Junk = {", "property Junk does not exist in TPart"},
      {"Label = 'first'", "Label = 'first", "unterminated string"},
      {"7f}", "7}", "odd number of hexadecimal digits"},
      {"  end\n  object Part2", "  object Part2", "'end' expected"},
      // Failures of the components' own code count as the description's, at their line.
      {"Count = -42", "Limit = -1", "line 5: Invalid limit"},
      {"object Part2: TPart", "object Part1: TPart",
       "line 19: A component named Part1 already exists"},
      {"Count = -42", "Name = 'Part2'", "line 19: A component named Part2 already exists"},
      // A name must read back as one when the description is written.
      {"Count = -42", "Name = 'a b'", "line 5: 'a b' is not a valid component name"},
      {"object Part2: TPart", "object 2Part: TPart",
       "line 19: '2Part' is not a valid component name"},
      {"object Part2: TPart", "object Part.2: TPart",
       "line 19: 'Part.2' is not a valid component name"},
  };
  for (const auto& c : cases) {
    std::string text = kDescription;
    const size_t at = text.find(c.replace);
    // Without this check, a case whose search text had vanished from kDescription would go on with
    // no fault put in.
    ASSERT_NE(at, std::string::npos) << c.replace;
    text.replace(at, std::string(c.replace).size(), c.with);
    TRootForTest root(nullptr);
    try {
      ReadComponentDescription(root, text);
      ADD_FAILURE() << "accepted: " << c.with;
    } catch (const EReadError& e) {
      EXPECT_THAT(e.Message(), ::testing::HasSubstr(c.message)) << c.with;
    }
    // An empty root alone could mean that the parts were only detached; Live at 0 shows that they
    // were destroyed too.
    EXPECT_EQ(root.ComponentCount(), 0) << c.with;
    EXPECT_EQ(TPart::Live, 0) << c.with;
  }
}

TEST_F(DescriptionTest, ObjectsNestUpToSixtyFourLevels) {
  // Deeper descriptions fail before the parser's and the reader's recursion runs out of stack.
  const struct {
    int levels;
    bool accepted;
  } cases[] = {{64, true}, {65, false}, {100000, false}};
  for (const auto& c : cases) {
    std::string text = "object Root1: TRootForTest\n";
    // The root is level 1, so the loop adds levels - 1 parts: 64 levels make 63 of them. They have
    // no names, and the count below shows that the root owns them all, however deep they are
    // nested.
    for (int i = 1; i < c.levels; ++i) text += "object TPart\n";
    for (int i = 0; i < c.levels; ++i) text += "end\n";
    TRootForTest root(nullptr);
    if (c.accepted) {
      ReadComponentDescription(root, text);
      EXPECT_EQ(root.ComponentCount(), c.levels - 1);
    } else {
      try {
        ReadComponentDescription(root, text);
        ADD_FAILURE() << "accepted " << c.levels << " levels";
      } catch (const EReadError& e) {
        EXPECT_THAT(e.Message(),
                    ::testing::HasSubstr("line 65: objects nested deeper than 64 levels"))
            << c.levels;
      }
      EXPECT_EQ(TPart::Live, 0) << c.levels;
    }
  }
}

TEST_F(DescriptionTest, ADescriptionOfAnotherClassIsRefused) {
  // TPart is a registered class, but the text describes a TRootForTest; the component passed in
  // has to match the class that the description names.
  TPart notARoot(nullptr);
  EXPECT_THROW(ReadComponentDescription(notARoot, kDescription), EReadError);
}

}  // namespace
}  // namespace testing
}  // namespace platform
}  // namespace quorvane
