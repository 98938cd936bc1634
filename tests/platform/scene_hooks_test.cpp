#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "support/lcg.h"
#include "support/world_fixture.h"

using namespace platform;

namespace {

using testing_support::Lcg;

// Notes its id on each update and fixed update, then runs what the test gave it.
class Tick : public Component {
 public:
  Tick(std::vector<int>* updates, std::vector<int>* fixed, int id, uint8_t pausedFromBirth = 0)
      : updates_(updates), fixed_(fixed), id_(id) {
    PauseHook(pausedFromBirth);  // before it is attached: it joins its lists only on resuming
    OnMessage("Ping", [this] { ++pings; });
  }
  void Update() override {
    updates_->push_back(id_);
    if (duringUpdate) duringUpdate(*this);
  }
  void FixedUpdate() override { fixed_->push_back(id_); }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int id() const { return id_; }

  std::function<void(Tick&)> duringUpdate;
  int pings = 0, enables = 0, disables = 0;

 private:
  std::vector<int>* updates_;
  std::vector<int>* fixed_;
  int id_;
};

class SceneHooks : public testing_support::WorldTest {
 protected:
  SceneHooks() { world->time.fixedDeltaTime = 1.0f / 60.0f; }  // one fixed step a frame
  Tick* Add(GameObject* o, uint8_t pausedFromBirth = 0) {
    return o->AddComponent<Tick>(&updates, &fixed, nextId++, pausedFromBirth);
  }
  std::vector<int> updates, fixed;
  int nextId = 0;
};

// Pausing from inside a pass: what is taken out after the running component stays out, what is
// taken out before it has already run, and what is put back waits for the next pass, where it
// runs at its own place. Pausing is not disabling: enables, messages and timed calls go on.
TEST_F(SceneHooks, PauseInsideThePassAndRejoinInPlace) {
  std::vector<Tick*> t;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) t.push_back(Add(Make(name)));
  t[1]->PauseHook(kHookUpdate);
  Frames(1);
  EXPECT_EQ(updates, (std::vector<int>{0, 2, 3, 4, 5}));
  EXPECT_EQ(fixed, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "each hook is paused on its own";

  t[2]->duringUpdate = [&](Tick& self) {
    self.PauseHook(kHookUpdate);
    t[0]->PauseHook(kHookUpdate);   // has run already
    t[4]->PauseHook(kHookUpdate);   // would run after this one
    t[1]->ResumeHook(kHookUpdate);  // back from the next pass
    t[5]->PauseHook(kHookUpdate);   // out and back in one pass: runs in the next
    t[5]->ResumeHook(kHookUpdate);
    world->Destroy(t[3]->gameObject());
    self.duringUpdate = nullptr;
  };
  updates.clear();
  Frames(1);
  EXPECT_EQ(updates, (std::vector<int>{0, 2}));
  updates.clear();
  Frames(1);
  EXPECT_EQ(updates, (std::vector<int>{1, 5}));

  for (Tick* k : {t[4], t[0], t[2]}) k->ResumeHook(kHookUpdate);
  updates.clear();
  fixed.clear();
  Frames(1);
  EXPECT_EQ(updates, (std::vector<int>{0, 1, 2, 4, 5}));
  EXPECT_EQ(fixed, (std::vector<int>{0, 1, 2, 4, 5}));

  Tick* p = t[4];
  p->PauseHook(kHookUpdate | kHookFixedUpdate);
  p->Invoke("Ping", 0.01f);
  p->gameObject()->SendMessage("Ping");
  Frames(2);
  EXPECT_EQ(p->pings, 2);
  EXPECT_EQ(p->enables, 1);
  EXPECT_EQ(p->disables, 0);
  EXPECT_EQ(p->pausedHooks(), kHookUpdate | kHookFixedUpdate);
  p->SetEnabled(false);
  p->SetEnabled(true);
  EXPECT_EQ(p->pausedHooks(), kHookUpdate | kHookFixedUpdate) << "a disable and enable leave the pause be";
  updates.clear();
  Frames(1);
  EXPECT_EQ(updates, (std::vector<int>{0, 1, 2, 5}));
}

// Many components coming and going while others are paused, resumed, disabled, hidden, freed or
// pause themselves in their own update: each frame every hook runs exactly the ones that are
// running and not paused from it, in attach order, however the lists were squeezed meanwhile.
TEST_F(SceneHooks, PausesThroughChurnKeepAttachOrder) {
  struct Entry {
    Ref<Tick> tick;
    uint8_t paused = 0;  // what the test asked for
  };
  std::vector<Entry> all;  // attach order
  Lcg rng{777};
  auto pick = [&]() -> Entry& { return all[rng.Next(static_cast<uint32_t>(all.size()))]; };
  for (int frame = 0; frame < 300; ++frame) {
    for (int i = 0; i < 6; ++i) {
      GameObject* o = Make("o");
      const uint8_t fromBirth = rng.Next(6) == 0 ? kHookUpdate : 0;
      all.push_back({Add(o, fromBirth), fromBirth});
      if (rng.Next(4) == 0) all.push_back({Add(o), 0});  // a second one on the same object
    }
    for (int k = 0; k < 14; ++k) {
      Entry& e = pick();
      Tick* t = e.tick.Get();
      if (!t || t->destroyed()) continue;
      const uint8_t hook = rng.Next(3) == 0 ? kHookFixedUpdate : kHookUpdate;
      switch (rng.Next(9)) {
        case 0: case 1: case 2:
          t->PauseHook(hook);
          e.paused |= hook;
          break;
        case 3: case 4:
          t->ResumeHook(hook);
          e.paused &= ~hook;
          break;
        case 5: t->SetEnabled(!t->enabled()); break;
        case 6: t->gameObject()->SetActive(!t->gameObject()->activeSelf()); break;
        case 7: world->Destroy(t->gameObject()); break;
        case 8: world->Destroy(t); break;
      }
    }
    std::vector<int> wantUpdates, wantFixed;
    for (Entry& e : all) {
      Tick* t = e.tick.Get();
      if (!t || t->destroyed() || !t->isActiveAndEnabled()) continue;
      if (!(e.paused & kHookFixedUpdate)) wantFixed.push_back(t->id());
      if (e.paused & kHookUpdate) continue;
      wantUpdates.push_back(t->id());
      if (rng.Next(8) == 0) {
        t->duringUpdate = [](Tick& self) {
          self.PauseHook(kHookUpdate);
          self.duringUpdate = nullptr;
        };
        e.paused |= kHookUpdate;
      }
    }
    updates.clear();
    fixed.clear();
    Frames(1);
    const size_t count = world->objectCount();  // before objects() squeezes out the frees
    ASSERT_EQ(count, world->objects().size()) << "frame " << frame;
    ASSERT_EQ(updates, wantUpdates) << "frame " << frame;
    ASSERT_EQ(fixed, wantFixed) << "frame " << frame;
    for (const Entry& e : all) {
      if (Tick* t = e.tick.Get()) {
        ASSERT_EQ(t->pausedHooks(), e.paused) << "frame " << frame;
      }
    }
  }
}

// [SECTION] lists by type and deferred frees

class Sensor : public Component {};
class Radar : public Sensor {};
class Beacon : public Component {};

// Which lookup lists a component joins is worked out once per type: a list built after a type
// was first placed still takes the next ones of that type, and a type placed before still
// misses a list it does not belong to.
TEST_F(SceneHooks, TypeListsTakeEveryComponentOfTheirTypeWhenTheyWereBuilt) {
  Radar* r1 = Make("a")->AddComponent<Radar>();
  EXPECT_EQ(world->FindObjectsOfType<Radar>(), (std::vector<Radar*>{r1}));
  Radar* r2 = Make("b")->AddComponent<Radar>();
  Beacon* b1 = Make("c")->AddComponent<Beacon>();
  EXPECT_EQ(world->FindObjectsOfType<Sensor>(), (std::vector<Sensor*>{r1, r2}));
  Radar* r3 = Make("d")->AddComponent<Radar>();
  Beacon* b2 = Make("e")->AddComponent<Beacon>();
  EXPECT_EQ(world->FindObjectsOfType<Radar>(), (std::vector<Radar*>{r1, r2, r3}));
  EXPECT_EQ(world->FindObjectsOfType<Sensor>(), (std::vector<Sensor*>{r1, r2, r3}));
  EXPECT_EQ(world->FindObjectsOfType<Beacon>(), (std::vector<Beacon*>{b1, b2}));
  Sensor* s1 = Make("f")->AddComponent<Sensor>();
  EXPECT_EQ(world->FindObjectsOfType<Sensor>(), (std::vector<Sensor*>{r1, r2, r3, s1}));
  EXPECT_EQ(world->FindObjectsOfType<Radar>().size(), 3u);
}

// Destroys other objects from its own destroy hook, and frees them there and then.
class Chain : public Component {
 public:
  Chain(std::vector<std::string>* out, std::string label) : out_(out), label_(std::move(label)) {}
  void OnDestroy() override {
    out_->push_back(label_);
    for (const Ref<GameObject>& n : next) world()->Destroy(n.Get());
    if (flushNow) world()->FlushDestroys();
  }
  std::vector<Ref<GameObject>> next;
  bool flushNow = false;

