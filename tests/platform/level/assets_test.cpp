/*
 * Writes small asset directories to disk, loads them, and checks both outcomes: a refusal that
 * names the file, the JSON pointer and the reason, or assets from which a World builds scenes and
 * clones. The fixture registers the component kinds and writes a good directory, and each of its
 * tests then adds, damages or just loads files. A test that looks at a scene calls loadAssets,
 * installScenes and loadSceneNow in that order before it finds objects by path. The last two tests
 * do without the fixture and load the game's own assets and the examples taken from the format
 * page.
 */
#include "platform/level/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "app/game_kinds.h"
#include "flow/names.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/euler.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/kinds.h"
#include "platform/level/ref_codecs.h"
#include "platform/platform_kinds.h"
#include "platform/ui/control.h"
#include "tests/platform/level/asset_folder.h"
#include "tests/platform/level/wav_bytes.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// A component with a field of every kind the loader has to get right.
class Rig final : public Component {
 public:
  // The string a component's "kind" must hold in JSON to get this class; 'Rigg' is refused as
  // unknown.
  static constexpr const char* kKind = "Rig";
  // Ties each JSON key to its member. The order shows: the refusal of an unknown field lists the
  // fields as they stand here, beginning with count, speed, label. A name given to internal() is
  // known but closed to files, so setting 'fired' gets its own message instead of the one for an
  // unknown field.
  static void describe(Describe<Rig>& d) {
    d.field("count", &Rig::count)
        .field("speed", &Rig::speed)
        .field("label", &Rig::label)
        .field("offset", &Rig::offset)
        .field("rounds", &Rig::rounds)
        .field("target", &Rig::target)
        .field("parts", &Rig::parts)
        .field("source", &Rig::source)
        .field("spawn", &Rig::spawn)
        .field("clip", &Rig::clip)
        .field("shot", &Rig::shot)
        .field("tint", &Rig::tint)
        .internal("fired", &Rig::fired);
  }
  // A non-empty text refuses the component. The loader reports it at the component itself
  // (/objects/0/components/0), not at the field, because the rule is about the finished object.
  [[nodiscard]] std::string check() const override {
    return count < 0 ? "count may not be negative" : "";
  }

  // A field left out of the JSON keeps the default given here. The clone test leans on that:
  // gun.json sets no count, so a fresh clone must have 0.
  std::int32_t count = 0;
  float speed = 0.0f;
  std::string label;
  glm::vec3 offset{0.0f};
  std::vector<std::int32_t> rounds;
  // Written in JSON as a path. The object may be laid out later in the file than the component
  // that names it, as "Stand/Gun/Muzzle" is for the Controller.
  Ref<Object> target;
  std::vector<Ref<Object>> parts;
  // The path names an object, and the reference is to the AudioSource on it; an object without one
  // is refused.
  Ref<AudioSource> source;
  // This pointer and the two after it are the same addresses that the Assets finders return, not
  // copies, so the tests keep their Assets alive while they read them. Each stays null when the
  // file does not set it.
  const Template* spawn = nullptr;
  const AnimClip* clip = nullptr;
  const Sound* shot = nullptr;
  glm::vec4 tint{1.0f};
  bool fired = false;
};

