#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/gui/gui.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/render/sky.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scenes.h"
#include "platform/scene/templates.h"
#include "platform/time.h"

namespace platform {

class PhysicsWorld;

namespace detail {
// Equal texts, for the short names and tags a frame compares by the hundred: up to sixteen
// bytes are read as two overlapping words each, inline, rather than through a call to memcmp.
inline bool SameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 16) return a == b;
  const auto word = [](const char* p, size_t k) {
    uint64_t w = 0;
    std::memcpy(&w, p, k);
    return w;
  };
  if (n >= 8) return ((word(a.data(), 8) ^ word(b.data(), 8)) | (word(a.data() + n - 8, 8) ^ word(b.data() + n - 8, 8))) == 0;
  if (n >= 4) return ((word(a.data(), 4) ^ word(b.data(), 4)) | (word(a.data() + n - 4, 4) ^ word(b.data() + n - 4, 4))) == 0;
  return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}
// Objects with one tag or one name, in objects() order; freed slots are null until it is squeezed.
struct ObjectList {
  std::vector<GameObject*> items;
  size_t holes = 0;
  // Leading holes squeezed off: an object's index in the list is this plus its place in items.
  size_t dropped = 0;
  bool queued = false;  // waiting in the world's list of lists with holes
  uint64_t version = 0;  // of a tag list: bumped whenever what a walk of it visits may change
};
// The last few keys looked up in a map that never erases, with what they found: a battle makes
// bolts of two or three templates, names and tags over and over, and comparing a short string
// beats hashing it. Keys are views of the map's own keys.
template <class V>
struct RecentKeys {
  std::string_view keys[4];
  V* values[4] = {};
  size_t next = 0;
  V* Find(std::string_view key) const {
    for (size_t i = 0; i < 4; ++i)
      if (values[i] && SameText(keys[i], key)) return values[i];
    return nullptr;
  }
  void Add(std::string_view key, V* value) {
    keys[next] = key;
    values[next] = value;
    next = (next + 1) % 4;
  }
};
}  // namespace detail

