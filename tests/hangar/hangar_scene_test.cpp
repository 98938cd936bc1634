/*
 * Loads the registered hangar scene whole and works it by simulated taps, checking the outcome in
 * the static record, the in-memory store and the draw list. A test fills the record first and then
 * calls Open, which replaces host and scene and runs one frame; controls are looked up by object
 * name after that. The settings and upgrade tests repeat this for the screen sizes in kScreens, so
 * layout and tap positions come from live rectangles and not from fixed pixels.
 */
#include <string>
#include <vector>

#include "content/hangar_scene.h"
#include "hangar_fixture.h"
#include "platform/scene/world.h"

namespace hangar_test {
namespace {

struct Screen {
  const char* name;
  Vec2 size;
};
// A desktop window and a phone-shaped screen.
const Screen kScreens[] = {{"16:9", {1920, 1080}}, {"2:1", {2000, 1000}}, {"small 16:9", {1024, 576}}};

class HangarScene : public HangarTest {
 protected:
  // Starts a pass from a cleared scene and a new host with the wanted screen size. Record fields
  // that decide the page, campaign or fighter have to be set before this call, since the scene is
  // loaded and run for a frame here. The ASSERT lines return from Open alone; they do not end the
  // calling test.
  void Open(Vec2 size) {
    ClearScene();
    host = std::make_unique<platform::HeadlessHost>(*world, platform::HeadlessHost::Options{1.0f / 60.0f, size});
    // LoadSceneNow asks for the scene by name, so its content has to be registered first.
    content::RegisterHangarScene();
    ASSERT_TRUE(world->LoadSceneNow("setupnew"));
    Frames(1);
    hangarTouch = world->FindObjectOfType<sortie::TouchEvent>();
    ASSERT_NE(hangarTouch, nullptr);
  }
  // Gives null both for a missing object and for an object without a UiElement.
  platform::UiElement* Control(const std::string& name) {
    platform::GameObject* o = world->Find(name);
    return o ? o->GetComponent<platform::UiElement>() : nullptr;
  }
  // A missing control is reported as a failure, and the point returned then is (-1, -1), off the
  // screen, so the test can go on without reading a null pointer.
  Vec2 CentreOf(const std::string& name) {
    platform::UiElement* e = Control(name);
    EXPECT_NE(e, nullptr) << name;
    return e ? at::Centre(e->ScreenRect()) : Vec2{-1, -1};
  }
  // Every control a finger can reach on the page: inside the screen and apart from each other.
  void ExpectReachableControls(Vec2 size) {
    std::vector<platform::UiElement*> controls;
    for (const auto& ref : world->uiElements()) {
      auto* e = static_cast<platform::UiElement*>(ref.Get());
      // Controls of the page that is not shown are inactive and may lie anywhere, so they are left
      // out.
      if (!e || !e->isActiveAndEnabled()) continue;
      Rect r = e->ScreenRect();
      EXPECT_GE(r.x, 0.0f) << e->gameObject()->name();
      EXPECT_GE(r.y, 0.0f) << e->gameObject()->name();
      // The right and bottom edges get half a pixel of slack for float rounding; the left and top
      // edges get none.
      EXPECT_LE(r.xMax(), size.x + 0.5f) << e->gameObject()->name();
      EXPECT_LE(r.yMax(), size.y + 0.5f) << e->gameObject()->name();
      // Texts and images may lie over one another; just buttons and sliders take a finger and go
      // on to the overlap check.
      if (dynamic_cast<platform::UiButton*>(e) || dynamic_cast<platform::UiSlider*>(e)) controls.push_back(e);
    }
    // Without this floor a page with no active controls would pass the pair loop below, which
    // would have nothing to compare.
    EXPECT_GE(controls.size(), 4u);
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        Rect a = controls[i]->ScreenRect(), b = controls[j]->ScreenRect();
        // Two rectangles are apart if a gap exists on either axis. Shared edges count as apart:
        // one ending at x = 100 and one starting at x = 100 pass.
        bool apart = a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
        EXPECT_TRUE(apart) << controls[i]->gameObject()->name() << " overlaps " << controls[j]->gameObject()->name();
      }
    for (const auto& ref : world->uiElements()) {
      auto* b = dynamic_cast<platform::UiButton*>(ref.Get());
      if (!b || !b->isActiveAndEnabled()) continue;
      // The limit grows with the screen: 64.8 pixels at a height of 1080, 60 at 1000 and about
      // 34.6 at 576.
      EXPECT_GE(b->ScreenRect().height, size.y * 0.06f) << b->gameObject()->name() << " is too small to touch";
    }
  }
  sortie::TouchEvent* hangarTouch = nullptr;
};

TEST_F(HangarScene, SettingsPageWorksByTouchOnEveryScreenShape) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    // The record is static and the taps below change it, so without a reset the second screen
    // would start from the first one's results. The new store does the same for the HasKey check.
    R::ResetToInitial();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    R::setting_mode = R::MODE_SETTINGS;
    R::isctype1 = 1;
    R::isXReverse = 0;
    R::isYReverse = 1;
    R::laser_style = 1;
    Open(s.size);
    EXPECT_TRUE(world->gui.drawList().HasText("Settings"));
    ExpectReachableControls(s.size);
    auto* toggle = Control("CType_But");
    ASSERT_NE(toggle, nullptr);
    Rect tr = toggle->ScreenRect();
    EXPECT_NEAR(tr.width, tr.height, 1.0f) << "toggles are square on every screen";

