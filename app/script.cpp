/*
 * Turns script text into a list of checked commands before any of them is played. `parseScript`
 * cuts each line down to its content, splits it into `Words` and hands those to `LineParser`,
 * which chooses by the first word and checks the number of words before it reads an argument by
 * index. A refusal is thrown as a bare reason and gets its file name and line number in
 * `parseScript`; the first one ends the parse, so no partial script comes back. The words are only
 * views into the line being read, while a finished command owns copies of its text.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>

#include "app/decimal.h"
#include "app/options.h"

namespace gunsim {

namespace {

// The carriage return counts as a blank because `getline` stops at the newline alone and would
// leave it on the last word of a line that ends in both.
constexpr std::string_view kSpace = " \t\r";

// The words of one line, and where each starts, so that a last argument can
// take the rest of the line with its spaces.
struct Words {
  // This and `words` are views: the text given to the constructor must outlive them.
  std::string_view line;
  std::vector<std::string_view> words;
  std::vector<std::size_t> starts;

  explicit Words(std::string_view text) : line(text) {
    std::size_t at = 0;
    while ((at = text.find_first_not_of(kSpace, at)) != std::string_view::npos) {
      // The last word has no blank after it, so the search gives `npos` and `min` brings that back
      // to the length. "tap 10 20" has its words at 0, 4 and 7, and the last one ends at 9.
      const std::size_t end = std::min(text.find_first_of(kSpace, at), text.size());
      words.push_back(text.substr(at, end - at));
      starts.push_back(at);
      at = end;
    }
  }
  [[nodiscard]] std::size_t size() const { return words.size(); }
  // For "click Start  Game", `rest(1)` is "Start  Game" with both spaces kept. A `from` past the
  // last word gives an empty string.
  [[nodiscard]] std::string rest(std::size_t from) const {
    return from < starts.size() ? std::string(line.substr(starts[from])) : std::string();
  }
  /// Words `from` up to `to` (not included) as written, spaces and all.
  [[nodiscard]] std::string between(std::size_t from, std::size_t to) const {
    // Needs `from` < `to`, and `to` no larger than `size()`, since the end is measured from the
    // word before `to`.
    const std::size_t end = starts[to - 1] + words[to - 1].size();
    return std::string(line.substr(starts[from], end - starts[from]));
  }
};

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

// Infinity and NaN are refused here because the range checks of the callers would not stop a NaN:
// it is neither below 0 nor above a limit.
std::optional<double> decimal(std::string_view text) {
  const auto value = parseDecimal(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// The whole text must be used up, so "12x" is refused, as are an empty text and a number too large
// for 64 bits. A minus sign is read, a leading plus is not.
std::optional<std::int64_t> whole(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || at != end) return std::nullopt;
  return value;
}

std::optional<Compare> compareOf(std::string_view text) {
  if (text == "==") return Compare::eq;
  if (text == "!=") return Compare::ne;
  if (text == "<") return Compare::lt;
  if (text == "<=") return Compare::le;
  if (text == ">") return Compare::gt;
  if (text == ">=") return Compare::ge;
  return std::nullopt;
}

// Reads one line's command; a refusal is thrown as the bare reason.
class LineParser {
 public:
  explicit LineParser(const Words& w) : w_(w) {}

  // Reads the first word unchecked, so the line must hold at least one; `parseScript` skips blank
  // lines before it gets here.
  Command parse() {
    Command c;
    const std::string_view verb = w_.words[0];
    if (verb == "wait") {
      arity(2, "wait S (seconds)");
      c.what = Command::What::wait;
      c.seconds = seconds(1, "wait S (seconds)");
    } else if (verb == "frames") {
      arity(2, "frames N");
      c.what = Command::What::frames;
      c.count = count(1, "frames N");
    } else if (verb == "tap" || verb == "press") {
      const std::string usage = std::string(verb) + " X Y (pixels)";
      arity(3, usage);
      c.what = verb == "tap" ? Command::What::tap : Command::What::press;
      c.point = point(1, usage);
    } else if (verb == "release") {
      arity(1, "release");
      c.what = Command::What::release;
    } else if (verb == "hold") {
      arity(4, "hold X Y S (pixels, seconds)");
      c.what = Command::What::hold;
      c.point = point(1, "hold X Y S (pixels, seconds)");
      c.seconds = seconds(3, "hold X Y S (pixels, seconds)");
    } else if (verb == "tapobject" || verb == "click" || verb == "dump") {
      const std::string usage = std::string(verb) + (verb == "dump"    ? " FILE"
                                                     : verb == "click" ? " NAME"
                                                                       : " PATH");
      // A minimum rather than an exact count, because the name is the rest of the line and may
      // hold spaces.
      atLeast(2, usage);
      c.what = verb == "tapobject" ? Command::What::tapObject
               : verb == "click"   ? Command::What::click
                                   : Command::What::dump;
      c.name = w_.rest(1);
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      arity(2, std::string(verb) + " NAME");
      c.what = verb == "key"       ? Command::What::key
               : verb == "keydown" ? Command::What::keyDown
                                   : Command::What::keyUp;
      c.name = w_.words[1];
    } else if (verb == "input") {
      arity(3, "input NAME down|up");
      c.what = Command::What::input;
      c.name = w_.words[1];
      if (w_.words[2] != "down" && w_.words[2] != "up") wrong("input NAME down|up");
      c.down = w_.words[2] == "down";
    } else if (verb == "axis") {
      const char* usage = "axis fire V (0 to 1)";
      arity(3, usage);
      if (w_.words[1] != "fire") {
        throw ScriptError("unknown axis '" + std::string(w_.words[1]) + "' (known: fire)");
      }
      auto v = decimal(w_.words[2]);
      if (!v || *v < 0.0 || *v > 1.0) wrong(usage);
      c.what = Command::What::axis;
      c.axis = static_cast<float>(*v);
    } else if (verb == "finger") {
      const char* usage = "finger ID down|move X Y, or finger ID up";
      atLeast(3, usage);
      c.what = Command::What::finger;
      c.count = count(1, usage);
      // The largest id taken is 4294967295; negative ones were already refused by `count`.
      if (c.count > std::numeric_limits<std::uint32_t>::max()) wrong(usage);
      c.name = w_.words[2];
      if (c.name == "up") {
        // The count depends on the action: "finger 1 up" is three words, while "finger 1 down 10
        // 20" is five.
        arity(3, usage);
      } else if (c.name == "down" || c.name == "move") {
        arity(5, usage);
        c.point = point(3, usage);
      } else {
        wrong(usage);
      }
    } else if (verb == "send") {
      atLeast(3, "send PATH OPERATION [ARG] [up|down]");
      c.what = Command::What::send;
      c.name = w_.words[1];
      c.operation = w_.words[2];
      std::size_t end = w_.size();
      // A last "up" or "down" is the direction, but only after the operation. "send Door Say up"
      // therefore has no argument, and "send Door Say up up" sends the text "up".
      if (end > 3 && (w_.words[end - 1] == "up" || w_.words[end - 1] == "down")) {
        c.down = w_.words[end - 1] == "down";
        --end;
      }
      // Left unset when no word remains, which keeps "no argument" apart from an argument's text.
      // Spaces between the words of a longer argument are kept.
      if (end > 3) c.argument = w_.between(3, end);
    } else if (verb == "expect") {
      c.what = Command::What::expect;
      c.expect = expect();
    } else {
      throw ScriptError("unknown command '" + std::string(verb) +
                        "' (known: wait, frames, tap, press, release, hold, tapobject, key, "
                        "keydown, keyup, input, axis, finger, click, send, dump, expect)");
    }
    return c;
  }

 private:
  Expect expect() {
    constexpr const char* kForms =
        "scene == NAME, pref KEY OP N, field PATH KIND FIELD OP VALUE, active PATH == true|false, "
        "count TAG OP N, log contains TEXT or log line TEXT";
    if (w_.size() < 2) throw ScriptError(std::string("expect wants one of: ") + kForms);
    Expect e;
    const std::string_view form = w_.words[1];
    if (form == "scene") {
      arity(4, "expect scene == NAME");
      e.what = Expect::What::scene;
      if (w_.words[2] != "==") wrong("expect scene == NAME");
      e.subject = w_.words[3];
    } else if (form == "pref" || form == "count") {
      const std::string usage =
          "expect " + std::string(form) + (form == "pref" ? " KEY" : " TAG") + " OP N";
      arity(5, usage);
      e.what = form == "pref" ? Expect::What::pref : Expect::What::count;
      e.subject = w_.words[2];
      e.op = op(3);
      // Read with `whole` rather than `count`, so a preference can be compared with a negative
      // number.
      auto n = whole(w_.words[4]);
      if (!n) wrong(usage);
      e.number = *n;
    } else if (form == "field") {
      const char* usage = "expect field PATH KIND FIELD OP VALUE";
      atLeast(7, usage);
      e.what = Expect::What::field;
      e.subject = w_.words[2];
      e.kind = w_.words[3];
      e.field = w_.words[4];
      e.op = op(5);
      // The value stays text here, spaces included; it is not checked against the kind or the
      // field.
      e.value = w_.rest(6);
    } else if (form == "active") {
      const char* usage = "expect active PATH == true|false";
      arity(5, usage);
      e.what = Expect::What::active;
      e.subject = w_.words[2];
      if (w_.words[3] != "==") wrong(usage);
      if (w_.words[4] != "true" && w_.words[4] != "false") wrong(usage);
      e.flag = w_.words[4] == "true";
    } else if (form == "log") {
      const char* usage = "expect log contains|line TEXT";
      atLeast(4, usage);
      if (w_.words[2] != "contains" && w_.words[2] != "line") wrong(usage);
      e.what = w_.words[2] == "line" ? Expect::What::logLine : Expect::What::logContains;
      e.subject = w_.rest(3);
    } else {
      throw ScriptError(std::string("expect wants one of: ") + kForms);
    }
    return e;
  }

  // Being `noreturn` is what lets callers read an optional straight after the check that calls
  // this.
  [[noreturn]] void wrong(const std::string& usage) const {
    throw ScriptError("expected '" + usage + "', got '" + std::string(w_.line) + "'");
  }
  // The count includes the command word itself: "wait 2" has two words.
  void arity(std::size_t words, const std::string& usage) const {
    if (w_.size() != words) wrong(usage);
  }
  void atLeast(std::size_t words, const std::string& usage) const {
    if (w_.size() < words) wrong(usage);
  }
  double seconds(std::size_t at, const std::string& usage) const {
    auto s = decimal(w_.words[at]);
    if (!s || *s < 0.0 || *s > kMaxSeconds) wrong(usage);
    return *s;
  }
  std::int64_t count(std::size_t at, const std::string& usage) const {
    auto n = whole(w_.words[at]);
    if (!n || *n < 0) wrong(usage);
    return *n;
  }
  glm::vec2 point(std::size_t at, const std::string& usage) const {
    auto x = decimal(w_.words[at]);
    auto y = decimal(w_.words[at + 1]);
    if (!x || !y) wrong(usage);
    return {static_cast<float>(*x), static_cast<float>(*y)};
  }
  Compare op(std::size_t at) const {
    auto c = compareOf(w_.words[at]);
    if (!c) {
      throw ScriptError("'" + std::string(w_.words[at]) +
                        "' is not a comparison (== != < <= > >=)");
    }
    return *c;
  }

  // A reference, so the `Words` must outlive the parser; in `parseScript` both belong to the same
  // line.
  const Words& w_;
};

}  // namespace

Script parseScript(std::istream& in, std::string name) {
  Script script;
  script.name = std::move(name);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before blank lines are skipped, so the number matches the line in the file.
    ++number;
    // The comment is cut off before the words are split, so no argument can hold a '#': "click
    // Door #2" clicks "Door". Trimming afterwards keeps trailing blanks out of arguments that take
    // the rest of the line.
    const std::string_view text = trimmed(std::string_view(raw).substr(0, raw.find('#')));
    if (text.empty()) continue;
    const Words words(text);
    try {
      Command c = LineParser(words).parse();
      c.line = number;
      c.text = std::string(text);
      script.commands.push_back(std::move(c));
    } catch (const ScriptError& e) {
      // The one place that knows both the script's name and the line, so the reason becomes, for
      // example, "run.txt:3: unknown command ...".
      throw ScriptError(script.name + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return script;
}

Script parseScript(std::string_view text, std::string name) {
  // The braces matter: with parentheses this would declare a function named `in` instead of a
  // stream.
  std::istringstream in{std::string(text)};
  return parseScript(in, std::move(name));
}

Script readScript(const std::string& path) {
  if (path == "-") return parseScript(std::cin, "<stdin>");
  std::ifstream in(path);
  if (!in) throw ScriptError(path + ": cannot read the script");
  return parseScript(in, path);
}

std::optional<Arg> argumentAs(std::string_view text, ArgType type) {
  switch (type) {
    case ArgType::none:
      return std::nullopt;
    case ArgType::integer: {
      auto n = whole(text);
      // Compared while still 64 bits wide; after the cast to `int` a value out of range could no
      // longer be told apart.
      if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
        return std::nullopt;
      }
      return Arg{static_cast<int>(*n)};
    }
    case ArgType::number: {
      auto v = decimal(text);
      // A finite double can still lie beyond what a float holds: 1e39 is refused here, before the
      // cast.
      if (!v || std::abs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
      return Arg{static_cast<float>(*v)};
    }
    case ArgType::text:
      return Arg{std::string(text)};
  }
  return std::nullopt;
}

// The reverse of `compareOf`; a new operator has to be added to both.
std::string_view compareText(Compare op) {
  switch (op) {
    case Compare::eq:
      return "==";
    case Compare::ne:
      return "!=";
    case Compare::lt:
      return "<";
    case Compare::le:
      return "<=";
    case Compare::gt:
      return ">";
    case Compare::ge:
      return ">=";
  }
  return "?";
}

}  // namespace gunsim
