/*
 * Walks the real menu through its selection screens, info panels and briefing at several screen
 * sizes and measures what is shown. Each size gives its own run of the test: the constructor
 * builds a host of that size, Press taps the menu into the next state, and CheckScreen measures
 * the elements active at that moment. CheckScreen only reads the scene, so the order of the
 * presses alone decides what gets measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace {

using testing_support::MenuTest;

class MenuLayout : public MenuTest, public ::testing::WithParamInterface<platform::Vec2> {
 protected:
  // The base fixture's host is replaced before the menu opens, so the scene is laid out and tapped
  // at the size under test from its first frame.
  MenuLayout() {
    platform::HeadlessHost::Options o;
    o.screenSize = GetParam();
    host = std::make_unique<platform::HeadlessHost>(*world, o);
  }

  /// Every active authored element must sit on screen, and no two buttons a finger can reach may overlap.
  void CheckScreen(const std::string& state) {
    SCOPED_TRACE(state);
    platform::Vec2 s = world->screenSize();
    std::vector<platform::UiButton*> buttons;
    for (const auto& r : world->uiElements()) {
      auto* e = static_cast<platform::UiElement*>(r.Get());
      if (!e || !e->isActiveAndEnabled() || e->gameObject()->name() == "AdService") continue;
      platform::Rect rc = e->ScreenRect();
      EXPECT_GE(rc.x, 0.0f) << e->gameObject()->name();
      EXPECT_GE(rc.y, 0.0f) << e->gameObject()->name();
      EXPECT_LE(rc.xMax(), s.x + 0.5f) << e->gameObject()->name();
      EXPECT_LE(rc.yMax(), s.y + 0.5f) << e->gameObject()->name();
      if (auto* b = dynamic_cast<platform::UiButton*>(e)) buttons.push_back(b);
      const std::string* text = nullptr;
      int fontSize = 0;
      if (auto* t = dynamic_cast<platform::UiText*>(e)) text = &t->text, fontSize = t->fontSize;
      if (auto* b = dynamic_cast<platform::UiButton*>(e)) text = &b->text, fontSize = b->fontSize;
      if (text) {
        // Texts do not wrap: the longest line must fit at an average glyph width of about half an em.
        size_t longest = 0, start = 0;
        // Splits at line breaks. The `<=` lets an empty last line through, and start = size + 1
        // then ends the loop. A line of 2 and a line of 4 characters give 4; at font size 20 that
        // needs 4 * 20 * 0.52 = 41.6 units of width.
        while (start <= text->size()) {
          size_t end = text->find('\n', start);
          if (end == std::string::npos) end = text->size();
          longest = std::max(longest, end - start);
          start = end + 1;
        }
        EXPECT_LE(static_cast<float>(longest) * static_cast<float>(fontSize) * 0.52f, rc.width)
            << e->gameObject()->name() << ": " << *text;
      }
    }
    EXPECT_FALSE(buttons.empty());
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        platform::Rect a = buttons[i]->ScreenRect(), b = buttons[j]->ScreenRect();
        // The comparisons are strict, so two buttons that merely share an edge do not count as
        // overlapping.
        bool overlap = a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
        EXPECT_FALSE(overlap) << buttons[i]->gameObject()->name() << " / " << buttons[j]->gameObject()->name();
      }
    for (platform::UiButton* b : buttons) {
      // Tappable: big enough for a finger on a phone (about 7 % of the height).
      EXPECT_GE(b->ScreenRect().height, s.y * 0.07f) << b->gameObject()->name();
      // Width is held against the screen's height too, so the smallest button allowed is a square:
      // 42 by 42 at 1024 x 600.
      EXPECT_GE(b->ScreenRect().width, s.y * 0.07f) << b->gameObject()->name();
    }
  }
};

TEST_P(MenuLayout, EveryScreenOfTheMenuFitsAndItsButtonsAreApart) {
  Stored({{"pass_lv", 3}});
  Open();
  CheckScreen("rebellion");
  Press(menu->SelectTolvan);
  CheckScreen("Tolvan panel");
  Press(Child("TolvanLockInfoClose"));
  Press(menu->SelectZephran);
  CheckScreen("Zephran panel");
  Press(Child("ZephranLockInfoClose"));
  Press(Child("AttackBut"));
  CheckScreen("briefing");
  Press(Child("CancelBut"));
  Press(menu->RepublicBut);
  CheckScreen("republic");
  Press(menu->SelectVeskFighter);
  CheckScreen("Vesk panel");
  Press(Child("VeskLockInfoClose"));
  Press(menu->SelectRepY);
  CheckScreen("RepY panel");
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(platform::Vec2{1920, 1080}, platform::Vec2{1280, 720},
                                           platform::Vec2{2160, 1080}, platform::Vec2{2400, 1080},
                                           platform::Vec2{1024, 600}));

}  // namespace