// A good asset directory: one sound, one clip, a gun template and a scene
// that places it. Each test may add or replace files.
const std::map<std::string, std::string> kGoodFiles = {
    {"sounds/bang.json", R"({"length": 0.25})"},
    {"clips/kick.json", R"({"length": 0.3, "tracks": [{"target": "Slide", "times": [0, 0.1, 0.3],
       "positions": [[0, 0, 0], [0, 0, -0.1], [0, 0, 0]]}]})"},
    {"templates/gun.json", R"({
       "name": "Gun", "tag": "menugun", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"kind": "Rig", "fields": {"target": "Muzzle", "source": "Muzzle",
                        "parts": [".", "Slide"], "clip": "kick", "shot": "bang"}}],
       "children": [
         {"name": "Slide"},
         {"name": "Muzzle", "components": [{"kind": "AudioSource", "fields": {"clip": "bang"}}]}
       ]})"},
    {"scenes/range.json", R"({"objects": [
       {"name": "Controller", "tag": "boss", "layer": 3, "position": [1, 2, 3],
        "rotation": [90, 0, 0], "scale": [2, 2, 2],
        "components": [{"kind": "Rig", "fields": {"count": 3, "speed": 1.5, "label": "hi",
          "offset": [1, 2, 3], "rounds": [5, 6, 7], "target": "Stand/Gun/Muzzle",
          "parts": ["Lamp", "Stand"], "spawn": "gun"}}]},
       {"name": "Lamp", "active": false},
       {"name": "Stand", "children": [
         {"name": "Gun", "template": "gun", "position": [0, 1, 0],
          "components": [{"kind": "Rig", "fields": {"target": "Stand/Gun/Sight"}}],
          "children": [{"name": "Sight"}]}
       ]}
     ]})"},
};

// Gives each test a directory of its own that already holds kGoodFiles, so a refusal can be traced
// to what the test itself added.
class AssetsTest : public ::testing::Test {
 protected:
  // The kinds have to be registered before a test loads anything, since the good files name both
  // Rig and the platform's AudioSource.
  AssetsTest() : world(kinds, prefs) {
    addPlatformKinds(kinds);
    kinds.add<Rig>();
    world.log().setEcho(false);
    for (const auto& [path, text] : kGoodFiles) write(path, text);
  }

  // Goes through the folder, which also puts the file in its index; writing to the same path again
  // replaces the text.
  void write(const std::string& path, const std::string& text) { folder.write(path, text); }

  // The loader's refusal, or "" when the directory loads.
  std::string refusal() { return folder.refusal(kinds); }

  // The order of these members matters: world is built from kinds and prefs, and dir is bound to
  // folder's path, so each must come after what it uses. Destruction runs the other way, so world
  // goes before kinds and prefs.
  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  testing::AssetFolder folder;
  const fs::path& dir = folder.path();
};

// One file that spoils the good directory. The expected text is searched for inside the refusal,
// so it may stop in the middle of a long message.
struct BadFile {
  const char* path;
  const char* text;
  const char* expected;  // a fragment of "<file>: <JSON pointer>: <reason>"
};

