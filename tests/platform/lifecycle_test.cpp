/*
 * Checks when a world wakes, starts, updates, switches off and frees its objects and components,
 * and how timed calls and destroys follow the game clock. Small components write each hook they
 * get into a log owned by the fixture; a test sets up a scene, steps frames or seconds through the
 * host, then compares log entries, counts or refs. Because the log belongs to the fixture, it can
 * still be read after the component that wrote to it has been freed. Compile-time checks between
 * the tests pin which hooks are detected for a component type, and the tests after them show the
 * world acting on that.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "support/world_fixture.h"

using namespace platform;

namespace {

// Records every hook it gets as "<name>:<hook>".
class Probe : public Component {
 public:
  explicit Probe(std::vector<std::string>* out, std::string label = "p") : out_(out), label_(std::move(label)) {}
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void FixedUpdate() override { Note("fixed"); }
  void OnGUI() override { Note("gui"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  int Count(const std::string& hook) const {
    int n = 0;
    // The sum and the comparison bind before the +=, so each entry equal to "<label>:<hook>" adds
    // one. The label keeps probes that share a log apart.
    for (const auto& e : *out_) n += e == label_ + ":" + hook;
    return n;
  }

 private:
  void Note(const char* hook) { out_->push_back(label_ + ":" + hook); }
  std::vector<std::string>* out_;
  std::string label_;
};

// Spawns a child probe from its first update.
class Spawner : public Component {
 public:
  explicit Spawner(std::vector<std::string>* out) : out_(out) {}
  void Update() override {
    if (spawned_) return;
    // Set before the child is made, so later updates return early and exactly one child is
    // spawned.
    spawned_ = true;
    child = gameObject()->world()->CreateGameObject("late")->AddComponent<Probe>(out_, "late");
    out_->push_back("spawned");
  }
  Ref<Probe> child;

 private:
  std::vector<std::string>* out_;
  bool spawned_ = false;
};

class Lifecycle : public testing_support::WorldTest {
 protected:
  // The world goes first: its teardown still reports destroys into the log.
  ~Lifecycle() override {
    // The log is a member of this class, so it would be gone before the base's members are torn
    // down. Resetting here, in the body, lets the world's last hooks write to a live vector.
    host.reset();
    world.reset();
  }
  std::vector<std::string> log;
};

TEST_F(Lifecycle, AwakeOnFirstActivationStartBeforeFirstUpdate) {
  GameObject* o = Make("o");
  // Switched off before the probe is attached, so the attach itself wakes nothing and this switch
  // adds no "disable" to the log.
  o->SetActive(false);
  Probe* p = o->AddComponent<Probe>(&log);
  Frames(3);
  EXPECT_TRUE(log.empty()) << "an inactive object gets no steps at all";
  o->SetActive(true);
  // No frame has run since the switch, so awake must come from inside SetActive rather than from
  // the next step.
  EXPECT_EQ(p->Count("awake"), 1);
  Frames(2);
  o->SetActive(false);
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(p->Count("awake"), 1);
  EXPECT_EQ(p->Count("start"), 1);
  // Gives the index of the first match. An entry that is absent gives log.size(), which compares
  // as later than every real entry.
  auto first = [&](const std::string& e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
  EXPECT_LT(first("p:awake"), first("p:start"));
  EXPECT_LT(first("p:start"), first("p:fixed"));
  EXPECT_LT(first("p:start"), first("p:update"));
  // Two frames before the off-and-on switch and one after it make 3; the three frames spent
  // inactive add none.
  EXPECT_EQ(p->Count("update"), 3);
  EXPECT_EQ(p->Count("disable"), 1);
  // One enable from the first activation and one from the switch back on. The single disable lies
  // between them.
  EXPECT_EQ(p->Count("enable"), 2);
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartBeforeTheirOwnFirstUpdate) {
  auto* s = Make("s")->AddComponent<Spawner>(&log);
  Frames(1);
  // An assert rather than an expect, because the lines below go through the ref.
  ASSERT_TRUE(s->child);
  EXPECT_EQ(s->child->Count("awake"), 1);
  EXPECT_EQ(s->child->Count("update"), 0) << "not updated in the middle of someone else's loop";
  Frames(1);
  // The search for the update begins at the start entry, so only an update logged after the start
  // satisfies it.
  auto it = std::find(log.begin(), log.end(), "late:start");
  ASSERT_NE(it, log.end());
  EXPECT_NE(std::find(it, log.end(), "late:update"), log.end());
  EXPECT_EQ(s->child->Count("start"), 1);
}

TEST_F(Lifecycle, InactiveObjectsGetNoUpdatesNoGuiPasses) {
  GameObject* parent = Make("parent");
  GameObject* child = world->CreateGameObject("child", parent->transform());
  Probe* p = child->AddComponent<Probe>(&log);
  Frames(1);
  // Taken as a baseline after a frame of normal running; the later checks ask for no change rather
  // than for a fixed number.
  int updates = p->Count("update"), guis = p->Count("gui");
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched by its parent's switch; only the state combined over the
  // hierarchy turns false, and that is what stops the hooks and hides it from Find.
  EXPECT_TRUE(child->activeSelf());
  Frames(5);
  EXPECT_EQ(p->Count("update"), updates);
  EXPECT_EQ(p->Count("gui"), guis);
  EXPECT_EQ(world->Find("child"), nullptr);
}

TEST_F(Lifecycle, DestroyTakesEffectAtSafePointAndRefsReadMissing) {
  GameObject* o = Make("target");
  o->SetTag("Enemy");
  GameObject* kid = world->CreateGameObject("kid", o->transform());
  Probe* p = o->AddComponent<Probe>(&log);
  Ref<GameObject> ro(o), rk(kid);
  Ref<Probe> rp(p);
  Frames(1);
  world->Destroy(o);
  EXPECT_TRUE(ro) << "still there until the frame's safe point";
  EXPECT_EQ(world->Find("target"), nullptr) << "but lookups stop at once";
  EXPECT_EQ(world->Find("kid"), nullptr);
  Frames(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rk) << "children go with the parent";
  EXPECT_FALSE(rp);
  EXPECT_EQ(world->FindWithTag("Enemy"), nullptr);
  // Counted in the log, not through p, because the probe has been freed by now.
  EXPECT_EQ(std::count(log.begin(), log.end(), "p:destroy"), 1);
}

TEST_F(Lifecycle, DelayedDestroyUsesGameTime) {
  Ref<GameObject> o(Make("o"));
  world->Destroy(o.Get(), 1.0f);
  host->RunSeconds(0.9f);
  EXPECT_TRUE(o);
  // At scale 0 the next 2 s add nothing to game time, which stays near 0.9. The last 0.2 s bring
  // it to about 1.1, past the 1.0 due time.
  world->time.timeScale = 0.0f;
  host->RunSeconds(2.0f);
  EXPECT_TRUE(o) << "a frozen clock holds a delayed destroy";
  world->time.timeScale = 1.0f;
  host->RunSeconds(0.2f);
  EXPECT_FALSE(o);
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
  GameObject* o = Make("o");
  Probe* p = o->AddComponent<Probe>(&log);
  Ref<Probe> rp(p);
  Frames(1);
  // Destroying a component frees just that component: its ref goes missing and the object no
  // longer lists it, yet the object can still be found.
  world->Destroy(p);
  Frames(1);
  EXPECT_FALSE(rp);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_NE(world->Find("o"), nullptr);
}

// A timed-call recorder: answers "Tick" and "Once".
class Timed : public Component {
 public:
  Timed() {
    // Records the game time of each call, so the size of the vector is also the number of ticks.
    OnMessage("Tick", [this] { ticks.push_back(time().time); });
    OnMessage("Once", [this] { ++once; });
  }
  std::vector<float> ticks;
  int once = 0;
};

TEST_F(Lifecycle, TimeScaleZeroFreezesClockFixedStepsAndTimedCallsButNotFramesOrGui) {
  GameObject* o = Make("o");
  Probe* p = o->AddComponent<Probe>(&log);
  Timed* t = o->AddComponent<Timed>();
  t->InvokeRepeating("Tick", 0.5f, 0.5f);
  Frames(1);
  world->time.timeScale = 0.0f;
  float frozenAt = world->time.time;
  // One frame has passed and the first tick is due at 0.5, so the clock freezes with that call
  // still pending.
  int fixed = p->Count("fixed"), ticks = static_cast<int>(t->ticks.size());
  int updates = p->Count("update"), guis = p->Count("gui");
  host->RunSeconds(3.0f);
  EXPECT_EQ(world->time.time, frozenAt);
  EXPECT_EQ(p->Count("fixed"), fixed);
  EXPECT_EQ(static_cast<int>(t->ticks.size()), ticks);
  // Frames go on at full rate while the clock stands still, so 3 s of host time must add more than
  // 100 updates.
  EXPECT_GT(p->Count("update"), updates + 100);
  EXPECT_GT(p->Count("gui"), guis + 100);
  EXPECT_GT(world->time.unscaledTime, 3.0f);
  world->time.timeScale = 1.0f;
  host->RunSeconds(1.05f);
  // Game time resumes where it froze, about one frame in, and gains 1.05 s. That passes the due
  // times 0.5 and 1.0 but not 1.5.
  EXPECT_EQ(t->ticks.size(), 2u);
}

TEST_F(Lifecycle, TimedCallsRunInDueOrderRepeatOnceAtZeroAndCancel) {
  Timed* t = Make("o")->AddComponent<Timed>();
  t->InvokeRepeating("Once", 0.1f, 0.0f);  // interval 0: runs once
  t->InvokeRepeating("Tick", 0.0f, 0.25f);
  // Slightly over a second, so that the tick due at 1.0 falls inside the run.
  host->RunSeconds(1.01f);
  EXPECT_EQ(t->once, 1);
  ASSERT_EQ(t->ticks.size(), 5u);  // 0, .25, .5, .75, 1.0
  EXPECT_TRUE(t->IsInvoking("Tick"));
  t->Invoke("Once", 0.5f);
  // Without a name it drops every pending call of the component, the repeating "Tick" and the
  // one-off "Once" alike.
  t->CancelInvoke();
  EXPECT_FALSE(t->IsInvoking("Tick"));
  EXPECT_FALSE(t->IsInvoking("Once"));
  // Long enough for both cancelled calls to have come due, so unchanged counts show that neither
  // ran.
  host->RunSeconds(2.0f);
  EXPECT_EQ(t->ticks.size(), 5u);
  EXPECT_EQ(t->once, 1);
}

TEST_F(Lifecycle, TimedCallToMissingComponentIsSkipped) {
  GameObject* o = Make("o");
  Timed* t = o->AddComponent<Timed>();
  t->Invoke("Tick", 0.1f);
  // The object is freed at a safe point well before the call's due time of 0.1, so the call comes
  // due with nobody to answer it.
  world->Destroy(o);
  host->RunSeconds(0.5f);  // must not touch freed memory (ASan watches)
  SUCCEED();
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
  Probe* p = Make("o")->AddComponent<Probe>(&log);
  host->RunSeconds(1.0f);
  EXPECT_NEAR(p->Count("fixed"), 50, 1);  // 0.02 s steps
  world->time.timeScale = 0.5f;
  host->RunSeconds(1.0f);
  // Half speed turns 1 s of host time into 0.5 s of game time, or 25 more steps on top of the
  // first 50. The tolerance of 1 allows for a step falling on either side of the end of a run.
  EXPECT_NEAR(p->Count("fixed"), 75, 1);
}

}  // namespace

// [SECTION] frame hooks by type

// Notes its own updates; a subclass that adds nothing must still be updated through it.
class Ticker : public Component {
 public:
  Ticker(std::vector<std::string>* out, std::string label) : out_(out), label_(std::move(label)) {}
  void Update() override { out_->push_back(label_ + ":update"); }

 protected:
  std::vector<std::string>* out_;
  std::string label_;
};
// Declares no Update itself, so it is updated only if hook detection looks through to the base.
class QuietTicker : public Ticker {
 public:
  using Ticker::Ticker;
};
class LateOnly : public Component {
 public:
  explicit LateOnly(std::vector<std::string>* out) : out_(out) {}
  void LateUpdate() override { out_->push_back("late"); }

 private:
  std::vector<std::string>* out_;
};
class NoHooks : public Component {};
// The override is private, which keeps outside code from naming it; detection must then report the
// hook rather than miss an update.
class HiddenUpdate : public Component {
 private:
  void Update() override {}
};

static_assert(HooksOf<NoHooks>() == 0);
static_assert(HooksOf<Ticker>() == kHookUpdate);
static_assert(HooksOf<QuietTicker>() == kHookUpdate, "an override in a base class counts");
static_assert(HooksOf<LateOnly>() == kHookLateUpdate);
// Probe also overrides awake, start and the enable, disable and destroy hooks, but this mask
// covers frame hooks only.
static_assert(HooksOf<Probe>() == (kHookUpdate | kHookFixedUpdate | kHookGui));
static_assert(HooksOf<HiddenUpdate>() & kHookUpdate, "a hook it cannot inspect is assumed");

class StartOnly : public Component {
 public:
  // The body is empty because only the presence of the override matters here.
  void Start() override {}
};
class QuietStartOnly : public StartOnly {};
static_assert(!HasStart<NoHooks>());
static_assert(HasStart<StartOnly>());
static_assert(HasStart<QuietStartOnly>(), "a start in a base class counts");

// A type with neither a start step nor a frame hook leaves the start pass nothing to run, so it
// counts as started from its first enable; the rest start in the pass, and nothing starts on an
// inactive object until it is switched on.
TEST_F(Lifecycle, OnlyTypesWithAStartOrAHookWaitForTheStartPass) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing, and each spells out Component* as
    // its return type to match this signature.
    Component* (*add)(GameObject*);
    bool active;
    bool startedAtOnce;  // right after it is attached (or its object switched on)
  };
  const Case cases[] = {
      {"no start, no hooks", [](GameObject* o) -> Component* { return o->AddComponent<NoHooks>(); }, true, true},
      {"a start", [](GameObject* o) -> Component* { return o->AddComponent<StartOnly>(); }, true, false},
      {"a start of its base", [](GameObject* o) -> Component* { return o->AddComponent<QuietStartOnly>(); }, true, false},
      {"a hook, no start", [](GameObject* o) -> Component* { return o->AddComponent<HiddenUpdate>(); }, true, false},
      {"no start, no hooks, inactive", [](GameObject* o) -> Component* { return o->AddComponent<NoHooks>(); }, false, true},
      {"a start, inactive", [](GameObject* o) -> Component* { return o->AddComponent<StartOnly>(); }, false, false},
  };
  for (const Case& c : cases) {
    GameObject* o = Make(c.what);
    // Set before the attach, so the component meets the object already in the state the case asks
    // for.
    o->SetActive(c.active);
    Component* k = c.add(o);
    if (!c.active) {
      // Holds even for the type with no start and no hooks: it counts as started from its first
      // enable, and an inactive object has not enabled it yet.
      EXPECT_FALSE(k->started()) << c.what;
      Frames(1);
      EXPECT_FALSE(k->started()) << c.what << ": started while inactive";
      o->SetActive(true);
    }
    EXPECT_EQ(k->started(), c.startedAtOnce) << c.what;
    Frames(1);
    EXPECT_TRUE(k->started()) << c.what;
  }
}

TEST_F(Lifecycle, UpdatesFollowAttachOrderAcrossFreesAndLateArrivals) {
  std::vector<Ref<GameObject>> objs;
  for (const char* name : {"a", "b", "c", "d"}) {
    GameObject* o = Make(name);
    // Puts a component without an update beside each ticker, so the order is also checked with
    // such components in between.
    o->AddComponent<NoHooks>();
    if (std::string(name) == "b") o->AddComponent<QuietTicker>(&log, name);
    else o->AddComponent<Ticker>(&log, name);
    objs.emplace_back(o);
  }
  Make("late")->AddComponent<LateOnly>(&log);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "c:update", "d:update", "late"}));

  world->Destroy(objs[1].Get());
  Ticker* cTicker = objs[2]->GetComponent<Ticker>();
  // Only the ticker goes and object c stays, whereas b is destroyed whole; the update order has to
  // close up after both kinds of removal.
  world->Destroy(cTicker);
  objs[0]->AddComponent<Ticker>(&log, "a2");  // joins after everyone attached before it
  Make("e")->AddComponent<Ticker>(&log, "e");
  Frames(1);  // the frees happen at this frame's safe points, the new ones start here
  // The frame before mixes frees and first starts, so its entries are dropped and a settled frame
  // is compared.
  log.clear();
  Frames(1);
  // "a2" sits on the first object but runs after d, so order follows the attach and not the
  // object. "late" was attached before "a2" and "e" yet comes last, as LateUpdate is a pass of its
  // own after the updates.
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "d:update", "a2:update", "e:update", "late"}));

  objs[3]->GetComponent<Ticker>()->SetEnabled(false);
  // Silences both "a" and "a2", which share this object. With d's ticker disabled and b and c's
  // ticker gone, "e" is the only update left.
  objs[0]->SetActive(false);
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"e:update", "late"}));
}

// [SECTION] life hooks by type

// Notes its enable, disable and destroy; it has no awake of its own, so the world skips that one.
class LifeNoter : public Component {
 public:
  explicit LifeNoter(std::vector<std::string>* out) : out_(out) {}
  void OnEnable() override { out_->push_back("enable"); }
  void OnDisable() override { out_->push_back("disable"); }
  void OnDestroy() override { out_->push_back("destroy"); }

 private:
  std::vector<std::string>* out_;
};
class QuietLifeNoter : public LifeNoter {
 public:
  using LifeNoter::LifeNoter;
};
class AwakeOnly : public Component {
 public:
  void Awake() override {}
};
// Switches its own object off as it is enabled.
class SwitchOff : public Component {
 public:
  void OnEnable() override { gameObject()->SetActive(false); }
};

static_assert(LifeHooksOf<NoHooks>() == 0);
static_assert(LifeHooksOf<AwakeOnly>() == kLifeAwake);
static_assert(LifeHooksOf<LifeNoter>() == (kLifeEnable | kLifeDisable | kLifeDestroy));
static_assert(LifeHooksOf<QuietLifeNoter>() == LifeHooksOf<LifeNoter>(), "an override in a base class counts");
// Start is not among the life hooks, so awake, enable, disable and destroy make up the full set.
static_assert(LifeHooksOf<Probe>() == kLifeAll);

// Each way a component is woken, switched and freed still reaches the hooks its type (or a base)
// overrides.
TEST_F(Lifecycle, LifeHooksOfABaseRunOnEveryPath) {
  struct Case {
    const char* what;
    void (*run)(World&, GameObject*);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"attached to an active object, object destroyed",
       [](World& w, GameObject* o) { w.Destroy(o); },
       {"enable", "disable", "destroy"}},
      {"component destroyed", [](World& w, GameObject* o) { w.Destroy(o->GetComponent<LifeNoter>()); },
       {"enable", "disable", "destroy"}},
      {"disabled and enabled", [](World&, GameObject* o) {
         o->GetComponent<LifeNoter>()->SetEnabled(false);
         o->GetComponent<LifeNoter>()->SetEnabled(true);
       },
       {"enable", "disable", "enable"}},
      {"object switched off and on", [](World&, GameObject* o) {
         o->SetActive(false);
         o->SetActive(true);
       },
       {"enable", "disable", "enable"}},
  };
  for (const Case& c : cases) {
    for (bool built : {false, true}) {
      // The clean-up at the end of the previous round logs its own disable and destroy, which must
      // not count towards this one.
      log.clear();
      GameObject* o = nullptr;
      {
        // In a build scope the awake steps wait for the scope's end, as a template's do.
        std::optional<World::BuildScope> scope;
        // The optional opens a scope only in the built round. Its destructor at the closing brace
        // ends the scope, so the waiting steps have run before the case acts on the object.
        if (built) scope.emplace(*world);
        o = Make(c.what);
        o->AddComponent<AwakeOnly>();
        // The quiet subclass is attached, so each expected entry comes from a hook it inherits;
        // the cases still find it by its base type.
        o->AddComponent<QuietLifeNoter>(&log);
      }
      Ref<GameObject> held(o);
      c.run(*world, o);
      Frames(1);
      EXPECT_EQ(log, c.expected) << c.what << (built ? ", built in a scope" : "");
      // Some cases have already freed the object by now, and the raw pointer would dangle; the ref
      // tells whether there is still something to destroy.
      if (held) world->Destroy(held.Get());
      Frames(1);
    }
  }
}

// An earlier component that switches the object off as it is enabled stops the later ones'
// enables, whether or not they have an awake to run first.
TEST_F(Lifecycle, ObjectSwitchedOffByAnEnableEnablesNoLaterComponent) {
  for (bool built : {false, true}) {
    log.clear();
    GameObject* o = nullptr;
    {
      std::optional<World::BuildScope> scope;
      if (built) scope.emplace(*world);
      o = Make("switch");
      // Attached one by one, this switches the object off before the noter arrives. In a scope
      // both are attached first, and the switch happens while their enables are being run, so the
      // noter's must be skipped midway.
      o->AddComponent<SwitchOff>();
      o->AddComponent<LifeNoter>(&log);
    }
    // Shows that the first component's enable did run, so the empty log is not just the result of
    // nothing having been enabled.
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(log.empty()) << (built ? "built in a scope" : "attached one by one");
    world->Destroy(o);
    Frames(1);
  }
}
