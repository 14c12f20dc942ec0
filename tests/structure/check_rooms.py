#!/usr/bin/env python3
"""Reads the includes of src/ and fails when one runs back up.

Three tables, each read bottom up:

- the layers (src/<layer>, engine/backend counted apart from the engine):
  each may include only the layers it lists;
- the game's rooms (src/game/<room>): a room may include itself and the
  rooms below it, never one above;
- the engine's rooms (src/engine/<room>) the same way.

Every file of the game and of the engine must sit in one of the rooms, so a
new folder is a new row here. Usage: check_rooms.py SRC_DIR, or
check_rooms.py --self-test (the checks against small trees made on the spot).
"""

import os
import re
import sys

from fixture_tree import fixture_tree

# What each layer may include besides itself (docs/ARCHITECTURE.md).
LAYERS = {
    "engine": [],
    "engine/backend": ["engine"],
    "platform": ["engine"],
    "drive": ["engine", "platform"],
    "sdk": ["engine", "platform"],
    "game": ["engine", "platform"],
    "runner": ["engine", "platform"],
    "content": ["engine", "engine/backend", "platform", "drive", "sdk", "game", "runner"],
    "app": ["engine", "engine/backend", "platform", "drive", "sdk", "game", "runner", "content"],
}

# The game's rooms, bottom up.
GAME_ROOMS = [
    "common",     # helpers every room uses (need, component, child)
    "record",     # the stored player record: keys, level numbering, coins
    "ads",        # Ads_Manager, CustomAdsManager, the video reward's seats
    "analytics",  # AnalyticsManager
    "boot",       # SplashScreen, the music keeper Sound
    "menu",       # MainManager and its parts
    "level",      # LevelController: the gameplay controller as the level's behaviours reach it
    "props",      # Crash, Complete, HurdleBlinker, activatorDeactivator, ControlCollider, level4Barrier
    "car",        # CarControls, BrakeLights
    "cameras",    # Cam_Move_Anim, RG1_camtouchscreen, PinchZoom
    "gameplay",   # GameManager and its parts, DrivenLine, ModeFinish, RunStatics
]

# The engine's rooms, bottom up.
ENGINE_ROOMS = [
    "input",    # raw input state, interface events
    "core",     # the object model: objects, components, behaviours, scenes, refs, guard, log
    "time",     # clock, game time, scheduler, sequences
    "data",     # the checked JSON reader
    "assets",   # materials kept by name
    "audio",    # the audio model
    "scene",    # scenes by number: loading, survivors
    "ui",       # the interface model, hit testing, focus
    "anim",     # animations, value animations, particles
    "physics",  # Bullet behind the physics world
    "render",   # what is drawn: cameras, meshes, lights
    "loop",     # the engine and its frame, the manual clock
    "backend",  # the windowed backends
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    if path.startswith("engine/backend/"):
        return "engine/backend"
    return path.split("/", 1)[0]


def room_of(path, house):
    """The room of `path` (relative to src/) in `house` ("game" or "engine"), or None."""
    parts = path.split("/")
    if len(parts) < 2 or parts[0] != house:
        return None
    return parts[1] if len(parts) > 2 else ""


def sources(src):
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                full = os.path.join(root, name)
                yield full, os.path.relpath(full, src).replace(os.sep, "/")


def faults(src):
    out = []
    houses = {"game": GAME_ROOMS, "engine": ENGINE_ROOMS}
    for full, rel in sources(src):
        for house, rooms in houses.items():
            room = room_of(rel, house)
            if room is not None and room not in rooms:
                where = "directly in src/" + house if room == "" else "in src/" + house + "/" + room
                out.append(f"src/{rel}: {where}, which is none of the {house}'s rooms ({', '.join(rooms)})")
        with open(full, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                at = f"src/{rel}:{number}: includes {target}"
                mine, theirs = layer_of(rel), layer_of(target)
                if mine in LAYERS and theirs in LAYERS and theirs != mine and theirs not in LAYERS[mine]:
                    allowed = ", ".join(LAYERS[mine]) or "no other layer"
                    out.append(f"{at}: the {mine} layer may include only {allowed}")
                    continue
                for house, rooms in houses.items():
                    a, b = room_of(rel, house), room_of(target, house)
                    if a in rooms and b in rooms and rooms.index(b) > rooms.index(a):
                        out.append(f"{at}: {house}/{b} is above {house}/{a} "
                                   f"(the {house}'s rooms, bottom up: {', '.join(rooms)})")
    return out


def self_test():
    """Small trees, each with the faults the check must name (and no others)."""
    cases = [
        ("a room including one above it",
         {"game/props/Crash.cpp": '#include "game/gameplay/GameManager.h"\n',
          "game/gameplay/GameManager.h": ""},
         ["src/game/props/Crash.cpp:1: includes game/gameplay/GameManager.h: game/gameplay is above game/props"]),
        ("includes running down and within a room are fine",
         {"game/gameplay/GameManager.cpp": '#include "game/props/Crash.h"\n#include "game/gameplay/GameManager.h"\n'
                                           '#include "engine/core/Behaviour.h"\n#include "platform/Services.h"\n',
          "game/props/Crash.h": '#include "game/level/LevelController.h"\n'},
         []),
        ("a file outside the rooms",
         {"game/GameManager.h": "", "game/stray/Thing.cpp": ""},
         ["src/game/GameManager.h: directly in src/game", "src/game/stray/Thing.cpp: in src/game/stray"]),
        ("the engine's core reaching the frame loop",
         {"engine/core/Behaviour.cpp": '#include "engine/loop/Engine.h"\n',
          "engine/time/Scheduler.cpp": '  #  include "engine/core/Behaviour.h"\n'},
         ["src/engine/core/Behaviour.cpp:1: includes engine/loop/Engine.h: engine/loop is above engine/core"]),
        ("a layer including one it may not",
         {"game/props/Crash.cpp": '#include "drive/Car.h"\n#include "engine/backend/SdlWindow.h"\n',
          "engine/physics/Collider.cpp": '#include "engine/backend/render/MeshBatch.h"\n'},
         ["src/game/props/Crash.cpp:1: includes drive/Car.h: the game layer",
          "src/game/props/Crash.cpp:2: includes engine/backend/SdlWindow.h: the game layer",
          "src/engine/physics/Collider.cpp:1: includes engine/backend/render/MeshBatch.h: the engine layer"]),
        ("system and third-party headers are not rooms",
         {"engine/physics/PhysicsWorld.cpp": "#include <btBulletDynamicsCommon.h>\n#include <vector>\n"},
         []),
    ]
    failed = 0
    for name, files, expected in cases:
        with fixture_tree(files) as src:
            found = sorted(faults(src))
        missing = [e for e in expected if not any(f.startswith(e) for f in found)]
        extra = [f for f in found if not any(f.startswith(e) for e in expected)]
        if missing or extra:
            failed += 1
            print(f"self-test '{name}': missing {missing}, unexpected {extra}")
    print(f"{len(cases) - failed} of {len(cases)} self-test cases passed")
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2].strip(), file=sys.stderr)
        return 2
    found = faults(sys.argv[1])
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) run back up or sit outside the rooms")
        return 1
    print("every include of src/ runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
