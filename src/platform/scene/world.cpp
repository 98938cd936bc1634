#include "platform/scene/world.h"

#include <algorithm>
#include <limits>
#include <bit>
#include <cstdint>

#include "platform/gui/ui_elements.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {
World* gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }
void World::SetCurrent(World* w) { gCurrent = w; }

namespace {
uint64_t NextWorldId() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

World::World(uint64_t seed) : random(seed), id_(NextWorldId()), physics_(std::make_unique<PhysicsWorld>(*this)) {
  std::fill(std::begin(firstHookHole_), std::end(firstHookHole_), SIZE_MAX);
  if (!gCurrent) gCurrent = this;
}

World::~World() {
  // As a Destroy of every root: the whole tree reads as destroyed to the teardown's hooks, and a
  // component resuming a hook from one is not put back in a list about to go.
  for (GameObject* o : objects_)
    if (o) {
      o->destroyRequested_ = true;
      for (auto& c : o->components_) c->destroyRequested_ = true;
    }
  destroyQueue_.clear();
  for (GameObject* o : objects_)
    if (o && !o->transform()->parent()) destroyQueue_.emplace_back(o);
  FlushDestroys();
  physics_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

void World::SetScreenSize(Vec2 s) {
  screenSize_ = s;
  gui.SetScreenSize(s);
}

// [SECTION] objects

void World::Register(GameObject* o) {
  o->worldIndex_ = objects_.size();
  objects_.push_back(o);
  if (!untagged_) untagged_ = &byTag_.try_emplace("Untagged").first->second;
  JoinedTagList(*untagged_);
  // Only CreateGameObject registers, and a new object is untagged.
  o->tagList_ = untagged_;
  o->tagIndex_ = o->tagList_->dropped + o->tagList_->items.size();
  o->tagList_->items.push_back(o);
  // The newest object comes last in objects_, so appending keeps the name list in that order.
  o->nameList_ = &NameList(o->name_);
  o->nameIndex_ = o->nameList_->dropped + o->nameList_->items.size();
  o->nameList_->items.push_back(o);
}

void World::TagMembersChanged(const GameObject* o) {
  if (o->tagList_) ++o->tagList_->version;
  else ++membershipVersion_;
}

void World::OnTagChanged(GameObject* o, const std::string& from, const std::string& to) {
  TagMembersChanged(o);
  if (ObjectList* old = o->tagList_) Leave(*old, o->tagIndex_, o, tagsWithHoles_);
  o->tagList_ = &TagList(to);
  JoinedTagList(*o->tagList_);
  o->tagIndex_ = o->tagList_->dropped + o->tagList_->items.size();
  o->tagList_->items.push_back(o);
  componentsDirty_ = true;  // compaction also squeezes the tag lists
}

World::TagSnapshot& World::FindTagSnapshot(std::string_view tag) const {
  for (const RecentTag& r : recentTags_)
    if (r.snapshot && r.tag == tag) return *r.snapshot;
  auto it = tagSnapshots_.find(tag);
  if (it == tagSnapshots_.end()) {
    it = tagSnapshots_.try_emplace(std::string(tag)).first;
    it->second.tag = it->first;
  }
  recentTags_[nextRecentTag_] = {it->first, &it->second};
  nextRecentTag_ = (nextRecentTag_ + 1) % std::size(recentTags_);
  return it->second;
}

const World::TagPositions& World::PositionsWithTag(std::string_view tag) const {
  return Refreshed(FindTagSnapshot(tag));
}

const World::TagPositions& World::RefreshedInSlot(std::string_view tag, TagSlot& slot) const {
  if (!SlotHolds(slot, tag)) {
    slot.world_ = id_;
    slot.snapshot_ = &FindTagSnapshot(tag);
  }
  return Refreshed(*slot.snapshot_);
}

const World::TagPositions& World::Refreshed(TagSnapshot& s) const {
  const uint64_t epoch = Transform::PoseEpoch();
  const bool sameMembers = SameMembers(s);
  if (sameMembers && s.poseEpoch != epoch) {
    // The same objects in the same order: only their positions may be new, written over the
    // old ones in place.
    TagPositions& d = s.data;
    const size_t n = d.objects.size();
    GameObject* const* objects = d.objects.data();
    float* x = d.x.data();
    float* y = d.y.data();
    float* z = d.z.data();
    for (size_t i = 0; i < n; ++i) {
      const Vec3 p = objects[i]->transform()->position();
      x[i] = p.x;
      y[i] = p.y;
      z[i] = p.z;
    }
    s.poseEpoch = epoch;
  }
  if (!sameMembers) {
    TagPositions& d = s.data;
    d.objects.clear();
    d.x.clear();
    d.y.clear();
    d.z.clear();
    ForEachWithTag(s.tag, [&d](GameObject* o) {
      const Vec3 p = o->transform()->position();
      d.objects.push_back(o);
      d.x.push_back(p.x);
      d.y.push_back(p.y);
      d.z.push_back(p.z);
    });
    const float far = std::numeric_limits<float>::infinity();
    while (d.x.size() % 8 != 0) {
      d.x.push_back(far);
      d.y.push_back(far);
      d.z.push_back(far);
    }
    s.poseEpoch = epoch;
    s.version = membershipVersion_;
    auto list = byTag_.find(s.tag);
    s.list = list == byTag_.end() ? nullptr : &list->second;
    s.listVersion = s.list ? s.list->version : 0;
    s.built = true;
  }
  return s.data;
}

void World::Leave(ObjectList& list, size_t index, const GameObject* o, std::vector<ObjectList*>& withHoles) {
  std::vector<GameObject*>& items = list.items;
  if (index < list.dropped || index - list.dropped >= items.size() || items[index - list.dropped] != o) return;
  const size_t at = index - list.dropped;
  if (at + 1 == items.size()) {
    // The last one just goes, with the holes before it: a new object leaves the untagged list and
    // its build name's list at once, and a hole there would cost a squeeze that rewrites the
    // index of every object behind it.
    items.pop_back();
    for (; !items.empty() && !items.back(); --list.holes) items.pop_back();
    return;
  }
  items[at] = nullptr;
  ++list.holes;
  if (!list.queued) {
    list.queued = true;
    withHoles.push_back(&list);
  }
}

void World::SqueezeLists(std::vector<ObjectList*>& withHoles, size_t GameObject::*index) {
  std::erase_if(withHoles, [index](ObjectList* list) {
    std::vector<GameObject*>& items = list->items;
    if (list->holes == 0) {
      // Its holes went with the entries at its end.
      list->queued = false;
      return true;
    }
    if (list->holes * 4 < items.size()) return false;
    // Shots die in the order they were fired, so most holes lead the list: dropping those moves
    // the list's base instead of every object's index behind them (a cache miss each).
    size_t lead = 0;
    while (lead < items.size() && !items[lead]) ++lead;
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(lead));
    list->dropped += lead;
    list->holes -= lead;
    // What is left waits for its quarter too.
    if (list->holes > 0 && list->holes * 4 < items.size()) return false;
    size_t k = 0;
    for (size_t r = 0; r < items.size(); ++r)
      if (GameObject* g = items[r]) {
        if (k != r) {
          g->*index = list->dropped + k;
          items[k] = g;
        }
        ++k;
      }
    items.resize(k);
    list->holes = 0;
    list->queued = false;
    return true;
  });
}

void World::OnNameChanged(GameObject* o, const std::string& from, const std::string& to) {
  MoveToNameList(o, NameList(to));
}

namespace {
// The list under key, made on first use; the last few keys asked for are remembered.
template <class Lists>
detail::ObjectList& CachedList(Lists& lists, detail::RecentKeys<detail::ObjectList>& recent, std::string_view key) {
  if (detail::ObjectList* l = recent.Find(key)) return *l;
  auto it = lists.find(key);
  if (it == lists.end()) it = lists.try_emplace(std::string(key)).first;
  recent.Add(it->first, &it->second);
  return it->second;
}
}  // namespace

World::ObjectList& World::TagList(std::string_view tag) { return CachedList(byTag_, recentTagLists_, tag); }

World::ObjectList& World::NameList(std::string_view name) { return CachedList(byName_, recentNameLists_, name); }

void World::MoveToNameList(GameObject* o, ObjectList& to) {
  if (ObjectList* old = o->nameList_) Leave(*old, o->nameIndex_, o, namesWithHoles_);
  // A renamed object keeps its place in objects_, so it goes in among older holders of the name:
  // usually after all of them (a template's root is renamed right after its build).
  o->nameList_ = &to;
  std::vector<GameObject*>& list = to.items;
  size_t at = list.size();
  while (at > 0 && (!list[at - 1] || list[at - 1]->worldIndex_ > o->worldIndex_)) --at;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), o);
  for (size_t i = at; i < list.size(); ++i)
    if (list[i]) list[i]->nameIndex_ = to.dropped + i;
  componentsDirty_ = true;  // compaction also squeezes the name lists
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto* o = new GameObject(this, std::move(name));
  Register(o);
  if (parent) o->transform()->SetParent(parent, false);
  return o;
}

