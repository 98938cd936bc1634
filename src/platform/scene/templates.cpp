/*
 * Holds template recipes by name, along with each non-empty name a TemplateRef was constructed
 * from. Content registers recipes, World::Instantiate looks them up, and a finished scene load
 * compares the two sets to report names that have no recipe.
 */
#include "platform/scene/templates.h"

#include <map>
#include <set>

#include "platform/log.h"

namespace platform {

namespace {
struct Library {
  std::map<std::string, TemplateRecipe, std::less<>> recipes;
  std::set<std::string, std::less<>> referenced;
};
Library& Lib() {
  // Built on first use, so a TemplateRef constructed during static initialisation finds it ready.
  static Library lib;
  return lib;
}
}  // namespace

TemplateRef::TemplateRef(std::string n) : name(std::move(n)) {
  if (!name.empty()) Lib().referenced.insert(name);
}

bool TemplateRef::Exists() const { return templates::Has(name); }

namespace templates {

void Register(std::string name, TemplateRecipe recipe) {
  // The later recipe wins; two registrations of one name are usually two content files that
  // both think they own it, so say so.
  if (Has(name)) log::Write("Template registered twice: " + name);
  // Assigning keeps the map node, so the recipe pointers World holds on to stay valid and see the
  // replacement.
  Lib().recipes[std::move(name)] = std::move(recipe);
}

bool Has(std::string_view name) { return Lib().recipes.find(name) != Lib().recipes.end(); }

const TemplateRecipe* Find(std::string_view name) {
  auto it = Lib().recipes.find(name);
  return it == Lib().recipes.end() ? nullptr : &it->second;
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const auto& [n, r] : Lib().recipes) out.push_back(n);
  return out;
}

std::vector<std::string> ReferencedNames() { return {Lib().referenced.begin(), Lib().referenced.end()}; }

std::vector<std::string> ReportMissing() {
  std::vector<std::string> missing;
  for (const auto& n : Lib().referenced)
    if (!Has(n)) {
      missing.push_back(n);
      // World::Instantiate logs under the same key, so the two share one line per name.
      log::WriteOnce("template:" + n, "Missing template: " + n);
    }
  return missing;
}

}  // namespace templates
}  // namespace platform
