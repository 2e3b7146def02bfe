#!/usr/bin/env python3
"""Writes the main levels content/Levels/Level 1.json ... Level 10.json from the room plans below.

    tools/levels/make_levels.py            # every level
    tools/levels/make_levels.py 3 7        # only levels 3 and 7
    tools/levels/make_levels.py --check    # exit 1 when a written file differs from its plan

A room is a portrait shaft: the play plane is z = -6.9, the floor's top is y = 0, the side walls'
inner faces are at x = -3 and x = +3 (the width every phone shows), and the ceiling closes the
shaft at the plan's height. Ledges are boxes the hero can stand on (their tops are ground) and
cling under (their undersides are ceilings when the plan says so). Enemies are prefab instances
of content/Prefabs/Enemies/<Kind>.json standing on a surface. Edit a plan, re-run, and run
tools/levelcheck to see that the level can still be won.
"""
import json
import sys
from pathlib import Path

from roomparts import mesh, surface, t

ROOT = Path(__file__).resolve().parents[2]
LEVELS = ROOT / "content" / "Levels"
Z = -6.9
DEPTH = 4.0
HALF = 3.0      # inner half-width of the shaft
WALL = 1.0      # wall thickness

# Palettes: floor top, floor side, walls, ledges, back panels, trim, background, hills, peaks.
PALETTES = {
    "meadow": dict(top="Grass", side="GrassSide", wall="Wall", ledge="Wood", back="Wall", trim="WallDark",
                   bg="Meadow", hill="Hill", peak="Mountain"),
    "desert": dict(top="Sand", side="SandSide", wall="SandSide", ledge="Stone", back="Wood", trim="SandSide",
                   bg="Dune", hill="Sand", peak="Peak"),
    "ice": dict(top="Snow", side="Ice", wall="Stone", ledge="Ice", back="Stone", trim="WallDark",
                bg="Ice", hill="Snow", peak="Peak"),
    "stone": dict(top="Stone", side="WallDark", wall="WallDark", ledge="Stone", back="Stone", trim="Wood",
                  bg="Mountain", hill="Hill", peak="Peak"),
    "arena": dict(top="Arena", side="ArenaSide", wall="ArenaSide", ledge="Wood", back="Wall", trim="ArenaSide",
                  bg="Meadow", hill="Hill", peak="Mountain"),
    "jungle": dict(top="Moss", side="MossSide", wall="JungleWall", ledge="Wood", back="JunglePanel", trim="MossSide",
                   bg="JungleSky", hill="Moss", peak="JunglePeak"),
    "dusk": dict(top="DuskGround", side="DuskWall", wall="DuskWall", ledge="Wood", back="DuskPanel", trim="DuskTrim",
                 bg="DuskSky", hill="DuskHill", peak="DuskPeak", cloud="DuskCloud"),
}

# The materials the palettes above add to content/Material/World/ (linear colours): written
# with the levels, so a palette and its colours live in one place.
MATERIALS = {
    "Moss": ("Lit", (0.16, 0.42, 0.07)),
    "MossSide": ("Lit", (0.13, 0.2, 0.05)),
    "JungleWall": ("Lit", (0.03, 0.22, 0.2)),
    "JunglePanel": ("Lit", (0.09, 0.42, 0.33)),
    "JungleSky": ("Lit", (0.36, 0.7, 0.5)),
    "JunglePeak": ("Lit", (0.05, 0.3, 0.25)),
    "DuskGround": ("Lit", (0.55, 0.22, 0.1)),
    "DuskWall": ("Lit", (0.3, 0.08, 0.24)),
    "DuskPanel": ("Lit", (0.62, 0.25, 0.33)),
    "DuskTrim": ("Lit", (0.85, 0.45, 0.15)),
    "DuskSky": ("Lit", (0.95, 0.42, 0.24)),
    "DuskHill": ("Lit", (0.45, 0.12, 0.25)),
    "DuskPeak": ("Lit", (0.3, 0.1, 0.3)),
    "DuskCloud": ("Unlit", (1.0, 0.75, 0.55)),
}


