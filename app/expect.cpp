/*
 * Decides whether one `expect` line of a script holds and words what was found instead. evaluate
 * picks the check by the kind of expectation: scene, preference, tag count and activity are read
 * straight from the World, while field and log line have helpers of their own. Numbers meet in
 * compareNumbers, also those nested in a field's JSON, which sameJson walks. A missing object,
 * component or field gives a verdict that does not hold, not an exception, so the caller can print
 * it as the failure.
 */
#include "app/expect.h"

#include <algorithm>
#include <cmath>

#include "app/state_dump.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/component_type.h"

namespace gunsim {

namespace {

// Fields hold floats; a value written in the script as 0.1 is the float 0.1.
constexpr double kFloatTolerance = 1e-6;

bool nearlyEqual(double a, double b) {
  // The tolerance grows with the larger value, and the floor of 1e-3 keeps it from shrinking to
  // nothing around zero. The float 0.1 read as a double is about 0.1000000015; it differs from 0.1
  // by 1.5e-9, well inside the 1e-7 allowed there.
  const double scale = std::max({1e-3, std::abs(a), std::abs(b)});
  return std::abs(a - b) <= kFloatTolerance * scale;
}

bool sameJson(const Json& found, const Json& wanted) {
  if (found.is_number() && wanted.is_number()) {
    // Two whole numbers compare exactly, because the tolerance would blur large ones: at 100000000
    // it is 100, so 100000001 would pass as equal.
    const bool exact = found.is_number_integer() && wanted.is_number_integer();
    return compareNumbers(found.get<double>(), Compare::eq, wanted.get<double>(), exact);
  }
  if (found.is_array() && wanted.is_array()) {
    if (found.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (!sameJson(found[i], wanted[i])) return false;
    }
    return true;
  }
  if (found.is_object() && wanted.is_object()) {
    // With equal sizes, finding each key of one object in the other proves that both have the same
    // keys.
    if (found.size() != wanted.size()) return false;
    for (const auto& [key, value] : found.items()) {
      if (!wanted.contains(key) || !sameJson(value, wanted[key])) return false;
    }
    return true;
  }
  return found == wanted;
}

Verdict field(const Expect& e, World& world) {
  Object* o = world.findPath(e.subject);
  if (o == nullptr) return {false, "no object at '" + e.subject + "'"};
  const Component* c = o->get(e.kind);
  if (c == nullptr) return {false, "'" + e.subject + "' has no " + e.kind};
  Json found;
  // A declared field comes before a live value, so a live value that shares its name is not
  // reached here.
  if (const FieldInfo* f = c->type().field(e.field)) {
    found = fieldValue(*f, *c);
  } else if (auto live = liveValue(*c, e.field)) {
    found = std::move(*live);
  } else {
    return {false, e.kind + " has no field '" + e.field + "'"};
  }
  // Parsing without exceptions marks bad JSON as discarded, so a bare word such as Idle falls back
  // to text below.
  Json wanted = Json::parse(e.value, nullptr, false);
  // A text field compares with the words as written: `== 1` against "1" holds.
  if (wanted.is_discarded() || (found.is_string() && !wanted.is_string())) wanted = e.value;

  if (e.op == Compare::eq || e.op == Compare::ne) {
    // `!=` is the plain opposite of sameJson, so it holds between values of different types, such
    // as a number and a text.
    return {sameJson(found, wanted) == (e.op == Compare::eq), found.dump()};
  }
  if (!found.is_number() || !wanted.is_number()) {
    return {false,
            found.dump() + ", and only numbers compare with " + std::string(compareText(e.op))};
  }
  const bool exact = found.is_number_integer() && wanted.is_number_integer();
  return {compareNumbers(found.get<double>(), e.op, wanted.get<double>(), exact), found.dump()};
}

Verdict logLine(const std::string& text, const Log& log) {
  const auto& lines = log.lines();
  if (std::ranges::find(lines, text) != lines.end()) return {true, "the line"};
  std::string found = "no such line among " + std::to_string(lines.size());
  // The nearest miss is usually a line with more around the text.
  auto near = std::ranges::find_if(
      lines, [&text](const std::string& line) { return line.find(text) != std::string::npos; });
  if (near != lines.end()) found += ", but there is '" + *near + "'";
  return {false, found};
}

}  // namespace

bool compareNumbers(double a, Compare op, double b, bool exact) {
  const bool equal = exact ? a == b : nearlyEqual(a, b);
  switch (op) {
    case Compare::eq:
      return equal;
    case Compare::ne:
      return !equal;
    case Compare::lt:
      // The strict comparisons leave out values that count as equal: 0.1 is a hair below the float
      // 0.1, yet `<` is false and `<=` true. Thus exactly one of `<`, `==` and `>` holds for two
      // finite numbers.
      return a < b && !equal;
    case Compare::le:
      return a < b || equal;
    case Compare::gt:
      return a > b && !equal;
    case Compare::ge:
      return a > b || equal;
  }
  return false;
}

Verdict evaluate(const Expect& e, World& world) {
  switch (e.what) {
    case Expect::What::scene:
      return {world.sceneName() == e.subject, "'" + world.sceneName() + "'"};
    case Expect::What::pref: {
      const std::int32_t v = world.prefs().getInt(e.subject);
      return {compareNumbers(v, e.op, static_cast<double>(e.number), true), std::to_string(v)};
    }
    case Expect::What::field:
      return field(e, world);
    case Expect::What::active: {
      const Object* o = world.findPath(e.subject);
      if (o == nullptr) return {false, "no object at '" + e.subject + "'"};
      return {o->activeInScene() == e.flag, o->activeInScene() ? "true" : "false"};
    }
    case Expect::What::count: {
      const auto n = world.findWithTag(e.subject).size();
      return {compareNumbers(static_cast<double>(n), e.op, static_cast<double>(e.number), true),
              std::to_string(n)};
    }
    case Expect::What::logContains: {
      if (world.log().contains(e.subject)) return {true, "a line with it"};
      return {false, "no line with it among " + std::to_string(world.log().lines().size())};
    }
    case Expect::What::logLine:
      return logLine(e.subject, world.log());
  }
  return {false, "nothing"};
}

}  // namespace gunsim
