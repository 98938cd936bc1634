/*
 * Checks that a speed level sets flame size and lifetime on the emitters of the fighter chosen in
 * the static menu record, and on no others. Each emitter slot is filled with its own object, then
 * a test picks campaign and type, applies a level and reads the emitters back.
 */
#include <gtest/gtest.h>

#include "missions/menu_start_record.h"
#include "piloting/jet_effects.h"
#include "support/world_fixture.h"

using namespace platform;
using R = sortie::MenuStartRecord;

namespace {

class JetEffectsTest : public testing_support::WorldTest {
 protected:
  JetEffectsTest() {
    R::ResetToInitial();
    // Every field gets an emitter of its own so a wrong field shows up.
    for (int c : {0, 1})
      for (int t = 0; t <= 5; ++t)
        for (const auto* e : jets.EmittersOf(c, t))
          *const_cast<sortie::JetEffects::Emitter*>(e) = Make("jet")->AddComponent<ParticleEmitter>();
  }
  ~JetEffectsTest() override { R::ResetToInitial(); }
  sortie::JetEffects jets;
};

// Unknown types still get a flame: type 9 and type -2 have four and two emitters and take size 2
// at level 2. The counts guard against a slot missing from the list, which the loop over emitters
// alone would not notice.
TEST_F(JetEffectsTest, FlownFighterGetsItsFamilysFlame) {
  struct Case { int campaign, type, speed; float size, lifetime; size_t emitters; } cases[] = {
      {0, 0, 1, 1.0f, 0.1f, 4},   {0, 4, 2, 2.5f, 0.1f, 6},   {0, 3, 2, 1.0f, 0.15f, 4},
      {0, 5, 0, 0.1f, 0.01f, 4},  {0, 9, 2, 2.0f, 0.15f, 4},  {1, 3, 1, 0.5f, 0.05f, 2},
      {1, 0, 1, 1.0f, 0.1f, 2},   {1, 5, 2, 1.0f, 0.1f, 3},   {1, -2, 2, 2.0f, 0.15f, 2},
  };
  for (const auto& c : cases) {
    R::word_select_mode = c.campaign;
    (c.campaign == 1 ? R::fighterW2_type : R::fighter_type) = c.type;
    jets.JetEffectControl(c.speed);
    auto flown = jets.EmittersOf(c.campaign, c.type);
    ASSERT_EQ(flown.size(), c.emitters);
    for (const auto* e : flown) {
      EXPECT_FLOAT_EQ((*e)->startSize, c.size) << c.campaign << "/" << c.type;
      EXPECT_FLOAT_EQ((*e)->startLifetime, c.lifetime) << c.campaign << "/" << c.type;
    }
  }
}

TEST_F(JetEffectsTest, OnlyTheFlownFighterAndOnlyKnownLevels) {
  R::word_select_mode = 0;
  R::fighter_type = 1;
  jets.JetEffectControl(2);
  EXPECT_FLOAT_EQ(jets.JetEffectL->startSize, 1.0f) << "Korvane's emitters keep their authored size";
  EXPECT_FLOAT_EQ(jets.JetEffectYL->startSize, 2.0f);
  // Levels 3 and -1 are outside 0 to 2 and must change nothing, so the size stays at level 2's
  // value.
  jets.JetEffectControl(3);
  jets.JetEffectControl(-1);
  EXPECT_FLOAT_EQ(jets.JetEffectYL->startSize, 2.0f);
  jets.JetEffectYR.Reset();  // an unset field is skipped, the others still change
  jets.JetEffectControl(0);
  EXPECT_FLOAT_EQ(jets.JetEffectYL->startSize, 0.1f);
}

}  // namespace
