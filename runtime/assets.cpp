/*
 * Keeps sprites, backgrounds and sounds in three separate tables, where an entry's position in its
 * vector is the index the game passes around, and two fonts in a fixed pair. A map beside each
 * vector turns names into indices. Entries are replaced but never removed, so an index stays good
 * once handed out.
 */
#include "runtime/assets.h"

#include <array>
#include <set>
#include <unordered_map>

#include "runtime/log.h"

namespace rt {
namespace {

template <class Info>
struct Table {
  std::vector<Info> entries;
  std::unordered_map<std::string, int> by_name;
  std::set<std::string, std::less<>> reported;

  // A known name keeps its index and only the contents change, so indices stored elsewhere lead to
  // the new entry. For a new name the key is copied into the map before the entry is moved away.
  int add(Info info) {
    auto it = by_name.find(info.name);
    if (it != by_name.end()) {
      entries[static_cast<size_t>(it->second)] = std::move(info);
      return it->second;
    }
    int index = static_cast<int>(entries.size());
    by_name.emplace(info.name, index);
    entries.push_back(std::move(info));
    return index;
  }
  int find(std::string_view name, const char* what) {
    auto it = by_name.find(std::string(name));
    if (it != by_name.end()) return it->second;
    // Remembering failed names keeps a lookup repeated every frame from flooding the log.
    if (reported.find(name) == reported.end()) {
      reported.emplace(name);
      debug_log(std::string("unknown ") + what + ": " + std::string(name));
    }
    return -1;
  }
  bool known(std::string_view name) const { return by_name.count(std::string(name)) > 0; }
  // The pointer leads into the vector: adding a new name may reallocate it and leave the pointer
  // dangling, so hold on to the index instead.
  const Info* get(int index) const {
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(index)];
  }
};

Table<SpriteInfo>& sprites() { static Table<SpriteInfo> t; return t; }
Table<BackgroundInfo>& backgrounds() { static Table<BackgroundInfo> t; return t; }
Table<SoundInfo>& sounds() { static Table<SoundInfo> t; return t; }
std::array<FontInfo, 2>& fonts() {
  static std::array<FontInfo, 2> f{FontInfo{"main", 32, true}, FontInfo{"main2", 30, false}};
  return f;
}

}  // namespace

int sprite_add(SpriteInfo info) { return sprites().add(std::move(info)); }
int sprite_find(std::string_view name) { return sprites().find(name, "sprite"); }
const SpriteInfo* sprite_get(int index) { return sprites().get(index); }
int sprite_count() { return static_cast<int>(sprites().entries.size()); }
int background_add(BackgroundInfo info) { return backgrounds().add(std::move(info)); }
int background_find(std::string_view name) { return backgrounds().find(name, "background"); }
const BackgroundInfo* background_get(int index) { return backgrounds().get(index); }
int background_count() { return static_cast<int>(backgrounds().entries.size()); }
int sound_add(SoundInfo info) { return sounds().add(std::move(info)); }
int sound_find(std::string_view name) { return sounds().find(name, "sound"); }
bool sound_known(std::string_view name) { return sounds().known(name); }
const SoundInfo* sound_get(int index) { return sounds().get(index); }
int sound_count() { return static_cast<int>(sounds().entries.size()); }

// Any number but 1, negative ones included, selects slot 0.
const FontInfo& font_get(int font) { return fonts()[font == 1 ? 1 : 0]; }
void font_set(int font, FontInfo info) { fonts()[font == 1 ? 1 : 0] = std::move(info); }

}  // namespace rt
