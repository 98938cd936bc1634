#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/object_pool.h"
#include "platform/scene/world.h"
#include "support/lcg.h"
#include "support/world_fixture.h"

using namespace platform;

namespace {

using testing_support::Lcg;

// Notes its id on every update and fixed update.
class Tick : public Component {
 public:
  Tick(std::vector<int>* updates, std::vector<int>* fixed, int id) : updates_(updates), fixed_(fixed), id_(id) {}
  void Update() override { updates_->push_back(id_); }
  void FixedUpdate() override { fixed_->push_back(id_); }
  int id() const { return id_; }

 private:
  std::vector<int>* updates_;
  std::vector<int>* fixed_;
  int id_;
};

// Components of many sizes and one over-aligned, each filled with its own pattern.
template <size_t N, size_t Align = alignof(std::max_align_t)>
class alignas(Align) Sized : public Component {
 public:
  explicit Sized(uint8_t seed) : seed_(seed) {
    for (size_t i = 0; i < N; ++i) bytes_[i] = static_cast<uint8_t>(seed + i);
  }
  bool Intact() const {
    for (size_t i = 0; i < N; ++i)
      if (bytes_[i] != static_cast<uint8_t>(seed_ + i)) return false;
    return true;
  }

 private:
  uint8_t seed_;
  uint8_t bytes_[N];
};

class ObjectChurn : public testing_support::WorldTest {
 protected:
  std::vector<int> updates;
  std::vector<int> fixed;
  int nextId = 0;
};

// The library is process-wide: the recipe reaches the running test through these.
std::vector<int>* gUpdates = nullptr;
std::vector<int>* gFixed = nullptr;
int* gNextId = nullptr;

// Thousands of short-lived objects coming and going: each frame's hooks run in attach order over
// the survivors, and every lookup agrees with a walk of objects().
TEST_F(ObjectChurn, ShortLivedObjectsKeepHookOrderAndLookupsExact) {
  gUpdates = &updates;
  gFixed = &fixed;
  gNextId = &nextId;
  if (!templates::Has("churn_shot"))
    templates::Register("churn_shot", [](World& w) {
      GameObject* o = w.CreateGameObject("shot");
      o->SetTag("Bullet");
      o->AddComponent<Tick>(gUpdates, gFixed, (*gNextId)++);
      return o;
    });
  const std::vector<GameObject*> before = world->objects();
  struct Made {
    int id;
    Ref<GameObject> object;
  };
  std::vector<Made> made;  // creation order
  Lcg rng;
  for (int frame = 0; frame < 240; ++frame) {
    for (int i = 0; i < 12; ++i) {
      const bool shot = rng.Next(3) != 0;
      GameObject* o = shot ? world->Instantiate("churn_shot", {}, Quat::Identity()) : Make(i % 2 ? "craft" : "rock");
      if (!shot) {
        if (i % 4 == 1) o->SetTag("Enemy");
        o->AddComponent<Tick>(&updates, &fixed, nextId++);
      }
      made.push_back({o->GetComponent<Tick>()->id(), Ref<GameObject>(o)});
      const uint32_t fate = rng.Next(10);
      if (fate < 6) world->Destroy(o, 0.05f + static_cast<float>(rng.Next(100)) * 0.01f);
      else if (fate == 6) o->SetName("renamed");
    }
    // A few frees now, a hide and a show, from anywhere in the scene.
    for (int k = 0; k < 3 && !made.empty(); ++k)
      if (GameObject* o = made[rng.Next(static_cast<uint32_t>(made.size()))].object.Get()) world->Destroy(o);
    if (GameObject* o = made[rng.Next(static_cast<uint32_t>(made.size()))].object.Get()) o->SetActive(!o->activeSelf());

    updates.clear();
    fixed.clear();
    Frames(1);
    // Every live, active object made before this frame updated once, in creation order (the ones
    // freed at this frame's safe points still ran this frame, so compare against the survivors).
    std::vector<int> expected;
    for (const Made& m : made)
      if (GameObject* o = m.object.Get(); o && o->activeInHierarchy()) expected.push_back(m.id);
    std::vector<int> ran;
    for (int id : updates)
      if (std::find(expected.begin(), expected.end(), id) != expected.end()) ran.push_back(id);
    ASSERT_EQ(ran, expected) << "frame " << frame;

    std::vector<GameObject*> walk = before;
    for (const Made& m : made)
      if (GameObject* o = m.object.Get()) walk.push_back(o);
    ASSERT_EQ(world->objects(), walk) << "frame " << frame;
    for (const char* tag : {"Bullet", "Enemy", "Untagged"}) {
      std::vector<GameObject*> want;
      for (GameObject* o : walk)
        if (o->activeInHierarchy() && o->CompareTag(tag)) want.push_back(o);
      ASSERT_EQ(world->FindGameObjectsWithTag(tag), want) << tag << " frame " << frame;
      ASSERT_EQ(world->FindWithTag(tag), want.empty() ? nullptr : want.front()) << tag;
    }
    for (const char* name : {"churn_shot(Clone)", "craft", "rock", "renamed", "shot"}) {
      std::vector<GameObject*> want;
      for (GameObject* o : walk)
        if (o->activeInHierarchy() && o->name() == name) want.push_back(o);
      ASSERT_EQ(world->FindAll(name), want) << name << " frame " << frame;
      ASSERT_EQ(world->Find(name), want.empty() ? nullptr : want.front()) << name;
    }
    std::vector<Tick*> ticks;
    for (GameObject* o : walk)
      if (Tick* t = o->GetComponent<Tick>(); t && o->activeInHierarchy()) ticks.push_back(t);
    ASSERT_EQ(world->FindObjectsOfType<Tick>(), ticks) << "frame " << frame;
  }
  EXPECT_GT(nextId, 2500);
}

// A freed object's slot and memory go to the next one made; handles to the old one stay missing,
// and objects of many sizes never overlap.
TEST_F(ObjectChurn, ReusedSlotsAndMemoryNeverReviveOldRefs) {
  const size_t blocksBefore = detail::PoolLiveBlocks();
  std::vector<Ref<GameObject>> oldObjects;
  std::vector<Ref<Component>> oldComponents;
  std::vector<Handle> oldHandles;
  for (int round = 0; round < 50; ++round) {
    std::vector<GameObject*> objs;
    std::vector<Component*> parts;
    for (int i = 0; i < 20; ++i) {
      GameObject* o = Make("o");
      const auto seed = static_cast<uint8_t>(round * 20 + i);
      switch ((round + i) % 5) {
        case 0: parts.push_back(o->AddComponent<Sized<1>>(seed)); break;
        case 1: parts.push_back(o->AddComponent<Sized<40>>(seed)); break;
        case 2: parts.push_back(o->AddComponent<Sized<200>>(seed)); break;
        case 3: parts.push_back(o->AddComponent<Sized<3000>>(seed)); break;
        default: parts.push_back(o->AddComponent<Sized<24, 64>>(seed)); break;
      }
      if ((round + i) % 5 == 4) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(parts.back()) % 64, 0u);
      }
      objs.push_back(o);
    }
    for (const Ref<GameObject>& r : oldObjects) ASSERT_FALSE(r) << "round " << round;
    for (const Ref<Component>& r : oldComponents) ASSERT_FALSE(r) << "round " << round;
    for (GameObject* o : objs)
      for (Handle h : oldHandles) ASSERT_FALSE(o->handle() == h);
    for (size_t i = 0; i < parts.size(); ++i) {
      const int kind = (round + static_cast<int>(i)) % 5;
      const bool intact = kind == 0   ? static_cast<Sized<1>*>(parts[i])->Intact()
                          : kind == 1 ? static_cast<Sized<40>*>(parts[i])->Intact()
                          : kind == 2 ? static_cast<Sized<200>*>(parts[i])->Intact()
                          : kind == 3 ? static_cast<Sized<3000>*>(parts[i])->Intact()
                                      : static_cast<Sized<24, 64>*>(parts[i])->Intact();
      ASSERT_TRUE(intact) << "round " << round << " part " << i;
    }
    oldObjects.clear();
    oldComponents.clear();
    oldHandles.clear();
    for (size_t i = 0; i < objs.size(); ++i) {
      oldObjects.emplace_back(objs[i]);
      oldComponents.emplace_back(parts[i]);
      oldHandles.push_back(objs[i]->handle());
      world->Destroy(objs[i]);
    }
    world->FlushDestroys();
  }
  for (const Ref<GameObject>& r : oldObjects) EXPECT_FALSE(r);
  EXPECT_EQ(detail::PoolLiveBlocks(), blocksBefore);
}