    host->Tap(CentreOf("CType_But"));
    host->Tap(CentreOf("XReverse_But"));
    host->Tap(CentreOf("YReverse_But"));
    host->Tap(CentreOf("LStyle_But"));
    EXPECT_EQ(R::isctype1, 2);
    EXPECT_EQ(R::isXReverse, 1);
    EXPECT_EQ(R::isYReverse, 0);
    EXPECT_EQ(R::laser_style, 0);
    EXPECT_EQ(static_cast<platform::UiButton*>(toggle)->texture, hangarTouch->ctype2);

    Rect vol = Control("vSlider")->ScreenRect();
    // Three tenths along the bar must land on step 3. The sensitivity tap further down aims one
    // pixel inside the right edge to get the top step, 10.
    host->Tap({vol.x + vol.width * 0.3f, vol.y + vol.height / 2});
    EXPECT_EQ(R::Effect_Volume, 3);
    Rect sen = Control("Slider")->ScreenRect();
    host->Tap({sen.xMax() - 1, sen.y + sen.height / 2});
    // Moving a slider writes nothing to the store; the value 10 appears there after the Back tap.
    EXPECT_FALSE(store().HasKey("control_sen"));

    host->Tap(CentreOf("BackBut"));
    EXPECT_EQ(store().GetInt("control_sen", -1), 10);
    EXPECT_EQ(store().GetInt("Effect_Volume", -1), 3);
    EXPECT_EQ(store().GetInt("isctype1", -1), 2);
    EXPECT_FALSE(hangarTouch->AllUI->activeSelf());
    EXPECT_TRUE(world->gui.drawList().HasText("Loading..."));
  }
}

TEST_F(HangarScene, UpgradePageSellsByTouchAndHidesTheMothershipInRepublic) {
  for (const Screen& s : kScreens) {
    for (int campaign : {R::REBELLION, R::REPUBLIC}) {
      SCOPED_TRACE(std::string(s.name) + (campaign == R::REPUBLIC ? " republic" : " rebellion"));
      // Six passes run here, three screens by two campaigns, and they share the static record, so
      // levels and score are put back each time.
      R::ResetToInitial();
      platform::prefs::SetCurrent(platform::Store::OpenInMemory());
      R::setting_mode = R::MODE_UPGRADE;
      R::word_select_mode = campaign;
      R::game_score = 5000;
      Open(s.size);
      Frames(1);  // the read-out is filled in the interface pass, after the objects drew
      EXPECT_TRUE(world->gui.drawList().HasText("Upgrade"));
      EXPECT_TRUE(world->gui.drawList().HasText("5000"));
      EXPECT_FALSE(world->gui.drawList().HasText("Volume")) << "no settings row on the upgrade page";
      EXPECT_EQ(world->Find("U_FrigateSBuy") != nullptr, campaign != R::REPUBLIC);
      ExpectReachableControls(s.size);

      // From 5000 points the laser takes 3000 and leaves 2000, the hull takes 2000 and leaves 0,
      // and the light upgrade is then refused, so its level stays at 1.
      host->Tap(CentreOf("U_LaserSBuy"));
      EXPECT_EQ(R::LaserLevel(campaign, 0), 2);
      EXPECT_EQ(R::game_score, 2000);
      host->Tap(CentreOf("U_KorvaneSBuy"));
      host->Tap(CentreOf("U_HeadSeekSBuy"));  // 0 left: nothing
      EXPECT_EQ(R::PlaneLevel(campaign, 0), 2);
      EXPECT_EQ(R::LightLevel(campaign, 0), 1);
      EXPECT_EQ(R::game_score, 0);
      Frames(1);
      // Hull and laser are the two rows at level 2. The mothership row counts up to 10, so its
      // text cannot be mistaken for one of these.
      EXPECT_EQ(world->gui.drawList().FindText(" Lv 2/20").size(), 2u);
      EXPECT_TRUE(world->gui.drawList().HasText(" Lv 1/20"));
      EXPECT_TRUE(world->gui.drawList().HasText("0"));
    }
  }
}

TEST_F(HangarScene, ThePictureIsTheFlownFighter) {
  R::word_select_mode = R::REPUBLIC;
  // Type 4 counts from zero in the REPUBLIC order, which makes it the fifth picture,
  // solvarfighterimg.
  R::fighterW2_type = 4;
  Open({1280, 720});
  auto* setup = world->FindObjectOfType<sortie::SetupStart>();
  ASSERT_NE(setup, nullptr);
  auto* picture = world->Find("PlaneImg")->GetComponent<platform::UiImage>();
  ASSERT_NE(picture->texture, nullptr);
  EXPECT_EQ(picture->texture, setup->solvarfighterimg);
  // If two fighters shared one picture, the comparison above could pass with the wrong fighter
  // chosen.
  EXPECT_NE(setup->solvarfighterimg, setup->Veskfighterimg) << "each fighter has its own picture";
}

}  // namespace
}  // namespace hangar_test
