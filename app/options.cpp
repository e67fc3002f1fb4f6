/*
 * Turns command-line words into Options, or throws a UsageError that names the option and quotes
 * the bad value. parseOptions walks the words once: flags stand alone, while the other options
 * take the next word as their value and check it on the spot. Rules between options wait until the
 * whole line has been read, so their order does not matter. chooseAssetDir later settles the level
 * data folder from the result, and usageText holds the help.
 */
#include "app/options.h"

#include <charconv>
#include <set>
#include <string_view>

#include "app/decimal.h"
#include "platform/files/asset_search.h"

namespace gunsim {

namespace {

// Accepts the text only if the number uses all of it: "60" passes, "60fps" stops at the f and is
// refused. from_chars also refuses leading space, a plus sign, a value too large for N and, for
// the unsigned types used here, a minus sign.
template <class N>
std::optional<N> number(std::string_view text) {
  N value{};
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || at != end || text.empty()) return std::nullopt;
  return value;
}

std::string inQuotes(std::string_view text) {
  return "'" + std::string(text) + "'";
}

Micros positiveSeconds(const std::string& option, std::string_view text) {
  auto seconds = parseDecimal(text);
  // The order matters: the range is checked before toMicros converts. `!(x > 0)` also refuses
  // "nan", which parseDecimal lets through and which makes every ordered comparison false. The
  // last test refuses a positive value too small to count, such as 1e-9: with a frame of zero
  // microseconds, a run measured in game time would not end.
  if (!seconds || !(*seconds > 0.0) || *seconds > kMaxSeconds || toMicros(*seconds) == 0) {
    throw UsageError(option + " wants seconds from 0.000001 to 1e9, got " + inQuotes(text));
  }
  return toMicros(*seconds);
}

glm::vec2 screenSize(std::string_view text) {
  // "1280x720" splits at index 4 into "1280" and "720". Without an x the height stays empty and
  // the size is refused; "1280x720x2" fails too, as "720x2" is no whole number.
  const auto x = text.find('x');
  const auto w = number<std::uint32_t>(text.substr(0, x));
  const auto h =
      x == std::string_view::npos ? std::nullopt : number<std::uint32_t>(text.substr(x + 1));
  if (!w || !h || *w == 0 || *h == 0) {
    throw UsageError("--size wants WIDTHxHEIGHT in pixels, like 1280x720, got " + inQuotes(text));
  }
  return {static_cast<float>(*w), static_cast<float>(*h)};
}

}  // namespace

Options parseOptions(std::span<const std::string> args) {
  Options o;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Parsing goes on after help, so a bad option later on the line still throws. Help is not
    // entered in `seen` and may be repeated.
    if (option == "--help" || option == "-h") {
      o.help = true;
      continue;
    }
    // Values are consumed together with their option below, so a word that arrives here without
    // dashes belongs to nothing.
    if (!option.starts_with("--")) throw UsageError("unexpected argument " + inQuotes(option));
    if (!seen.insert(option).second) throw UsageError(option + " is given twice");
    if (option == "--headless") {
      o.headless = true;
      continue;
    }
    if (option == "--fullscreen" || option == "--stats") {
      (option == "--fullscreen" ? o.fullscreen : o.stats) = true;
      continue;
    }
    if (option == "--replay") {
      o.replay = true;
      continue;
    }

    // An option listed here also needs a branch in the chain below; without one its value would be
    // taken and silently dropped.
    static const std::set<std::string, std::less<>> kWithValue = {
        "--assets", "--data-dir", "--seed", "--scene", "--dt",         "--seconds",
        "--frames", "--script",   "--dump", "--size",  "--screenshot", "--samples"};
    if (!kWithValue.contains(option)) throw UsageError("unknown option " + inQuotes(option));
    // A value that looks like the next option means this one's value is missing.
    if (i + 1 == args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
      // One dash is let through, because "-" stands for standard input or output. A value such as
      // "-3" also gets past here and is left to the option's own check.
      throw UsageError(option + " needs a value");
    }
    // Moves the index past the value, so that the loop does not read it as an option.
    const std::string& value = args[++i];

    if (option == "--assets") {
      o.assets = value;
    } else if (option == "--data-dir") {
      o.dataDir = value;
    } else if (option == "--seed") {
      auto seed = number<std::uint64_t>(value);
      if (!seed) throw UsageError("--seed wants a whole number 0 or more, got " + inQuotes(value));
      o.seed = *seed;
    } else if (option == "--scene") {
      o.scene = value;
    } else if (option == "--dt") {
      o.dt = positiveSeconds(option, value);
    } else if (option == "--seconds") {
      auto seconds = parseDecimal(value);
      // Unlike a frame's length, zero is allowed here. The negated comparison refuses "nan", and
      // the upper bound refuses "inf", before the conversion to microseconds.
      if (!seconds || !(*seconds >= 0.0) || *seconds > kMaxSeconds) {
        throw UsageError("--seconds wants seconds from 0 to 1e9, got " + inQuotes(value));
      }
      o.length.unit = RunLength::Unit::seconds;
      o.length.time = toMicros(*seconds);
    } else if (option == "--frames") {
      auto frames = number<std::uint64_t>(value);
      if (!frames)
        throw UsageError("--frames wants a whole number 0 or more, got " + inQuotes(value));
      o.length.unit = RunLength::Unit::frames;
      o.length.frames = *frames;
    } else if (option == "--script") {
      o.script = value;
    } else if (option == "--dump") {
      o.dump = value;
    } else if (option == "--size") {
      o.size = screenSize(value);
    } else if (option == "--screenshot") {
      o.screenshot = value;
    } else if (option == "--samples") {
      auto samples = number<std::uint32_t>(value);
      // The bound also keeps the cast to int below in range.
      if (!samples || *samples > 16) {
        throw UsageError("--samples wants a whole number from 0 to 16, got " + inQuotes(value));
      }
      o.samples = static_cast<int>(*samples);
    }
  }
  // Checked after the loop, since --headless may come after the option that needs it.
  if (!o.headless && !o.script.empty()) throw UsageError("--script plays only with --headless");
  if (!o.headless && o.replay) throw UsageError("--replay plays only with --headless");
  // Both options write the unit of the same length, so the later one would otherwise quietly win.
  if (seen.contains("--seconds") && seen.contains("--frames")) {
    throw UsageError("give --seconds or --frames, not both");
  }
  return o;
}

