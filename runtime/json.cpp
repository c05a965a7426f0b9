#include "runtime/json.h"

#include <cmath>

namespace rt {
namespace {

// Counts bracket nesting outside strings, so a hostile text of a million '[' is refused before
// the parser builds (and later tears down) a value that deep.
bool nesting_within(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<json> json_decode_object(std::string_view text) {
  // The parser stops at a NUL as if the text ended there; JSON text never holds one.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  if (!nesting_within(text, kMaxJsonDepth)) return std::nullopt;
  try {
    json value = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!value.is_object()) return std::nullopt;
    return value;
  } catch (...) {
    return std::nullopt;
  }
}

std::string json_encode(const json& object) {
  try {
    return object.dump(-1, ' ', false, json::error_handler_t::replace);
  } catch (...) {
    return "{}";
  }
}

std::optional<double> json_number(const json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::string> json_text(const json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace rt
