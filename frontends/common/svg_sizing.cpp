/*
 * Finds the size of an SVG drawing and rewrites it to another by scanning the text of its root
 * tag, without a full XML parser. FindRoot gives the tag's place and attributes; SvgNaturalSize
 * reads the size from them, and SvgAtSize builds a new tag between the untouched text before and
 * after it. SpriteFiles loads drawings by name and keeps both texts and aspects, so repeated
 * questions cost only a lookup.
 */
#include "frontends/common/svg_sizing.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

namespace frontend {

namespace {

struct RootTag {
  size_t begin = 0, end = 0;  // [begin, end) covers "<svg ... >" without the closing '>'
  std::vector<std::pair<std::string, std::string>> attributes;
  bool selfClosing = false;
};

std::optional<RootTag> FindRoot(std::string_view svg) {
  size_t at = 0;
  while ((at = svg.find("<svg", at)) != std::string_view::npos) {
    const size_t after = at + 4;
    // The name must end here, or a longer one such as "<svgfoo" would be taken for the root.
    if (after < svg.size() &&
        (std::isspace(static_cast<unsigned char>(svg[after])) || svg[after] == '>'))
      break;
    at = after;
  }
  if (at == std::string_view::npos) return std::nullopt;
  RootTag tag;
  tag.begin = at;
  size_t i = at + 4;
  while (true) {
    while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    if (i >= svg.size()) return std::nullopt;
    if (svg[i] == '>') break;
    if (svg[i] == '/' && i + 1 < svg.size() && svg[i + 1] == '>') {
      tag.selfClosing = true;
      break;
    }
    const size_t name_begin = i;
    while (i < svg.size() && svg[i] != '=' && !std::isspace(static_cast<unsigned char>(svg[i])) &&
           svg[i] != '>')
      ++i;
    std::string name(svg.substr(name_begin, i - name_begin));
    while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    // An attribute without a quoted value ends the search with nothing, instead of going on with a
    // tag that was only half understood.
    if (i >= svg.size() || svg[i] != '=') return std::nullopt;
    ++i;
    while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
    const char quote = svg[i++];
    // The value runs to the same kind of quote that opened it, so a '>' inside it does not end the
    // tag.
    const size_t value_end = svg.find(quote, i);
    if (value_end == std::string_view::npos) return std::nullopt;
    tag.attributes.emplace_back(std::move(name), std::string(svg.substr(i, value_end - i)));
    i = value_end + 1;
  }
  // Stops at the '>' or at the '/' of "/>", so the text copied from here on closes a rebuilt tag
  // the way it was closed before.
  tag.end = i;
  return tag;
}

const std::string* Attribute(const RootTag& tag, const std::string& name) {
  for (const auto& [n, v] : tag.attributes)
    if (n == name) return &v;
  return nullptr;
}

// A length in user units or pixels ("600", "600px"); nothing for relative units.
std::optional<float> Length(const std::string* text) {
  if (text == nullptr) return std::nullopt;
  char* end = nullptr;
  // strtof stops at the first character that is not part of the number, and the rest is the unit:
  // "600px" gives 600 and "px", while "100%" leaves "%" and is refused.
  const float v = std::strtof(text->c_str(), &end);
  if (end == text->c_str() || v <= 0) return std::nullopt;
  const std::string unit(end);
  if (!unit.empty() && unit != "px") return std::nullopt;
  return v;
}

// Reads four numbers parted by spaces or commas: left, top, width, height. "0 0 64 32" gives a
// width of 64 and a height of 32; a side of zero or less gives nothing.
std::optional<std::array<float, 4>> ViewBox(const RootTag& tag) {
  const std::string* text = Attribute(tag, "viewBox");
  if (text == nullptr) return std::nullopt;
  std::array<float, 4> box{};
  const char* p = text->c_str();
  for (float& v : box) {
    while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
    char* end = nullptr;
    v = std::strtof(p, &end);
    if (end == p) return std::nullopt;
    p = end;
  }
  if (box[2] <= 0 || box[3] <= 0) return std::nullopt;
  return box;
}

// to_string writes six decimals, so 600 comes as "600.000000" and leaves as "600", and 0.5 as
// "0.5". The point stops the loop before it can eat the zeros of 600 itself.
std::string Number(float v) {
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::optional<SvgSize> SvgNaturalSize(std::string_view svg) {
  auto tag = FindRoot(svg);
  if (!tag) return std::nullopt;
  auto w = Length(Attribute(*tag, "width"));
  auto h = Length(Attribute(*tag, "height"));
  // Both are needed: with a width alone, or a height in percent, the viewBox decides.
  if (w && h) return SvgSize{*w, *h};
  if (auto box = ViewBox(*tag)) return SvgSize{(*box)[2], (*box)[3]};
  return std::nullopt;
}

std::optional<std::string> SvgAtSize(std::string_view svg, int w, int h, bool stretch) {
  if (w <= 0 || h <= 0) return std::nullopt;
  auto tag = FindRoot(svg);
  if (!tag) return std::nullopt;
  auto natural = SvgNaturalSize(svg);
  if (!natural) return std::nullopt;
  std::string out(svg.substr(0, tag->begin));
  out += "<svg";
  for (const auto& [name, value] : tag->attributes) {
    // The sizes are written anew below, and an attribute may not appear twice in a tag. Without
    // `stretch` the aspect rule falls back to SVG's default, which fits the drawing whole and
    // centred.
    if (name == "width" || name == "height" || name == "preserveAspectRatio") continue;
    out += " " + name + "=\"" + value + "\"";
  }
  // Without a viewBox the drawing would not scale with the new size.
  if (!ViewBox(*tag))
    out += " viewBox=\"0 0 " + Number(natural->w) + " " + Number(natural->h) + "\"";
  out += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
  if (stretch) out += " preserveAspectRatio=\"none\"";
  out += svg.substr(tag->end);
  return out;
}

const std::string* SpriteFiles::Svg(const std::string& name) {
  auto it = texts_.find(name);
  if (it == texts_.end())
    it = texts_.emplace(name, resources_.Text("sprites/" + name + ".svg", kMaxSvgBytes)).first;
  // An empty or failed read stays in texts_ as well, so it is not tried again, and comes back as
  // null. Otherwise the pointer leads into texts_, which keeps ownership.
  return it->second && !it->second->empty() ? &*it->second : nullptr;
}

float SpriteFiles::Aspect(const std::string& name) {
  if (auto it = aspects_.find(name); it != aspects_.end()) return it->second;
  // Zero means the aspect is not known, and is remembered like any other answer. A 64 by 32
  // drawing gives 2.
  float aspect = 0;
  if (const std::string* svg = Svg(name))
    if (auto size = SvgNaturalSize(*svg); size && size->h > 0) aspect = size->w / size->h;
  aspects_[name] = aspect;
  return aspect;
}

std::string SpriteFiles::PathOf(const std::string& name) const {
  return resources_.PathOf("sprites/" + name + ".svg");
}

}  // namespace frontend
