/*
 * Exercises a scene world through a test fixture: its objects, components, transforms, messages,
 * scenes, templates, interface passes and input. The fixture supplies the world, the host that
 * feeds input, the log record, and the helpers that make objects and run frames. Many tests hold a
 * fast answer (by name, tag, type or world pose) against a plain walk written here, so the walk
 * defines what is right. Destroying takes two steps that the tests tell apart: lookups drop the
 * object or component at once, while handles to it empty after a frame has run. The randomised
 * tests use fixed seeds and put the round in their messages, so a failure can be found again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/scene/world.h"
#include "support/world_fixture.h"

using namespace platform;

namespace {

// Records what reaches it, so a test can tell who got a message and what it carried. Handlers are
// registered in the constructor, so a message sent right after AddComponent is already answered.
class Listener : public Component {
 public:
  Listener() {
    OnMessage("Shield_Gone", [this] { ++gone; });
    // get_if gives null when the argument holds something other than an int, so such a Hit leaves
    // the sum as it was instead of throwing.
    OnMessage("Hit", [this](const MessageArg& a) { if (auto* v = std::get_if<int>(&a)) hits += *v; });
  }
  int gone = 0, hits = 0;
};
// Registers no handlers; among listeners it checks that a component with no answer doesn't stop a
// broadcast, and in the type lookups it is the type nobody holds.
class Deaf : public Component {};

using Objects = testing_support::WorldTest;

TEST_F(Objects, LookupsSeeActiveObjectsOnly) {
  GameObject* a = Make("Korvane");
  a->SetTag("Player");
  GameObject* b = Make("Drekk(Clone)");
  b->SetTag("Enemy");
  // Both clones share name, tag and component type, so once one is hidden, a right answer can't
  // come from the other by accident.
  b->AddComponent<Listener>();
  GameObject* c = Make("Drekk(Clone)");
  c->SetTag("Enemy");
  c->AddComponent<Listener>();
  EXPECT_EQ(world->Find("Korvane"), a);
  EXPECT_EQ(world->FindGameObjectsWithTag("Enemy").size(), 2u);
  EXPECT_EQ(world->FindObjectsOfType<Listener>().size(), 2u);
  b->SetActive(false);
  // Hiding b needs no frame to take effect: the very next lookups by tag and by type must pass
  // over it, although it was made before c.
  EXPECT_EQ(world->FindGameObjectsWithTag("Enemy"), std::vector<GameObject*>{c});
  EXPECT_EQ(world->FindObjectOfType<Listener>(), c->GetComponent<Listener>());
  EXPECT_EQ(world->Find("nobody"), nullptr);
  EXPECT_EQ(world->FindWithTag("nothing"), nullptr);
}

TEST_F(Objects, BroadcastReachesObjectAndDescendantsThatAnswer) {
  GameObject* ship = Make("ship");
  GameObject* part = world->CreateGameObject("part", ship->transform());
  GameObject* deep = world->CreateGameObject("deep", part->transform());
  GameObject* other = Make("other");
  auto* l1 = ship->AddComponent<Listener>();
  auto* l2 = part->AddComponent<Listener>();
  auto* l3 = deep->AddComponent<Listener>();
  auto* l4 = deep->AddComponent<Listener>();
  // Sits on the same object as two listeners, so the broadcast meets both kinds of component
  // there.
  deep->AddComponent<Deaf>();
  auto* lo = other->AddComponent<Listener>();
  ship->BroadcastMessage("Shield_Gone");
  // Nobody registered this message. It must change no counter and raise no error.
  ship->BroadcastMessage("No_Such_Message");
  part->SendMessage("Hit", 3);
  // One each from ship and part and two from deep make 4: every listener on an object answers, not
  // just the first.
  EXPECT_EQ(l1->gone + l2->gone + l3->gone + l4->gone, 4);
  EXPECT_EQ(lo->gone, 0);
  EXPECT_EQ(l2->hits, 3);
  EXPECT_EQ(l3->hits, 0) << "SendMessage stays on one object";
}

// A quarter turn about y takes local +z to world +x, so the child's (0, 0, 5) becomes (5, 0, 0),
// and the parent's (10, 0, 0) brings it to x = 15. The checks allow 1e-4 because the rotation is
// worked out in floating point.
TEST_F(Objects, TransformHierarchyKeepsWorldPose) {
  GameObject* p = Make("p");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetRotation(Quat::Euler(0, 90, 0));
  GameObject* c = world->CreateGameObject("c", p->transform());
  c->transform()->SetLocalPosition({0, 0, 5});
  Vec3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 15, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  // Passing true keeps the world pose, so the local pose has to be recomputed: the child stays at
  // x = 15 facing +x with no parent. Attaching it again the same way must bring back the local z
  // of 5.
  c->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(c->transform()->position().x, 15, 1e-4);
  EXPECT_NEAR(c->transform()->forward().x, 1, 1e-4);
  c->transform()->SetParent(p->transform(), true);
  EXPECT_NEAR(c->transform()->localPosition().z, 5, 1e-4);
  EXPECT_EQ(p->transform()->Find("c"), c->transform());
  p->transform()->SetParent(c->transform());  // a cycle is refused
  // c is a child of p at this point, so taking c as parent would close a loop; p must remain a
  // root.
  EXPECT_EQ(p->transform()->parent(), nullptr);
}

TEST_F(Objects, TemplatesInstantiateAsClonesAndAwakeWithTheirTree) {
  struct Seer : Component {
    // Looks for the child during Awake itself, because a check made after Instantiate returns
    // would find the gun whenever Awake had run.
    void Awake() override { sawChild = transform()->Find("gun") != nullptr; }
    bool sawChild = false;
  };
  templates::Register("testship", [](World& w) {
    GameObject* root = w.CreateGameObject("testship");
    // The component goes on before the child exists. If AddComponent ran Awake straight away
    // inside a template, sawChild would stay false.
    root->AddComponent<Seer>();
    w.CreateGameObject("gun", root->transform());
    return root;
  });
  GameObject* s = world->Instantiate("testship", {1, 2, 3}, Quat::Euler(0, 45, 0));
  ASSERT_NE(s, nullptr);
  // The template names its root plain "testship"; the suffix comes from Instantiate.
  EXPECT_EQ(s->name(), "testship(Clone)");
  EXPECT_EQ(s->transform()->position(), Vec3(1, 2, 3));
  EXPECT_TRUE(s->GetComponent<Seer>()->sawChild) << "awake waits for the whole tree";
  EXPECT_EQ(world->Instantiate("no_such_template", {}, {}), nullptr);
  // Asked a second time on purpose: both calls return null, yet the log below must hold the
  // message once, so repeated misses don't flood it.
  EXPECT_EQ(world->Instantiate("no_such_template", {}, {}), nullptr);
  EXPECT_EQ(logs.Count("Missing template: no_such_template"), 1);
}

// Holds its value outside any world, so replacing a scene's objects has no hold on it.
struct RecordStatics {
  static inline int kept = 0;
};

TEST_F(Objects, SceneLoadReplacesEveryObjectButStaticsSurvive) {
  scenes::Register("a", {{}, [](World& w) { w.CreateGameObject("fromA"); }});
  int prepared = 0;
  // The three steps run before the scene is built and count themselves in a local by reference, so
  // this load has to finish within the test.
  scenes::Register("b", {{[&] { ++prepared; }, [&] { ++prepared; }, [&] { ++prepared; }},
                         [](World& w) { w.CreateGameObject("fromB"); }});
  ASSERT_TRUE(world->LoadSceneNow("a"));
  // A handle rather than a raw pointer, since the object is freed by the next load: the handle
  // then tests false, where a pointer would dangle.
  Ref<GameObject> a(world->Find("fromA"));
  ASSERT_TRUE(a);
  RecordStatics::kept = 42;
  auto load = world->LoadSceneAsync("b");
  std::vector<float> progress;
  // Ten frames is a cap: a load that never ends fails the assertion after the loop instead of
  // hanging the test.
  for (int i = 0; i < 10 && !load->isDone; ++i) {
    Frames(1);
    progress.push_back(load->progress);
  }
  ASSERT_TRUE(load->isDone);
  EXPECT_EQ(prepared, 3);
  // Four samples mean the load was still unfinished after three frames, so the steps can't all
  // have run in one.
  EXPECT_GE(progress.size(), 4u) << "the load spreads over frames";
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FALSE(a);
  EXPECT_NE(world->Find("fromB"), nullptr);
  EXPECT_EQ(world->activeScene(), "b");
  EXPECT_EQ(RecordStatics::kept, 42);
  // Unlike LoadSceneNow, whose result is checked straight away, this load is given a frame before
  // the checks.
  world->LoadScene("a");
  Frames(1);
  EXPECT_EQ(world->Find("fromB"), nullptr);
  EXPECT_NE(world->Find("fromA"), nullptr);
}

// Counts its clicks and how many interface passes it saw.
class Clicker : public Component {
 public:
  // Runs once per interface pass, not once per frame. Button both draws and reports, returning
  // true in the pass where a click completes, so clicks counts completed clicks even when a frame
  // has several passes.
  void OnGUI() override {
    ++passes;
    if (world()->gui.Button({100, 100, 200, 80}, "Main menu")) ++clicks;
    world()->gui.Label({0, 0, 300, 40}, "Score 120");
  }
  int passes = 0, clicks = 0;
};

// The button covers x from 100 to 300 and y from 100 to 180, so (150, 120), (160, 130) and (120,
// 110) are inside and (900, 500) is outside. A click needs the press and the release both inside.
TEST_F(Objects, ButtonClicksOncePerPressAndReleaseInside) {
  Clicker* c = Make("ui")->AddComponent<Clicker>();
  Frames(1);
  EXPECT_TRUE(world->gui.drawList().HasText("Main menu"));
  EXPECT_TRUE(world->gui.drawList().HasText("Score 120"));
  host->PointerDown({150, 120});
  Frames(1);
  EXPECT_EQ(c->clicks, 0);
  host->PointerUp({160, 130});
  // Read after the release is sent but before the frame runs, so the difference counts that
  // frame's passes alone: one for the release and one for the repaint.
  int before = c->passes;
  Frames(1);
  EXPECT_EQ(c->clicks, 1);
  EXPECT_EQ(c->passes - before, 2) << "the release event gets its own pass before the repaint";
  // Idle frames repeat the interface passes; the click already reported must not be reported
  // again.
  Frames(3);
  EXPECT_EQ(c->clicks, 1);
  host->PointerDown({150, 120});  // press inside, release outside: no click
  Frames(1);
  host->PointerUp({900, 500});
  Frames(1);
  host->PointerDown({900, 500});  // press outside, release inside: no click
  Frames(1);
  host->PointerUp({150, 120});
  Frames(1);
  EXPECT_EQ(c->clicks, 1);
  // No frame is run here before the check, so Tap itself has to carry the press and release
  // through.
  host->Tap({120, 110});
  EXPECT_EQ(c->clicks, 2);
}

TEST_F(Objects, InputEdgesLastOneFrame) {
  // Adds each bool to an int, so every counter is the number of frames in which that query was
  // true.
  struct Reader : Component {
    void Update() override {
      downs += input().GetButtonDown("XBox_A");
      helds += input().GetButton("XBox_A");
      ups += input().GetButtonUp("XBox_A");
      keyDowns += input().GetKeyDown(Key::Escape);
    }
    int downs = 0, helds = 0, ups = 0, keyDowns = 0;
  };
  Reader* r = Make("r")->AddComponent<Reader>();
  // One frame with nothing pressed, so the reader is already updating when the first edge arrives.
  Frames(1);
  host->input().SetButton("XBox_A", true);
  host->input().SetKey(Key::Escape, true);
  // The button is held for three frames: the press edge shows in the first, and the held state in
  // all three, giving downs = 1 and helds = 3.
  Frames(3);
  host->input().SetButton("XBox_A", false);
  // The release edge shows in the first of these two frames and is gone in the second. Escape is
  // still down, and its press must stay counted once over all five frames.
  Frames(2);
  EXPECT_EQ(r->downs, 1);
  EXPECT_EQ(r->helds, 3);
  EXPECT_EQ(r->ups, 1);
  EXPECT_EQ(r->keyDowns, 1);
  // An axis nobody defined reads as zero rather than failing.
  EXPECT_EQ(host->input().GetAxis("Unknown"), 0.0f);
}

TEST_F(Objects, NoLeaksAfterWorldTeardown) {
  // The fixture has its own world with live objects, so the test compares with this starting count
  // and not with zero.
  int before = Object::LiveCount();
  {
    // Scoped by the braces, so the world and its hundred parent and child pairs are torn down
    // before the last count.
    World w(3);
    for (int i = 0; i < 100; ++i) {
      GameObject* o = w.CreateGameObject("o");
      w.CreateGameObject("c", o->transform())->AddComponent<Listener>();
    }
    EXPECT_GT(Object::LiveCount(), before);
  }
  EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace

namespace {

TEST_F(Objects, TagLookupsFollowRetaggingAndFrees) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  a->SetTag("Enemy");
  b->SetTag("Enemy");
  EXPECT_EQ(world->FindGameObjectsWithTag("Enemy").size(), 2u);
  // Retagging has to take the object out of its old tag's answers as well as put it into the new
  // one's.
  a->SetTag("Player");
  EXPECT_EQ(world->FindGameObjectsWithTag("Enemy"), std::vector<GameObject*>{b});
  EXPECT_EQ(world->FindWithTag("Player"), a);
  world->Destroy(b);
  Frames(1);
  EXPECT_TRUE(world->FindGameObjectsWithTag("Enemy").empty());
  // Made after b was freed, so it may land in the same memory; the tag must list the new object
  // and nothing left over from b.
  GameObject* c = Make("c");
  c->SetTag("Enemy");
  Frames(1);
  EXPECT_EQ(world->FindWithTag("Enemy"), c);
  EXPECT_EQ(world->FindWithTag("Untagged"), nullptr);
}

// Lookups by type answer as a walk of the objects in creation order would, whatever order the
// components came in, however the world changes after the first question.
class Radar : public Component {};
class LongRadar : public Radar {};

TEST_F(Objects, TypeLookupsFollowObjectOrderSubclassesAndChanges) {
  GameObject* first = Make("first");
  GameObject* second = Make("second");
  Radar* onSecond = second->AddComponent<Radar>();
  EXPECT_EQ(world->FindObjectOfType<Radar>(), onSecond);
  EXPECT_EQ(world->FindObjectOfType<LongRadar>(), nullptr);

  // Attached later, but its object is older: it comes first.
  LongRadar* onFirst = first->AddComponent<LongRadar>();
  Radar* alsoOnFirst = first->AddComponent<Radar>();
  EXPECT_EQ(world->FindObjectOfType<Radar>(), onFirst);
  EXPECT_EQ(world->FindObjectOfType<LongRadar>(), onFirst);
  EXPECT_EQ(world->FindObjectsOfType<Radar>(), (std::vector<Radar*>{onFirst, alsoOnFirst, onSecond}));
  // Asking for the base type gives the first component attached that fits, here the subclass
  // instance.
  EXPECT_EQ(first->GetComponent<Radar>(), onFirst);
  EXPECT_EQ(first->GetComponents<LongRadar>(), std::vector<LongRadar*>{onFirst});
  EXPECT_EQ(second->GetComponent<LongRadar>(), nullptr) << "a Radar is no LongRadar";
  EXPECT_EQ(second->GetComponent<Deaf>(), nullptr);

  world->Destroy(onFirst);
  EXPECT_EQ(world->FindObjectOfType<Radar>(), alsoOnFirst) << "marked components drop out at once";
  first->SetActive(false);
  EXPECT_EQ(world->FindObjectOfType<Radar>(), onSecond);
  Frames(1);
  // onFirst was freed while its object was hidden. Switching the object on again must bring back
  // alsoOnFirst but not the freed component.
  first->SetActive(true);
  EXPECT_EQ(world->FindObjectsOfType<Radar>(), (std::vector<Radar*>{alsoOnFirst, onSecond}));
  EXPECT_EQ(world->FindObjectOfType<LongRadar>(), nullptr);

  // Frees the oldest object and then adds a new one, so the type lookups must both drop entries
  // and append at the end in object order.
  world->Destroy(first);
  Frames(1);
  GameObject* third = Make("third");
  LongRadar* onThird = third->AddComponent<LongRadar>();
  EXPECT_EQ(world->FindObjectsOfType<Radar>(), (std::vector<Radar*>{onSecond, onThird}));
  EXPECT_EQ(world->FindObjectOfType<LongRadar>(), onThird);
  EXPECT_EQ(world->FindObjectOfType<Transform>(), second->transform()) << "every object has a transform";
}

}  // namespace

namespace {

// The name lookups answer exactly as a walk of objects() would: the first active, live holder in
// creation order, whatever renames, hides, destroys and frees happened in between.
std::vector<GameObject*> WalkNamed(const World& w, const std::vector<std::string>& names) {
  // Names are tested for membership, so an object is listed once even if its name is given twice,
  // and objects matching different names stay in creation order.
  std::vector<GameObject*> out;
  for (GameObject* o : w.objects())
    if (o->activeInHierarchy() && !o->destroyRequested() && std::find(names.begin(), names.end(), o->name()) != names.end())
      out.push_back(o);
  return out;
}

TEST_F(Objects, NameLookupsMatchAWalkOfTheObjectsThroughRenamesHidesAndDestroys) {
  const std::vector<std::string> names{"Drekk(Clone)", "Korvane", "NameProbe", "NameProbe(Clone)"};
  templates::Register("NameProbe", [](World& w) {
    GameObject* root = w.CreateGameObject("NameProbe");
    w.CreateGameObject("NameProbe", root->transform());  // a child with the template's name keeps the template's name
    return root;
  });
  // The integer Range leaves out its upper bound, which is why it can index a vector by size; op
  // below therefore runs from 0 to 6, with 6 as the default case.
  Random pick(7);
  std::vector<Ref<GameObject>> made;
  for (int round = 0; round < 600; ++round) {
    const int op = pick.Range(0, 7);
    // Freed objects keep their place in made as empty handles, so Get may give null; the cases
    // that use the object check for it.
    GameObject* some = made.empty() ? nullptr : made[static_cast<size_t>(pick.Range(0, static_cast<int>(made.size())))].Get();
    switch (op) {
      // Draws from the first three names, so the fourth, a clone name, arises through Instantiate
      // or a rename.
      case 0: made.emplace_back(Make(names[static_cast<size_t>(pick.Range(0, 3))])); break;
      case 1: made.emplace_back(world->Instantiate("NameProbe", Vec3{}, Quat{})); break;
      case 2: if (some) some->SetName(names[static_cast<size_t>(pick.Range(0, 4))]); break;
      case 3: if (some) some->SetActive(!some->activeSelf()); break;
      // Marks without running a frame. The free comes with a later op 6, so the rounds between
      // check lookups while marked objects are still in the world.
      case 4: if (some) world->Destroy(some); break;
      case 5: if (some && pick.Range(0, 4) == 0) some->transform()->SetParent(nullptr, false); break;
      default: Frames(1); break;
    }
    for (const std::string& n : names) {
      const std::vector<GameObject*> walk = WalkNamed(*world, {n});
      ASSERT_EQ(world->Find(n), walk.empty() ? nullptr : walk.front()) << n << " after round " << round;
      ASSERT_EQ(world->FindAll(n), walk) << n << " after round " << round;
    }
    // The repeated name must not double its holders, and the result must be one list in creation
    // order, not one list per name.
    ASSERT_EQ(world->FindAll({"Korvane", "NameProbe(Clone)", "Korvane"}), WalkNamed(*world, {"Korvane", "NameProbe(Clone)"}));
  }
}

TEST_F(Objects, RenamedOlderObjectIsFoundBeforeNewerHoldersOfTheName) {
  GameObject* old = Make("Wreck");
  GameObject* newer = Make("Drekk(Clone)");
  EXPECT_EQ(world->Find("Drekk(Clone)"), newer);
  // The older object takes the name last but was created first, so it must come ahead: order
  // follows creation, not when a name was given.
  old->SetName("Drekk(Clone)");
  EXPECT_EQ(world->Find("Drekk(Clone)"), old);
  EXPECT_EQ(world->Find("Wreck"), nullptr);
  world->Destroy(old);
  EXPECT_EQ(world->Find("Drekk(Clone)"), newer) << "a destroy hides the object before it is freed";
  Frames(1);
  EXPECT_EQ(world->FindAll("Drekk(Clone)"), std::vector<GameObject*>{newer});
}

}  // namespace

namespace {

// World poses of nested parts are remembered between moves; whatever moves, reparents or is
// freed, a part answers exactly what a fresh walk up its parents works out.
Vec3 WalkedPosition(const Transform* t) {
  Vec3 p = t->localPosition();
  for (const Transform* up = t->parent(); up; up = up->parent())
    p = up->localPosition() + up->localRotation() * Vec3::Scale(up->localScale(), p);
  return p;
}

// The parent's rotation stands on the left because quaternion products don't commute; scale takes
// no part.
Quat WalkedRotation(const Transform* t) {
  return t->parent() ? WalkedRotation(t->parent()) * t->localRotation() : t->localRotation();
}

TEST_F(Objects, NestedPosesFollowEveryMoveOfTheirParents) {
  Random pick(11);
  std::vector<Ref<GameObject>> parts;
  for (int i = 0; i < 8; ++i) {
    // Each part after the first hangs under one made earlier, so the eight form a single random
    // tree with part 0 as its root.
    GameObject* parent = i == 0 ? nullptr : parts[static_cast<size_t>(pick.Range(0, i))].Get();
    parts.emplace_back(world->CreateGameObject("part", parent ? parent->transform() : nullptr));
  }
  // May return null, because a freed part leaves an empty handle behind. As a parent, null means a
  // root.
  auto any = [&]() -> Transform* {
    GameObject* o = parts[static_cast<size_t>(pick.Range(0, static_cast<int>(parts.size())))].Get();
    return o ? o->transform() : nullptr;
  };
  // Braces evaluate their values from left to right, so x, y and z take their random numbers in a
  // fixed order; ordinary call arguments promise no such order.
  auto vec = [&] { return Vec3{pick.Range(-50.0f, 50.0f), pick.Range(-50.0f, 50.0f), pick.Range(-50.0f, 50.0f)}; };
  for (int round = 0; round < 800; ++round) {
    Transform* t = any();
    if (!t) continue;
    switch (pick.Range(0, 11)) {
      case 0: t->SetLocalPosition(vec()); break;
      case 1: t->SetLocalRotation(pick.Rotation()); break;
      // Kept between 0.5 and 2 so no scale is zero: setting a world position under a parent has to
      // undo the parent's scale.
      case 2: t->SetLocalScale(Vec3{pick.Range(0.5f, 2.0f), pick.Range(0.5f, 2.0f), pick.Range(0.5f, 2.0f)}); break;
      case 3: t->SetPosition(vec()); break;
      case 4: t->SetRotation(pick.Rotation()); break;
      case 5: t->Rotate(vec(), pick.Range(0, 2) == 0 ? Space::Self : Space::World); break;
      case 6: t->Translate(vec(), pick.Range(0, 2) == 0 ? Space::Self : Space::World); break;
      case 7: t->LookAt(vec()); break;
      case 8: t->SetLocalEulerAngles(vec()); break;
      case 9: {
        Transform* to = any();
        // The chosen parent may be null, or may lie below t, in which case the move would form a
        // cycle and is refused. Half of the calls keep the world pose and half keep the local one.
        t->SetParent(to == t ? nullptr : to, pick.Range(0, 2) == 0);
        break;
      }
      default:
        // Reached for one value in eleven and passed one time in eight, so destroys stay rare and
        // the tree lasts long enough to be moved about.
        if (pick.Range(0, 8) == 0) {
          world->Destroy(t->gameObject());
          // Frees the destroyed part before a new parent is drawn, so any gives null for it and
          // not an object about to go.
          Frames(1);
          parts.emplace_back(world->CreateGameObject("part", any()));
        }
        break;
    }
    // Every surviving part is read after every change, not just the one moved. That finds
    // descendants left with an old pose, and makes sure poses have been read before the next move.
    for (const Ref<GameObject>& r : parts) {
      const GameObject* o = r.Get();
      if (!o) continue;
      ASSERT_EQ(o->transform()->position(), WalkedPosition(o->transform())) << "round " << round;
      ASSERT_EQ(o->transform()->rotation(), WalkedRotation(o->transform())) << "round " << round;
    }
  }
}

}  // namespace

namespace {

// However many objects and components are freed between frames, the survivors update in the
// order they were made and objects() lists them in that order, without gaps.
class Ticker : public Component {
 public:
  explicit Ticker(std::vector<int>* log, int id) : log_(log), id_(id) {}
  // Writes the id to the shared log, so the log's order is the order of updates. The log is
  // borrowed, and has to exist whenever a frame runs.
  void Update() override { log_->push_back(id_); }

 private:
  std::vector<int>* log_;
  int id_;
};

TEST_F(Objects, SurvivorsKeepTheirOrderThroughFrees) {
  std::vector<int> ran;
  // Holds separate handles because a ticker can be destroyed while its object lives on; such an
  // entry leaves the expected updates but stays in the object list.
  struct Made {
    Ref<GameObject> object;
    Ref<Component> ticker;
    int id;
  };
  std::vector<Made> made;
  Random pick(5);
  int next = 0;
  for (int round = 0; round < 300; ++round) {
    for (int n = pick.Range(0, 4); n > 0; --n) {
      GameObject* o = Make("t");
      made.push_back({o, o->AddComponent<Ticker>(&ran, next), next});
      ++next;
    }
    for (int n = pick.Range(0, 3); n > 0 && !made.empty(); --n) {
      // Entries are never removed from made, so a pick may hit something already freed; its empty
      // handle turns that attempt into nothing.
      const Made& m = made[static_cast<size_t>(pick.Range(0, static_cast<int>(made.size())))];
      if (pick.Range(0, 2) == 0) {
        if (GameObject* o = m.object.Get()) world->Destroy(o);
      } else if (Component* c = m.ticker.Get()) {
        world->Destroy(c);
      }
    }
    Frames(1);  // frees, then the next frame runs the survivors
    // The frame that frees also runs updates, so its entries are thrown away and the next frame is
    // judged alone.
    ran.clear();
    Frames(1);
    // made is in creation order with ids counting up, so filtering it by live handles gives the
    // expected order without sorting.
    std::vector<int> want;
    for (const Made& m : made)
      if (m.ticker) want.push_back(m.id);
    ASSERT_EQ(ran, want) << "round " << round;
    std::vector<GameObject*> alive;
    for (const Made& m : made)
      if (m.object) alive.push_back(m.object.Get());
    std::vector<GameObject*> listed;
    for (GameObject* o : world->objects())
      if (o->name() == "t") listed.push_back(o);
    ASSERT_EQ(listed, alive) << "round " << round;
  }
}

// Carries an id so that expected results can be written as lists of numbers; the subclass below
// lets one tree answer for both base and derived lookups.
class Part : public Component {
 public:
  explicit Part(int id) : id(id) {}
  int id;
};
class Gun : public Part {
 public:
  using Part::Part;
};

// Lookups down a tree: this object first, then each child's subtree in child order; inactive
// subtrees only when asked for; components being destroyed never; subclasses count as their base.
TEST_F(Objects, ComponentsInChildrenWalkTheTreeInOrder) {
  // The tree is root (1, 2) with children wing (3) and hidden (5); tip (4) is under wing and under
  // (6) is under hidden. The ids follow the expected walk, so a right answer for Part reads in
  // rising order.
  GameObject* root = Make("root");
  root->AddComponent<Part>(1);
  root->AddComponent<Gun>(2);
  GameObject* wing = world->CreateGameObject("wing", root->transform());
  wing->AddComponent<Gun>(3);
  GameObject* tip = world->CreateGameObject("tip", wing->transform());
  tip->AddComponent<Part>(4);
  GameObject* hidden = world->CreateGameObject("hidden", root->transform());
  hidden->AddComponent<Part>(5);
  GameObject* under = world->CreateGameObject("under", hidden->transform());
  under->AddComponent<Gun>(6);
  // Marked for destruction with no frame run afterwards, so it is still attached. Its 7 is missing
  // from every expected list, even those that include inactive objects.
  world->Destroy(wing->AddComponent<Part>(7));
  // Switches off hidden itself; under was not switched off, but counts as inactive through its
  // parent.
  hidden->SetActive(false);
  auto ids = [](const auto& parts) {
    std::vector<int> out;
    for (const Part* p : parts) out.push_back(p->id);
    return out;
  };
  struct Case {
    GameObject* from;
    bool includeInactive;
    std::vector<int> parts, guns;
  };
  const Case cases[] = {
      {root, false, {1, 2, 3, 4}, {2, 3}},
      {root, true, {1, 2, 3, 4, 5, 6}, {2, 3, 6}},
      {wing, false, {3, 4}, {3}},
      {hidden, false, {}, {}},
      {hidden, true, {5, 6}, {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from->name() + (c.includeInactive ? " with inactive" : ""));
    EXPECT_EQ(ids(c.from->GetComponentsInChildren<Part>(c.includeInactive)), c.parts);
    EXPECT_EQ(ids(c.from->GetComponentsInChildren<Gun>(c.includeInactive)), c.guns);
    const Gun* first = c.from->GetComponentInChildren<Gun>(c.includeInactive);
    // Zero stands for no gun found, which works because no gun here has that id.
    EXPECT_EQ(first ? first->id : 0, c.guns.empty() ? 0 : c.guns.front());
  }
  // tip holds a plain Part, which is no Gun, so the search has to climb to wing.
  EXPECT_EQ(tip->GetComponentInParent<Gun>()->id, 3);
}

}  // namespace

// The kept positions of a tag must always equal a fresh walk, whatever changed in between.
TEST_F(Objects, TagPositionsMatchAWalkAfterEveryKindOfChange) {
  // Has no Enemy tag itself, so it stays out of the answers, but its moves, turns and switches
  // must show in those of the enemy riding on it.
  GameObject* carrier = Make("Carrier");
  carrier->transform()->SetPosition({100, 0, 0});
  std::vector<GameObject*> enemies;
  for (int i = 0; i < 4; ++i) {
    GameObject* e = Make("Drekk");
    e->SetTag("Enemy");
    e->transform()->SetPosition({static_cast<float>(i), 0, 0});
    enemies.push_back(e);
  }
  // Keeps the world pose, so the rider stays at (3, 0, 0) and its local x becomes 3 - 100 = -97,
  // the carrier being unrotated.
  enemies[3]->transform()->SetParent(carrier->transform(), true);
  World::TagSlot slot;  // asked through a kept slot too, as a launcher asks
  // Takes the expected objects and positions from the live transforms, then compares both ways of
  // asking. A failed ASSERT in here leaves this lambda only, so the later changes still run.
  auto check = [&](const char* step) {
    std::vector<GameObject*> objects;
    std::vector<Vec3> positions;
    world->ForEachWithTag("Enemy", [&](GameObject* o) {
      objects.push_back(o);
      positions.push_back(o->transform()->position());
    });
    for (const bool bySlot : {true, false}) {
      SCOPED_TRACE(bySlot ? "through the slot" : "by name");
      const World::TagPositions& kept = bySlot ? world->PositionsWithTag("Enemy", slot) : world->PositionsWithTag("Enemy");
      EXPECT_EQ(kept.objects, objects) << step;
      // The x values fill whole groups of eight: four holders need at least eight entries, and
      // those past the fourth are infinite, so a reader taking eight at a time finds no holder in
      // the padding.
      ASSERT_EQ(kept.x.size() % 8, 0u) << step;
      ASSERT_GE(kept.x.size(), objects.size()) << step;
      for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(kept.position(i), positions[i]) << step << " " << i;
      for (size_t i = objects.size(); i < kept.x.size(); ++i) EXPECT_TRUE(std::isinf(kept.x[i])) << step;
    }
  };
  // Shared by two of the steps below: one makes it, the next destroys it.
  GameObject* bolt = nullptr;
  check("first");
  check("again, unchanged");
  // The steps run in this order and build on one another. After the frame that frees an enemy or
  // the carrier, no later step may touch its raw pointer; the rider, enemies[3], goes with the
  // carrier. The names just label failures, and the order of holders is judged by ForEachWithTag.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a root moves", [&] { enemies[0]->transform()->SetPosition({0, 5, 0}); }},
      {"a nested one's parent moves", [&] { carrier->transform()->SetPosition({200, 0, 0}); }},
      {"a parent turns", [&] { carrier->transform()->SetRotation(Quat::Euler(0, 90, 0)); }},
      // Objects of other tags come and go every frame of a battle while the tag's own move.
      {"another tag's object is made as one moves", [&] {
         bolt = Make("bolt");
         bolt->SetTag("Bullet");
         enemies[0]->transform()->SetPosition({0, 6, 0});
       }},
      {"and goes as the parent moves", [&] {
         world->Destroy(bolt);
         carrier->transform()->SetPosition({150, 0, 0});
         Frames(1);
       }},
      {"one is retagged away", [&] { enemies[1]->SetTag("Wreck"); }},
      {"and back, to the end", [&] { enemies[1]->SetTag("Enemy"); }},
      {"a parent is switched off", [&] { carrier->SetActive(false); }},
      {"and on", [&] { carrier->SetActive(true); }},
      {"one is switched off", [&] { enemies[2]->SetActive(false); }},
      {"a new one is tagged", [&] { Make("Drekk")->SetTag("Enemy"); }},
      {"one is destroyed", [&] { world->Destroy(enemies[0]); }},
      {"and freed", [&] { Frames(1); }},
      {"the carrier and its passenger are destroyed", [&] { world->Destroy(carrier); }},
      {"and freed together", [&] { Frames(1); }},
  };
  for (const auto& [name, change] : changes) {
    world->PositionsWithTag("Enemy");  // kept before the change
    world->PositionsWithTag("Enemy", slot);
    change();
    check(name);
  }
}

// Launchers of several sides ask for their tags in turn, each from its own string: every answer
// is its own tag's, whether the tag is new, long unasked, or has no holders yet.
TEST_F(Objects, TagPositionsOfManyTagsAskedInTurnStayApart) {
  const std::vector<std::string> tags = {"Enemy", "Player", "Enemy2", "Ally", "Neutral", "Station", "Rock", "Later"};
  // Gives tag t exactly t + 1 holders, so Enemy has one, Rock has seven and Later none. The
  // positions (t, i, 0) all differ, so an answer from the wrong tag shows in the numbers too.
  for (size_t t = 0; t + 1 < tags.size(); ++t)
    for (size_t i = 0; i <= t; ++i) {
      GameObject* o = Make("craft");
      o->SetTag(tags[t]);
      o->transform()->SetPosition({static_cast<float>(t), static_cast<float>(i), 0});
    }
  std::vector<World::TagSlot> slots(tags.size());
  auto check = [&](const std::string& tag, const char* step) {
    const std::string asked = tag;  // a different buffer each time, as each launcher has its own
    std::vector<GameObject*> objects;
    world->ForEachWithTag(tag, [&](GameObject* o) { objects.push_back(o); });
    // Finds the slot by the tag's place in tags, so check may be called with tags from that list
    // alone; another would index past the end of slots.
    World::TagSlot& slot = slots[static_cast<size_t>(std::find(tags.begin(), tags.end(), tag) - tags.begin())];
    for (const bool bySlot : {true, false}) {
      const World::TagPositions& kept = bySlot ? world->PositionsWithTag(asked, slot) : world->PositionsWithTag(asked);
      EXPECT_EQ(kept.objects, objects) << tag << ", " << step << (bySlot ? ", through its slot" : "");
      for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(kept.position(i), objects[i]->transform()->position()) << tag << ", " << step;
    }
  };
  // The first round asks for each tag for the first time; the next two ask again after all the
  // others have been asked.
  for (int round = 0; round < 3; ++round)
    for (const std::string& tag : tags) check(tag, "in turn");
  // Each tag gains a holder between two asks, and for Later that is its first. A different tag is
  // asked next, wrapping round the list: k = 6 gives 9 % 8 = 1, Player.
  for (size_t k = 0; k < tags.size(); ++k) {
    check(tags[k], "before it gains one");
    Make("late")->SetTag(tags[k]);
    check(tags[k], "after");
    check(tags[(k + 3) % tags.size()], "another");
  }
}

// A slot kept across asks answers for the tag and world it is asked with now: its tag's string
// changed in place, its objects gone and made again, another world made where the first was.
TEST_F(Objects, TagSlotAnswersForTheTagAndWorldAskedNow) {
  auto walk = [](const World& w, const std::string& tag) {
    std::vector<GameObject*> objects;
    w.ForEachWithTag(tag, [&](GameObject* o) { objects.push_back(o); });
    return objects;
  };
  // Takes the world as a parameter because the test replaces the fixture's world further down.
  auto make = [](World& w, const std::string& tag, float x) {
    GameObject* o = w.CreateGameObject("craft");
    o->SetTag(tag);
    o->transform()->SetPosition({x, 0, 0});
    return o;
  };
  GameObject* enemy = make(*world, "Enemy", 1);
  make(*world, "Player", 2);
  World::TagSlot slot;
  std::string tag = "Enemy";
  EXPECT_EQ(world->PositionsWithTag(tag, slot).objects, walk(*world, "Enemy"));
  tag[0] = 'X';  // the same string, another tag
  // "Xnemy" has the buffer and length of "Enemy", so a slot that compared address and length but
  // not the text would still answer with the enemy.
  EXPECT_TRUE(world->PositionsWithTag(tag, slot).objects.empty());
  tag = "Player";
  EXPECT_EQ(world->PositionsWithTag(tag, slot).objects, walk(*world, "Player"));
  tag = "Enemy";
  world->Destroy(enemy);
  Frames(1);
  EXPECT_TRUE(world->PositionsWithTag(tag, slot).objects.empty());
  // A new holder after the tag was seen empty: the slot must not go on giving the empty answer,
  // nor the freed enemy.
  GameObject* again = make(*world, "Enemy", 3);
  const World::TagPositions& kept = world->PositionsWithTag(tag, slot);
  ASSERT_EQ(kept.objects, std::vector<GameObject*>{again});
  EXPECT_EQ(kept.position(0), (Vec3{3, 0, 0}));
  for (int round = 0; round < 2; ++round) {
    // The host was built on a reference to the world, so it goes first. The new world is made
    // current before its host and objects are created.
    host.reset();
    world.reset();
    world = std::make_unique<World>(1);
    World::SetCurrent(world.get());
    host = std::make_unique<HeadlessHost>(*world);
    GameObject* fresh = make(*world, "Enemy", 4.0f + static_cast<float>(round));
    // The slot was last filled by a world that is gone, and the new one may sit at the same
    // address; the slot must still answer with the new world's object.
    EXPECT_EQ(world->PositionsWithTag(tag, slot).objects, std::vector<GameObject*>{fresh}) << round;
  }
}

// Clones of templates whose names outgrow a short string come and go; each keeps its own
// template's clone name and the name lookups keep up.
TEST_F(Objects, ClonesThroughChurnKeepTheirTemplatesNames) {
  const std::vector<std::string> names = {"bolt", "a_template_with_a_long_name", "an_even_longer_template_name_than_that"};
  // Captures the name by value, so a registered factory doesn't depend on the local list. The root
  // is named without the "churn_" prefix, so the clone name must come from the registered template
  // name.
  for (const std::string& n : names) templates::Register("churn_" + n, [n](World& w) { return w.CreateGameObject(n); });
  std::vector<Ref<GameObject>> alive;
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 5; ++i) {
      // Shifts the choice by one each round: round 0 makes templates 0, 1, 2, 0, 1 and round 1
      // makes 1, 2, 0, 1, 2, so new clones don't follow the same pattern as those freed.
      const std::string& n = names[static_cast<size_t>(round + i) % names.size()];
      GameObject* o = world->Instantiate("churn_" + n, {}, {});
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->name(), "churn_" + n + "(Clone)");
      alive.emplace_back(o);
    }
    // Destroys every other clone, rounding up: 5 leave 2, then 7 leave 3 and 8 leave 4. From there
    // each round has 9 and keeps 4, so old and new clones stay mixed.
    for (size_t i = 0; i < alive.size(); i += 2)
      if (GameObject* o = alive[i].Get()) world->Destroy(o);
    Frames(1);
    // The handles empty once the frame has freed their objects, so this has to come after it.
    std::erase_if(alive, [](const Ref<GameObject>& r) { return !r; });
    for (const std::string& n : names) {
      std::vector<GameObject*> expected;
      for (GameObject* o : world->objects())
        if (o->name() == "churn_" + n + "(Clone)") expected.push_back(o);
      EXPECT_EQ(world->FindAll("churn_" + n + "(Clone)"), expected) << "round " << round;
      EXPECT_EQ(world->Find(n), nullptr) << "a clone answers to its clone name only";
    }
  }
}

// The inline compare reads short texts as overlapping words: every length up to past its
// widest case, equal, and differing at the first, a middle and the last byte.
TEST(SameText, MatchesStringCompareAtEveryLengthAndPlace) {
  const std::string base = "abcdefghijklmnopqrstu";
  for (size_t n = 0; n <= base.size(); ++n) {
    const std::string a = base.substr(0, n);
    // A copy in storage of its own, so equal texts never share an address.
    const std::string same(a.begin(), a.end());
    EXPECT_TRUE(detail::SameText(a, same)) << n;
    // A text with one more character matches a all the way through, so length has to count too.
    // The full base has no longer prefix to try.
    if (n < base.size()) {
      EXPECT_FALSE(detail::SameText(a, base.substr(0, n + 1))) << n;
    }
    // For n = 0 the last place, n - 1, wraps to a huge value, and the break leaves before it is
    // used. For n = 1 all three places are 0.
    for (size_t at : {size_t{0}, n / 2, n - 1}) {
      if (n == 0) break;
      std::string other = a;
      // '#' does not occur in base, so the changed text is sure to differ at that place.
      other[at] = '#';
      EXPECT_FALSE(detail::SameText(a, other)) << n << " at " << at;
      EXPECT_FALSE(detail::SameText(other, a)) << n << " at " << at;
    }
  }
}