GameObject* World::Instantiate(std::string_view templateName, Vec3 position, Quat rotation, Transform* parent) {
  TemplateUse* found = recentTemplates_.Find(templateName);
  if (!found) {
    auto use = templateUses_.find(templateName);
    if (use == templateUses_.end()) {
      const TemplateRecipe* recipe = templates::Find(templateName);
      if (!recipe) {
        std::string n(templateName);
        log::WriteOnce("template:" + n, "Missing template: " + n);
        return nullptr;
      }
      std::string name(templateName);
      use = templateUses_.try_emplace(name, TemplateUse{recipe, name + "(Clone)"}).first;
    }
    recentTemplates_.Add(use->first, &use->second);
    found = &use->second;
  }
  // A node of the map: it stays put while the recipe instantiates other templates.
  TemplateUse& t = *found;
  BuildScope scope(*this);
  GameObject* root = (*t.recipe)(*this);
  if (!root) return nullptr;
  // As SetName, with the clone name's list found once.
  if (root->name_ != t.cloneName) {
    if (!t.clones) t.clones = &NameList(t.cloneName);
    MoveToNameList(root, *t.clones);
    if (!spareNames_.empty() && spareNames_.back().capacity() >= t.cloneName.size()) {
      root->name_.swap(spareNames_.back());
      spareNames_.pop_back();
    }
    root->name_ = t.cloneName;
  }
  if (parent) root->transform()->SetParent(parent, false);
  root->transform()->SetPosition(position);
  root->transform()->SetRotation(rotation);
  return root;
}

