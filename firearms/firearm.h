#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/level/describe.h"

namespace gunsim {

class AnimationPlayer;
class AudioSource;
class Object;
class Template;
struct AnimClip;
struct Sound;

/// The firearm record and the firing cycle that every gun kind shares, range
/// and showcase alike. A kind derives from it (through its control), lists its
/// own fields in its own `describe`, and changes the cycle only through the
/// virtual seams below; everything else is this class's.
///
/// A kind that lacks a field of the record simply leaves it out of its
/// `describe`; the member keeps its default. A kind without a magazine object
/// leaves `clipShell` empty and the magazine steps are skipped. Clips are
/// played by name, so the gun's AnimationPlayer must hold every clip of the
/// record (level data lists them in its "clips").
class Firearm : public Component {
 public:
  // Designer fields, with the defaults every kind starts from.
  float speed = 1.0f;
  Ref<AudioSource> myAudioSource;    ///< ready, reload and empty sounds
  Ref<AudioSource> fireAudioSource;  ///< the shot sound
  const Sound* emptySound = nullptr;
  const Sound* fireSound = nullptr;
  const Sound* readySound = nullptr;
  const Sound* reloadSound = nullptr;
  std::int32_t projectilecount = 1;
  float spreadNormal = 0.08f;
  float spreadAim = 0.02f;
  float force = 500.0f;
  float damage = 50.0f;
  float range = 100.0f;
  const AnimClip* fireAnim = nullptr;
  float fireAnimSpeed = 1.1f;            ///< playback speed factor of the shot motion
  const AnimClip* reloadAnim = nullptr;  ///< its length sets every reload timing
  const AnimClip* readyAnim = nullptr;
  const AnimClip* hideAnim = nullptr;
  const Template* shell = nullptr;  ///< the spent casing; carries a RigidBody
  Ref<Object> shellPos;             ///< casings appear at its world pose
  float shellejectdelay = 0.0f;     ///< seconds from a shot to its casing
  std::int32_t ammo = 200;          ///< reserve rounds, outside the clip
  std::int32_t currentammo = 20;    ///< rounds loaded in the clip
  std::int32_t clipSize = 20;       ///< rounds that a reload loads
  Ref<Object> muzzle;               ///< the flash, shown for 0.05 s per shot
  Ref<Object> muzzlesmoke;          ///< carries the ParticleEmitter of the smoke
  Ref<Object> clipShell;            ///< the magazine, hidden for half a reload

  // Internal state: never read from level data; the state dump shows it.
  float inaccuracy = 0.02f;
  float recoil = 0.0f;
  float nextField = 0.0f;
  float weaponnextfield = 0.0f;
  glm::vec3 wantedrotation{0.0f};
  bool canaim = true;
  bool canfire = true;    ///< whether the control may fire; set by onstart
  bool canreload = true;  ///< whether reload may begin; cleared when totally empty
  bool retract = false;
  bool isreloading = false;          ///< true exactly while a setreload runs
  Ref<AnimationPlayer> myanimation;  ///< the player on the gun's own object

  /// Takes the animation player of the gun's own object.
  void created() override;
  /// Why the record cannot work: a required reference left empty.
  [[nodiscard]] std::string check() const override;

  /// The ready step: stops sounds and clips; during a reload it asks for the
  /// reload again (refused) and stops; otherwise shows the magazine and plays
  /// the ready sound and motion, and lets the gun aim and fire.
  virtual void onstart();
  /// One shot, refused while any clip plays; `fireEnded` runs either way.
  virtual void fire();
  /// Begins a reload unless a clip plays, `canreload` is false or a reload
  /// runs; in the range form a loaded gun fires instead.
  void reload();
  /// Plays the hide motion.
  void doRetract();
  /// The ready step again.
  void doNormal();
  /// Replaces the reserve with `inventoryAmmo` rounds.
  void pickAmmo(int inventoryAmmo);

  /// Shots this gun has taken since it was made. Our own components beside
  /// the gun (hits downrange, recoil, the replay) watch it to see a shot.
  [[nodiscard]] std::uint64_t shots() const { return shots_; }

  /// Lists the cycle's operations that timed calls and messages reach by name:
  /// onstart, fire, reload, doRetract, doNormal, pickAmmo.
  template <class T>
  static void describeCycle(Describe<T>& d) {
    d.operation("onstart", &T::onstart)
        .operation("fire", &T::fire)
        .operation("reload", &T::reload)
        .operation("doRetract", &T::doRetract)
        .operation("doNormal", &T::doNormal)
        .operation("pickAmmo", &T::pickAmmo);
  }