/// Owns every object of the loaded scene and runs the frame. One World per process run;
/// loading a scene replaces its objects, not the world.
///
/// The frame (Step), in this order:
///  1. input: the host has filled `input` (held, pressed and released this frame);
///  2. time: game time advances by frame time x time scale (capped);
///  3. start steps of components that have not started yet;
///  4. the fixed steps that are due: fixed updates, one physics step, its contact and
///     trigger notifications, then deferred destroys;
///  5. start steps again (for objects made in step 4), updates, late updates;
///  6. timed calls and delayed destroys that are due, in due order;
///  7. deferred destroys;
///  8. interface passes: one per pointer event, then the repaint pass that records the draw list;
///  9. deferred destroys; a requested scene load advances or activates.
/// The host then presents (renders, mixes) from the state the frame left.
class World {
 public:
  explicit World(uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // [SECTION] objects
  /// New empty active object (child of parent when given).
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  /// Builds a named template as "<name>(Clone)" at a world pose; null (logged once) when unknown.
  GameObject* Instantiate(std::string_view templateName, Vec3 position, Quat rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const char* templateName, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    return Instantiate(std::string_view(templateName), position, rotation, parent);
  }
  GameObject* Instantiate(const std::string& templateName, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    return Instantiate(std::string_view(templateName), position, rotation, parent);
  }
  GameObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    return Instantiate(std::string_view(t.name), position, rotation, parent);
  }
  /// Marks for destruction at the frame's next safe point; after delay seconds of game time when delay > 0.
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);
  /// Frees everything marked for destruction now (the frame does this at its safe points).
  void FlushDestroys();

  // [SECTION] lookups (active objects only)
  /// The first active, live object with the name in objects() order, or null.
  GameObject* Find(std::string_view name) const;
  /// Every active, live object with the name, in objects() order.
  std::vector<GameObject*> FindAll(std::string_view name) const;
  /// Every active, live object with any of the names, in objects() order, each once.
  std::vector<GameObject*> FindAll(const std::vector<std::string>& names) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// Calls f(object) for each active, live object with the tag, in FindGameObjectsWithTag order,
  /// without building a list. Objects tagged during the walk are not visited.
  template <class F>
  void ForEachWithTag(std::string_view tag, F&& f) const;
  /// What ForEachWithTag(tag) visits now, in its order, with each object's world position:
  /// one array per axis, padded to a multiple of eight with infinity for scans that test four
  /// or eight at a time.
  struct TagPositions {
    std::vector<GameObject*> objects;
    std::vector<float> x, y, z;
    Vec3 position(size_t i) const { return {x[i], y[i], z[i]}; }
  };
  /// Kept from call to call while no object of the tag has come or gone (made, retagged,
  /// switched on or off, destroyed or freed; other tags' objects may), the positions read again
  /// in place once any transform has moved: a hundred launchers scanning one tag in a frame
  /// read these arrays instead of walking the objects. Valid until the next call.
  const TagPositions& PositionsWithTag(std::string_view tag) const;

 private:
  struct TagSnapshot;

 public:
  /// Where a caller that asks for the same tag again and again keeps that tag's place, so its
  /// next asks skip the lookup by name. Starts empty; holds for any tag and any world, found
  /// again when either changes.
  class TagSlot {
   private:
    friend class World;
    uint64_t world_ = 0;
    TagSnapshot* snapshot_ = nullptr;
  };
  /// PositionsWithTag(tag), found through (and kept in) the slot.
  const TagPositions& PositionsWithTag(std::string_view tag, TagSlot& slot) const {
    // Most asks find the slot's snapshot current: nothing of the tag came, went or moved.
    if (SlotHolds(slot, tag) && SameMembers(*slot.snapshot_) && slot.snapshot_->poseEpoch == Transform::PoseEpoch())
      return slot.snapshot_->data;
    return RefreshedInSlot(tag, slot);
  }
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  /// Every live object, active or not, in creation order.
  const std::vector<GameObject*>& objects() const {
    if (objectHoles_) SqueezeObjects();
    return objects_;
  }
  size_t objectCount() const { return objects_.size() - objectHoles_; }

  // [SECTION] building
  /// While a build scope is open, awake steps wait until the outermost scope closes,
  /// so a template's components awake with their whole tree in place.
  class BuildScope {
   public:
    explicit BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& w_;
  };

  // [SECTION] frame
  /// Runs one frame of frameDt seconds (steps 2-9 above).
  void Step(float frameDt);
  /// Runs only the interface passes (steps 8-9); hosts call it for extra event passes.
  void RunInterface();

  // [SECTION] scenes
  /// Replaces every object with the scene's at the end of the current frame (or of the next Step).
  void LoadScene(std::string_view name);
  /// Prepares the scene across frames, then replaces the objects; progress is in the result.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  const std::string& activeScene() const { return activeScene_; }
  /// Replaces the objects with the scene's now (hosts and tests, outside a frame).
  bool LoadSceneNow(std::string_view name);
  bool loading() const { return pendingLoad_ != nullptr; }

  // [SECTION] subsystems
  GameTime time;
  Input input;
  Random random;
  Gui gui;
  RenderSettings renderSettings;
  AudioState audio;
  PhysicsWorld& physics() { return *physics_; }
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 s);
  /// Asks the host to quit after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// The world the running host steps (class-level game code reaches the engine through it).
  static World* Current();
  static void SetCurrent(World* w);

  // [SECTION] engine internals used by components
  void ScheduleTimer(Component* c, std::string name, float delay, float interval, bool repeating);
  void CancelTimers(const Component* c, std::string_view name = {});
  bool HasTimer(const Component* c, std::string_view name) const;
  void OnComponentAttached(Component* c);
  void OnActivated(GameObject* o);
  void OnDeactivated(GameObject* o);
  void QueueStart(Component* c);
  /// PauseHook's and ResumeHook's side: out of, and back into, the given hooks' lists.
  void UnlistHooks(Component* c, uint8_t hooks);
  void RelistHooks(Component* c, uint8_t hooks);
  void OnTagChanged(GameObject* o, const std::string& from, const std::string& to);
  void OnNameChanged(GameObject* o, const std::string& from, const std::string& to);
  bool building() const { return buildDepth_ > 0; }
  /// Authored interface elements ever attached, in attach order (freed ones read null).
  const std::vector<Ref<Component>>& uiElements() const { return uiElements_; }

 private:
  struct Timer {
    float due = 0.0f;
    uint64_t seq = 0;
    Ref<Component> component;
    Ref<GameObject> destroyTarget;  // a delayed destroy instead of a call
    std::string name;
    float interval = 0.0f;
    bool repeating = false;
    bool cancelled = false;
  };

  /// Started, enabled, not being destroyed, and its object active: the hooks of a frame may run.
  static bool Running(const Component* c);
  void RunStarts();
  void RunFixedStep();
  void RunTimers();
  /// A pending timer due then, with the next seq; the caller fills in what it does.
  Timer& NewTimer(float due);
  void CancelTimer(Timer& t);
  void FreeObject(GameObject* o);
  void AwakeTree(GameObject* o);
  void QueueAwake(GameObject* o);
  void CompactComponents();
  void ClearScene();
  void AdvanceLoad();
  void Register(GameObject* o);

  template <uint8_t Hook, void (Component::*Call)()>
  void RunHook();
  // Components by type, for the lookups by type: a list per type asked for, built on the first
  // question and kept up as components come and go.
  struct TypeList {
    bool (*isA)(const Component*) = nullptr;  // null: not built yet
    std::vector<Ref<Component>> members;      // attach order; freed ones dropped at compaction
  };
  const TypeList& TypeListFor(uint32_t id, bool (*isA)(const Component*)) const;
  /// The component FindObjectOfType answers: of the live ones on active objects, the one on the
  /// earliest object, first on that object.
  Component* FirstOfType(uint32_t id, bool (*isA)(const Component*)) const;
  /// All live ones on active objects, by object, then in the object's order.
  std::vector<Component*> AllOfType(uint32_t id, bool (*isA)(const Component*)) const;

  void Unlist(Component* c);
  void TakeOut(Component* c, int hook);
  void PutBack(Component* c, int hook);
  void RunRejoins();

  // Owned; freed through FreeObject. Freed slots are null until squeezed (see objects()).
  mutable std::vector<GameObject*> objects_;
  mutable size_t objectHoles_ = 0;
  void SqueezeObjects() const;
  // Per frame hook, the components whose type overrides it, in attach order; freed slots are
  // null until compaction.
  std::vector<Component*> hookLists_[kHookCount];
  // Lowest freed slot of objects_ and of each hook list since the last compaction.
  mutable size_t firstObjectHole_ = SIZE_MAX;
  size_t firstHookHole_[kHookCount];
  // Freed slots of each hook list since it was last squeezed. The hook and lookup lists are
  // squeezed only once a quarter of them is holes: a battle frees bolts every step, and
  // squeezing a thousand-long list for each few would cost more than skipping the holes.
  size_t hookHoles_[kHookCount] = {};
  // kHook* bits of the passes running now; a component resuming meanwhile waits in rejoins_ for
  // the passes to end, so no pass sees its list shift under it.
  uint8_t passing_ = 0;
  std::vector<Ref<Component>> rejoins_;
  size_t typeListFrees_ = 0;  // components freed since the type lists were last squeezed
  mutable std::vector<TypeList> typeLists_;  // by detail::TypeListId
  mutable std::vector<uint32_t> builtTypeLists_;
  // By Component::typeId: the built lists its type belongs to, as of builtTypeLists_ that long.
  struct ListsOfType {
    size_t built = SIZE_MAX;
    std::vector<uint32_t> ids;
  };
  std::vector<ListsOfType> listsOfType_;
  uint64_t attachSeq_ = 0;
  bool componentsDirty_ = false;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<GameObject>> spareDestroyQueue_;  // empty, kept for its storage
  std::vector<Ref<Component>> spareComponentQueue_;
  // Long names of freed objects, whose storage the next clones take: a battle names a bolt
  // "<template>(Clone)" every shot, too long to fit in the string itself. Room for a volley of
  // a hundred craft that fire together, and so free their bolts together.
  static constexpr size_t kSpareNames = 1024;
  std::vector<std::string> spareNames_;
  std::vector<GameObject*> destroyStack_;  // Destroy's walk of a subtree
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<Ref<GameObject>> pendingAwake_;
  std::vector<Timer> timers_;  // by seq; cancelled ones are dropped once they are a quarter
  size_t cancelledTimers_ = 0;
  // (due, seq) of each pending timer, soonest first, so a frame finds its due calls without
  // reading every pending one (a battle has a delayed destroy per bolt); cancelled ones linger.
  std::vector<std::pair<float, uint64_t>> dueHeap_;
  // Entries that came in no sooner than the one before (a battle's bolts, each a delayed destroy
  // of one lifetime): a queue in due order from dueRunHead_ on, which costs them no heap sift.
  std::vector<std::pair<float, uint64_t>> dueRun_;
  size_t dueRunHead_ = 0;
  void PushDue(float due, uint64_t seq);
  size_t PendingDue() const { return dueHeap_.size() + dueRun_.size() - dueRunHead_; }
  std::vector<std::pair<float, uint64_t>> dueNow_;  // a frame's due entries, taken off the heap
  std::vector<Ref<Component>> uiElements_;
  using ObjectList = detail::ObjectList;
  // Per template name instantiated: its recipe (the library replaces a recipe in place, so the
  // pointer holds) and its clone name.
  struct TemplateUse {
    const TemplateRecipe* recipe;
    std::string cloneName;
    ObjectList* clones = nullptr;  // the name list of cloneName, once asked for
  };
  void MoveToNameList(GameObject* o, ObjectList& list);
  ObjectList& TagList(std::string_view tag);
  ObjectList& NameList(std::string_view name);
  ObjectList* untagged_ = nullptr;  // where every new object starts
  // Objects by tag, so tag lookups skip the rest of a busy scene.
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, ObjectList, TagHash, std::equal_to<>> byTag_;
  // Bumped whenever what a walk of a tag list that did not exist yet may visit changes: see
  // PositionsWithTag. Lists keep their own versions, so a battle's bolts coming and going leave
  // the craft's kept positions standing.
  uint64_t membershipVersion_ = 0;
  void TagMembersChanged(const GameObject* o);
  // A list gaining its first object ever may be one that no kept snapshot knows yet.
  void JoinedTagList(ObjectList& list) {
    if (list.version == 0) ++membershipVersion_;
    ++list.version;
  }
  struct TagSnapshot {
    TagPositions data;
    uint64_t poseEpoch = 0, version = 0;
    const ObjectList* list = nullptr;  // the tag's list when built, if it had one
    uint64_t listVersion = 0;
    bool built = false;
    std::string_view tag;  // the map's key
  };
  bool SameMembers(const TagSnapshot& s) const {
    return s.built && s.version == membershipVersion_ && (!s.list || s.list->version == s.listVersion);
  }
  // Snapshots are never erased, so a slot of this world points at a live one.
  bool SlotHolds(const TagSlot& slot, std::string_view tag) const {
    return slot.world_ == id_ && slot.snapshot_ && detail::SameText(slot.snapshot_->tag, tag);
  }
  const TagPositions& RefreshedInSlot(std::string_view tag, TagSlot& slot) const;
  mutable std::unordered_map<std::string, TagSnapshot, TagHash, std::equal_to<>> tagSnapshots_;
  TagSnapshot& FindTagSnapshot(std::string_view tag) const;
  const TagPositions& Refreshed(TagSnapshot& s) const;
  // Tells worlds apart for the tag slots, even one made where another was.
  const uint64_t id_;
  // The last few tags asked for (views of the map's keys; snapshots are never erased), so the
  // launchers of two sides asking every frame compare a few short strings instead of hashing.
  struct RecentTag {
    std::string_view tag;
    TagSnapshot* snapshot = nullptr;
  };
  mutable RecentTag recentTags_[4];
  mutable size_t nextRecentTag_ = 0;
  // Objects by name, so Find skips the rest of the scene; renamed-away slots are holes too.
  std::unordered_map<std::string, ObjectList, TagHash, std::equal_to<>> byName_;
  std::unordered_map<std::string, TemplateUse, TagHash, std::equal_to<>> templateUses_;
  detail::RecentKeys<ObjectList> recentTagLists_, recentNameLists_;
  detail::RecentKeys<TemplateUse> recentTemplates_;
  // The lists with holes, squeezed at compaction (lists are never erased, so these pointers stay valid).
  std::vector<ObjectList*> tagsWithHoles_;
  std::vector<ObjectList*> namesWithHoles_;
  /// Takes o out of list, where it was at index; nothing when it is not there.
  static void Leave(ObjectList& list, size_t index, const GameObject* o, std::vector<ObjectList*>& withHoles);
  static void SqueezeLists(std::vector<ObjectList*>& withHoles, size_t GameObject::*index);
  uint64_t timerSeq_ = 0;
  int buildDepth_ = 0;
  float fixedAccumulator_ = 0.0f;
  std::unique_ptr<PhysicsWorld> physics_;
  std::shared_ptr<SceneLoad> pendingLoad_;
  std::string activeScene_;
  Vec2 screenSize_{1024, 600};
  bool quitRequested_ = false;
};