World::BuildScope::~BuildScope() {
  if (--w_.buildDepth_ > 0) return;
  // Awake in creation order once the whole tree stands; awakes may build more.
  for (size_t i = 0; i < w_.pendingAwake_.size(); ++i) {
    GameObject* o = w_.pendingAwake_[i].Get();
    if (o && o->activeInHierarchy() && !o->destroyRequested()) w_.AwakeTree(o);
  }
  w_.pendingAwake_.clear();
}

void World::AwakeTree(GameObject* o) {
  // Index loop: an awake may add components to its own object.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c == o->transform_ || c->awoken_ || c->destroyRequested_) continue;
    c->awoken_ = true;
    if (c->lifeHooks_ & kLifeAwake) {
      Ref<GameObject> alive(o);
      c->Awake();
      if (!alive) return;
    }
    // An earlier component's OnEnable may have switched the object off too.
    if (!o->activeInHierarchy()) return;
    if (c->enabled_) {
      if (c->lifeHooks_ & kLifeEnable) c->OnEnable();
      QueueStart(c);
    }
  }
}

void World::OnComponentAttached(Component* c) {
  c->attachSeq_ = ++attachSeq_;
  if (!builtTypeLists_.empty()) {
    // Which lists a component joins depends only on its type: asked once per type (a bolt's
    // components would otherwise ask every list in turn, every shot).
    if (c->typeId_ >= listsOfType_.size()) listsOfType_.resize(c->typeId_ + 1);
    ListsOfType& of = listsOfType_[c->typeId_];
    if (of.built != builtTypeLists_.size() || c->typeId_ == 0) {
      of.ids.clear();
      for (uint32_t id : builtTypeLists_)
        if (typeLists_[id].isA(c)) of.ids.push_back(id);
      of.built = c->typeId_ == 0 ? SIZE_MAX : builtTypeLists_.size();
    }
    for (uint32_t id : of.ids) typeLists_[id].members.emplace_back(c);
  }
  // Hooks paused before it was attached join when they resume.
  c->unlisted_ = c->hooks_ & c->pausedHooks_;
  for (unsigned bits = c->hooks_ & ~c->unlisted_; bits; bits &= bits - 1) {
    const int h = std::countr_zero(bits);
    c->hookIndex_[h] = hookLists_[h].size();
    hookLists_[h].push_back(c);
  }
  // Known once here, so the interface never scans every object for its elements.
  if (IsA<UiElement>(c)) uiElements_.emplace_back(c);
  GameObject* o = c->object_;
  if (!o->activeInHierarchy()) return;
  if (buildDepth_ > 0) {
    // Asked here first: a template's later components find their object queued already.
    if (pendingAwake_.empty() || pendingAwake_.back().handle() != o->handle()) QueueAwake(o);
    return;
  }
  c->awoken_ = true;
  if (c->lifeHooks_ & kLifeAwake) c->Awake();
  if (c->enabled_ && o->activeInHierarchy() && !c->destroyRequested_) {
    if (c->lifeHooks_ & kLifeEnable) c->OnEnable();
    QueueStart(c);
  }
}

void World::QueueAwake(GameObject* o) {
  // A template's components arrive one after another: one entry wakes them all.
  if (pendingAwake_.empty() || pendingAwake_.back().handle() != o->handle()) pendingAwake_.emplace_back(o);
}

void World::OnActivated(GameObject* o) {
  TagMembersChanged(o);
  if (buildDepth_ > 0) {
    QueueAwake(o);
    return;
  }
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c == o->transform_ || c->destroyRequested_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      if (c->lifeHooks_ & kLifeAwake) c->Awake();
    }
    if (c->enabled_ && o->activeInHierarchy()) {
      if (c->lifeHooks_ & kLifeEnable) c->OnEnable();
      QueueStart(c);
    }
  }
}

