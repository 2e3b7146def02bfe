#!/usr/bin/env python3
"""Screenshots of the hero's look at phone size: poses in a walled test room and a lineup of
every skin (game models at rest and shop previews dancing).

    python3 tools/models/hero_shots.py [-o DIR] [--bin build/release/app/lumora] [NAME ...]

It plays the game (`lumora --screenshot`) on a scratch copy of content/ in which level 2 is
a room with walls, a ceiling and an enemy, and which has a lineup scene; content/ itself is
not changed. Needs a build with LUMORA_WITH_SDL (see docs/rendering.md).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
START = [{"set_store": {"LRX_PLAY_LEVEL": 2, "LRX_LEVEL": 2, "LRX_TUTORIAL": 1}}, {"reload": "GamePlay"},
         {"frames": 40}, {"press": "HomeScreen.ClickStartGame"}, {"wait": 1.2}]
# Reference pixels (1080 x 1920, origin bottom-left): aims drag from the middle of the screen.
MID = [540, 900]


def drag(dx, dy):
    return [{"touch_down": MID}, {"touch_move": [[MID[0] + dx * k / 4, MID[1] + dy * k / 4] for k in range(1, 5)]},
            {"wait": 0.1}]


SHOTS = {
    "rest": START + [{"wait": 0.5}],
    "aim-up-right": START + drag(260, 300),
    "aim-left": START + drag(-400, 40),
    "aim-down-right": START + drag(300, -200),
    "flight": START + [{"fire_at": "Ceiling", "hold": 0.2}, {"frames": 24}],
    "ceiling": START + [{"fire_at": "Ceiling", "hold": 0.2}, {"wait": 1.2}],
    "wall": START + [{"fire_at": "WallRight", "hold": 0.2}, {"wait": 1.5}],
    "wall-walk": START + [{"fire_at": "WallRight", "hold": 0.2}, {"wait": 1.5}, {"fire_at": "WallRight", "hold": 0.2},
                          {"frames": 15}],
    "flight-from-wall": START + [{"fire_at": "WallRight", "hold": 0.2}, {"wait": 1.5}, {"fire_at": "Ceiling", "hold": 0.2},
                                 {"frames": 12}],
    "wall-aim": START + [{"fire_at": "WallRight", "hold": 0.2}, {"wait": 1.5}] + drag(-300, 250),
    "attack": START + [{"fire_at": "Enemy", "hold": 0.2}, {"frames": 14}],
    "death": START + [{"hit_hero": True}, {"wait": 0.6}],
    "lineup": None,
    "lineup-shop": None,
}


def room(level_name):
    with open(os.path.join(CONTENT, "Levels", "TutorialRoom.json")) as f:
        text = f.read().replace("TutorialRoom/", level_name + "/")
    d = json.loads(text)
    d["name"] = level_name
    d["children"] = [c for c in d["children"] if c["name"] not in ("Demonstration", "TutorialCanvas", "Tutorial")]
    for c in d["components"]:
        if c["type"] == "MapView":
            c["isTutorial"] = False
    for c in d["children"]:
        if c["name"] == "Enemies":
            c["children"] = [{"prefab": "Prefabs/Enemies/Unarmed", "name": "Enemy",
                              "transform": {"position": [2.3, 0.0, -6.9]}}]
    return d


def lineup(shop):
    with open(os.path.join(CONTENT, "GameConfig.json")) as f:
        cfg = json.load(f)
    ids = [s["skinID"] for s in cfg["skinDataMain"]] + [s["skinID"] for s in cfg["skinDataXmas"]]
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 8.6, -10.5], "rotation": [30, 0, 0]},
         "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": [0.08, 0.4, 0.89, 1],
                         "clearFlags": "SKYBOX", "farClipPlane": 200}]},
        {"name": "Sun", "transform": {"rotation": [45, 25, 0]},
         "components": [{"type": "Light", "intensity": 1.05, "color": [1, 0.92, 0.78, 1], "shadows": "SOFT",
                         "shadowStrength": 0.6}]},
        {"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [30, 1, 30]},
         "components": [{"type": "MeshRenderer", "mesh": "BOX", "material": "Material/World/Grass"}]},
    ]
    per_row = 3
    for i, sid in enumerate(ids):
        row, col = divmod(i, per_row)
        x = (col - (per_row - 1) / 2) * 1.5 + (0.4 if row % 2 else 0)
        z = row * 1.55 - 2.0
        y = row * 0.0
        o = {"prefab": ("Shop/Player_" if shop else "Player/Player_") + str(sid), "name": f"Skin{sid}",
             "transform": {"position": [x, y, z], "rotation": [0, 0 if shop else -150, 0], "scale": [1.15, 1.15, 1.15]}}
        if shop:
            o["overrides"] = {"": {"components": {"Animator": {"controller": "Anim/Shop"}}}}
        objects.append(o)
    return {"objects": objects}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("-o", "--out", default=os.path.join(ROOT, "screenshots", "hero"))
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "release", "app", "lumora"))
    ap.add_argument("--size", default="540x960")
    ap.add_argument("names", nargs="*")
    args = ap.parse_args()
    names = args.names or list(SHOTS)
    os.makedirs(args.out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="lumora-hero-shots-")
    try:
        content = os.path.join(scratch, "content")
        shutil.copytree(CONTENT, content, symlinks=True)
        with open(os.path.join(content, "Levels", "Level 2.json"), "w") as f:
            json.dump(room("Level 2"), f)
        for shop in (False, True):
            with open(os.path.join(content, "Scenes", "HeroLineup" + ("Shop" if shop else "") + ".json"), "w") as f:
                json.dump(lineup(shop), f)
        env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"))
        for name in names:
            if name not in SHOTS:
                sys.exit(f"hero_shots: no shot {name!r}; the shots are: {', '.join(SHOTS)}")
            out = os.path.join(args.out, name + ".png")
            cmd = [args.bin, "--screenshot", out, "--size", args.size, "--content-dir", content,
                   "--data-dir", os.path.join(scratch, "data-" + name)]
            if SHOTS[name] is None:
                cmd += ["--scene", "HeroLineupShop" if name.endswith("shop") else "HeroLineup"]
                if name.endswith("shop"):
                    script = os.path.join(scratch, name + ".json")
                    with open(script, "w") as f:
                        json.dump([{"frames": 40}], f)
                    cmd += ["--script", script]
            else:
                script = os.path.join(scratch, name + ".json")
                with open(script, "w") as f:
                    json.dump(SHOTS[name], f)
                cmd += ["--scene", "GamePlay", "--script", script]
            r = subprocess.run(cmd, env=env, capture_output=True, text=True)
            if r.returncode != 0:
                sys.stderr.write(r.stderr[-3000:])
                sys.exit(f"hero_shots: {name} failed ({r.returncode})")
            print(out)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
