// Renders sound recipes to WAV and prints what an ear would check first:
// where the peak falls, how fast the sound dies and how long synthesis took.
//   gunsim_sound --sound NAME --out FILE.wav   one recipe
//   gunsim_sound --all [--out DIR]             every recipe, one line each
//   --dir DIR reads recipes from DIR instead of assets/sounds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/sound_recipe.h"
#include "wav_file.h"

namespace fs = std::filesystem;
using gunsim::Sound;

namespace {

// What the command line asked for. Without `all`, both sound and out are needed; with it, sound is
// ignored and out names a folder.
struct Args {
  std::string sound;
  std::string out;
  std::string dir = GUNSIM_SOUND_DIR;
  bool all = false;
};

/// Seconds from the start until the loudest 5 ms window, and until the level
/// last stays above -30 dB of it.
void describe(const Sound& s, double millis) {
  // Whole samples only: 44100 / 200 gives 220, slightly under 5 ms, so the times below are worked
  // out from the window's real length.
  const std::size_t window = static_cast<std::size_t>(s.sampleRate / 200);
  std::vector<double> rms;
  // A tail shorter than a window is left out, and a sound shorter than one window leaves no levels
  // at all.
  for (std::size_t i = 0; i + window <= s.samples.size(); i += window) {
    double sum = 0.0;
    // Squares are summed as doubles, since a few loud 16-bit samples squared would overflow an
    // int.
    for (std::size_t k = i; k < i + window; ++k) sum += double(s.samples[k]) * s.samples[k];
    rms.push_back(std::sqrt(sum / double(window)));
  }
  const auto loudest = std::max_element(rms.begin(), rms.end());
  const double top = loudest == rms.end() ? 0.0 : *loudest;
  std::size_t last = 0;
  for (std::size_t i = 0; i < rms.size(); ++i) {
    // -30 dB as an amplitude ratio is 10^(-30/20), about 0.0316: under a top of 10000 the limit is
    // 316. Later hits overwrite earlier ones, so a quiet gap does not end the count.
    if (rms[i] > top * 0.0316) last = i;
  }
  int peak = 0;
  for (std::int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
  // The loudest window is given by its start, the last loud one by its end: index 19 ends at 20 *
  // 220 / 44100, about 0.1 s.
  const double win = double(window) / s.sampleRate;
  std::printf(
      "%-26s length %.3f s  loudest at %.3f s  above -30 dB until %.3f s  peak %5d  %.2f ms\n",
      s.name.c_str(), s.length, loudest == rms.end() ? 0.0 : double(loudest - rms.begin()) * win,
      double(last + 1) * win, peak, millis);
}

gunsim::Json readJson(const fs::path& file) {
  std::ifstream in(file);
  return gunsim::Json::parse(in);
}

// The recipe's file name without extension becomes the sound's name, and categories.json must lie
// in the same folder. Both files are read before the clock starts, so millis covers synthesis
// alone.
Sound render(const fs::path& file, double& millis) {
  const auto json = readJson(file);
  const auto categories =
      gunsim::SoundCategories::read(readJson(file.parent_path() / "categories.json"));
  const auto begin = std::chrono::steady_clock::now();
  Sound s = gunsim::makeSound(file.stem().string(), json, categories);
  millis =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last matches no branch and ends in the usage text
    // with exit code 2.
    const bool more = i + 1 < argc;
    if (arg == "--sound" && more)
      a.sound = argv[++i];
    else if (arg == "--out" && more)
      a.out = argv[++i];
    else if (arg == "--dir" && more)
      a.dir = argv[++i];
    else if (arg == "--all")
      a.all = true;
    else {
      std::fprintf(
          stderr,
          "usage: gunsim_sound (--sound NAME --out FILE.wav | --all [--out DIR]) [--dir DIR]\n");
      return 2;
    }
  }
  // Exceptions from reading or synthesis end here with exit code 1, so with --all one bad recipe
  // stops the run; files already written stay.
  try {
    if (!a.all) {
      if (a.sound.empty() || a.out.empty()) {
        std::fprintf(stderr, "gunsim_sound: --sound and --out are needed\n");
        return 2;
      }
      double ms = 0.0;
      const Sound s = render(fs::path(a.dir) / (a.sound + ".json"), ms);
      describe(s, ms);
      if (!gunsim::writeWav(s, a.out)) {
        std::fprintf(stderr, "gunsim_sound: cannot write %s\n", a.out.c_str());
        return 1;
      }
      return 0;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(a.dir)) {
      // categories.json is the table each recipe is read with, not a recipe itself.
      if (e.path().extension() == ".json" && e.path().stem() != "categories")
        files.push_back(e.path());
    }
    // A directory is listed in no particular order; sorting keeps the output comparable between
    // runs.
    std::sort(files.begin(), files.end());
    double total = 0.0;
    for (const fs::path& f : files) {
      double ms = 0.0;
      const Sound s = render(f, ms);
      total += ms;
      describe(s, ms);
      if (!a.out.empty() && !gunsim::writeWav(s, (fs::path(a.out) / (s.name + ".wav")).string())) {
        std::fprintf(stderr, "gunsim_sound: cannot write into %s\n", a.out.c_str());
        return 1;
      }
    }
    std::printf("%zu sounds synthesised in %.1f ms\n", files.size(), total);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gunsim_sound: %s\n", e.what());
    return 1;
  }
  return 0;
}
