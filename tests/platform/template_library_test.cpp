/*
 * Registers one template name twice and checks the outcome: a single warning is logged, and
 * Instantiate then runs the recipe registered last.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/scene/templates.h"
#include "support/world_fixture.h"

using namespace platform;

namespace {

using TemplateLibrary = testing_support::WorldTest;

TEST_F(TemplateLibrary, ASecondRegistrationWarnsOnceAndTheLaterRecipeWins) {
  log::Capture lines;
  templates::Register("dup_probe", [](World& w) {
    GameObject* o = w.CreateGameObject("first");
    o->SetTag("First");
    return o;
  });
  EXPECT_EQ(lines.Count("Template registered twice: dup_probe"), 0) << "a fresh name is no duplicate";
  templates::Register("dup_probe", [](World& w) {
    GameObject* o = w.CreateGameObject("second");
    o->SetTag("Second");
    return o;
  });
  EXPECT_EQ(lines.Count("Template registered twice: dup_probe"), 1);
  // A different name adds no line, so one captured line in total ties the warning to the repeated
  // name alone.
  templates::Register("dup_probe_other", [](World& w) { return w.CreateGameObject("other"); });
  EXPECT_EQ(lines.Lines().size(), 1u) << "only the duplicate is reported";

  GameObject* o = world->Instantiate("dup_probe", {}, {});
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->tag(), "Second");
}

}  // namespace