// Adds one bad file at a time to the good directory and takes it away again, so that each refusal
// has a single cause.
TEST_F(AssetsTest, BadFilesAreRefusedWithTheirFileJsonPointerAndReason) {
  // Syntax errors give a line and column: in the second case "tru" fills columns 38 to 40, and the
  // error is at 41, where an "e" was due. Number cases sit just past a limit: 2147483648 is one
  // more than a 32-bit integer holds, and 1e39 and 4e38 fit a double but not a float, whose
  // largest value is about 3.4e38. For a position such an error names the whole array, while
  // 1e400, too big for a double, is reported at its own element, as in /scale/2.
  const BadFile cases[] = {
      {"scenes/bad.json", R"({"objects": [)", "scenes/bad.json: line 1, column 14: syntax error"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "active": tru}]})",
       "scenes/bad.json: line 1, column 41: syntax error while parsing value"},
      {"scenes/bad.json", "", "scenes/bad.json: line 1, column 1"},
      {"scenes/bad.json", R"([])", R"(scenes/bad.json: a scene is {"objects": [...]})"},
      {"scenes/bad.json", R"({"objects": [], "lights": []})",
       "scenes/bad.json: /lights: unknown key 'lights'"},
      {"scenes/bad.json", R"({"objects": [{"tag": "x"}]})",
       R"(scenes/bad.json: /objects/0: an object needs a "name")"},
      {"scenes/bad.json", R"({"objects": [{"name": "A/B"}]})",
       "scenes/bad.json: /objects/0/name: a name is not empty"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
       "scenes/bad.json: /objects/0/postion: unknown key 'postion'; an object has name, tag"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
       "scenes/bad.json: /objects/0/position: expected [x, y, z]"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rigg"}]}]})",
       "scenes/bad.json: /objects/0/components/0/kind: unknown component kind 'Rigg'"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "feilds": {}}]}]})",
       "scenes/bad.json: /objects/0/components/0/feilds: unknown key 'feilds'"},
      {"scenes/bad.json",
       R"({"objects": [{"name": "A", "components": [{"kind": "Rig", "fields": {"cont": 1}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/cont: Rig has no field 'cont' "
       "(its fields: count, speed, label"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"fired": true}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/fired: 'fired' is internal to Rig"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"count": "three"}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/count: expected an integer"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"count": 1.5}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/count: expected an integer"},
      // Every number must fit where it goes; 1e400 is past even a double.
      {"scenes/bad.json", R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
       "scenes/bad.json: /objects/0/position: expected a number within float range"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "rotation": [-1e39, 0, 0]}]})",
       "scenes/bad.json: /objects/0/rotation: expected a number within float range"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "scale": [1, 1, 1e400]}]})",
       "scenes/bad.json: /objects/0/scale/2: the number is too large for any field"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "layer": 2147483648}]})",
       "scenes/bad.json: /objects/0/layer: expected a 32-bit integer"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"count": -2147483649}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/count: expected a 32-bit integer"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"rounds": [1, 18446744073709551615]}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/rounds/1: expected a 32-bit integer"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"speed": -1e400}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/speed: the number is too large"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"offset": [0, 0, 1e300]}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/offset: expected a number within float"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"tint": [1, 1, 1, 4e38]}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/tint: expected a number within float"},
      {"clips/bad.json", R"({"length": 1e39})",
       "clips/bad.json: /length: expected a number within float range"},
      {"clips/bad.json", R"({"length": 1, "tracks": [{"times": [0, 1e39], "positions": [[0,0,0],
         [0,0,0]]}]})",
       "clips/bad.json: /tracks/0/times/1: expected a number within float range"},
      {"clips/bad.json", R"({"length": 1, "tracks": [{"times": [0], "rotations": [[0,1e39,0]]}]})",
       "clips/bad.json: /tracks/0/rotations/0/1: expected a number within float range"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"rounds": [1, "x"]}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/rounds/1: expected an integer"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"target": "A/Nope"}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/target: no object 'A/Nope' in this scene"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"parts": ["A", "B"]}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/parts/1: no object 'B' in this scene"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"source": "A"}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/source: object 'A' has no AudioSource"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"spawn": "rifle"}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/spawn: no template named 'rifle'"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"clip": "kik"}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/clip: no clip named 'kik'"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"shot": "bong"}}]}]})",
       "scenes/bad.json: /objects/0/components/0/fields/shot: no sound named 'bong'"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Rig",
         "fields": {"count": -1}}]}]})",
       "scenes/bad.json: /objects/0/components/0: count may not be negative"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Control",
         "fields": {"target": "A", "component": "Rig", "operation": "fire"}}]},
         {"name": "B", "components": [{"kind": "Rig"}]}]})",
       "scenes/bad.json: /objects/0/components/0: target 'A' has no Rig"},
      {"scenes/bad.json", R"({"objects": [{"name": "A"}, {"name": "A"}]})",
       "scenes/bad.json: /objects/1: two objects at the top of the scene are named 'A'"},
      {"scenes/bad.json", R"({"objects": [{"name": "A", "children": [{"name": "B"},
         {"name": "B"}]}]})",
       "scenes/bad.json: /objects/0/children/1: two children of 'A' are named 'B'"},
      {"scenes/bad.json", R"({"objects": [{"name": "Gun", "template": "gun",
         "children": [{"name": "Slide"}]}]})",
       "scenes/bad.json: /objects/0/children/0: two children of 'Gun' are named 'Slide'"},
      {"scenes/bad.json", R"({"objects": [{"template": "gum"}]})",
       "scenes/bad.json: /objects/0/template: no template named 'gum'"},
      {"templates/bad.json", R"({"components": [{"kind": "Rig", "fields": {"target": "Barrel"}}]})",
       R"(templates/bad.json: /components/0/fields/target: no object 'Barrel' in this template ("." is its root))"},
      {"templates/self.json", R"({"template": "self"})",
       "templates/self.json: /template: template 'self' contains itself (self -> self)"},
      {"clips/bad.json", R"({"length": 0, "tracks": []})",
       "clips/bad.json: /length: expected the clip's length in seconds, more than 0"},
      {"clips/bad.json", R"({"length": 1, "tracks": [{"times": [0, 0.5, 0.5],
         "positions": [[0,0,0], [0,0,0], [0,0,0]]}]})",
       "clips/bad.json: /tracks/0/times/2: times rise from one to the next"},
      {"clips/bad.json", R"({"length": 1, "tracks": [{"times": [0, 1.5], "rotations": [[0,0,0],
         [0,0,0]]}]})",
       "clips/bad.json: /tracks/0/times/1: a time lies within 0 and the clip's length"},
      {"clips/bad.json", R"({"length": 1, "tracks": [{"times": [0, 1], "positions": [[0,0,0]]}]})",
       "clips/bad.json: /tracks/0/positions: expected one entry per time (2), found 1"},
      {"clips/bad.json", R"({"length": 1, "tracks": [{"times": [0, 1], "rotations": [[0,0,0],
         [0,0]]}]})",
       "clips/bad.json: /tracks/0/rotations/1: expected [x, y, z]"},
      {"clips/bad.json", R"({"length": 1, "tracks": [{"target": "Slide", "times": [0]}]})",
       "clips/bad.json: /tracks/0: a track moves nothing"},
      {"clips/bad.json", R"({"length": 1, "tracks": [{"times": [0], "position": [[0,0,0]]}]})",
       "clips/bad.json: /tracks/0/position: unknown key 'position'"},
      {"sounds/bad.json", R"({"lenght": 1})", "sounds/bad.json: a sound recipe needs"},
      {"sounds/odd.wav", "RIFF....WAVX", "sounds/odd.wav: not a WAV file"},
      {"sounds/odd.mp3", "ID3", "sounds/odd.mp3: not a .json or .wav file"},
      {"sounds/tick.json", R"({"length": 0.1, "category": "click"})",
       "sounds/tick.json: the recipe has an unknown category \"click\" (none)"},
      {"sounds/categories.json", R"({"shot": {"peak": 6}})",
       "sounds/categories.json: category \"shot\" has a \"peak\" out of -60..0 dBFS"},
      {"scenes/notes.txt", "hello", "scenes/notes.txt: not a .json file"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.path + std::string(" ") + c.text);
    write(c.path, c.text);
    // The second refusal() loads the directory again, but gtest evaluates the streamed part only
    // when the check fails.
    EXPECT_NE(refusal().find(c.expected), std::string::npos) << refusal();
    // The cases use several paths, so a file left behind could be the one refused in a later case.
    // Removing it through the folder takes it out of the index as well.
    folder.remove(c.path);
  }
  // With the bad files gone the directory loads again, which shows that the refusals came from
  // them and not from the good files.
  EXPECT_EQ(refusal(), "");
}

