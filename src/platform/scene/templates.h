#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class World;

/// Builds a fresh object tree at the origin and returns its root.
using TemplateRecipe = std::function<GameObject*(World&)>;

/// A component field naming a template. Names are checked against the library when a
/// scene finishes loading, so a missing one is reported once then rather than when used.
struct TemplateRef {
  TemplateRef() = default;
  TemplateRef(const char* n) : TemplateRef(std::string(n)) {}
  TemplateRef(std::string n);
  std::string name;
  bool empty() const { return name.empty(); }
  /// True when the library defines the name.
  bool Exists() const;
  bool operator==(const TemplateRef& o) const { return name == o.name; }
};

/// Process-wide library of named templates, filled by content at start-up.
namespace templates {
/// Adds or replaces a recipe; replacing logs "Template registered twice: <name>".
void Register(std::string name, TemplateRecipe recipe);
bool Has(std::string_view name);
const TemplateRecipe* Find(std::string_view name);
std::vector<std::string> Names();
/// Every name any TemplateRef has held, for the load-time check.
std::vector<std::string> ReferencedNames();
/// Logs one line per referenced name the library lacks ("Missing template: <name>") and returns them.
std::vector<std::string> ReportMissing();
}  // namespace templates

}  // namespace platform