def shell(plan, pal):
    h = plan["height"]
    objs = [
        surface("Floor", "Ground", "GROUND", (0, -0.5, Z), (2 * HALF + 2 * WALL, 1, DEPTH), (0, 0.5, 0), pal["side"]),
        surface("WallLeft", "Wall", "WALL_LEFT", (-HALF - WALL / 2, h / 2, Z), (WALL, h, DEPTH), (0.5, 0, 0), pal["wall"]),
        surface("WallRight", "Wall", "WALL_RIGHT", (HALF + WALL / 2, h / 2, Z), (WALL, h, DEPTH), (-0.5, 0, 0), pal["wall"]),
        surface("Ceiling", "Celing", "CELING", (0, h + 0.5, Z), (2 * HALF + 2 * WALL, 1, DEPTH), (0, -0.5, 0), pal["wall"]),
    ]
    for i, ledge in enumerate(plan.get("ledges", [])):
        x0, x1, y = ledge["x"][0], ledge["x"][1], ledge["y"]
        thick = ledge.get("thick", 0.6)
        cx, w = (x0 + x1) / 2, x1 - x0
        name = ledge.get("name", f"Ledge{i + 1}")
        objs.append(surface(name, "Ground", "GROUND", (cx, y - thick / 2, Z), (w, thick, DEPTH),
                            (0, 0.5, 0), pal["ledge"], rounded=True))
        if ledge.get("under"):
            # The underside is a ceiling the hero can cling to: a thin slab of its own.
            objs.append(surface(name + "Under", "Celing", "CELING", (cx, y - thick - 0.05, Z), (w, 0.1, DEPTH),
                                (0, -0.5, 0), pal["ledge"]))
    return objs


def decor(plan, pal):
    h = plan["height"]
    width = 2 * HALF + 2 * WALL
    grass = [
        {"name": "FloorTop", "transform": t((0, -0.09, Z), (width + 0.12, 0.2, DEPTH + 0.12)),
         "components": [mesh("BOX", pal["top"])]},
        {"name": "Underground", "transform": t((0, -4.5, Z), (width - 0.02, 7, DEPTH - 0.02)),
         "components": [mesh("BOX", "Earth")]},
    ]
    panels = []
    step = 4.0
    y = 2.0
    k = 0
    while y < h:
        panels.append({"name": f"Panel{k}", "transform": t((0, y, Z + 2.6), (2 * HALF - 0.4, step - 0.5, 0.4)),
                       "components": [mesh("ROUNDED_BOX", pal["back"], cornerRadius=0.2)]})
        panels.append({"name": f"Trim{k}", "transform": t((0, y + step / 2 - 0.1, Z + 2.5), (2 * HALF, 0.25, 0.6)),
                       "components": [mesh("ROUNDED_BOX", pal["trim"])]})
        y += step
        k += 1
    caps = [
        {"name": "CapLeft", "transform": t((-HALF - WALL / 2, h + 1.1, Z), (WALL + 0.4, 0.3, DEPTH + 0.3)),
         "components": [mesh("ROUNDED_BOX", pal["trim"])]},
        {"name": "CapRight", "transform": t((HALF + WALL / 2, h + 1.1, Z), (WALL + 0.4, 0.3, DEPTH + 0.3)),
         "components": [mesh("ROUNDED_BOX", pal["trim"])]},
    ]
    far = {"castShadows": False, "receiveShadows": False}
    scenery = [
        {"name": f"Peak{i}", "transform": t((x, -2, 70), (sx, sy, 8)), "components": [mesh("CONE", pal["peak"], **far)]}
        for i, (x, sx, sy) in enumerate([(-30, 18, 26), (-8, 24, 34), (16, 20, 28), (36, 16, 22)])
    ] + [
        {"name": f"Hill{i}", "transform": t((x, y0, z), (sx, sy, 10)), "components": [mesh("SPHERE", pal["hill"], **far)]}
        for i, (x, y0, z, sx, sy) in enumerate([(-16, -2, 30, 18, 10), (6, -4, 34, 24, 13), (22, -3, 36, 20, 11)])
    ]
    clouds = []
    for i, (x, y0) in enumerate([(-10, 14), (8, 19), (14, 9), (-15, 24), (2, 30), (-6, 38)]):
        if y0 > h + 14:
            continue
        clouds.append({"name": f"Cloud{i}", "transform": t((x, y0, 45)), "children": [
            {"name": "PuffA", "transform": t((0, 0, 0), (4, 2.4, 1.5)), "components": [mesh("SPHERE", pal.get("cloud", "Cloud"), **far)]},
            {"name": "PuffB", "transform": t((2.2, -0.4, 0), (3.2, 1.9, 1.5)), "components": [mesh("SPHERE", pal.get("cloud", "Cloud"), **far)]},
            {"name": "PuffC", "transform": t((-2.2, -0.5, 0), (3, 1.7, 1.5)), "components": [mesh("SPHERE", pal.get("cloud", "Cloud"), **far)]},
        ]})
    return [
        {"name": "Ground", "children": grass},
        {"name": "Room", "children": panels + caps},
        {"name": "Scenery", "children": scenery + clouds},
    ]


