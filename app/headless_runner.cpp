/*
 * Drives a World without a window: run plays the script's commands in turn, then fills up the
 * run's length, then writes the dump. Time passes only through frame, which steps the World by the
 * fixed dt and logs a scene change. Input commands hand their event to the World's input, and a
 * later frame acts on it. execute returns nothing to go on or a Stop with an exit code and a
 * reason; the first Stop ends the script.
 */
#include "app/headless_runner.h"

#include <cstdio>

#include <glm/vec4.hpp>

#include "app/expect.h"
#include "app/state_dump.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/component_type.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/control.h"

namespace gunsim {

namespace {

std::string pixelText(glm::vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
  return text;
}

std::string_view argumentWanted(ArgType type) {
  switch (type) {
    case ArgType::none:
      return "no argument";
    case ArgType::integer:
      return "a whole number";
    case ArgType::number:
      return "a number";
    case ArgType::text:
      return "text";
  }
  return "?";
}

// The operations named `op` that a message from `from` reaches, in the order
// World::sendUpward and World::broadcast run them.
void answering(const Object& from, std::string_view op, bool down,
               std::vector<const OperationInfo*>& found) {
  // An inactive object ends the walk along its branch: neither its own components nor those beyond
  // it count as answers.
  if (!from.activeInScene()) return;
  for (const auto& c : from.components()) {
    if (const OperationInfo* info = c->type().operation(op)) found.push_back(info);
  }
  if (down) {
    for (const auto& child : from.children()) answering(*child, op, true, found);
  } else if (from.parent() != nullptr) {
    answering(*from.parent(), op, false, found);
  }
}

}  // namespace

HeadlessRunner::HeadlessRunner(World& world, Micros dt, std::ostream& dumpOut)
    : world_(world), dt_(dt), dumpOut_(dumpOut) {}

ExitCode HeadlessRunner::run(const Script* script, const RunLength& length,
                             const std::string& dumpTarget) {
  // The length is measured from here, before the script, so a script that takes 3 s under
  // `--seconds 5` leaves 2 s to run, and one that takes longer leaves none.
  const Micros startTime = world_.now();
  const std::uint64_t startFrame = world_.frame();
  // The World arrives with its first scene loaded. As shownScene_ starts empty, this call logs
  // that scene before a frame has run.
  noteScene(startTime);

  std::optional<Stop> stop;
  if (script != nullptr) {
    for (const Command& c : script->commands) {
      stop = execute(c);
      if (!stop) continue;
      world_.log().line(script->name + ":" + std::to_string(c.line) + ": " + stop->why);
      break;
    }
  }
  // A failed line skips the remaining length, but the dump below is still written and shows the
  // state at the failure.
  if (!stop) {
    switch (length.unit) {
      case RunLength::Unit::seconds:
        while (world_.now() - startTime < length.time) frame();
        break;
      case RunLength::Unit::frames:
        while (world_.frame() - startFrame < length.frames) frame();
        break;
      case RunLength::Unit::none:
        if (script == nullptr) framesFor(kDefaultRun);
        break;
    }
  }

  if (!dumpTarget.empty()) {
    // A dump that cannot be written decides the exit code, even when a script line failed before
    // it.
    if (std::string why = writeStateDump(world_, dumpTarget, dumpOut_); !why.empty()) {
      world_.log().line(why);
      return ExitCode::badUsage;
    }
  }
  return stop ? stop->code : ExitCode::done;
}

void HeadlessRunner::frame() {
  // Read before the step, so a scene that loads during it is logged with the time at which the
  // frame began.
  const Micros at = world_.now();
  world_.step(dt_);
  noteScene(at);
}

void HeadlessRunner::noteScene(Micros at) {
  if (world_.sceneName() == shownScene_) return;
  shownScene_ = world_.sceneName();
  char when[32];
  std::snprintf(when, sizeof when, "%.3f", toSeconds(at));
  world_.log().line("scene " + shownScene_ + " at " + when + " s");
}

void HeadlessRunner::framesFor(Micros span) {
  // Time moves in whole frames, so a span that is no multiple of dt is rounded up: 50 ms in frames
  // of 20 ms takes three frames. A span of zero runs none.
  const Micros until = world_.now() + span;
  while (world_.now() < until) frame();
}

void HeadlessRunner::tap(glm::vec2 pixel) {
  world_.input().pointerDown(pixel);
  frame();
  world_.input().pointerUp();
  frame();
}

std::optional<HeadlessRunner::Stop> HeadlessRunner::execute(const Command& c) {
  Input& input = world_.input();
  switch (c.what) {
    case Command::What::wait:
      framesFor(toMicros(c.seconds));
      break;
    case Command::What::frames:
      for (std::int64_t i = 0; i < c.count; ++i) frame();
      break;
    case Command::What::tap:
      tap(c.point);
      break;
    case Command::What::press:
      input.pointerDown(c.point);
      break;
    case Command::What::release:
      input.pointerUp();
      break;
    case Command::What::finger: {
      // For this command the count holds the finger's number, which ties its later moves and its
      // release to the same touch.
      const auto id = static_cast<std::uint32_t>(c.count);
      if (c.name == "down") input.fingerDown(id, c.point);
      if (c.name == "move") input.fingerMove(id, c.point);
      if (c.name == "up") input.fingerUp(id);
      break;
    }
    case Command::What::hold:
      input.pointerDown(c.point);
      frame();
      // The frame above is part of the hold, hence the subtraction. A hold of 100 ms at 20 ms a
      // frame is that one and four more, then one with the pointer up. A hold shorter than a frame
      // adds nothing here.
      framesFor(toMicros(c.seconds) - dt_);
      input.pointerUp();
      frame();
      break;
    case Command::What::tapObject:
      return tapObject(c.name);
    case Command::What::key:
      input.keyDown(c.name);
      frame();
      input.keyUp(c.name);
      frame();
      break;
    case Command::What::keyDown:
      input.keyDown(c.name);
      break;
    case Command::What::keyUp:
      input.keyUp(c.name);
      break;
    case Command::What::input:
      input.setNamed(c.name, c.down);
      break;
    case Command::What::axis:
      input.setFireAxis(c.axis);
      break;
    case Command::What::click:
      return click(c.name);
    case Command::What::send:
      return send(c);
    case Command::What::dump:
      if (std::string why = writeStateDump(world_, c.name, dumpOut_); !why.empty()) {
        return Stop{ExitCode::badUsage, why};
      }
      break;
    case Command::What::expect: {
      const Verdict v = evaluate(c.expect, world_);
      if (!v.holds) return Stop{ExitCode::expectFailed, c.text + " is false: found " + v.found};
      break;
    }
  }
  return std::nullopt;
}

// Goes from object to collider to camera to pixel, and each missing link fails with its own reason
// before input is touched. The test for a point behind the camera must precede the test against
// the screen, since a perspective projection can place such a point within the screen's bounds.
// The tap goes to a pixel, so this does not check whether something else lies in front of the
// object.
std::optional<HeadlessRunner::Stop> HeadlessRunner::tapObject(const std::string& path) {
  auto fail = [&path](const std::string& why) {
    return Stop{ExitCode::expectFailed, "tapobject " + path + ": " + why};
  };
  Object* o = world_.findPath(path);
  if (o == nullptr) return fail("no object at this path");
  if (!o->activeInScene()) return fail("the object is not active in the scene");
  const Collider* collider = o->get<Collider>();
  if (collider == nullptr) return fail("the object has no collider to touch");
  const Camera* camera = world_.mainCamera();
  if (camera == nullptr) return fail("the scene has no active main camera");

  const glm::vec3 centre = collider->worldCentre();
  // The camera looks down its -z: a point at z >= 0 in its view is behind it.
  if ((camera->view() * glm::vec4(centre, 1.0f)).z >= 0.0f) {
    return fail("the object is behind the main camera");
  }
  const glm::vec2 screen = world_.screenSize();
  const glm::vec2 pixel = camera->project(centre, screen);
  if (pixel.x < 0.0f || pixel.y < 0.0f || pixel.x > screen.x || pixel.y > screen.y) {
    return fail("the object appears off the screen at " + pixelText(pixel));
  }
  tap(pixel);
  return std::nullopt;
}

// Looks up the receivers first, because a message nobody answers should fail the script rather
// than pass silently. A wrong target gives expectFailed, a wrong argument badUsage. The list
// serves these checks alone; the World delivers the message itself.
std::optional<HeadlessRunner::Stop> HeadlessRunner::send(const Command& c) {
  const std::string what = "send " + c.name + " " + c.operation + ": ";
  auto fail = [&what](ExitCode code, const std::string& why) { return Stop{code, what + why}; };
  Object* o = world_.findPath(c.name);
  if (o == nullptr) return fail(ExitCode::expectFailed, "no object at this path");
  if (!o->activeInScene()) {
    return fail(ExitCode::expectFailed, "the object is not active in the scene");
  }
  std::vector<const OperationInfo*> answers;
  answering(*o, c.operation, c.down, answers);
  if (answers.empty()) {
    return fail(ExitCode::expectFailed, std::string("no active component ") +
                                            (c.down ? "on it or below" : "on it or above") +
                                            " has this operation");
  }
  // The first that takes an argument says how to read it; World converts
  // between whole and fractional numbers for the others.
  ArgType wanted = ArgType::none;
  // If the answers take nothing, a number and a whole number, in that order, the argument is read
  // as a number.
  for (const OperationInfo* info : answers) {
    if (info->arg != ArgType::none) {
      wanted = info->arg;
      break;
    }
  }
  Arg arg;
  // Catches both mismatches: an argument that no receiver takes, and none given where one is
  // wanted.
  if (c.argument.has_value() != (wanted != ArgType::none)) {
    return fail(ExitCode::badUsage, "the operation takes " + std::string(argumentWanted(wanted)));
  }
  if (c.argument) {
    auto typed = argumentAs(*c.argument, wanted);
    if (!typed) {
      return fail(ExitCode::badUsage, "the operation takes " + std::string(argumentWanted(wanted)) +
                                          ", not '" + *c.argument + "'");
    }
    arg = std::move(*typed);
  }
  if (c.down) {
    world_.broadcast(*o, c.operation, arg);
  } else {
    world_.sendUpward(*o, c.operation, arg);
  }
  return std::nullopt;
}

// Takes the first active object of this name that carries a Control. The walk has no early end, so
// the test on `found` makes it pass over the rest. An inactive match is remembered just to word
// the failure, and does not hide an active one later in the walk.
std::optional<HeadlessRunner::Stop> HeadlessRunner::click(const std::string& name) {
  Control* found = nullptr;
  bool inactive = false;
  world_.forEachObject([&](Object& o) {
    if (found != nullptr || o.name() != name) return;
    auto* control = o.get<Control>();
    if (control == nullptr) return;
    if (o.activeInScene()) {
      found = control;
    } else {
      inactive = true;
    }
  });
  if (found == nullptr) {
    return Stop{ExitCode::expectFailed,
                "click " + name + ": " +
                    (inactive ? "the control is not active in the scene"
                              : "no object of that name carries a Control")};
  }
  // A click is a pointer tap at the centre of the control's rectangle for the current screen size,
  // not a call on the control, so it takes the same path as a player's touch.
  tap(found->rect(world_.screenSize()).centre());
  return std::nullopt;
}

}  // namespace gunsim
