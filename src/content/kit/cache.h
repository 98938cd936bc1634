#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace content::kit {

/// Shared, lazily built assets by name: the first request builds, later ones get the same pointer,
/// so the renderer and mixer can batch by identity. Safe to use from a background loader.
template <class T>
class NamedCache {
 public:
  using Ref = std::shared_ptr<T>;

  /// The asset cached under name, built by make() (returning Ref) on first use.
  template <class Make>
  Ref Get(std::string_view name, Make&& make) {
    std::lock_guard lock(mutex_);
    auto it = items_.find(name);
    if (it != items_.end()) return it->second;
    Ref made = make();
    items_.emplace(std::string(name), made);
    return made;
  }

  /// Drops every entry; holders keep their pointers.
  void Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
  }

  size_t size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  mutable std::recursive_mutex mutex_;  // builders may ask the same cache for parts
  std::map<std::string, Ref, std::less<>> items_;
};

}  // namespace content::kit