template <class F>
void World::ForEachWithTag(std::string_view tag, F&& f) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return;
  const std::vector<GameObject*>& list = it->second.items;
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i)
    if (GameObject* o = list[i]; o && o->activeInHierarchy() && !o->destroyRequested()) f(o);
}

namespace detail {
uint32_t NextTypeListId();
/// Dense id of a type asked for by FindObjectOfType/FindObjectsOfType.
template <class T>
uint32_t TypeListId() {
  static const uint32_t id = NextTypeListId();
  return id;
}
// Transforms (and their bases) are on every object, outside the world's component lists.
template <class T>
inline constexpr bool kListedType = !std::is_base_of_v<T, Transform>;
}  // namespace detail

template <class T>
T* World::FindObjectOfType() const {
  if constexpr (detail::kListedType<T>) {
    Component* c = FirstOfType(detail::TypeListId<T>(), &IsA<T>);
    return c ? CastComponent<T>(c) : nullptr;
  } else {
    for (GameObject* o : objects())
      if (o->activeInHierarchy() && !o->destroyRequested())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> out;
  if constexpr (detail::kListedType<T>) {
    for (Component* c : AllOfType(detail::TypeListId<T>(), &IsA<T>)) out.push_back(CastComponent<T>(c));
  } else {
    for (GameObject* o : objects())
      if (o->activeInHierarchy() && !o->destroyRequested())
        for (T* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace platform