// A volley's worth alive at once fills several slabs of each class: every block of an
// over-aligned type stays on its line, and none overlaps another.
TEST_F(ObjectChurn, ManyLiveObjectsSpanSlabsAlignedAndApart) {
  const size_t blocksBefore = detail::PoolLiveBlocks();
  std::vector<GameObject*> objs;
  std::vector<Component*> parts;
  for (int i = 0; i < 1500; ++i) {
    GameObject* o = Make("o");
    const auto seed = static_cast<uint8_t>(i);
    parts.push_back(i % 2 ? static_cast<Component*>(o->AddComponent<Sized<24, 64>>(seed))
                          : static_cast<Component*>(o->AddComponent<Sized<200>>(seed)));
    objs.push_back(o);
    if (i % 2) {
      ASSERT_EQ(reinterpret_cast<uintptr_t>(parts.back()) % 64, 0u) << "part " << i;
    }
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool intact = i % 2 ? static_cast<Sized<24, 64>*>(parts[i])->Intact() : static_cast<Sized<200>*>(parts[i])->Intact();
    ASSERT_TRUE(intact) << "part " << i;
  }
  for (GameObject* o : objs) world->Destroy(o);
  world->FlushDestroys();
  EXPECT_EQ(detail::PoolLiveBlocks(), blocksBefore);
}