void World::OnDeactivated(GameObject* o) {
  TagMembersChanged(o);
  for (auto& owned : o->components_) {
    Component* c = owned.get();
    if (c->awoken_ && c->enabled_ && !c->destroyRequested_ && (c->lifeHooks_ & kLifeDisable)) c->OnDisable();
  }
}

void World::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  if (c->startless_) {
    c->started_ = true;
    return;
  }
  c->startQueued_ = true;
  startQueue_.emplace_back(c);
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->destroyRequested_) return;
  if (delay > 0.0f) {
    NewTimer(time.time + delay).destroyTarget = object;
    return;
  }
  // The subtree goes with it: lookups stop finding children at once.
  std::vector<GameObject*>& stack = destroyStack_;  // nothing in the walk calls out, so one list serves
  stack.assign(1, object);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    TagMembersChanged(g);
    g->destroyRequested_ = true;
    for (auto& c : g->components_) c->destroyRequested_ = true;
    for (Transform* ch : g->transform()->children()) stack.push_back(ch->gameObject());
  }
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  if (component == component->object_->transform_) {
    log::WriteOnce("destroy-transform", "A Transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  component->destroyRequested_ = true;
  componentDestroyQueue_.emplace_back(component);
}

void World::FreeObject(GameObject* o) {
  TagMembersChanged(o);
  // Children first, so their OnDestroy still sees the parent in place.
  while (!o->transform()->children().empty()) FreeObject(o->transform()->children().back()->gameObject());
  bool wasActive = o->activeInHierarchy();
  for (auto& owned : o->components_) {
    Component* c = owned.get();
    if (c == o->transform_ || !c->awoken_) continue;
    if (wasActive && c->enabled_ && (c->lifeHooks_ & kLifeDisable)) c->OnDisable();
    if (c->lifeHooks_ & kLifeDestroy) c->OnDestroy();
  }
  if (Transform* p = o->transform()->parent()) std::erase(p->children_, o->transform());
  o->transform()->parent_ = nullptr;
  Transform::Moved();
  for (auto& owned : o->components_) Unlist(owned.get());
  objects_[o->worldIndex_] = nullptr;
  firstObjectHole_ = std::min(firstObjectHole_, o->worldIndex_);
  ++objectHoles_;
  if (ObjectList* l = o->tagList_) Leave(*l, o->tagIndex_, o, tagsWithHoles_);
  if (ObjectList* l = o->nameList_) Leave(*l, o->nameIndex_, o, namesWithHoles_);
  componentsDirty_ = true;
  if (o->name_.capacity() > std::string().capacity() && spareNames_.size() < kSpareNames)
    spareNames_.push_back(std::move(o->name_));
  delete o;
}

void World::FlushDestroys() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  // Freeing runs OnDestroy hooks, which may destroy more: loop until quiet.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queues swap with kept lists, so a battle's flushes do not regrow them from nothing;
    // a flush from inside a hook below finds the kept ones taken and starts its own.
    std::vector<Ref<Component>> comps = std::move(spareComponentQueue_);
    comps.clear();
    comps.swap(componentDestroyQueue_);
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject* o = c->object_;
      if (c->awoken_) {
        if (o->activeInHierarchy() && c->enabled_ && (c->lifeHooks_ & kLifeDisable)) c->OnDisable();
        if (c->lifeHooks_ & kLifeDestroy) c->OnDestroy();
      }
      Unlist(c);
      componentsDirty_ = true;
      auto it = std::find_if(o->components_.begin(), o->components_.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it != o->components_.end()) o->components_.erase(it);
    }
    comps.clear();
    if (comps.capacity() > spareComponentQueue_.capacity()) spareComponentQueue_ = std::move(comps);
    std::vector<Ref<GameObject>> objs = std::move(spareDestroyQueue_);
    objs.clear();
    objs.swap(destroyQueue_);
    for (auto& ref : objs)
      if (GameObject* o = ref.Get()) FreeObject(o);
    objs.clear();
    if (objs.capacity() > spareDestroyQueue_.capacity()) spareDestroyQueue_ = std::move(objs);
  }
  CompactComponents();
}

void World::Unlist(Component* c) {
  ++typeListFrees_;
  for (unsigned bits = c->hooks_ & ~c->unlisted_; bits; bits &= bits - 1) {
    const int h = std::countr_zero(bits);
    if (c->hookIndex_[h] < hookLists_[h].size() && hookLists_[h][c->hookIndex_[h]] == c) {
      hookLists_[h][c->hookIndex_[h]] = nullptr;
      firstHookHole_[h] = std::min(firstHookHole_[h], c->hookIndex_[h]);
      ++hookHoles_[h];
    }
  }
  c->unlisted_ = c->hooks_;
}

