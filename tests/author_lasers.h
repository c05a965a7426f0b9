// Waiting for a laser's safe window, as a careful player does: no beam bright enough to kill
// and no emitter in the middle of a charge, so the next shot is at least 33 frames away.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace author_test {

inline bool is_emitter(const std::string& kind) {
  return kind.rfind("laser", 0) == 0 && kind.find('_') == std::string::npos;
}

inline double traced(const nlohmann::json& inst, const char* name, double def) {
  const auto& f = inst["fields"];
  return f.contains(name) && f[name].is_number() ? f[name].get<double>() : def;
}

// `trace` is a harness trace of every kind.
inline bool beams_safe(const nlohmann::json& trace) {
  for (const auto& i : trace["instances"]) {
    const std::string kind = i["kind"].get<std::string>();
    if (kind == "real_laser" && traced(i, "alpha", 1) > 0.3) return false;
    if (kind == "laser_col") return false;
    if (is_emitter(kind) && traced(i, "happen", 1) == 1 && traced(i, "disc_scale", 1) < 0.999) return false;
  }
  return true;
}

inline bool dying(const nlohmann::json& trace) {
  for (const auto& i : trace["instances"])
    if (i["kind"] == "laser_col") return true;
  return false;
}

}  // namespace author_test
