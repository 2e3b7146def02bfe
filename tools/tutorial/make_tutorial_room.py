#!/usr/bin/env python3
"""Writes content/Levels/TutorialRoom.json, the room that serves the three tutorial rooms.

    tools/tutorial/make_tutorial_room.py                 # the shipped room (Tutorial1)
    tools/tutorial/make_tutorial_room.py --script Tutorial3 -o OUT.json

The room is a small shaft like the main levels (play plane z = -6.9, floor top y = 0, inner
walls at x = +-3) with the hero on the left and one enemy on the right. Far to the right, at
x = DEMO_X, stands the demonstration set (TutorialController.resetObj): its own little room,
a computer-driven demonstration hero, a dummy to strike, the demonstration camera drawing into
RenderTexture/Tutorial, and the script (Tutorial1 or Tutorial3) that works the demonstration
hero's touches. The overlay canvas holds the small screen showing that picture, the hint marks
shown until the first touch and the pointing hand shown after it.
"""
import argparse
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "levels"))
from roomparts import mesh, surface, t  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
NAME = "TutorialRoom"
Z = -6.9
HALF = 3.0
HEIGHT = 12.0
DEMO_X = 60.0
ENEMY = "Prefabs/Enemies/Unarmed"


def shaft(x0, half, height, floor="GrassSide", wall="Wall"):
    w = 1.0
    return [
        surface("Floor", "Ground", "GROUND", (x0, -0.5, Z), (2 * half + 2 * w, 1, 4), (0, 0.5, 0), floor),
        surface("WallLeft", "Wall", "WALL_LEFT", (x0 - half - w / 2, height / 2, Z), (w, height, 4), (0.5, 0, 0), wall),
        surface("WallRight", "Wall", "WALL_RIGHT", (x0 + half + w / 2, height / 2, Z), (w, height, 4), (-0.5, 0, 0), wall),
        surface("Ceiling", "Celing", "CELING", (x0, height + 0.5, Z), (2 * half + 2 * w, 1, 4), (0, -0.5, 0), wall),
    ]


def hero(name, position, check_path, bot):
    pc = {"type": "PlayerController", "playerCheck": check_path}
    if bot:
        pc.update({"isBot": True, "isChangeLayer": False})
    return {
        "name": name, "tag": "Untagged" if bot else "Player", "layer": "Player", "transform": t(position),
        "components": [{"type": "Rigidbody", "useGravity": False},
                       {"type": "CapsuleCollider", "radius": 0.35, "height": 1.6}, pc],
        # The four children a hero has without a model (PlayerController.numbObjectInPlayer).
        "children": [{"name": "Trail"}, {"name": "Name"}, {"name": "HpBar"}, {"name": "Checkpoints"}],
    }


def rect(anchor, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def text(value, size, color=(1, 1, 1, 1)):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": "MIDDLE_CENTER", "color": list(color),
            "outline": True, "outlineColor": [0, 0, 0, 0.6], "raycastTarget": False}


def image(color, sprite=None):
    c = {"type": "Image", "color": list(color), "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    return c


def demonstration(script):
    x = DEMO_X
    root = f"{NAME}/Demonstration"
    return {
        "name": "Demonstration",
        "children": shaft(x, 4.0, 8.0, floor="Grass", wall="Stone") + [
            {"name": "PlayerCheck", "components": [{"type": "PlayerCheck", "ChangeZ": True}]},
            hero("DemoHero", (x - 2.6, 0.8, Z), f"{root}/PlayerCheck", bot=True),
            # What the demonstration strikes: a figure with no collider, so the flight goes on
            # to the wall behind it as a real strike does.
            {"name": "Dummy", "transform": t((x + 1.6, 0, Z)), "children": [
                {"name": "Body", "transform": t((0, 0.75, 0), (0.6, 1.5, 0.6)), "components": [mesh("CAPSULE", "Wood")]},
                {"name": "Head", "transform": t((0, 1.75, 0), (0.55, 0.55, 0.55)), "components": [mesh("SPHERE", "Wood")]},
            ]},
            {"name": "Backdrop", "transform": t((x, 4, Z + 2.4), (9, 9, 0.3)), "components": [mesh("BOX", "Wall")]},
            {"name": "DemoCamera", "transform": t((x, 3.4, Z - 11.5), None, [6, 0, 0]), "components": [
                {"type": "Camera", "fieldOfView": 42, "backgroundColor": [0.55, 0.78, 0.95, 1.0], "clearFlags": "SOLID_COLOR",
                 "targetTexture": "RenderTexture/Tutorial", "depth": -1, "farClipPlane": 40}]},
            {"name": "Script", "components": [{"type": script, "controller": f"{root}/DemoHero"}]},
        ],
    }


def overlay():
    view = f"{NAME}/TutorialCanvas/View"
    return {
        "name": "TutorialCanvas",
        "components": [{"type": "RectTransform"},
                       {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortingOrder": 5},
                       {"type": "CanvasFit"}],
        "children": [{
            "name": "View", "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [1080, 1920])],
            "children": [
                {"name": "UpAnchor", "components": [rect([0.5, 1], [0.5, 1], [0, -200], [10, 10])]},
                {"name": "MiniScreen", "components": [rect([0.5, 1], [0.5, 1], [0, -420], [600, 640]),
                                                      image((0.96, 0.97, 1, 1), "Img/UI/Card")],
                 "children": [
                     {"name": "Picture", "components": [rect([0.5, 1], [0.5, 1], [0, -24], [552, 552]),
                                                        {"type": "RawImage", "texture": "RenderTexture/Tutorial",
                                                         "raycastTarget": False}]},
                     # A hint of its own that goes at the first touch.
                     {"name": "Caption", "components": [rect([0.5, 0], [0.5, 0], [0, 4], [560, 60]),
                                                        text("WATCH", 44, (0.2, 0.25, 0.35, 1)),
                                                        {"type": "TutorialView"}]},
                 ]},
                {"name": "Marks", "components": [rect([0.5, 0], [0.5, 0], [0, 330], [1000, 300])],
                 "children": [
                     {"name": "Mark1", "components": [rect([0.5, 1], [0.5, 1], [0, 0], [1000, 110]),
                                                      text("HOLD TO AIM", 80)]},
                     {"name": "Mark2", "components": [rect([0.5, 0], [0.5, 0], [0, 40], [1000, 110]),
                                                      text("RELEASE TO FLY", 80, (1, 0.87, 0.3, 1))]},
                 ]},
                {"name": "Hand", "active": False, "components": [rect([0.5, 0], [0.5, 0], [0, 360], [240, 240])],
                 "children": [
                     {"name": "Ring", "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [220, 220]),
                                                     image((1, 1, 1, 0.85), "Img/UI/Ring")]},
                     {"name": "Tip", "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [90, 90]),
                                                    image((1, 0.87, 0.3, 1), "Img/UI/Circle")]},
                     {"name": "Label", "components": [rect([0.5, 0], [0.5, 1], [0, -20], [900, 100]),
                                                      text("HOLD, AIM, RELEASE", 60)]},
                 ]},
            ],
        }],
    }