// Neither file names itself, so the circle shows only when references are followed: loop_a has a
// child built from loop_b, and loop_b starts from loop_a. The refusal points at loop_b.json, where
// the circle closes, and spells out the whole chain.
TEST_F(AssetsTest, TemplatesBuiltFromEachOtherInACircleAreRefused) {
  write("templates/loop_a.json", R"({"children": [{"name": "B", "template": "loop_b"}]})");
  write("templates/loop_b.json", R"({"template": "loop_a"})");
  EXPECT_NE(refusal().find("templates/loop_b.json: /template: template 'loop_a' "
                           "contains itself (loop_a -> loop_b -> loop_a)"),
            std::string::npos)
      << refusal();
}

// A sound is named after its file without the extension, so a .json and a .wav file can claim the
// same name.
TEST_F(AssetsTest, SoundsComeFromWavFilesTooButOneNameGivesOneSound) {
  write("sounds/shot.wav", testing::wavBytes(1, 1, 22'050, 16, {100, -100, 300}));
  Assets assets = loadAssets(dir, kinds);
  ASSERT_NE(assets.findSound("shot"), nullptr);
  EXPECT_EQ(assets.findSound("shot")->samples, (std::vector<std::int16_t>{100, -100, 300}));

  // The good directory already has bang.json. The clash is refused, so neither file quietly wins
  // over the other.
  write("sounds/bang.wav", testing::wavBytes(1, 1, 44'100, 16, {0}));
  EXPECT_NE(refusal().find("sounds/bang.wav: a second sound named 'bang'"), std::string::npos)
      << refusal();
}

// sounds/categories.json is read as a table of categories, and a recipe that names one takes its
// peak and its placed flag from there.
TEST_F(AssetsTest, RecipesTakeTheirLevelFromTheCategoriesBesideThem) {
  write("sounds/categories.json", R"({"ui": {"peak": -20, "placed": false}})");
  write("sounds/tick.json", R"({"length": 0.1, "category": "ui", "layers": [{"type": "click"}]})");
  Assets assets = loadAssets(dir, kinds);
  EXPECT_EQ(assets.findSound("categories"), nullptr) << "the mix is not a sound";
  const Sound* tick = assets.findSound("tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_FALSE(tick->placed);
  const std::vector<std::int16_t>& samples = tick->pcm();
  // Compares by magnitude, because the loudest sample may be a negative one that a plain maximum
  // would pass over. std::abs works on int here, so even -32768 has a magnitude that fits.
  const auto loudest = *std::max_element(samples.begin(), samples.end(),
                                         [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  // -20 dB is a factor of 10^(-20/20) = 0.1, and a tenth of the full scale of 32767 is about 3277;
  // the 2 leaves room for rounding.
  EXPECT_NEAR(std::abs(loudest), 3'277, 2) << "-20 dBFS";
}

TEST_F(AssetsTest, AGoodSceneBuildsItsObjectsFieldsAndReferences) {
  Assets assets = loadAssets(dir, kinds);
  // Has to come before loadSceneNow, since it is what makes the world know the scene "range",
  // named after scenes/range.json.
  installScenes(world, assets);
  world.loadSceneNow("range");

  Object* controller = world.findPath("Controller");
  Object* lamp = world.findPath("Lamp");
  Object* stand = world.findPath("Stand");
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(controller->tag(), "boss");
  EXPECT_EQ(controller->layer(), 3);
  EXPECT_TRUE(controller->activeInScene());
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(controller->localPosition(), glm::vec3(1, 2, 3));
  // Files give rotations as Euler angles in degrees. The comparison is exact, so the loader has to
  // arrive at the very quaternion that eulerDegrees makes.
  EXPECT_EQ(controller->localRotation(), eulerDegrees({90, 0, 0}));
  EXPECT_EQ(controller->localScale(), glm::vec3(2, 2, 2));

  const Rig* rig = controller->get<Rig>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->count, 3);
  EXPECT_FLOAT_EQ(rig->speed, 1.5f);
  EXPECT_EQ(rig->label, "hi");
  EXPECT_EQ(rig->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(rig->rounds, (std::vector<std::int32_t>{5, 6, 7}));
  // Both point at objects laid out after the controller.
  EXPECT_EQ(rig->target.get(), world.findPath("Stand/Gun/Muzzle"));
  // Stops the test if the size is wrong, since the indexing below would otherwise read past the
  // end. The references keep the order of the JSON list.
  ASSERT_EQ(rig->parts.size(), 2u);
  EXPECT_EQ(rig->parts[0].get(), lamp);
  EXPECT_EQ(rig->parts[1].get(), stand);
  EXPECT_EQ(rig->spawn, assets.findTemplate("gun"));
  // The scene sets neither source nor clip on this Rig, so both stay null although the gun
  // template sets them on its own.
  EXPECT_EQ(rig->source.get(), nullptr);
  EXPECT_EQ(rig->clip, nullptr);
}

// The scene object named Gun uses the template and adds a position, a second Rig and a child. What
// it gives replaces or extends the template, and the rest comes through unchanged.
TEST_F(AssetsTest, ATemplateInASceneIsItsTreeWithTheSceneObjectsAdditions) {
  Assets assets = loadAssets(dir, kinds);
  installScenes(world, assets);
  world.loadSceneNow("range");

  Object* gun = world.findPath("Stand/Gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->tag(), "menugun");
  // The scene's [0, 1, 0] replaces the template's [1, 2, 3]. The scene gives no tag or rotation,
  // so those are the template's.
  EXPECT_EQ(gun->localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(gun->localRotation(), eulerDegrees({0, 90, 0}));
  // The template's children come first, Slide and then Muzzle, and the scene's Sight follows at
  // index 2.
  ASSERT_EQ(gun->children().size(), 3u);
  EXPECT_EQ(gun->children()[2]->name(), "Sight");

  // The two Rigs are not merged: the template's stays at index 0 and the scene's is added after
  // it. get<Rig>() returns one component, so the test goes through the list to tell them apart.
  ASSERT_EQ(gun->components().size(), 2u);
  const auto* own = dynamic_cast<const Rig*>(gun->components()[0].get());
  const auto* added = dynamic_cast<const Rig*>(gun->components()[1].get());
  ASSERT_NE(own, nullptr);
  ASSERT_NE(added, nullptr);
  // The template's paths start at its root; the scene's at the top.
  EXPECT_EQ(own->target.get(), gun->child("Muzzle"));
  EXPECT_EQ(own->source.get(), gun->child("Muzzle")->get<AudioSource>());
  ASSERT_EQ(own->parts.size(), 2u);
  // The path "." in a template means its root, which here is the gun object placed in the scene.
  EXPECT_EQ(own->parts[0].get(), gun);
  EXPECT_EQ(own->parts[1].get(), gun->child("Slide"));
  EXPECT_EQ(own->clip, assets.findClip("kick"));
  EXPECT_EQ(own->shot, assets.findSound("bang"));
  EXPECT_EQ(added->target.get(), gun->child("Sight"));
}

// References inside a template must lead into the clone that holds them. If they were resolved
// once for the template, two clones would share one Muzzle.
TEST_F(AssetsTest, EachTemplateCloneGetsFreshComponentsPointingIntoItself) {
  Assets assets = loadAssets(dir, kinds);
  const Template* gun = assets.findTemplate("gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(gun->rotation(), eulerDegrees({0, 90, 0}));

  // clone takes the placement from its caller, so the template's own position is passed in by hand
  // here, and the second clone goes elsewhere.
  Object& first = world.clone(*gun, gun->position(), gun->rotation());
  Object& second = world.clone(*gun, {0, 0, 0}, gun->rotation());
  Rig* a = first.get<Rig>();
  Rig* b = second.get<Rig>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->target.get(), first.child("Muzzle"));
  EXPECT_EQ(b->target.get(), second.child("Muzzle"));
  EXPECT_EQ(b->source.get(), second.child("Muzzle")->get<AudioSource>());
  // A change to one clone must reach neither its sibling nor the template. The sibling still has
  // 0, and so does a clone made after the change.
  a->count = 9;
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(world.clone(*gun, {}, {}).get<Rig>()->count, 0);
}

// gun_gold starts from gun, moves it and adds a Rig of its own, in the same way as a scene object
// does with a template.
TEST_F(AssetsTest, ATemplateMayStartFromAnotherAndReplaceItsPlacement) {
  write("templates/gun_gold.json", R"({"template": "gun", "position": [0, 0, 5],
    "components": [{"kind": "Rig", "fields": {"label": "gold", "target": "Slide"}}]})");
  Assets assets = loadAssets(dir, kinds);
  const Template* gold = assets.findTemplate("gun_gold");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->position(), glm::vec3(0, 0, 5));
  // Only the position was replaced, so the quarter turn still comes from gun.json.
  EXPECT_EQ(gold->rotation(), eulerDegrees({0, 90, 0}));
  Object& o = world.clone(*gold, {}, {});
  // gun_gold.json has no "name", and the object takes the template's own name and not "Gun" from
  // the template it starts from.
  EXPECT_EQ(o.name(), "gun_gold");
  ASSERT_EQ(o.components().size(), 2u);
  // The base template's Rig comes first. Both paths are resolved within the new object, so each
  // target is one of this clone's children.
  EXPECT_EQ(static_cast<const Rig&>(*o.components()[0]).target, o.child("Muzzle"));
  EXPECT_EQ(static_cast<const Rig&>(*o.components()[1]).target, o.child("Slide"));
}

TEST_F(AssetsTest, ClipsAndSoundsAreReadAsWritten) {
  Assets assets = loadAssets(dir, kinds);
  const AnimClip* kick = assets.findClip("kick");
  ASSERT_NE(kick, nullptr);
  EXPECT_EQ(kick->name, "kick");
  EXPECT_FLOAT_EQ(kick->length, 0.3f);
  ASSERT_EQ(kick->tracks.size(), 1u);
  EXPECT_EQ(kick->tracks[0].target, "Slide");
  EXPECT_EQ(kick->tracks[0].times, (std::vector<float>{0.0f, 0.1f, 0.3f}));
  // The middle one of three keys, at 0.1 s, when the slide is furthest back; position i belongs to
  // time i.
  EXPECT_EQ(kick->tracks[0].positions[1], glm::vec3(0, 0, -0.1f));
  // A track without "rotations" leaves the list empty; it is not filled up with zero turns.
  EXPECT_TRUE(kick->tracks[0].rotations.empty());
  ASSERT_NE(assets.findSound("bang"), nullptr);
  EXPECT_FLOAT_EQ(assets.findSound("bang")->length, 0.25f);
  EXPECT_EQ(assets.sceneNames(), (std::vector<std::string>{"range"}));
  // An unknown name gives null, not an exception, so a caller has to check the result.
  EXPECT_EQ(assets.findTemplate("nope"), nullptr);
}

// Damages each good file in turn and loads the directory each time. The results are not compared,
// since a damaged text may still be valid. refusal() catches LevelError alone, so another
// exception would fail the test.
TEST_F(AssetsTest, TruncatedOrGarbledFilesAreRefusedWithoutACrash) {
  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const auto& [path, good] : kGoodFiles) {
    // Starts with an empty file and keeps three more characters each time, so the text breaks off
    // inside keys, strings, numbers and brackets.
    for (std::size_t cut = 0; cut < good.size(); cut += 3) {
      write(path, good.substr(0, cut));
      (void)refusal();
    }
    for (int round = 0; round < 150; ++round) {
      std::string garbled = good;
      for (int n = 0; n < 3; ++n) {
        // The literal holds 16 characters, mostly JSON punctuation and parts of numbers, so the
        // index stays clear of its closing null. Two of the three changes may hit the same place.
        garbled[random() % garbled.size()] = static_cast<char>("{}[]\",:0-1e./ax\\"[random() % 16]);
      }
      write(path, garbled);
      (void)refusal();
    }
    // Puts the good text back before the next file's turn, so that one file at a time is damaged.
    write(path, good);
  }
  EXPECT_EQ(refusal(), "");
}

// Follows a player's path through the real assets: the launch scene moves on to the main menu by
// itself, and a click on Play leads to the gun selection.
TEST(ProjectAssetsTest, TheGamesOwnAssetsLoadAndTheLaunchSceneLeadsToThePlayableMenu) {
  Kinds kinds;
  addGameKinds(kinds);
  MemoryPrefs prefs;
  World world(kinds, prefs);
  world.log().setEcho(false);
  // GUNSIM_TEST_DIR must be a string literal, because it is joined with the text after it at
  // compile time.
  Assets assets = loadAssets(GUNSIM_TEST_DIR "/../assets", kinds);
  installScenes(world, assets);

  world.loadSceneNow(kLaunchScene);
  // Nothing is pressed during these 40 steps, so the change to the main menu has to come from the
  // launch scene itself.
  for (int frame = 0; frame < 40; ++frame) world.step();
  EXPECT_EQ(world.sceneName(), kMainMenuScene);
  EXPECT_EQ(prefs.getInt(kFromStartKey), 1);

  // The click needs a scene to go to. If the assets hold no gun selection, an empty one is added
  // under that name.
  if (!world.hasScene(kGunSelectionScene)) {
    world.addScene(std::string(kGunSelectionScene),
                   [](World&) { return std::vector<std::unique_ptr<Object>>{}; });
  }
  Object* play = world.findPath("Play");
  ASSERT_NE(play, nullptr);
  ASSERT_NE(play->get<Control>(), nullptr);
  play->get<Control>()->click();
  // The scene is checked after one more step, which gives the change asked for by the click time
  // to happen.
  world.step();
  EXPECT_EQ(world.sceneName(), kGunSelectionScene);
}

// The format page's example files: a line "`folder/name.json` ...:" and the
// ```json block after it.
std::map<std::string, std::string> formatPageExamples() {
  // If the page cannot be opened, the first getline fails and the result is an empty map, which
  // the caller's count check then catches.
  std::ifstream page(GUNSIM_TEST_DIR "/../assets/README.md");
  std::map<std::string, std::string> files;
  std::string line;
  std::string label;
  while (std::getline(page, line)) {
    // Keeps what stands between the first two backticks: a line "`clips/a.json` holds the clip:"
    // gives clips/a.json. The size check also keeps front() and back() off an empty line.
    if (line.size() > 3 && line.front() == '`' && line.back() == ':') {
      label = line.substr(1, line.find('`', 1) - 1);
    } else if (line == "```json" && !label.empty()) {
      // Reads on to the closing fence and consumes it, so the lines of the block are not
      // themselves taken for labels. The end of the page ends the block too.
      std::string text;
      while (std::getline(page, line) && line != "```") text += line + "\n";
      files[label] = text;
      // A label serves one block; a second block straight after it is skipped unless it has a
      // label of its own.
      label.clear();
    } else if (!line.empty()) {
      // Ordinary text between a label and a block breaks the tie, while blank lines leave the
      // label in place.
      label.clear();
    }
  }
  return files;
}

TEST(FormatPageTest, TheCompleteExampleLoadsAndPlacesTheGun) {
  const auto files = formatPageExamples();
  // Fails here if the page's layout changes so that an example is no longer picked up, before the
  // loader can report something less clear.
  ASSERT_EQ(files.size(), 4u);
  testing::AssetFolder folder;
  for (const auto& [path, text] : files) folder.write(path, text);
  Kinds kinds;
  addGameKinds(kinds);
  MemoryPrefs prefs;
  World world(kinds, prefs);
  Assets assets = loadAssets(folder.path(), kinds);
  installScenes(world, assets);
  world.loadSceneNow("toy_range");
  // The path goes through the placed gun to its child, so finding it shows that the scene and the
  // template example fit together.
  Object* slide = world.findPath("Pistol/Slide");
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(world.findPath("Pistol")->tag(), "menugun");
  ASSERT_NE(assets.findClip("toy_pistol_fire"), nullptr);
  EXPECT_EQ(assets.findClip("toy_pistol_fire")->tracks[0].target, "Slide");
}

}  // namespace
}  // namespace gunsim