// Answers "T" by noting its id and the frame; some ask again at once from inside the call.
class Caller : public Component {
 public:
  Caller(std::vector<std::tuple<int, int>>* calls, int id, bool again) : calls_(calls), id_(id), again_(again) {
    OnMessage("T", [this] {
      calls_->emplace_back(id_, static_cast<int>(time().frameCount));
      if (again_) {
        again_ = false;
        Invoke("T", 0.0f);
      }
    });
  }

 private:
  std::vector<std::tuple<int, int>>* calls_;
  int id_;
  bool again_;
};

// A timed call a test expects: when it falls due, the order it was asked for in, who answers.
struct Expect {
  float due;
  int seq;
  int id;
};

// The ids of the calls due by `until`, in due order, ties in the order they were asked for.
std::vector<int> InDueOrder(std::vector<Expect> expected, float until) {
  std::sort(expected.begin(), expected.end(),
            [](const Expect& a, const Expect& b) { return std::tie(a.due, a.seq) < std::tie(b.due, b.seq); });
  std::vector<int> ids;
  for (const Expect& e : expected)
    if (e.due <= until) ids.push_back(e.id);
  return ids;
}

// Thousands of pending timed calls and delayed destroys: the due ones run in due order (ties in
// the order they were asked for), cancelled ones never, and calls asked for from a call wait a frame.
TEST_F(ObjectChurn, ThousandsOfTimedCallsRunInDueOrder) {
  std::vector<std::tuple<int, int>> calls;
  std::vector<Expect> expected;
  std::vector<Ref<GameObject>> doomed;
  std::vector<float> doomedDue;
  Lcg rng;
  int seq = 0;
  // A pile of far-off calls, all cancelled: they must not hold up or leak into anything.
  for (int i = 0; i < 1500; ++i) {
    Caller* t = Make("far")->AddComponent<Caller>(&calls, -1, false);
    t->Invoke("T", 1000.0f + static_cast<float>(i));
    t->CancelInvoke();
    ++seq;
  }
  Frames(1);
  for (int i = 0; i < 3000; ++i) {
    GameObject* o = Make("t");
    Caller* t = o->AddComponent<Caller>(&calls, i, i % 97 == 0);
    const float delay = static_cast<float>(rng.Next(40)) * 0.025f;  // many share a due time
    const float due = world->time.time + delay;
    if (i % 3 == 2) {
      world->Destroy(o, delay + 0.01f);
      doomed.emplace_back(o);
      doomedDue.push_back(world->time.time + delay + 0.01f);
      ++seq;
      continue;
    }
    t->Invoke("T", delay);
    ++seq;
    if (i % 7 == 3) t->CancelInvoke("T");
    else expected.push_back({due, seq, i});
  }
  host->RunSeconds(1.5f);

  std::vector<int> order;
  std::vector<int> again;
  for (const auto& [id, frame] : calls) {
    if (std::count(order.begin(), order.end(), id)) again.push_back(id);
    else order.push_back(id);
  }
  const std::vector<int> want = InDueOrder(expected, std::numeric_limits<float>::infinity());
  EXPECT_EQ(order, want);
  std::vector<int> askedAgain;
  for (int id : want)
    if (id % 97 == 0) askedAgain.push_back(id);
  std::sort(again.begin(), again.end());
  std::sort(askedAgain.begin(), askedAgain.end());
  EXPECT_EQ(again, askedAgain);
  for (int id : askedAgain) {
    std::vector<int> frames;
    for (const auto& [i, f] : calls)
      if (i == id) frames.push_back(f);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_GT(frames[1], frames[0]) << "a call asked for from a call waits for the next frame";
  }
  for (const Ref<GameObject>& r : doomed) EXPECT_FALSE(r);

  // The cancelled far-off ones are gone for good; a new call still runs.
  for (GameObject* o : world->FindAll("far")) EXPECT_FALSE(o->GetComponent<Caller>()->IsInvoking("T"));
  Caller* late = Make("late")->AddComponent<Caller>(&calls, 9999, false);
  late->Invoke("T", 0.1f);
  EXPECT_TRUE(late->IsInvoking("T"));
  calls.clear();
  host->RunSeconds(0.2f);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(late->IsInvoking("T"));
}

