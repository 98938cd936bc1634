/*
 * Covers the hangar's settings page on a scene built by the fixture: which rows show, how record
 * values become toggle faces and slider positions, what a tap changes and what leaving saves.
 * Changes go into the static record at once, while the store stays untouched until the player
 * leaves by button or back key. Tests set record fields before Build, run a frame so the page is
 * filled, and then tap at fixed places from the at namespace. Loops call ClearScene first, so a
 * case does not meet the objects of the one before.
 */
#include <cmath>
#include <limits>

#include "hangar_fixture.h"
#include "platform/input.h"

namespace hangar_test {
namespace {

using Settings = HangarTest;

// The keys written on leaving. The tests use the list both ways: these must be absent before
// leaving, and fields outside it must stay absent afterwards.
const char* const kSettingKeys[] = {"isXReverse", "isYReverse", "isctype1", "laser_style", "control_sen", "Effect_Volume"};

// [SECTION] the page the hangar opens on

TEST_F(Settings, SettingsPageShowsTheSixRowsAndHidesTheShop) {
  R::setting_mode = R::MODE_SETTINGS;
  Build();
  Frames(1);
  for (auto* row : {&objects.S_MusicS, &objects.S_XaxisS, &objects.S_YaxisS, &objects.S_CtypS, &objects.S_SentS,
                    &objects.S_WepType})
    EXPECT_TRUE(Shown(*row)) << (*row)->name();
  for (auto* row : {&objects.U_KorvaneS, &objects.U_FrigateS, &objects.U_LaserS, &objects.U_HeadSeekS, &objects.U_GoldImage})
    EXPECT_FALSE(Shown(*row)) << (*row)->name();
  EXPECT_EQ(Text(objects.TileText), "Settings");
  EXPECT_TRUE(world->gui.drawList().HasText("Settings"));
}

// The mothership row is hidden for REPUBLIC alone; an unknown campaign such as 7 is treated like
// REBELLION and keeps it.
TEST_F(Settings, UpgradePageHidesTheSettingsRowsAndTheMothershipInRepublic) {
  struct Case {
    int campaign;
    bool mothership;
  } cases[] = {{R::REBELLION, true}, {R::REPUBLIC, false}, {7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.campaign);
    ClearScene();
    R::setting_mode = R::MODE_UPGRADE;
    R::word_select_mode = c.campaign;
    Build();
    Frames(1);
    for (auto* row : {&objects.S_MusicS, &objects.S_XaxisS, &objects.S_YaxisS, &objects.S_CtypS, &objects.S_SentS,
                      &objects.S_WepType})
      EXPECT_FALSE(Shown(*row)) << (*row)->name();
    for (auto* row : {&objects.U_KorvaneS, &objects.U_LaserS, &objects.U_HeadSeekS, &objects.U_GoldImage})
      EXPECT_TRUE(Shown(*row)) << (*row)->name();
    EXPECT_EQ(Shown(objects.U_FrigateS), c.mothership);
    EXPECT_EQ(Text(objects.TileText), "Upgrade");
  }
}

TEST_F(Settings, TogglesShowTheRecordAndSlidersTakeItsSteps) {
  struct Case {
    int ctype, xrev, yrev, style;
    const char *ctypeFace, *xFace, *yFace, *styleFace;
  } cases[] = {
      {1, 1, 0, 1, "ctype1", "YROn", "YROf", "laser1img"},
      {2, 0, 1, 0, "ctype2", "YROf", "YROn", "laser0img"},
      // Anything but joystick is tilt; any laser style but 0 is the new look; only 1 is reversed.
      {0, 2, -1, 5, "ctype2", "YROf", "YROf", "laser1img"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ctypeFace);
    ClearScene();
    R::isctype1 = c.ctype;
    R::isXReverse = c.xrev;
    R::isYReverse = c.yrev;
    R::laser_style = c.style;
    // 7 and 4 differ from each other, so sliders that swapped their fields would fail.
    R::control_sen = 7;
    R::Effect_Volume = 4;
    Build();
    Frames(1);
    // ToggleFace gives null when the images under a toggle disagree, so this has to hold before
    // the name is read.
    ASSERT_NE(ToggleFace(objects.CType_But), nullptr) << "every image under a toggle shows the same face";
    EXPECT_EQ(ToggleFace(objects.CType_But)->name(), c.ctypeFace);
    EXPECT_EQ(ToggleFace(objects.XReverse_But)->name(), c.xFace);
    EXPECT_EQ(ToggleFace(objects.YReverse_But)->name(), c.yFace);
    EXPECT_EQ(ToggleFace(objects.LStyle_But)->name(), c.styleFace);
    EXPECT_EQ(objects.Slider->value, 7.0f);
    EXPECT_EQ(objects.vSlider->value, 4.0f);
  }
}

// The type counts from zero into the campaign's six pictures. Types outside 0 to 5 show the first
// one, so REBELLION 6 and -1 give korvaneimg and REPUBLIC 9 gives orvelimg. Campaign 3 is read as
// REBELLION, where type 2 is pelorinimg.
TEST_F(Settings, PlanePictureIsTheFlownFighterOfTheShownCampaign) {
  const char* rebellion[] = {"korvaneimg", "dashelimg", "pelorinimg", "gethrinimg", "zephranimg", "tolvanimg"};
  const char* republic[] = {"orvelimg", "nyraimg", "tarvoskimg", "repyimg", "solvarfighterimg", "Veskfighterimg"};
  struct Case {
    int campaign, type;
    const char* sprite;
  } cases[] = {{R::REBELLION, 0, "korvaneimg"}, {R::REBELLION, 4, "zephranimg"}, {R::REBELLION, 5, "tolvanimg"},
               {R::REBELLION, 6, "korvaneimg"}, {R::REBELLION, -1, "korvaneimg"}, {R::REPUBLIC, 3, "repyimg"},
               {R::REPUBLIC, 5, "Veskfighterimg"}, {R::REPUBLIC, 9, "orvelimg"}, {3, 2, "pelorinimg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.campaign) + "/" + std::to_string(c.type));
    ClearScene();
    R::word_select_mode = c.campaign;
    // The other campaign's field holds a different valid type, so a mix-up shows.
    R::fighter_type = c.campaign == R::REPUBLIC ? 1 : c.type;
    R::fighterW2_type = c.campaign == R::REPUBLIC ? c.type : 1;
    Build();
    // Build makes a new SetupStart for each case, so the addresses are taken again here. The
    // sprites have to be in place before the frame below, after which the picture is read.
    sortie::SetupStart::Sprite* rs[] = {&setup->korvaneimg, &setup->dashelimg, &setup->pelorinimg,
                                         &setup->gethrinimg, &setup->zephranimg, &setup->tolvanimg};
    sortie::SetupStart::Sprite* ps[] = {&setup->orvelimg, &setup->nyraimg, &setup->tarvoskimg,
                                         &setup->repyimg, &setup->solvarfighterimg, &setup->Veskfighterimg};
    for (int i = 0; i < 6; ++i) {
      *rs[i] = Sprite(rebellion[i]);
      *ps[i] = Sprite(republic[i]);
    }
    Frames(1);
    ASSERT_NE(objects.PlaneImg->texture, nullptr);
    EXPECT_EQ(objects.PlaneImg->texture->name(), c.sprite);
  }
}

// [SECTION] toggles

TEST_F(Settings, ControlTypeToggleFlipsBetweenJoystickAndTilt) {
  R::isctype1 = 0;
  Build();
  Frames(1);
  EXPECT_EQ(ToggleFace(objects.CType_But)->name(), "ctype2") << "0 is tilt";
  int expected[] = {1, 2, 1};
  const char* faces[] = {"ctype1", "ctype2", "ctype1"};
  for (int i = 0; i < 3; ++i) {
    host->Tap(at::Centre(at::kCtype));
    EXPECT_EQ(R::isctype1, expected[i]) << "press " << i;
    ASSERT_NE(ToggleFace(objects.CType_But), nullptr);
    EXPECT_EQ(ToggleFace(objects.CType_But)->name(), faces[i]);
  }
  EXPECT_EQ(Clicks(), 3);
  EXPECT_FALSE(store().HasKey("isctype1")) << "settings wait for leaving";
}

// The rule for these three toggles is that 1 becomes 0 and any other value becomes 1. That is why
// a stored 3 or 2 ends at 1 and not at 0 or one step further.
TEST_F(Settings, ReversalAndLaserTogglesChangeOnlyTheirOwnField) {
  struct Case {
    Rect where;
    int* field;
    int start, after;
    // A pointer to member keeps the table independent of the scene; it is applied to objects after
    // Build has filled them anew for the case.
    sortie::HangarObjects::ObjectRef sortie::HangarObjects::*button;
    const char* face;
  } cases[] = {
      {at::kXReverse, &R::isXReverse, 1, 0, &sortie::HangarObjects::XReverse_But, "YROf"},
      {at::kXReverse, &R::isXReverse, 0, 1, &sortie::HangarObjects::XReverse_But, "YROn"},
      {at::kYReverse, &R::isYReverse, 1, 0, &sortie::HangarObjects::YReverse_But, "YROf"},
      {at::kYReverse, &R::isYReverse, 3, 1, &sortie::HangarObjects::YReverse_But, "YROn"},
      {at::kLaserStyle, &R::laser_style, 1, 0, &sortie::HangarObjects::LStyle_But, "laser0img"},
      {at::kLaserStyle, &R::laser_style, 0, 1, &sortie::HangarObjects::LStyle_But, "laser1img"},
      {at::kLaserStyle, &R::laser_style, 2, 1, &sortie::HangarObjects::LStyle_But, "laser1img"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    ClearScene();
    R::ResetToInitial();
    *c.field = c.start;
    // Fields are told apart by address: the one under test is skipped and the other three must
    // keep the values copied before the tap.
    int* all[] = {&R::isXReverse, &R::isYReverse, &R::laser_style, &R::isctype1};
    int before[4];
    for (int i = 0; i < 4; ++i) before[i] = *all[i];
    Build();
    Frames(1);
    host->Tap(at::Centre(c.where));
    EXPECT_EQ(*c.field, c.after);
    for (int i = 0; i < 4; ++i)
      if (all[i] != c.field) {
        EXPECT_EQ(*all[i], before[i]) << "field " << i;
      }
    ASSERT_NE(ToggleFace(objects.*c.button), nullptr);
    EXPECT_EQ(ToggleFace(objects.*c.button)->name(), c.face);
  }
}

// One drag goes from step 3 to step 10 without lifting the finger. The master volume follows a
// table of steps, not a straight tenth: step 3 plays at 0.1 and step 10 at 1.0.
TEST_F(Settings, VolumeSliderAppliesAtOnceButSavesNothing) {
  R::Effect_Volume = 8;
  Build();
  Frames(1);
  host->PointerDown({at::SliderX(at::kVolume, 3), at::Centre(at::kVolume).y});
  Frames(1);
  EXPECT_TRUE(logs.Has("v volume = 3"));
  EXPECT_EQ(R::Effect_Volume, 3);
  EXPECT_FLOAT_EQ(world->audio.masterVolume, 0.1f);
  host->PointerMove({at::SliderX(at::kVolume, 10), at::Centre(at::kVolume).y});
  Frames(1);
  host->PointerUp({at::SliderX(at::kVolume, 10), at::Centre(at::kVolume).y});
  Frames(1);
  EXPECT_EQ(R::Effect_Volume, 10);
  EXPECT_FLOAT_EQ(world->audio.masterVolume, 1.0f);
  EXPECT_EQ(Clicks(), 2) << "one click per change";
  EXPECT_FALSE(store().HasKey("Effect_Volume"));
}

// Calls the handler directly with values a finger could not reach. The fraction is cut towards
// zero, so 12.9 is kept as 12 and -3.5 as -3, and no range check is made until leaving.
TEST_F(Settings, VolumeChangeTakesTheValueUnchecked) {
  Build();
  Frames(1);
  for (float v : {12.9f, -3.5f}) {
    objects.vSlider->value = v;
    touch->vSlider_Change();
    EXPECT_EQ(R::Effect_Volume, static_cast<int>(v));
    EXPECT_FLOAT_EQ(world->audio.masterVolume, 0.8f) << "steps outside 1..10 play at 0.8";
  }
  EXPECT_TRUE(logs.Has("v volume = 12.9"));
}

// [SECTION] leaving

TEST_F(Settings, LeavingSavesTheSixSettingsAndNothingBefore) {
  Build();
  Frames(1);
  host->Tap(at::Centre(at::kXReverse));
  host->Tap(at::Centre(at::kCtype));
  host->Tap(at::Centre(at::kLaserStyle));
  host->Tap({at::SliderX(at::kSensitivity, 9), at::Centre(at::kSensitivity).y});
  host->Tap({at::SliderX(at::kVolume, 6), at::Centre(at::kVolume).y});
  // Several idle frames show that no save happens with time either.
  Frames(5);
  for (const char* key : kSettingKeys) EXPECT_FALSE(store().HasKey(key)) << key;

  host->Tap(at::Centre(at::kBack));
  EXPECT_EQ(store().GetInt("isXReverse", -1), 0);
  EXPECT_EQ(store().GetInt("isYReverse", -1), 1);
  EXPECT_EQ(store().GetInt("isctype1", -1), 2);
  EXPECT_EQ(store().GetInt("laser_style", -1), 0);
  EXPECT_EQ(store().GetInt("control_sen", -1), 9);
  EXPECT_EQ(store().GetInt("Effect_Volume", -1), 6);
  // Goes through the whole record, so a field added later that leaving saves without being listed
  // in kSettingKeys fails here.
  for (const auto& f : R::Fields()) {
    bool setting = false;
    for (const char* key : kSettingKeys) setting = setting || f.key == key;
    if (!setting) {
      EXPECT_FALSE(store().HasKey(f.key)) << f.key;
    }
  }
}

// From 0 to 10, both ends included, the fraction is dropped: 3.7 is stored as 3 and 6.99 as 6.
// Outside that range sensitivity becomes 5 and volume 8. The range is judged before the cut,
// otherwise 10.01 would pass as 10 and -0.01 as 0. NaN fails every ordered comparison and has to
// end in the fallback too, and converting 1e30 to int is undefined in C++, so the check must come
// first.
TEST_F(Settings, SliderValuesOutsideTheRangeFallBackOnLeaving) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float sensitivity, volume;
    int storedSensitivity, storedVolume;
  } cases[] = {
      {10, 10, 10, 10}, {0, 0, 0, 0}, {3.7f, 6.99f, 3, 6}, {10.01f, 10.5f, 5, 8},
      {-0.01f, -2, 5, 8}, {1e30f, -1e30f, 5, 8}, {nan, nan, 5, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sensitivity) + " / " + std::to_string(c.volume));
    ClearScene();
    // A new store for each case, so a value saved by the case before cannot satisfy the checks.
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    Build();
    Frames(1);
    objects.Slider->value = c.sensitivity;
    objects.vSlider->value = c.volume;
    touch->But_GoMenu_P();
    EXPECT_EQ(R::control_sen, c.storedSensitivity);
    EXPECT_EQ(R::Effect_Volume, c.storedVolume);
    EXPECT_EQ(store().GetInt("control_sen", -1), c.storedSensitivity);
    EXPECT_EQ(store().GetInt("Effect_Volume", -1), c.storedVolume);
  }
}

TEST_F(Settings, UnsetSlidersKeepTheirFieldsAndAreNotSaved) {
  // 42 and -7 lie outside the slider range, so any fallback or clamp applied to them would show.
  R::control_sen = 42;
  R::Effect_Volume = -7;
  // Passing false leaves the sliders unset on TouchEvent. The isctype1 check at the end proves
  // that leaving did run and skipped just these two.
  Build(false);
  Frames(1);
  touch->But_GoMenu_P();
  EXPECT_EQ(R::control_sen, 42);
  EXPECT_EQ(R::Effect_Volume, -7);
  EXPECT_FALSE(store().HasKey("control_sen"));
  EXPECT_FALSE(store().HasKey("Effect_Volume"));
  EXPECT_TRUE(store().HasKey("isctype1"));
}

// back_happen stays set after the first press, so neither holding the key nor pressing it again
// repeats the save, the click or the log line.
TEST_F(Settings, BackKeyHeldOverManyFramesLeavesOnce) {
  Build();
  Frames(1);
  world->input.SetKey(platform::Key::Escape, true);
  Frames(10);
  EXPECT_EQ(logs.Count("Escape pressed"), 1);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(touch->back_happen);
  EXPECT_TRUE(store().HasKey("isctype1"));
  // Releasing and pressing again in the same visit does nothing more.
  world->input.SetKey(platform::Key::Escape, false);
  // A frame has to run with the key up, or the second press would look like one long hold.
  Frames(1);
  world->input.SetKey(platform::Key::Escape, true);
  Frames(3);
  EXPECT_EQ(logs.Count("Escape pressed"), 1);
}

TEST_F(Settings, BackKeyIsIgnoredOffTheHangarPage) {
  Build();
  // The flag is cleared before the first frame. The key then does nothing: no log line, no save
  // and no loading overlay.
  touch->is_setuppage = false;
  Frames(1);
  world->input.SetKey(platform::Key::Escape, true);
  Frames(3);
  EXPECT_FALSE(logs.Has("Escape pressed"));
  EXPECT_FALSE(store().HasKey("isctype1"));
  EXPECT_FALSE(touch->load_flg);
}

}  // namespace
}  // namespace hangar_test
