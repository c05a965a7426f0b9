// JSON through nlohmann-json, wrapped so that nothing ever throws into the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

using json = nlohmann::json;

// The object the text holds; nullopt unless the whole text is one JSON object (surrounding
// white space allowed). Text nested deeper than kMaxJsonDepth is refused.
inline constexpr int kMaxJsonDepth = 256;
std::optional<json> json_decode_object(std::string_view text);
// Compact JSON text; invalid UTF-8 in strings is replaced, never thrown.
std::string json_encode(const json& object);

// Helpers for decoded records: the value under a key, or nullopt when the value is not an
// object, the key is missing or holds another type. A number must be finite.
std::optional<double> json_number(const json& object, std::string_view key);
std::optional<std::string> json_text(const json& object, std::string_view key);

}  // namespace rt
