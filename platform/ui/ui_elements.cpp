/*
 * Lists the level fields of texts, images and buttons, and carries a tap from the pointer to a
 * named operation. A press stores the id of the topmost control under the pointer; the release
 * clicks that control only if it is still the topmost one there. The click then finds the
 * component and operation by name, as `check` does for level data.
 */
#include <algorithm>

#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/ui/click_sound.h"
#include "platform/ui/control.h"
#include "platform/ui/describe_widget.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gunsim {

void Text::describe(Describe<Text>& d) {
  describeWidget(d);
  d.field("text", &Text::text).field("fontSize", &Text::fontSize).field("align", &Text::align);
}

void Image::describe(Describe<Image>& d) {
  describeWidget(d);
  d.field("fillAmount", &Image::fill_).field("rounding", &Image::rounding);
}

void Image::created() {
  // The level field is bound to `fill_` itself and so bypasses the clamp: a loaded 1.5 becomes 1
  // here.
  setFillAmount(fill_);
}

void Image::setFillAmount(float fraction) {
  fill_ = std::clamp(fraction, 0.0f, 1.0f);
}

void Control::describe(Describe<Control>& d) {
  describeWidget(d);
  d.field("target", &Control::target)
      .field("component", &Control::component)
      .field("operation", &Control::operation)
      .field("argument", &Control::argument)
      .field("intArgument", &Control::intArgument)
      .field("textArgument", &Control::textArgument)
      .internal("pressed", &Control::pressed_);
}

std::string Control::check() const {
  if (target == nullptr) return "a control needs a target";
  Component* c = target->get(component);
  if (c == nullptr) return "target '" + target->path() + "' has no " + component;
  const OperationInfo* op = c->type().operation(operation);
  if (op == nullptr) return component + " has no operation '" + operation + "'";
  // `ArgType::number` marks an unknown word, since no accepted word maps to it: "float" falls
  // through to it and is refused before the operation is compared.
  const ArgType wanted = argument == "int"    ? ArgType::integer
                         : argument == "text" ? ArgType::text
                         : argument == "none" ? ArgType::none
                                              : ArgType::number;
  if (wanted == ArgType::number) return "argument must be none, int or text";
  if (op->arg != wanted && !(op->arg == ArgType::none && wanted == ArgType::none)) {
    return component + "." + operation + " takes a different argument";
  }
  return {};
}

void Control::click() {
  if (target == nullptr) return;  // reads as none once the target is destroyed
  Component* c = target->get(component);
  const OperationInfo* op = c == nullptr ? nullptr : c->type().operation(operation);
  if (op == nullptr) {
    world().log().line("control " + object().path() + " has nothing to call");
    return;
  }
  // Comes after the lookup, so a control with nothing to call makes no sound, and before the
  // operation runs, which may change the scene.
  ClickSound::play(world());
  Arg arg;
  if (argument == "int") arg = intArgument;
  if (argument == "text") arg = textArgument;
  runOperation(*op, *c, arg);
}

Control* UiSystem::at(World& world) const {
  const glm::vec2 p = world.input().pointer();
  const glm::vec2 screen = world.screenSize();
  Control* best = nullptr;
  world.forEachObject([&](Object& o) {
    if (!o.activeInScene()) return;
    auto* c = o.get<Control>();
    if (c == nullptr || !c->rect(screen).contains(p)) return;
    // On equal layers the later one in the walk wins: of layers 0, 2, 2 the third is returned.
    if (best == nullptr || c->layer >= best->layer) best = c;
  });
  return best;
}

void UiSystem::handlePointer(World& world) {
  const Input& in = world.input();
  if (in.fireDown()) {
    Control* pressed = at(world);
    // An id is kept rather than a pointer, as the object may be destroyed before the release; 0
    // means no control was pressed.
    pressedObject_ = pressed == nullptr ? 0 : pressed->object().id();
    if (pressed != nullptr) pressed->pressed_ = true;
    return;
  }
  if (!in.fireUp() || pressedObject_ == 0) return;
  // Look the pressed control up again: it may have gone with its scene.
  Object* was = world.findLive(std::exchange(pressedObject_, 0));
  Control* pressed = was == nullptr ? nullptr : was->get<Control>();
  if (pressed == nullptr) return;
  // Cleared wherever the release lands, so sliding off a control cancels the tap without leaving
  // it pressed.
  pressed->pressed_ = false;
  if (at(world) == pressed) pressed->click();
}

}  // namespace gunsim
