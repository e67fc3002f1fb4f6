#include "platform/render/material.h"

#include <array>

namespace gunsim {

namespace {

// Colours are lifted a little above the real surfaces': under the studio rig a
// true blued steel or black polymer is lost against a dark range.
constexpr std::array kMaterials{
    Material{"blued", {0.25f, 0.28f, 0.34f}, 1.0f, 0.3f},
    Material{"parkerized", {0.3f, 0.31f, 0.3f}, 0.7f, 0.55f},
    Material{"steel", {0.66f, 0.67f, 0.7f}, 1.0f, 0.22f},
    Material{"aluminium", {0.72f, 0.74f, 0.77f}, 1.0f, 0.38f},
    Material{"walnut", {0.42f, 0.23f, 0.12f}, 0.0f, 0.45f},
    Material{"birch", {0.62f, 0.42f, 0.24f}, 0.0f, 0.5f},
    Material{"polymer", {0.2f, 0.2f, 0.21f}, 0.0f, 0.55f},
    Material{"tan", {0.6f, 0.5f, 0.36f}, 0.0f, 0.6f},
    Material{"rubber", {0.1f, 0.1f, 0.1f}, 0.0f, 0.9f},
    Material{"brass", {0.88f, 0.68f, 0.34f}, 1.0f, 0.26f},
    Material{"copper", {0.82f, 0.48f, 0.32f}, 1.0f, 0.32f},
};

}  // namespace

const Material* materialNamed(std::string_view name) {
  for (const Material& m : kMaterials) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

std::string materialNames() {
  std::string out;
  for (const Material& m : kMaterials) {
    if (!out.empty()) out += ", ";
    out += m.name;
  }
  return out;
}

}  // namespace gunsim
