/*
 * Turns a draw list into one vertex array and one index array, in list order, so that later
 * widgets lie over earlier ones. Images and controls go through panel(), which leaves the rounding
 * to the shader; text is laid out by the atlas and goes out as one quad per glyph and one per
 * glyph shadow. Both paths append four vertices and six indices a quad, and UiPass counts on that
 * to find a quad's corners. Laying out text can bake new glyphs, so build() runs before the pass
 * draws.
 */
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gunsim {

namespace {

constexpr float kPressedShade = 0.72f;
constexpr float kPressedShrink = 0.04f;

std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Darker and a little smaller, as if pushed in.
ScreenRect pressedLook(ScreenRect r, glm::vec2 size, float color[4]) {
  for (int i = 0; i < 3; ++i) color[i] *= kPressedShade;
  // Half the shrink goes to each side, so the widget stays centred: 100 by 50 pixels loses 2 at
  // the left and right and 1 at the top and bottom.
  const glm::vec2 inset = size * kPressedShrink * 0.5f;
  return {r.min + inset, r.max - inset};
}

}  // namespace

void UiBatch::build(const DrawList& list, const FontAtlas& atlas, glm::vec2 screen) {
  vertices.clear();
  indices.clear();
  // Only font sizes need this factor; the rectangles in the list are used as they come.
  const float scale = screen.y / Widget::kLayoutHeight;
  for (const WidgetDraw& d : list.widgets) {
    const glm::vec4& c = d.widget->color;
    if (c.a <= 0.0f) continue;
    ScreenRect r = d.rect;
    // Taken before a bar is cut to its fill, so that rounding and the pressed inset do not change
    // as the bar empties.
    const glm::vec2 size = r.max - r.min;
    switch (d.kind) {
      case WidgetDraw::Kind::image: {
        const auto& image = static_cast<const Image&>(*d.widget);
        if (image.fillAmount() <= 0.0f) break;
        // Cut from the right: a bar 200 wide at 0.25 keeps its left 50 pixels.
        r.max.x = r.min.x + size.x * image.fillAmount();
        float color[4] = {c.r, c.g, c.b, c.a};
        // An image drawn under a clear control on its object is that control's face.
        const Control* face = image.object().get<Control>();
        if (face != nullptr && face->pressed()) r = pressedLook(r, size, color);
        const float radius = image.rounding * std::min(size.x, size.y);
        panel(r, color, radius, 0.0f, kPanel);
        break;
      }
      case WidgetDraw::Kind::control: {
        const auto& control = static_cast<const Control&>(*d.widget);
        const float radius = kControlRounding * std::min(size.x, size.y);
        const float shadow[4] = {0.0f, 0.0f, 0.0f, 0.45f * c.a};
        // Serves as both the shadow's offset and its blur: 4 pixels for a control 50 high. The
        // shadow is added before the face, which then covers most of it, and a pressed control has
        // none.
        const float drop = 0.08f * size.y;
        if (!control.pressed()) {
          panel({r.min + glm::vec2(0.0f, drop), r.max + glm::vec2(0.0f, drop)}, shadow, radius,
                drop, kPanel);
        }
        float color[4] = {c.r, c.g, c.b, c.a};
        if (control.pressed()) r = pressedLook(r, size, color);
        panel(r, color, radius, 0.0f, kButton);
        break;
      }
      case WidgetDraw::Kind::text:
        text(d, atlas, scale);
        break;
    }
  }
}

// The quad is grown by `softness` so that the outer part of the blur has pixels to land on, while
// `half` keeps the panel's true size for the shader's distance.
void UiBatch::panel(ScreenRect r, const float color[4], float radius, float softness, Mode mode) {
  const glm::vec2 half = (r.max - r.min) * 0.5f;
  const glm::vec2 centre = r.centre();
  const glm::vec2 grow{softness};
  const auto first = static_cast<std::uint32_t>(vertices.size());
  const glm::vec2 corners[4] = {r.min - grow,
                                {r.max.x + grow.x, r.min.y - grow.y},
                                r.max + grow,
                                {r.min.x - grow.x, r.max.y + grow.y}};
  for (const glm::vec2& p : corners) {
    UiVertex v;
    v.position = p;
    v.local = p - centre;
    v.half = half;
    for (int i = 0; i < 4; ++i) v.color[i] = toByte(color[i]);
    // A radius above half the shorter side would break the rounded shape: a bar cut to 6 pixels
    // wide gets at most 3.
    v.radius = std::min(radius, std::min(half.x, half.y));
    v.softness = softness;
    v.mode = static_cast<float>(mode);
    vertices.push_back(v);
  }
  // Two triangles sharing the diagonal from the first corner to the third.
  indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void UiBatch::quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                   const float color[4], Mode mode) {
  const auto first = static_cast<std::uint32_t>(vertices.size());
  const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  for (int k = 0; k < 4; ++k) {
    UiVertex v;
    v.position = corners[k];
    v.uv = uvs[k];
    for (int i = 0; i < 4; ++i) v.color[i] = toByte(color[i]);
    v.mode = static_cast<float>(mode);
    vertices.push_back(v);
  }
  indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void UiBatch::text(const WidgetDraw& d, const FontAtlas& atlas, float scale) {
  const auto& t = static_cast<const Text&>(*d.widget);
  if (t.text.empty() || atlas.faces() == 0) return;
  // Compares the unscaled size, so the face does not change with the screen's resolution. With a
  // single face loaded, large text uses that one.
  const int face = t.fontSize >= kBoldFrom && atlas.faces() > 1 ? 1 : 0;
  const float size = t.fontSize * scale;
  const float lineHeight = atlas.lineHeight(face, size);
  const std::string_view all = t.text;
  const auto lines = static_cast<int>(std::count(all.begin(), all.end(), '\n')) + 1;
  float y = d.rect.centre().y - lineHeight * static_cast<float>(lines) * 0.5f;
  glyphs_.clear();
  // Runs with `start` equal to the length too, so text ending in a newline gets its empty last
  // line, matching the count above.
  for (std::size_t start = 0; start <= all.size();) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(start, end - start);
    const float width = atlas.measure(face, line, size);
    const float x =
        d.rect.min.x + (d.rect.max.x - d.rect.min.x - width) * std::clamp(t.align, 0.0f, 1.0f);
    atlas.layout(face, line, size, {x, y}, glyphs_);
    y += lineHeight;
    start = end + 1;
  }
  const glm::vec4& c = d.widget->color;
  const float shadow[4] = {0.0f, 0.0f, 0.0f, 0.55f * c.a};
  const glm::vec2 drop{0.0f, std::max(1.0f, std::round(0.06f * size))};
  // Every shadow of the text goes in before its first glyph, so that no shadow darkens a
  // neighbouring letter.
  for (const GlyphQuad& g : glyphs_) {
    quad(g.min + drop, g.max + drop, g.uvMin, g.uvMax, shadow,
         g.bitmap ? kBitmapShadow : kGlyphShadow);
  }
  const float color[4] = {c.r, c.g, c.b, c.a};
  for (const GlyphQuad& g : glyphs_) {
    quad(g.min, g.max, g.uvMin, g.uvMax, color, g.bitmap ? kBitmapGlyph : kGlyph);
  }
}

}  // namespace gunsim