void World::UnlistHooks(Component* c, uint8_t hooks) {
  const uint8_t listed = hooks & c->hooks_ & ~c->unlisted_;
  for (int h = 0; h < kHookCount; ++h)
    if (listed & (1u << h)) TakeOut(c, h);
}

void World::RelistHooks(Component* c, uint8_t hooks) {
  // A component being destroyed runs no hook again; it is freed at the next safe point.
  if (!(hooks & c->unlisted_) || c->destroyRequested_) return;
  if (passing_) {
    rejoins_.emplace_back(c);
    return;
  }
  for (int h = 0; h < kHookCount; ++h)
    if (hooks & c->unlisted_ & (1u << h)) PutBack(c, h);
}

void World::TakeOut(Component* c, int hook) {
  c->unlisted_ |= static_cast<uint8_t>(1u << hook);
  std::vector<Component*>& list = hookLists_[hook];
  const size_t at = c->hookIndex_[hook];
  if (at >= list.size() || list[at] != c) return;
  // A hole like a freed one's: a running pass skips it, compaction squeezes it.
  list[at] = nullptr;
  firstHookHole_[hook] = std::min(firstHookHole_[hook], at);
  ++hookHoles_[hook];
  componentsDirty_ = true;
}

void World::PutBack(Component* c, int hook) {
  c->unlisted_ &= static_cast<uint8_t>(~(1u << hook));
  std::vector<Component*>& list = hookLists_[hook];
  const uint64_t seq = c->attachSeq_;
  // The list is in attach order once its holes are skipped: find the first place whose next
  // listed component attached after c.
  size_t lo = 0, hi = list.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    size_t j = mid;
    while (j < hi && !list[j]) ++j;
    if (j == hi) hi = mid;
    else if (list[j]->attachSeq_ < seq) lo = j + 1;
    else hi = mid;
  }
  // lo follows a listed component (or is 0), so a hole to take is at lo or not beside it at all.
  const size_t at = lo;
  if (at < list.size() && !list[at]) {
    --hookHoles_[hook];
  } else {
    // No hole beside its place: shift the run up to the next hole (or the end) along by one.
    size_t q = at;
    while (q < list.size() && list[q]) ++q;
    if (q == list.size()) list.push_back(nullptr);
    else --hookHoles_[hook];
    for (size_t i = q; i > at; --i) {
      list[i] = list[i - 1];
      list[i]->hookIndex_[hook] = i;
    }
  }
  list[at] = c;
  c->hookIndex_[hook] = at;
}

void World::RunRejoins() {
  // Moving entries of the lists calls nothing out, so the loop sees no new rejoins.
  for (const Ref<Component>& ref : rejoins_)
    if (Component* c = ref.Get(); c && !c->destroyRequested_)
      for (int h = 0; h < kHookCount; ++h)
        if ((c->unlisted_ & ~c->pausedHooks_ & c->hooks_) & (1u << h)) PutBack(c, h);
  rejoins_.clear();
}

void World::CompactComponents() {
  if (!componentsDirty_) return;
  componentsDirty_ = false;
  // Only the part from the first hole on moves; the front of each list keeps its places.
  for (int h = 0; h < kHookCount; ++h) {
    std::vector<Component*>& list = hookLists_[h];
    if (hookHoles_[h] * 4 < list.size()) continue;
    hookHoles_[h] = 0;
    size_t k = std::min(firstHookHole_[h], list.size());
    for (size_t r = k; r < list.size(); ++r)
      if (Component* c = list[r]) {
        c->hookIndex_[h] = k;
        list[k++] = c;
      }
    list.resize(k);
    firstHookHole_[h] = SIZE_MAX;
  }
  size_t typeMembers = 0;
  for (uint32_t id : builtTypeLists_) typeMembers += typeLists_[id].members.size();
  if (typeListFrees_ * 4 >= typeMembers) {
    typeListFrees_ = 0;
    for (uint32_t id : builtTypeLists_) std::erase_if(typeLists_[id].members, [](const Ref<Component>& r) { return !r; });
  }
  // Squeezing moves every object after the first hole, a cache miss each in a busy scene:
  // objects() squeezes on demand, the frame only once a quarter are holes.
  if (objectHoles_ * 4 >= objects_.size()) SqueezeObjects();
  std::erase_if(uiElements_, [](const Ref<Component>& r) { return !r; });
  SqueezeLists(tagsWithHoles_, &GameObject::tagIndex_);
  SqueezeLists(namesWithHoles_, &GameObject::nameIndex_);
}