 private:
  std::vector<std::string>* out_;
  std::string label_;
};

// A free may destroy more, and may flush from inside its hook while others of its batch wait:
// every object goes once, in order.
TEST_F(SceneHooks, FreesThatDestroyAndFlushFromTheirHooksFreeEachObjectOnce) {
  std::vector<std::string> freed;
  for (int round = 0; round < 3; ++round) {
    freed.clear();
    std::vector<Chain*> c;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"})
      c.push_back(Make(name)->AddComponent<Chain>(&freed, name));
    // a, b and c go in one batch; b frees d to h from its hook, where h queues i to k.
    for (size_t k = 3; k < 8; ++k) c[1]->next.emplace_back(c[k]->gameObject());
    c[1]->flushNow = true;
    for (size_t k = 8; k < 11; ++k) c[7]->next.emplace_back(c[k]->gameObject());
    c[0]->next.emplace_back(c[5]->gameObject());  // already on its way when b frees it
    for (size_t k : {0, 1, 2}) world->Destroy(c[k]->gameObject());
    Frames(1);
    EXPECT_EQ(freed, (std::vector<std::string>{"a", "b", "f", "d", "e", "g", "h", "i", "j", "k", "c"})) << "round " << round;
    const size_t count = world->objectCount();
    EXPECT_EQ(count, world->objects().size());
    EXPECT_EQ(count, 0u);
  }
}

// Names and tags of one length, more of them than the world keeps at hand, asked in turn as
// objects are made, renamed and retagged: every lookup agrees with a walk of the objects.
TEST_F(SceneHooks, NamesAndTagsOfOneLengthKeepTheirOwnLists) {
  const std::vector<std::string> words{"ab", "ba", "cd", "dc", "ef", "fe", "gh"};
  Lcg rng{777};
  std::vector<Ref<GameObject>> made;
  for (int i = 0; i < 400; ++i) {
    GameObject* o = Make(words[rng.Next(7)]);
    o->SetTag(words[rng.Next(7)]);
    made.emplace_back(o);
    if (GameObject* r = made[rng.Next(static_cast<uint32_t>(made.size()))].Get()) {
      if (rng.Next(2)) r->SetName(words[rng.Next(7)]);
      else r->SetTag(words[rng.Next(7)]);
    }
    if (i % 50 == 49) Frames(1);
  }
  for (const std::string& w : words) {
    std::vector<GameObject*> named, tagged;
    for (GameObject* o : world->objects()) {
      if (o->name() == w) named.push_back(o);
      if (o->CompareTag(w)) tagged.push_back(o);
    }
    EXPECT_EQ(world->FindAll(w), named) << w;
    // A retagged object joins the end of its new tag's list, so compare the tag's holders only.
    std::vector<GameObject*> found = world->FindGameObjectsWithTag(w);
    std::sort(found.begin(), found.end());
    std::sort(tagged.begin(), tagged.end());
    EXPECT_EQ(found, tagged) << w;
  }
}

}  // namespace