def enemy(e, i):
    """An enemy prefab instance with its feet at e["at"]; faced left by a mirrored scale (the prefab's
    own quarter turn stays), a shield walker's marks at e["patrol"] metres either side."""
    kind = e["kind"]
    x, y = e["at"]
    size = e.get("size", 1.0)
    obj = {"prefab": "Prefabs/Enemies/" + kind, "name": e.get("name", f"{kind}{i + 1}"),
           "transform": t((x, y, Z))}
    if e.get("face") == "left" or size != 1.0:
        obj["transform"]["scale"] = [size, size, -size if e.get("face") == "left" else size]
    overrides = dict(e.get("overrides", {}))
    if "patrol" in e:
        # The marks are in the walker's own frame: local z runs along the shaft's x.
        left, right = e["patrol"]
        sign = -1 if e.get("face") == "left" else 1
        overrides["LeftLimit"] = {"transform": {"position": [0, 0, round(sign * left / size, 3)]}}
        overrides["RightLimit"] = {"transform": {"position": [0, 0, round(sign * right / size, 3)]}}
    if e.get("sees_below"):
        # A ledge enemy also watches the shaft below its ledge.
        depth = e["sees_below"]
        overrides["See"] = {"components": {"BoxCollider": {"size": [1.5, 3.0 + depth, 7.0],
                                                           "center": [0, -depth / 2, 0]}}}
    if overrides:
        obj["overrides"] = overrides
    return obj


def level(n, plan):
    pal = PALETTES[plan["palette"]]
    name = f"Level {n}"
    h = plan["height"]
    # The camera's band: it stops rising with the hero at `top`. At h - 3 a hero hanging from
    # the ceiling still shows below the header; the room's own top stays behind it.
    top = max(plan.get("top", h - 3.0), 9.5)
    hero_x, hero_y = plan["hero"]
    children = shell(plan, pal) + [
        {"prefab": "Prefabs/Hero", "name": "Hero", "transform": t((hero_x, hero_y + 0.8, Z)),
         "overrides": {"": {"components": {"PlayerController": {"playerCheck": f"{name}/PlayerCheck"}}}}},
        {"name": "PlayerCheck", "components": [{"type": "PlayerCheck", "ChangeZ": True}]},
        {"name": "Enemies", "children": [enemy(e, i) for i, e in enumerate(plan["enemies"])]},
        {"name": "Background", "transform": t((0, -4.5, 6), (80, 40, 1)), "components": [mesh("QUAD", pal["bg"])]},
        {"name": "CameraAnchors", "children": [
            {"name": "Min", "transform": t((0, 1.0, 0))},
            {"name": "Bottom", "transform": t((0, 9.0, 0))},
            {"name": "Top", "transform": t((0, top, 0))},
        ]},
    ] + decor(plan, pal)
    return {
        "name": name,
        "components": [{
            "type": "MapView",
            "_player": f"{name}/Hero",
            "bg": f"{name}/Background",
            "_cameraAnchorMinTrans": f"{name}/CameraAnchors/Min",
            "_cameraAnchorBottomTrans": f"{name}/CameraAnchors/Bottom",
            "_cameraAnchorTopTrans": f"{name}/CameraAnchors/Top",
            "isTutorial": False,
            "isPVP": False,
        }],
        "children": children,
    }


