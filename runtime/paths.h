// Where files live: the read-only data directory and the writable save area.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {
void set_data_dir(std::string dir);
void set_save_dir(std::string dir);
const std::string& data_dir();
const std::string& save_dir();
// nullopt for an unsafe name (anything but a plain file name).
std::optional<std::string> data_path(std::string_view name);
std::optional<std::string> save_path(std::string_view name);  // creates the save area on first use
bool safe_file_name(std::string_view name);
}  // namespace rt