// Calls asked for frame after frame with one delay (a battle's bolts) fall due in the order they
// were asked for; shorter, longer and repeating calls among them must still run in due order.
TEST_F(ObjectChurn, CallsOfOneDelayInterleaveWithOthersInDueOrder) {
  std::vector<std::tuple<int, int>> calls;
  std::vector<Expect> expected;
  int seq = 0;
  const float end = 2.0f;
  auto ask = [&](int id, float delay) {
    Make("t")->AddComponent<Caller>(&calls, id, false)->Invoke("T", delay);
    expected.push_back({world->time.time + delay, ++seq, id});
  };
  // A repeating call: each round comes due on the same ask, interval after the last.
  Caller* ticker = Make("tick")->AddComponent<Caller>(&calls, -1, false);
  ticker->InvokeRepeating("T", 0.05f, 0.05f);
  ++seq;
  for (float due = world->time.time + 0.05f; due < end + 1.0f; due += 0.05f) expected.push_back({due, seq, -1});
  for (int frame = 0; frame < 60; ++frame) {
    ask(frame, 0.5f);
    if (frame % 3 == 0) ask(1000 + frame, 0.1f + static_cast<float>(frame % 5) * 0.03f);
    if (frame % 7 == 0) ask(2000 + frame, 0.8f);
    if (frame % 11 == 0) ask(3000 + frame, 0.5f);  // the same due time as that frame's bolt, asked after it
    Frames(1);
  }
  while (world->time.time < end) Frames(1);
  ticker->CancelInvoke();
  const std::vector<int> want = InDueOrder(expected, world->time.time);
  std::vector<int> order;
  for (const auto& [id, frame] : calls) order.push_back(id);
  EXPECT_EQ(order, want);
}

}  // namespace
