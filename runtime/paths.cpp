#include "runtime/paths.h"

#include <cstdlib>
#include <filesystem>

namespace rt {
namespace {
std::string default_save_dir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/vumbly";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/vumbly";
  return ".vumbly";
}
std::string& data() { static std::string d = VUMBLY_SOURCE_DATA_DIR; return d; }
std::string& save() { static std::string s = default_save_dir(); return s; }
}  // namespace

void set_data_dir(std::string dir) { data() = std::move(dir); }
void set_save_dir(std::string dir) { save() = std::move(dir); }
const std::string& data_dir() { return data(); }
const std::string& save_dir() { return save(); }

bool safe_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<std::string> data_path(std::string_view name) {
  if (!safe_file_name(name)) return std::nullopt;
  return data() + "/" + std::string(name);
}

std::optional<std::string> save_path(std::string_view name) {
  if (!safe_file_name(name)) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(save(), ec);
  return save() + "/" + std::string(name);
}
}  // namespace rt