void World::SqueezeObjects() const {
  size_t w = std::min(firstObjectHole_, objects_.size());
  for (size_t r = w; r < objects_.size(); ++r)
    if (GameObject* o = objects_[r]) {
      o->worldIndex_ = w;
      objects_[w++] = o;
    }
  objects_.resize(w);
  firstObjectHole_ = SIZE_MAX;
  objectHoles_ = 0;
}

// [SECTION] lookups

GameObject* World::Find(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  for (GameObject* o : it->second.items)
    if (o && o->activeInHierarchy() && !o->destroyRequested_) return o;
  return nullptr;
}

std::vector<GameObject*> World::FindAll(std::string_view name) const {
  std::vector<GameObject*> out;
  auto it = byName_.find(name);
  if (it == byName_.end()) return out;
  for (GameObject* o : it->second.items)
    if (o && o->activeInHierarchy() && !o->destroyRequested_) out.push_back(o);
  return out;
}

std::vector<GameObject*> World::FindAll(const std::vector<std::string>& names) const {
  std::vector<GameObject*> out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
        names.begin() + static_cast<std::ptrdiff_t>(i))
      continue;
    auto it = byName_.find(std::string_view(names[i]));
    if (it == byName_.end()) continue;
    for (GameObject* o : it->second.items)
      if (o && o->activeInHierarchy() && !o->destroyRequested_) out.push_back(o);
  }
  std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) { return a->worldIndex_ < b->worldIndex_; });
  return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (GameObject* o : it->second.items)
    if (o && o->activeInHierarchy() && !o->destroyRequested_) return o;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  out.reserve(it->second.items.size());
  for (GameObject* o : it->second.items)
    if (o && o->activeInHierarchy() && !o->destroyRequested_) out.push_back(o);
  return out;
}

uint32_t detail::NextTypeListId() {
  static uint32_t next = 0;
  return next++;
}

const World::TypeList& World::TypeListFor(uint32_t id, bool (*isA)(const Component*)) const {
  if (id >= typeLists_.size()) typeLists_.resize(id + 1);
  TypeList& list = typeLists_[id];
  if (!list.isA) {
    list.isA = isA;
    for (GameObject* o : objects_)
      if (o)
        for (const auto& c : o->components_)
          if (c.get() != o->transform_ && isA(c.get())) list.members.emplace_back(c.get());
    builtTypeLists_.push_back(id);
  }
  return list;
}

namespace {
// A component the lookups by type may answer with, and the order they answer in.
bool Findable(const Component* c) {
  return c && !c->destroyed() && c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyRequested();
}
}  // namespace

Component* World::FirstOfType(uint32_t id, bool (*isA)(const Component*)) const {
  Component* best = nullptr;
  for (const Ref<Component>& ref : TypeListFor(id, isA).members) {
    Component* c = ref.Get();
    if (!Findable(c)) continue;
    if (!best || c->object_->worldIndex_ < best->object_->worldIndex_ ||
        (c->object_ == best->object_ && c->attachSeq_ < best->attachSeq_))
      best = c;
  }
  return best;
}

std::vector<Component*> World::AllOfType(uint32_t id, bool (*isA)(const Component*)) const {
  std::vector<Component*> out;
  const std::vector<Ref<Component>>& members = TypeListFor(id, isA).members;
  out.reserve(members.size());
  for (const Ref<Component>& ref : members)
    if (Component* c = ref.Get(); Findable(c)) out.push_back(c);
  auto before = [](const Component* a, const Component* b) {
    if (a->object_ != b->object_) return a->object_->worldIndex_ < b->object_->worldIndex_;
    return a->attachSeq_ < b->attachSeq_;
  };
  // Attach order is usually object order already (cameras, interfaces, directors asked for every frame).
  if (!std::is_sorted(out.begin(), out.end(), before)) std::sort(out.begin(), out.end(), before);
  return out;
}

// [SECTION] timed calls

void World::ScheduleTimer(Component* c, std::string name, float delay, float interval, bool repeating) {
  Timer& t = NewTimer(time.time + std::max(0.0f, delay));
  t.component = c;
  t.name = std::move(name);
  t.interval = interval;
  t.repeating = repeating && interval > 0.0f;
}

World::Timer& World::NewTimer(float due) {
  // Made in place: every bolt's lifetime is one of these.
  const uint64_t seq = ++timerSeq_;
  PushDue(due, seq);
  Timer& t = timers_.emplace_back();
  t.due = due;
  t.seq = seq;
  return t;
}

void World::PushDue(float due, uint64_t seq) {
  const std::pair<float, uint64_t> entry{due, seq};
  if (dueRunHead_ == dueRun_.size() || !(entry < dueRun_.back())) {
    dueRun_.push_back(entry);
    return;
  }
  dueHeap_.push_back(entry);
  std::push_heap(dueHeap_.begin(), dueHeap_.end(), std::greater<>{});
}

