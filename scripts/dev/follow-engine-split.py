#!/usr/bin/env python3
"""Rewrites the game's calls on rt::Game to the engine's parts.

The engine's Game is the frame loop over its parts: the world of instances (world()), the room
sequence (rooms()) and the tiles (tiles()); the ad client is attached by the program that runs
the game. This script moves every call site in the game's folders (and the tests, tools and
benchmarks) from the former Game members to the parts:

    rt::game().tweens()              -> rt::tweens()
    rt::game().room_width()          -> rt::room_width()
    rt::game().background(0)         -> rt::rooms().background(0)
    rt::game().find(id)              -> rt::world().find(id)
    rt::game().tile_add(...)         -> rt::tiles().add(...)
    g.add_room(room)                 -> g.rooms().add(room)        (g an rt::Game)
    h.game().room_find(name)         -> h.game().rooms().find(name)
    rt::set_game(&game);             -> ... followed by game.attach(rt::ads());

A receiver is rt::game(), any other call of game() (the harness's, a fixture's), or a name the
same file declares as an rt::Game (rt::Game& g, rt::Game game). Run it from the repository's
top; it changes files in place, prints the ones it changed, and may be run again (a second run
changes nothing).

    python3 scripts/dev/follow-engine-split.py [DIR ...]   (default: the game's folders)
"""
import pathlib
import re
import sys

DEFAULT_DIRS = ["app", "art", "play", "flow", "levels", "state", "tools", "tests", "bench"]

# Former Game member -> (part, member in the part). Members called with arguments or template
# arguments keep them; the table gives only the names.
PARTS = {
    "add_room": ("rooms", "add"),
    "room_count": ("rooms", "count"),
    "room_find": ("rooms", "find"),
    "room_def": ("rooms", "at"),
    "room": ("rooms", "index"),
    "room_name": ("rooms", "name"),
    "room_width": ("rooms", "width"),
    "room_height": ("rooms", "height"),
    "goto_room": ("rooms", "go"),
    "goto_next": ("rooms", "go_next"),
    "goto_previous": ("rooms", "go_previous"),
    "restart_room": ("rooms", "restart"),
    "restart_game": ("rooms", "restart_game"),
    "room_change_pending": ("rooms", "change_pending"),
    "preset_views": ("rooms", "preset_views"),
    "view": ("rooms", "view"),
    "background": ("rooms", "background"),
    "current_room": ("rooms", "current"),
    "tile_add": ("tiles", "add"),
    "tile_get": ("tiles", "get"),
    "tile_layer_shift": ("tiles", "shift_layer"),
    "find": ("world", "find"),
    "of_kind": ("world", "of_kind"),
    "instances": ("world", "instances"),
    "deactivate_all_except": ("world", "deactivate_all_except"),
    "activate_all": ("world", "activate_all"),
    "note_destroyed": ("world", "note_destroyed"),
}
# Templates of the world: called as member<Kind>(...).
WORLD_TEMPLATES = ["create", "exists", "count", "first", "nth", "each", "all", "instance_position",
                   "instance_at_shape"]

# The short forms the engine offers for the current game's parts.
SHORT = [
    (r"rt::game\(\)\.tweens\(\)", "rt::tweens()"),
    (r"rt::game\(\)\.world\(\)\.", "rt::world()."),
    (r"rt::game\(\)\.rooms\(\)\.", "rt::rooms()."),
    (r"rt::game\(\)\.tiles\(\)", "rt::tiles()"),
    (r"rt::rooms\(\)\.width\(\)", "rt::room_width()"),
    (r"rt::rooms\(\)\.height\(\)", "rt::room_height()"),
    (r"rt::rooms\(\)\.name\(\)", "rt::room_name()"),
    (r"rt::rooms\(\)\.view\(\)", "rt::view()"),
    (r"rt::world\(\)\.(create|exists|count|first|nth|each|instance_position)<", r"rt::\1<"),
]


# Members whose names other classes have too (a fixture's room(), a list's find()): on a name
# that the file also declares with another type they are left alone.
SHARED_NAMES = {"room", "view", "background", "find", "instances", "of_kind"} | set(WORLD_TEMPLATES)
NOT_TYPES = {"return", "else", "case", "delete", "new", "throw", "co_return", "goto"}


def game_names(text):
    """The names `text` declares as an rt::Game, each with whether it also declares it otherwise."""
    names = set(re.findall(r"\brt::Game\s*&\s*(\w+)", text))
    names |= set(re.findall(r"\brt::Game\s+(\w+)\s*;", text))
    out = {}
    for n in names:
        if n == "game" and re.search(r"\brt::Game\s*&\s*game\s*\(", text) and not re.search(
                r"\brt::Game\s*&\s*game\s*[,)=;]|\brt::Game\s+game\s*;", text):
            continue  # only a function game() returning the game: caught as a call below
        types = set(re.findall(r"(?<![\w:.>])((?:[A-Za-z_]\w*::)*[A-Za-z_][\w<>]*)\s*[&*]?\s*\b%s\b\s*(?=[;={(,)])"
                               % re.escape(n), text))
        types -= NOT_TYPES
        types.discard("rt::Game")
        out[n] = bool(types)
    return out


def receivers(text, member):
    """A regex for the expressions in `text` that are an rt::Game, for calls of `member`."""
    alts = [r"(?<![\w.>])rt::game\(\)", r"(?<=[.>])game\(\)", r"(?<![\w.>:])game\(\)"]
    for n, other in sorted(game_names(text).items()):
        if other and member in SHARED_NAMES:
            continue
        alts.append(r"(?<![\w.>:])%s(?=\.)" % re.escape(n))
    return "(?:" + "|".join(alts) + ")"


def rewrite(text):
    for old, (part, new) in PARTS.items():
        text = re.sub(r"(%s)\.%s\(" % (receivers(text, old), old), r"\1.%s().%s(" % (part, new), text)
    for name in WORLD_TEMPLATES:
        text = re.sub(r"(%s)\.%s<" % (receivers(text, name), name), r"\1.world().%s<" % name, text)
    for old, new in SHORT:
        text = re.sub(old, new, text)
    text = attach_ads(text)
    return text


def attach_ads(text):
    """A program that makes its own game attaches the ad client to it."""
    m = re.search(r"^([ \t]*)rt::set_game\(&(\w+)\);\n", text, re.M)
    if not m or re.search(r"\b%s\.attach\(rt::ads\(\)\)" % re.escape(m.group(2)), text):
        return text
    if not re.search(r"\brt::Game\s+%s\s*;" % re.escape(m.group(2)), text):
        return text  # the game is made elsewhere (a harness attaches its clients itself)
    indent, name = m.group(1), m.group(2)
    line = "%s%s.attach(rt::ads());\n" % (indent, name)
    text = text[: m.end()] + line + text[m.end():]
    if '#include "runtime/ads.h"' not in text:
        first = re.search(r'^#include "runtime/', text, re.M)
        if first:
            text = text[: first.start()] + '#include "runtime/ads.h"\n' + text[first.start():]
    return text


def main(argv):
    dirs = argv[1:] or DEFAULT_DIRS
    changed = 0
    for d in dirs:
        root = pathlib.Path(d)
        if not root.exists():
            continue
        for path in sorted(root.rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            old = path.read_text()
            new = rewrite(old)
            if new != old:
                path.write_text(new)
                print(path)
                changed += 1
    print("%d files changed" % changed, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
