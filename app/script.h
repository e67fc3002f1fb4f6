#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/arg.h"

namespace gunsim {

/// A script that cannot be played: "<file>:<line>: <reason>".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A comparison of `expect`: == != < <= > >=.
enum class Compare { eq, ne, lt, le, gt, ge };

/// What an `expect` line checks. Which members count depends on `what`.
struct Expect {
  enum class What { scene, pref, field, active, count, logContains, logLine };
  What what = What::scene;
  std::string subject;  ///< scene name, pref key, object path, tag or log text
  std::string kind;     ///< field: the component kind
  std::string field;    ///< field: the field name
  Compare op = Compare::eq;
  std::int64_t number = 0;  ///< pref, count
  bool flag = false;        ///< active
  std::string value;        ///< field: the text after the operator
};

/// One line of an input script.
struct Command {
  enum class What {
    wait,
    frames,
    tap,
    press,
    release,
    hold,
    tapObject,
    key,
    keyDown,
    keyUp,
    input,
    axis,
    finger,
    click,
    send,
    dump,
    expect
  };
  What what = What::wait;
  int line = 0;            ///< 1-based, in the script file
  std::string text;        ///< the line as written, without its comment
  double seconds = 0.0;    ///< wait, hold
  std::int64_t count = 0;  ///< frames; finger: its id
  glm::vec2 point{0.0f};   ///< tap, press, hold, finger down and move (pixels)
  float axis = 0.0f;       ///< axis fire, 0..1
  std::string name;   ///< tapobject and send path, key, keydown, keyup, input, click, dump file;
                      ///< finger: down, move or up
  bool down = false;  ///< input; send: to the descendants rather than the ancestors
  std::string operation;                ///< send
  std::optional<std::string> argument;  ///< send, as written
  Expect expect;
};

/// The commands of a script, in order, and the name it is reported under.
struct Script {
  std::string name;
  std::vector<Command> commands;
};

/// Parses a script; `name` prefixes error messages. Throws ScriptError.
[[nodiscard]] Script parseScript(std::istream& in, std::string name);
[[nodiscard]] Script parseScript(std::string_view text, std::string name);

/// Reads a script file, or standard input for "-". Throws ScriptError.
[[nodiscard]] Script readScript(const std::string& path);

/// A `send` argument as an operation taking `type` wants it: a whole number
/// that fits an int, a finite number that fits a float, or any text; none when
/// the text does not read as one, or for an operation that takes none.
[[nodiscard]] std::optional<Arg> argumentAs(std::string_view text, ArgType type);

/// The operator as written.
[[nodiscard]] std::string_view compareText(Compare op);

}  // namespace gunsim
