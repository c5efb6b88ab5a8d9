/*
 * Exercises reading, writing and calling a component's members by name, with no knowledge of its
 * C++ type at the call site. The component lists its fields and operations once in Describe; the
 * tests then look them up through its class, turn text into a typed value by the field's kind, and
 * pass that to the field's setter. Reference fields and operations are given values directly
 * instead of text. The tests share one fixture shape, a fresh engine holding one component, so
 * changes do not carry over between tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace platform {
namespace {

class Tunable : public Component {
 public:
  enum class Mode { Calm = 0, Wild = 1 };
  bool isOn = false;
  int count = 3;
  float speed = 1.5f;
  std::string label = "hello";
  glm::vec3 offset{0, 1, 2};
  Mode mode = Mode::Calm;
  Ref<GameObject> target;
  Ref<Tunable> buddy;
  // These two are left out of Describe: they only record what the operations did, and tests read
  // them directly.
  float received = 0;
  int calls = 0;

  void Poke() { ++calls; }
  void Push(float amount) { received = amount; }

  // The strings are the lookup keys used by the tests, so renaming a member without its string
  // leaves the lookup name unchanged.
  static void Describe(ClassBuilder<Tunable>& c) {
    c.Operation("Poke", &Tunable::Poke)
        .Operation("Push", &Tunable::Push)
        .Field("isOn", &Tunable::isOn)
        .Field("count", &Tunable::count)
        .Field("speed", &Tunable::speed)
        .Field("label", &Tunable::label)
        .Field("offset", &Tunable::offset)
        .Field("mode", &Tunable::mode)
        .Field("target", &Tunable::target)
        .Field("buddy", &Tunable::buddy);
  }
};

class ClassRegistryTest : public ::testing::Test {
 protected:
  ClassRegistryTest() : tunable(engine.CreateObject("holder").Add<Tunable>()) {}

  std::string Get(const std::string& field) {
    return FormatValue(tunable.Class().FindField(field)->get(tunable));
  }
  // Fails in two ways: the text does not parse as the field's kind, or the setter refuses the
  // parsed value. The field must be a described one, because the lookup result is used without a
  // null check.
  bool Set(const std::string& field, const std::string& text) {
    const FieldInfo* info = tunable.Class().FindField(field);
    auto value = ParseValue(info->kind, text);
    return value && info->set(tunable, *value);
  }

  // Declared before the reference, since members are initialised in this order and the constructor
  // creates the component through the engine.
  Engine engine;
  Tunable& tunable;
};

TEST_F(ClassRegistryTest, TheClassIsFoundByItsPlainName) {
  EXPECT_EQ(tunable.Class().Name(), "Tunable");
  EXPECT_EQ(ClassRegistry::FindByName("Tunable"), &tunable.Class());
  EXPECT_EQ(ClassRegistry::FindByName("Nope"), nullptr);
}

TEST_F(ClassRegistryTest, FieldsPrintAsPlainTextAndReadBack) {
  struct Case {
    std::string field;
    std::string before;
    std::string input;
    std::string after;
  };
  // The rows run in order on the same component, so a repeated field starts from its previous
  // result: speed goes from 1.5 to 0.1, and the next row expects 0.1 before setting 20. Input may
  // be looser than output: "4,5,6" reads back as "(4, 5, 6)". An enum travels as its number.
  const Case cases[] = {
      {"isOn", "false", "true", "true"},
      {"count", "3", "-12", "-12"},
      {"speed", "1.5", "0.1", "0.1"},
      {"speed", "0.1", "20", "20"},
      {"label", "hello", "two words", "two words"},
      {"offset", "(0, 1, 2)", "(1.5, -2, 3)", "(1.5, -2, 3)"},
      {"offset", "(1.5, -2, 3)", "4,5,6", "(4, 5, 6)"},
      {"mode", "0", "1", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " = " + c.input);
    EXPECT_EQ(Get(c.field), c.before);
    EXPECT_TRUE(Set(c.field, c.input));
    EXPECT_EQ(Get(c.field), c.after);
  }
  // Looks at the member itself, as a matching text alone would not show that the enum was stored.
  EXPECT_EQ(tunable.mode, Tunable::Mode::Wild);
}

TEST_F(ClassRegistryTest, BadTextIsRefusedAndLeavesTheFieldAlone) {
  // Each text fails for its own reason: a word that is no boolean, a fraction for an integer, a
  // number beyond 32 bits, a word for a float, and two components where a vector needs three.
  for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{{"isOn", "yes"},
                                                                                    {"count", "1.5"},
                                                                                    {"count", "99999999999"},
                                                                                    {"speed", "fast"},
                                                                                    {"offset", "(1, 2)"}}) {
    SCOPED_TRACE(field + " = " + text);
    const std::string before = Get(field);
    EXPECT_FALSE(Set(field, text));
    EXPECT_EQ(Get(field), before);
  }
}

TEST_F(ClassRegistryTest, ReferenceFieldsPrintThePathAndNeedTheReferencedComponent) {
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent.GetTransform());
  const FieldInfo* target = tunable.Class().FindField("target");
  const FieldInfo* buddy = tunable.Class().FindField("buddy");
  EXPECT_EQ(FormatValue(target->get(tunable)), "none");
  EXPECT_TRUE(target->set(tunable, Value(&child)));
  EXPECT_EQ(FormatValue(target->get(tunable)), "parent/child");
  EXPECT_FALSE(buddy->set(tunable, Value(&child)));  // no Tunable there
  // The value is again a game object, but the field holds a component, so the setter finds the
  // Tunable on that object.
  EXPECT_TRUE(buddy->set(tunable, Value(&tunable.Owner())));
  EXPECT_EQ(tunable.buddy.Get(), &tunable);
}

TEST_F(ClassRegistryTest, OperationsAreCalledByNameWithAnOptionalArgument) {
  const OperationInfo* poke = tunable.Class().FindOperation("Poke");
  const OperationInfo* push = tunable.Class().FindOperation("Push");
  ASSERT_NE(poke, nullptr);
  ASSERT_NE(push, nullptr);
  EXPECT_FALSE(poke->argument.has_value());
  EXPECT_EQ(push->argument, ValueKind::Float);
  poke->call(tunable, nullptr);
  const Value amount(2.5f);
  push->call(tunable, &amount);
  EXPECT_EQ(tunable.calls, 1);
  EXPECT_EQ(tunable.received, 2.5f);
}

}  // namespace
}  // namespace platform
