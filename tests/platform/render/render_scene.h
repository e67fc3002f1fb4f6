#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace gunsim::testing {

/// A small scene built in code for the renderer's tests: a main camera at the
/// origin looking down -z, and helpers that place meshes and widgets.
class RenderScene {
 public:
  RenderScene() : world(kinds, prefs) {
    world.log().setEcho(false);
    auto eye = world.make("Camera");
    camera = &eye->add<Camera>();
    camera->main = true;
    camera->fieldOfView = 60.0f;
    world.spawn(std::move(eye));
  }

  Mesh& mesh(const std::string& shape, glm::vec3 at, glm::vec3 size,
             glm::vec4 color = {0.6f, 0.6f, 0.6f, 1.0f}) {
    auto o = world.make(shape);
    o->setLocalPosition(at);
    Mesh& m = o->add<Mesh>();
    m.shape = shape;
    m.size = size;
    m.color = color;
    world.spawn(std::move(o));
    return m;
  }

  template <class W>
  W& widget(const std::string& name, glm::vec2 anchor, glm::vec2 size,
            glm::vec4 color = glm::vec4(1.0f)) {
    auto o = world.make(name);
    W& w = o->add<W>();
    w.anchor = anchor;
    w.size = size;
    w.color = color;
    world.spawn(std::move(o));
    return w;
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  Camera* camera = nullptr;
};

}  // namespace gunsim::testing
