#include "platform/level/template_links.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/level/asset_store.h"
#include "platform/level/level_limits.h"
#include "platform/level/level_pointer.h"

namespace gunsim {

namespace {

[[noreturn]] void refuseIn(const std::string& file, std::string_view pointer,
                           std::string_view reason) {
  throw LevelError(file + ": " + atPointer(pointer, reason));
}

std::string tooMany() {
  return "builds more than " + std::to_string(kMostObjects) +
         " objects (the templates it starts from included)";
}

std::string tooManyInAll() {
  return "the templates and scenes up to here build more than " +
         std::to_string(kMostObjectsInAll) + " objects in all, each built once";
}

// "a -> b -> c": the names of the templates from `from` to `end`.
template <class It>
std::string names(It from, It end) {
  std::string out;
  for (It at = from; at != end; ++at) out += (out.empty() ? "" : " -> ") + (*at)->name();
  return out;
}

// "a -> b -> a": the templates from `from` on, back to the first.
template <class It>
std::string loop(It from, It end, const Template& first) {
  return names(from, end) + " -> " + first.name();
}

// `chain` holds the templates that lead there, outermost first.
std::string tooDeep(const std::vector<const LevelTemplate*>& chain) {
  std::string out = "objects nest more than " + std::to_string(kDeepestObjects) +
                    " levels deep (each template an object starts from counts as a level)";
  if (chain.size() > 1) out += " through " + names(chain.begin(), chain.end());
  return out;
}

/// What a tree comes to once every template in it is built.
struct Size {
  std::size_t objects = 1;
  int height = 1;  ///< levels of objects, the templates started from counted as levels
};

class Linker {
 public:
  explicit Linker(AssetStore& store) : store_(store) {}

  void run() {
    for (auto& [name, t] : store_.templates) link(t->layout().objects.front(), t->file());
    for (auto& [name, scene] : store_.scenes) {
      for (ObjectPlan& top : scene.objects) link(top, scene.file);
    }
    // The loader builds each template and scene once to check it.
    std::size_t inAll = 0;
    for (const auto& [name, t] : store_.templates) {
      inAll += templateSize(*t, nullptr, "", 1).objects;
      if (inAll > kMostObjectsInAll) refuseIn(t->file(), "", tooManyInAll());
    }
    for (const auto& [name, scene] : store_.scenes) {
      std::size_t objects = 0;
      for (const ObjectPlan& top : scene.objects) {
        objects += measure(top, scene.file, 1).objects;
        if (objects > kMostObjects) refuseIn(scene.file, top.pointer, "the scene " + tooMany());
      }
      inAll += objects;
      if (inAll > kMostObjectsInAll) refuseIn(scene.file, "", tooManyInAll());
    }
  }

 private:
  void link(ObjectPlan& plan, const std::string& file) {
    if (!plan.templateName.empty()) {
      auto found = store_.templates.find(plan.templateName);
      if (found == store_.templates.end()) {
        refuseIn(file, pointerTo(plan.pointer, "template"),
                 "no template named '" + plan.templateName + "'");
      }
      plan.base = found->second.get();
    }
    for (ObjectPlan& child : plan.children) link(child, file);
  }

  // `level` is where the plan's object stands; the walk stops at the limit,
  // so a chain of templates of any length costs no more than that.
  Size measure(const ObjectPlan& plan, const std::string& file, int level) {
    if (level > kDeepestObjects) refuseIn(file, plan.pointer, tooDeep(chain_));
    Size size;
    if (plan.base != nullptr) {
      const Size base = templateSize(*plan.base, &plan, file, level + 1);
      size = {base.objects, base.height + 1};
    }
    for (const ObjectPlan& child : plan.children) {
      const Size c = measure(child, file, level + 1);
      size.objects = std::min(size.objects + c.objects, kMostObjects + 1);
      size.height = std::max(size.height, c.height + 1);
      if (size.objects > kMostObjects) refuseIn(file, plan.pointer, tooMany());
    }
    return size;
  }

  // The size of a template, measured the first time it is met; `user` is
  // the plan that starts from it, in `file`.
  Size templateSize(const LevelTemplate& t, const ObjectPlan* user, const std::string& file,
                    int level) {
    if (auto found = sizes_.find(&t); found != sizes_.end()) {
      if (level + found->second.height - 1 > kDeepestObjects) {
        refuseIn(file, user->pointer, tooDeep(chain_));
      }
      return found->second;
    }
    if (auto seen = std::find(chain_.begin(), chain_.end(), &t); seen != chain_.end()) {
      refuseIn(file, pointerTo(user->pointer, "template"),
               "template '" + t.name() + "' contains itself (" + loop(seen, chain_.end(), t) + ")");
    }
    chain_.push_back(&t);
    const Size size = measure(t.root(), t.file(), level);
    chain_.pop_back();
    sizes_.emplace(&t, size);
    return size;
  }

  AssetStore& store_;
  std::map<const LevelTemplate*, Size> sizes_;
  std::vector<const LevelTemplate*> chain_;  // being measured, outermost first
};

/// One way that building a template can lead to building another.
struct Edge {
  const Template* to;
  const std::string* file;
  std::string pointer;
};

using Edges = std::map<const Template*, std::vector<Edge>>;

void addBaseEdges(const LevelTemplate& from, const ObjectPlan& plan, Edges& edges) {
  if (plan.base != nullptr) {
    edges[&from].push_back({plan.base, &from.file(), pointerTo(plan.pointer, "template")});
  }
  for (const ObjectPlan& child : plan.children) addBaseEdges(from, child, edges);
}

}  // namespace

void linkTemplates(AssetStore& store) {
  Linker(store).run();
}

void refuseSpawnLoops(const AssetStore& store, const std::vector<Spawn>& spawns) {
  Edges edges;
  for (const auto& [name, t] : store.templates) addBaseEdges(*t, t->root(), edges);
  for (const Spawn& s : spawns) edges[s.from].push_back({s.to, &s.from->file(), s.pointer});

  // A depth-first walk kept on a list of its own, so that a long chain of
  // templates needs no deep call stack.
  enum class Mark { unseen, open, done };
  std::map<const Template*, Mark> marks;
  for (const auto& [name, start] : store.templates) {
    if (marks[start.get()] != Mark::unseen) continue;
    std::vector<std::pair<const Template*, std::size_t>> path{{start.get(), 0}};
    marks[start.get()] = Mark::open;
    while (!path.empty()) {
      auto& [at, next] = path.back();
      const std::vector<Edge>& out = edges[at];
      if (next == out.size()) {
        marks[at] = Mark::done;
        path.pop_back();
        continue;
      }
      const Edge& e = out[next++];
      Mark& mark = marks[e.to];
      if (mark == Mark::open) {
        std::vector<const Template*> walked;
        for (const auto& step : path) walked.push_back(step.first);
        const auto first = std::find(walked.begin(), walked.end(), e.to);
        refuseIn(*e.file, e.pointer,
                 "template '" + e.to->name() + "' builds itself again (" +
                     loop(first, walked.end(), *e.to) + "), without end");
      }
      if (mark == Mark::unseen) {
        mark = Mark::open;
        path.emplace_back(e.to, 0);
      }
    }
  }
}

}  // namespace gunsim