void World::CancelTimer(Timer& t) {
  if (t.cancelled) return;
  t.cancelled = true;
  ++cancelledTimers_;
}

void World::CancelTimers(const Component* c, std::string_view name) {
  for (Timer& t : timers_)
    if (t.component.handle() == c->handle() && (name.empty() || t.name == name)) CancelTimer(t);
}

bool World::HasTimer(const Component* c, std::string_view name) const {
  for (const Timer& t : timers_)
    if (!t.cancelled && t.component.handle() == c->handle() && (name.empty() || t.name == name)) return true;
  return false;
}

void World::RunTimers() {
  // All that is due now, taken before any runs: calls scheduled by these calls wait for the next frame.
  std::vector<std::pair<float, uint64_t>>& due = dueNow_;  // only the frame calls this, never a timed call
  due.clear();
  // The soonest of the heap's and the queue's, as long as it is due.
  for (;;) {
    const bool fromRun = dueRunHead_ < dueRun_.size() && dueRun_[dueRunHead_].first <= time.time;
    const bool fromHeap = !dueHeap_.empty() && dueHeap_.front().first <= time.time;
    if (fromHeap && (!fromRun || dueHeap_.front() < dueRun_[dueRunHead_])) {
      std::pop_heap(dueHeap_.begin(), dueHeap_.end(), std::greater<>{});
      due.push_back(dueHeap_.back());
      dueHeap_.pop_back();
    } else if (fromRun) {
      due.push_back(dueRun_[dueRunHead_++]);
    } else {
      break;
    }
  }
  if (dueRunHead_ == dueRun_.size()) {
    dueRun_.clear();
    dueRunHead_ = 0;
  } else if (dueRunHead_ >= 256 && dueRunHead_ * 2 >= dueRun_.size()) {
    dueRun_.erase(dueRun_.begin(), dueRun_.begin() + static_cast<std::ptrdiff_t>(dueRunHead_));
    dueRunHead_ = 0;
  }
  // Timers made one after another with one delay (a battle's bolts) fall due in the order they
  // were made, so the next one is usually right after the last one found.
  size_t next = 0;
  for (const auto& [when, seq] : due) {
    auto it = next < timers_.size() && timers_[next].seq == seq
                  ? timers_.begin() + static_cast<std::ptrdiff_t>(next)
                  : std::lower_bound(timers_.begin(), timers_.end(), seq,
                                     [](const Timer& t, uint64_t s) { return t.seq < s; });
    next = static_cast<size_t>(it - timers_.begin()) + 1;
    if (it == timers_.end() || it->seq != seq || it->cancelled) continue;
    if (it->destroyTarget.handle().index) {
      GameObject* target = it->destroyTarget.Get();
      CancelTimer(*it);
      if (target) Destroy(target);
      continue;
    }
    Component* c = it->component.Get();
    if (!c || c->destroyRequested_) {
      CancelTimer(*it);
      continue;
    }
    std::string name = it->name;
    if (it->repeating) {
      it->due += it->interval;
      PushDue(it->due, seq);
    } else {
      CancelTimer(*it);
    }
    if (!c->ReceiveMessage(name))
      log::WriteOnce("invoke:" + name, "Timed call to unknown method '" + name + "' on '" + c->gameObject()->name() + "'");
  }
  if (cancelledTimers_ > 0 && cancelledTimers_ * 4 >= timers_.size()) {
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
    cancelledTimers_ = 0;
    // Entries of cancelled timers wait for their due time; start afresh when they pile up.
    if (PendingDue() > 2 * timers_.size() + 16) {
      dueHeap_.clear();
      dueRun_.clear();
      dueRunHead_ = 0;
      for (const Timer& t : timers_) PushDue(t.due, t.seq);
    }
  }
}

// [SECTION] frame

bool World::Running(const Component* c) {
  return c && c->started_ && c->enabled_ && !c->destroyRequested_ && c->objectActive_;
}

void World::RunStarts() {
  // Starts may create objects whose starts join the queue; run until it is empty.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

// The hook is a template argument so the call is a plain virtual call, not one through a member pointer.
template <uint8_t Hook, void (Component::*Call)()>
void World::RunHook() {
  // Components attached during the loop join it next time; they have not started yet anyway.
  const std::vector<Component*>& list = hookLists_[std::countr_zero(Hook)];
  const size_t n = list.size();
  const uint8_t outer = passing_;
  passing_ |= Hook;
  // A hook that flushes destroys itself compacts the list under us: stop at its end then.
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (Running(c)) (c->*Call)();
  }
  passing_ = outer;
  if (!outer && !rejoins_.empty()) RunRejoins();
}

