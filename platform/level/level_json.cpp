#include "platform/level/level_json.h"

#include <algorithm>
#include <string>

#include "platform/level/level_pointer.h"

namespace gunsim {

namespace {

/// Follows the parse from one event to the next, knowing where in the file it
/// is, and refuses the first list or object that opens too deep.
class NestingWatch {
 public:
  /// Where the value being read stands.
  [[nodiscard]] std::string pointer() const {
    std::string out;
    for (const Open& o : open_) out = o.list ? pointerTo(out, o.count - 1) : pointerTo(out, o.key);
    return out;
  }

  /// Counts one more value begun where the parse stands.
  void startValue() {
    if (!open_.empty() && open_.back().list) ++open_.back().count;
  }

  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        startValue();
        if (open_.size() >= kDeepestNesting) {
          refuse(pointer(), "level data nests at most " + std::to_string(kDeepestNesting) +
                                " lists and objects deep");
        }
        open_.push_back({event == Json::parse_event_t::array_start, 0, {}});
        break;
      case Json::parse_event_t::key:
        open_.back().key = parsed.get<std::string>();
        break;
      case Json::parse_event_t::value:
        startValue();
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        open_.pop_back();
        break;
    }
    return true;
  }

 private:
  struct Open {
    bool list;
    std::size_t count;  ///< elements of a list begun so far
    std::string key;    ///< the key of an object's current member
  };

  std::vector<Open> open_;
};

// The deepest the lists and objects of `text` nest, strings skipped.
std::size_t deepestNesting(const char* text, const char* end) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false;
  for (const char* at = text; at != end; ++at) {
    const char c = *at;
    if (inString) {
      if (c == '\\' && at + 1 != end) {
        ++at;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

Json parseLevelJson(const std::vector<std::uint8_t>& bytes) {
  // Read as chars: the library reads other element types through character
  // traits that not every C++ library has.
  const auto* text = reinterpret_cast<const char*>(bytes.data());
  // Good files, shallow enough, skip the watch and its events; anything the
  // plain parse refuses is parsed again with the watch for its message.
  if (deepestNesting(text, text + bytes.size()) <= static_cast<std::size_t>(kDeepestNesting)) {
    try {
      return Json::parse(text, text + bytes.size());
    } catch (const Json::exception&) {
    }
  }
  NestingWatch watch;
  try {
    return Json::parse(text, text + bytes.size(),
                       [&watch](int depth, Json::parse_event_t event, Json& parsed) {
                         return watch(depth, event, parsed);
                       });
  } catch (const Json::out_of_range&) {
    // A number past any double (1e400): the parse stopped at it.
    watch.startValue();
    refuse(watch.pointer(), "the number is too large for any field");
  } catch (const Json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: why"
    std::string why = e.what();
    const auto at = why.find(" at line ");
    why = at != std::string::npos ? why.substr(at + 4)
                                  : "byte " + std::to_string(e.byte) + ": " + why;
    throw LevelError(why);
  }
}

}  // namespace gunsim