 protected:
  std::uint64_t shots_ = 0;

  /// Steps 2 to 8 of a shot (flash, sound, motion, round, casing, save,
  /// reload when empty). Kinds whose shot is another sequence replace it.
  virtual void shoot();
  /// The report of a shot: the muzzle flash, `afterFlash`, and the shot sound
  /// at its spread pitch. Kinds whose shot is a sequence begin it with this.
  void shotReport();
  /// Runs inside a shot right after the muzzle flash began (a projectile).
  virtual void afterFlash() {}
  /// The casing of one shot: thrown out after `shellejectdelay`. Kinds whose
  /// cases stay in the gun until it is opened throw none.
  virtual void ejectOnShot();
  /// The shot pitch is 0.9 + pitchSpread() × u, u uniform in [0, 1].
  [[nodiscard]] virtual float pitchSpread() const { return 0.1f; }
  /// Step 7 of a shot: range firearms save `currentammo`; showcases do nothing.
  virtual void saveRounds() {}
  /// Runs after every `fire`, refused or not (the showcase refill and re-arm).
  virtual void fireEnded() {}
  /// Whether the designer reference `field` may stay empty: one the kind
  /// carries but never reads. Every other reference is refused when empty.
  [[nodiscard]] virtual bool mayBeEmpty(std::string_view field) const;
  /// The range form of `reload`: whether a loaded gun fires instead.
  [[nodiscard]] virtual bool firesWhenLoaded() const { return false; }
  /// The motion and sound of a reload; the motion's length sets its timings.
  struct ReloadMotion {
    const AnimClip* clip;
    const Sound* sound;
  };
  /// Which motion and sound the reload about to begin uses: `reloadAnim`
  /// and `reloadSound`, unless the kind picks among several.
  [[nodiscard]] virtual ReloadMotion reloadMotion() const { return {reloadAnim, reloadSound}; }
  /// What an accepted reload starts: the timed reload, the magazine hiding,
  /// the reload sound and motion. Kinds with other reloads replace it.
  virtual void beginReload();
  /// The fraction of the reload length at which the rounds move in.
  [[nodiscard]] virtual float refillPoint() const { return 0.5f; }
  /// Puts back what a deactivation cut short: no reload running, aiming
  /// allowed, magazine shown, muzzle flash hidden. The range control runs it
  /// on every activation; kinds with more moving parts add theirs.
  virtual void returnToRest();

  /// The parts a kind shows by the loaded count (a belt, a cylinder), set at
  /// the head of the frame tick; most kinds show none.
  virtual void displayStep() {}

  /// The controls' step for an empty clip: reload while the reserve lasts;
  /// otherwise the gun is totally empty (it may neither fire nor reload) and
  /// `totallyEmptyStep` reads the player's input.
  void emptyClipStep();
  /// What a totally empty gun does with the player's input: a held fire
  /// input clicks whenever `myAudioSource` is silent.
  virtual void totallyEmptyStep();
  /// Plays the empty click once on `myAudioSource` unless it still sounds.
  void clickIfSilent();
  /// Whether a totally empty gun may reload again on a frame without a click
  /// (the fire input let go, or the last click still sounding).
  [[nodiscard]] virtual bool unlocksReloadWithoutClick() const { return false; }

  /// Whether the animation player is playing any clip.
  [[nodiscard]] bool clipPlaying() const;
  /// Gives `source` the clip `sound`, looping off, volume 1, and plays it.
  static void playClip(AudioSource& source, const Sound& sound);

  /// Shows `muzzle` with a random roll for 0.05 s and puffs one particle.
  Sequence flashthemuzzle();
  /// After `waitTime` s clones a casing at `shellPos`; a frame later pushes
  /// and spins it in its own axes and turns it by a random yaw.
  Sequence ejectshell(float waitTime);
  /// Marks the reload, moves the rounds in at `refillPoint()` of `waitTime`
  /// and ends it at `waitTime` seconds.
  Sequence setreload(float waitTime);
  /// Hides the magazine for `waitTime` seconds.
  Sequence deactivateShell(float waitTime);
};

}  // namespace gunsim