# The ramp, one new idea a level: 1 flying at enemies and walls, 2 walking a ceiling (the ledge
# underside), 3 the sword's swing and the mid-air strike, 4 a knife thrower (knock the knife
# back), 5 a shield walker facing the hero's start (go round him: wall, then strike his back),
# 6 barrels; 7 to 10 mix them with axes and bombs. Heights are the shaft's inner height; ledges
# give x from left to right and the top's y; enemies stand at (x, surface top), `face` left or
# the prefab's right, `patrol` a shield walker's marks either side (metres, keep them on the
# ledge), `sees_below` a taller sight box for a ledge enemy, `size` a uniform scale.
# No armed enemy sees the hero's start, so nothing strikes before the player has looked around.
PLANS = {
    1: dict(palette="meadow", height=13, hero=(-2.2, 0),
            ledges=[dict(x=(1.2, 3.0), y=5.0)],
            enemies=[dict(kind="Unarmed", at=(2.0, 0), face="left"), dict(kind="Unarmed", at=(2.2, 5.0), face="left")]),
    2: dict(palette="desert", height=18, hero=(-2.2, 0),
            ledges=[dict(x=(-3.0, -0.6), y=6.0, under=True), dict(x=(0.8, 3.0), y=11.5)],
            enemies=[dict(kind="Unarmed", at=(2.1, 0), face="left"), dict(kind="Unarmed", at=(-2.0, 6.0)),
                     dict(kind="Unarmed", at=(2.0, 11.5), face="left")]),
    3: dict(palette="ice", height=20, hero=(0, 0),
            ledges=[dict(x=(-3.0, -1.2), y=5.5), dict(x=(1.2, 3.0), y=9.5, under=True), dict(x=(-3.0, -1.0), y=14.0)],
            enemies=[dict(kind="Unarmed", at=(-2.1, 5.5)), dict(kind="Sword", at=(2.1, 9.5), face="left"),
                     dict(kind="Unarmed", at=(-2.0, 14.0))]),
    4: dict(palette="stone", height=20, hero=(-2.2, 0),
            ledges=[dict(x=(0.6, 3.0), y=7.0), dict(x=(-3.0, -0.8), y=13.0)],
            enemies=[dict(kind="Thrower", at=(2.0, 7.0), face="left"), dict(kind="Unarmed", at=(2.2, 0), face="left"),
                     dict(kind="Sword", at=(-2.0, 13.0))]),
    5: dict(palette="jungle", height=22, hero=(2.2, 0),
            ledges=[dict(x=(-3.0, -0.2), y=8.0, under=True), dict(x=(0.0, 3.0), y=15.0)],
            enemies=[dict(kind="Shield", at=(-0.5, 0), patrol=(-1.0, 1.0)), dict(kind="Unarmed", at=(-2.0, 8.0)),
                     dict(kind="Thrower", at=(2.0, 15.0), face="left")]),
    6: dict(palette="desert", height=22, hero=(0, 0),
            ledges=[dict(x=(1.0, 3.0), y=6.5), dict(x=(-3.0, -1.0), y=12.0), dict(x=(0.8, 3.0), y=17.0)],
            enemies=[dict(kind="Barrel", at=(2.0, 6.5), face="left"), dict(kind="Unarmed", at=(-2.0, 12.0)),
                     dict(kind="Barrel", at=(2.0, 17.0), face="left"), dict(kind="Unarmed", at=(-2.2, 0))]),
    7: dict(palette="dusk", height=24, hero=(-2.2, 0),
            ledges=[dict(x=(0.4, 3.0), y=6.0, under=True), dict(x=(-3.0, -0.8), y=11.5), dict(x=(-0.2, 3.0), y=17.0)],
            enemies=[dict(kind="Sword", at=(2.0, 0), face="left"), dict(kind="Thrower", at=(1.8, 6.0), face="left"),
                     dict(kind="Unarmed", at=(-2.0, 11.5)),
                     dict(kind="Shield", at=(1.0, 17.0), patrol=(-0.9, 0.9))]),
    8: dict(palette="jungle", height=26, hero=(0, 0),
            ledges=[dict(x=(-3.0, -1.0), y=6.0), dict(x=(0.0, 3.0), y=10.5, under=True), dict(x=(-3.0, -0.5), y=15.5),
                    dict(x=(0.5, 3.0), y=20.5)],
            enemies=[dict(kind="ThrowerAxe", at=(-2.0, 6.0)), dict(kind="Shield", at=(1.2, 10.5), patrol=(-0.9, 0.9)),
                     dict(kind="Sword", at=(-1.8, 15.5)), dict(kind="ThrowerAxe", at=(2.0, 20.5), face="left")]),
    9: dict(palette="arena", height=26, hero=(-2.2, 0),
            ledges=[dict(x=(0.8, 3.0), y=6.5), dict(x=(-3.0, -0.8), y=11.5, under=True), dict(x=(0.4, 3.0), y=16.5),
                    dict(x=(-3.0, -1.2), y=21.0)],
            enemies=[dict(kind="ThrowerBomb", at=(2.0, 6.5), face="left"), dict(kind="Barrel", at=(-2.0, 11.5)),
                     dict(kind="Unarmed", at=(2.2, 0), face="left"), dict(kind="ThrowerBomb", at=(1.8, 16.5), face="left"),
                     dict(kind="Sword", at=(-2.1, 21.0))]),
    10: dict(palette="dusk", height=30, hero=(0, 0),
             ledges=[dict(x=(-3.0, -1.0), y=5.5), dict(x=(1.0, 3.0), y=9.5, under=True), dict(x=(-2.2, 1.0), y=14.0),
                     dict(x=(0.6, 3.0), y=19.0), dict(x=(-3.0, -1.0), y=24.0)],
             enemies=[dict(kind="Sword", at=(-2.0, 5.5)), dict(kind="Thrower", at=(2.0, 9.5), face="left"),
                      dict(kind="Shield", at=(-0.6, 14.0), patrol=(-0.9, 0.9)), dict(kind="Barrel", at=(2.0, 19.0), face="left"),
                      dict(kind="ThrowerAxe", at=(-2.0, 24.0)), dict(kind="Unarmed", at=(2.2, 0), face="left")]),
}


def outputs(wanted):
    """Every file the plans write, as (path, text)."""
    folder = ROOT / "content" / "Material" / "World"
    for name, (shader, rgb) in MATERIALS.items():
        material = {"shader": "Lumora/" + shader, "renderQueue": 2000, "colors": {"_Color": [*rgb, 1.0]}}
        yield folder / f"{name}.json", json.dumps(material, indent=2) + "\n"
    for n in wanted:
        yield LEVELS / f"Level {n}.json", json.dumps(level(n, PLANS[n]), indent=1) + "\n"


def main(argv):
    check = "--check" in argv
    wanted = [int(a) for a in argv if a != "--check"] or sorted(PLANS)
    stale = []
    for path, text in outputs(wanted):
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
            continue
        path.write_text(text)
        print(f"wrote {path.relative_to(ROOT)}")
    for path in stale:
        print(f"{path.relative_to(ROOT)} differs from its plan: run tools/levels/make_levels.py", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
