/*
 * Works out the data and save directories on first use, keeps them in one shared record, and joins
 * plain file names to them. The setters replace a stored directory, so only paths built afterwards
 * change. Building a data path is pure text work, while building a save path also touches the
 * disk.
 */
#include "runtime/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/log.h"

#ifndef VUMBLY_SOURCE_DATA_DIR
#define VUMBLY_SOURCE_DATA_DIR "data"
#endif

namespace rt {
namespace fs = std::filesystem;

std::string default_data_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two steps up from the binary is the install prefix: /usr/bin/game gives /usr, then
    // /usr/share/vumbly/data.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "vumbly" / "data";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return VUMBLY_SOURCE_DATA_DIR;
}

std::string default_save_dir() {
  // XDG base directories must be absolute; a relative value is ignored.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/vumbly";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/vumbly";
  // Without a usable variable the save area is relative to the working directory.
  return ".vumbly";
}

namespace {

struct Dirs {
  std::string data = default_data_dir();
  std::string save = default_save_dir();
  bool save_failure_logged = false;
};
Dirs& dirs() {
  static Dirs d;
  return d;
}
}  // namespace

void set_data_dir(std::string dir) { dirs().data = std::move(dir); }
void set_save_dir(std::string dir) {
  dirs().save = std::move(dir);
  // A new directory gets its own failure message.
  dirs().save_failure_logged = false;
}
const std::string& data_dir() { return dirs().data; }
const std::string& save_dir() { return dirs().save; }

bool safe_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<std::string> data_path(std::string_view name) {
  if (!safe_file_name(name)) return std::nullopt;
  return dirs().data + "/" + std::string(name);
}

std::optional<std::string> save_path(std::string_view name) {
  if (!safe_file_name(name)) return std::nullopt;
  Dirs& d = dirs();
  std::error_code ec;
  if (!fs::is_directory(d.save, ec)) {
    fs::create_directories(d.save, ec);
    if (!fs::is_directory(d.save, ec) && !d.save_failure_logged) {
      // Each later call tries to create the directory again, so the flag keeps a lasting failure
      // to one log line. The path is returned either way.
      d.save_failure_logged = true;
      debug_log("the save area could not be created");
    }
  }
  return d.save + "/" + std::string(name);
}
}  // namespace rt