void World::RunFixedStep() {
  float frameDelta = time.deltaTime;
  time.inFixedStep = true;
  time.deltaTime = time.fixedDeltaTime;
  time.fixedTime += time.fixedDeltaTime;
  RunHook<kHookFixedUpdate, &Component::FixedUpdate>();
  physics_->Step(time.fixedDeltaTime);
  physics_->DispatchContacts();
  FlushDestroys();
  time.inFixedStep = false;
  time.deltaTime = frameDelta;
}

void World::Step(float frameDt) {
  World* previous = gCurrent;
  gCurrent = this;
  frameDt = std::max(0.0f, frameDt);
  time.unscaledDeltaTime = frameDt;
  time.unscaledTime += frameDt;
  float dt = std::min(frameDt, time.maximumDeltaTime) * std::max(0.0f, time.timeScale);
  time.deltaTime = dt;
  time.time += dt;
  ++time.frameCount;

  RunStarts();
  fixedAccumulator_ += dt;
  // A small tolerance keeps 1/60 s frames from drifting a step late.
  while (time.fixedDeltaTime > 0.0f && fixedAccumulator_ >= time.fixedDeltaTime - 1e-6f) {
    fixedAccumulator_ -= time.fixedDeltaTime;
    RunFixedStep();
    RunStarts();
  }
  RunStarts();

  RunHook<kHookUpdate, &Component::Update>();
  RunHook<kHookLateUpdate, &Component::LateUpdate>();
  RunTimers();
  FlushDestroys();
  RunInterface();
  AdvanceLoad();
  gCurrent = previous ? previous : this;
}

void World::RunInterface() {
  gui.SetScreenSize(screenSize_);
  gui.BeginFrame();
  ui::ProcessPointers(*this);
  auto runPass = [this](GuiEvent e, Vec2 pos) {
    gui.BeginPass(e, pos);
    RunHook<kHookGui, &Component::OnGUI>();
    gui.EndPass();
  };
  for (const PointerEvent& e : input.pointerEvents()) {
    GuiEvent ge = e.type == PointerEventType::Down ? GuiEvent::MouseDown
                  : e.type == PointerEventType::Up ? GuiEvent::MouseUp
                                                   : GuiEvent::MouseDrag;
    runPass(ge, e.position);
  }
  Vec2 mouse = input.mousePosition();
  ui::Draw(*this, gui.drawList());
  runPass(GuiEvent::Repaint, {mouse.x, screenSize_.y - mouse.y});
  FlushDestroys();
}

// [SECTION] scenes

void World::LoadScene(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->scene = std::string(name);
  load->async = false;
  pendingLoad_ = load;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->scene = std::string(name);
  pendingLoad_ = load;
  return load;
}

void World::ClearScene() {
  // OnDestroy hooks may spawn objects (an explosion on death); sweep until nothing is left.
  for (int round = 0; round < 8 && objectCount() > 0; ++round) {
    std::vector<GameObject*> roots;
    for (GameObject* o : objects_)
      if (o && !o->transform()->parent() && !o->destroyRequested_) roots.push_back(o);
    for (GameObject* o : roots) Destroy(o);
    FlushDestroys();
  }
  timers_.clear();
  cancelledTimers_ = 0;
  dueHeap_.clear();
  dueRun_.clear();
  dueRunHead_ = 0;
  startQueue_.clear();
  pendingAwake_.clear();
  audio.pending.clear();
  renderSettings = RenderSettings{};
  fixedAccumulator_ = 0.0f;
}

bool World::LoadSceneNow(std::string_view name) {
  const SceneRecipe* recipe = scenes::Find(name);
  if (!recipe) {
    log::Write("Scene not found: " + std::string(name));
    return false;
  }
  for (const auto& step : recipe->prepare) step();
  ClearScene();
  activeScene_ = std::string(name);
  {
    BuildScope scope(*this);
    if (recipe->build) recipe->build(*this);
  }
  templates::ReportMissing();
  return true;
}

void World::AdvanceLoad() {
  if (!pendingLoad_) return;
  auto load = pendingLoad_;
  const SceneRecipe* recipe = scenes::Find(load->scene);
  if (!recipe) {
    log::Write("Scene not found: " + load->scene);
    load->isDone = true;
    pendingLoad_.reset();
    return;
  }
  size_t total = recipe->prepare.size();
  if (load->async && load->stepsDone < total) {
    recipe->prepare[load->stepsDone++]();
    load->progress = static_cast<float>(load->stepsDone) / static_cast<float>(total + 1);
    return;
  }
  pendingLoad_.reset();
  std::string name = load->scene;
  if (load->async) {
    ClearScene();
    activeScene_ = name;
    BuildScope scope(*this);
    if (recipe->build) recipe->build(*this);
  } else {
    LoadSceneNow(name);
  }
  if (load->async) templates::ReportMissing();
  load->progress = 1.0f;
  load->isDone = true;
}

}  // namespace platform