// A folder given with --assets is returned as it is, with no look at the candidates and no check
// here that it holds level data. Without one, the error lists each candidate on its own line, so a
// user can see where the data was expected.
std::filesystem::path chooseAssetDir(const Options& options,
                                     std::span<const std::filesystem::path> candidates) {
  if (options.assets) return *options.assets;
  if (auto found = firstAssetDir(candidates)) return *found;
  std::string looked;
  for (const auto& place : candidates) looked += "\n  " + place.string();
  throw UsageError("found no level data (a folder with its asset index, index.txt); looked in:" +
                   looked + "\ngive the folder with --assets DIR");
}

// A raw string, printed with its spaces and line breaks as they stand. Nothing ties it to
// parseOptions, so a new option or a changed default has to be entered here by hand.
std::string usageText() {
  return R"(usage: gunsim [--headless] [options]

Runs the game in a window, or with --headless without a window or a sound
device, for tests and replays. The log goes to standard error.

In the window: the mouse or a touch is the finger, Escape goes back (and
quits from the main menu), F11 toggles full screen, F12 saves a screenshot in
the data folder. --seconds and --frames end a window's run too.

  --headless         run without a window and without sound
  --assets DIR       the level design to load (default: the game's own, found
                     in "assets" beside the executable, else in
                     ../share/gunsim/assets from the executable's folder)
  --data-dir DIR     where saved state lives (default: the platform's data folder)
  --seed N           seed of the random source (default 1)
  --scene NAME       start in this scene instead of the launch scene
  --dt SECONDS       length of one frame (default 1/60)
  --seconds S        run for S seconds of game time
  --frames N         run for N frames
                     (with a script: until the script has ended and that much
                     game time has passed; a script alone ends with its last
                     line; neither: 1 second)
  --script FILE      input script to play, '-' for standard input
  --dump FILE        write the state as JSON at exit, '-' for standard output
  --size WxH         the window's size in pixels when it opens (default
                     1280x720); the game is landscape, so a portrait size
                     shows a screen as wide as it, letterboxed (and a
                     screenshot is that screen)
  --screenshot FILE  write a PNG of the last frame at exit (headless too)
  --fullscreen       open the window full screen (F11 toggles it)
  --samples N        anti-aliasing samples a pixel, 0 for none (default: 4 on a
                     graphics card, none on a software renderer, where each
                     sample costs as much as a pixel)
  --stats            print frame times (from a second after the first frame on)
                     and start-up times at exit
  --replay           (headless) play the run twice from the same start, the
                     same seed and a copy each of the saved state, which is
                     left as it was; the two dumps must match line for line
                     (else exit code 4, with the first line that differs)
  --help             this text

Script lines ('#' starts a comment):
  wait S | frames N
  tap X Y | press X Y | release | hold X Y S
  tapobject PATH | click NAME
  key NAME | keydown NAME | keyup NAME | input NAME down|up
  axis fire V                    (0 to 1, held until changed)
  send PATH OPERATION [ARG] [up|down]
  dump FILE
  expect scene == NAME
  expect pref KEY OP N
  expect field PATH KIND FIELD OP VALUE
  expect active PATH == true|false
  expect count TAG OP N
  expect log contains TEXT | expect log line TEXT
  (OP is one of == != < <= > >=)

Exit codes: 0 done, 2 bad usage or bad level data, 3 an expect failed.
)";
}

}  // namespace gunsim