def room(script, with_enemy=True):
    enemies = []
    if with_enemy and (ROOT / "content" / (ENEMY + ".json")).exists():
        enemies.append({"prefab": ENEMY, "name": "Enemy1", "transform": t((2.0, 0, Z), None, [0, 180, 0])})
    view = f"{NAME}/TutorialCanvas/View"
    children = shaft(0.0, HALF, HEIGHT) + [
        {"name": "PlayerCheck", "components": [{"type": "PlayerCheck", "ChangeZ": True}]},
        hero("Hero", (-2.2, 0.8, Z), f"{NAME}/PlayerCheck", bot=False),
        {"name": "Enemies", "children": enemies},
        {"name": "Background", "transform": t((0, -4.5, 6), (80, 40, 1)), "components": [mesh("QUAD", "Meadow")]},
        {"name": "CameraAnchors", "children": [
            {"name": "Min", "transform": t((0, 1.0, 0))},
            {"name": "Bottom", "transform": t((0, 9.0, 0))},
            {"name": "Top", "transform": t((0, 9.5, 0))},
        ]},
        {"name": "Room", "children": [
            {"name": "FloorTop", "transform": t((0, -0.09, Z), (8.12, 0.2, 4.12)), "components": [mesh("BOX", "Grass")]},
            {"name": "Panel", "transform": t((0, 4, Z + 2.6), (5.6, 7.5, 0.4)),
             "components": [mesh("ROUNDED_BOX", "Wall", cornerRadius=0.2)]},
        ]},
        demonstration(script),
        overlay(),
        {"name": "Tutorial", "components": [{
            "type": "TutorialController",
            "view": view,
            "resetObj": f"{NAME}/Demonstration",
            "upAnchor": f"{view}/UpAnchor",
            "miniScreen": f"{view}/MiniScreen",
            "mark": [f"{view}/Marks/Mark1", f"{view}/Marks/Mark2"],
            "hand": f"{view}/Hand",
            "renderTexture": "RenderTexture/Tutorial",
        }]},
    ]
    return {
        "name": NAME,
        "components": [{
            "type": "MapView", "_player": f"{NAME}/Hero", "bg": f"{NAME}/Background",
            "_cameraAnchorMinTrans": f"{NAME}/CameraAnchors/Min",
            "_cameraAnchorBottomTrans": f"{NAME}/CameraAnchors/Bottom",
            "_cameraAnchorTopTrans": f"{NAME}/CameraAnchors/Top",
            "isTutorial": True, "isPVP": False,
        }],
        "children": children,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--script", default="Tutorial1", choices=["Tutorial1", "Tutorial3"])
    parser.add_argument("--no-enemy", action="store_true", help="leave the room's enemy out")
    parser.add_argument("-o", "--output", type=Path, default=ROOT / "content" / "Levels" / f"{NAME}.json")
    args = parser.parse_args()
    args.output.write_text(json.dumps(room(args.script, not args.no_enemy), indent=1) + "\n")
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
