#!/usr/bin/env python3
"""Generates the hero's content: skin models, shop preview models, their materials, the
hero's state machine with its clips, the hit flash, the dances and the web splat.

    python3 tools/models/gen_hero.py            # writes under content/
    python3 tools/models/gen_hero.py --check    # exit 1 when a generated file is out of date

Every skin of content/GameConfig.json (skinDataMain and skinDataXmas) must have a look in
SKINS below; the run fails naming the skin otherwise. Python 3 standard library only.
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# ---- looks ---------------------------------------------------------------------------------
# Colours are linear RGB. suit: torso, upper arms and thighs; trim: gloves, boots, belt and
# pelvis; mask: the head; eye: the eye lenses; accent: emblem and accessories.
SKINS = {
    1: dict(suit=(0.80, 0.05, 0.06), trim=(0.05, 0.14, 0.55), mask=(0.80, 0.05, 0.06),
            eye=(0.95, 0.97, 1.0), accent=(0.02, 0.02, 0.03), acc=["emblem", "lines"]),
    2: dict(suit=(0.025, 0.025, 0.035), trim=(0.08, 0.08, 0.10), mask=(0.025, 0.025, 0.035),
            eye=(0.95, 0.97, 1.0), accent=(0.92, 0.92, 0.95), acc=["emblem", "shoulders"]),
    3: dict(suit=(0.10, 0.55, 0.08), trim=(0.85, 0.62, 0.02), mask=(0.10, 0.55, 0.08),
            eye=(1.0, 0.9, 0.3), accent=(0.85, 0.62, 0.02), acc=["antenna", "emblem"]),
    4: dict(suit=(0.08, 0.35, 0.85), trim=(0.85, 0.92, 1.0), mask=(0.08, 0.35, 0.85),
            eye=(0.3, 0.95, 1.0), accent=(0.85, 0.92, 1.0), acc=["visor", "shoulders"]),
    5: dict(suit=(0.30, 0.05, 0.55), trim=(0.95, 0.62, 0.05), mask=(0.30, 0.05, 0.55),
            eye=(1.0, 0.85, 0.3), accent=(0.95, 0.62, 0.05), acc=["cape", "crest", "emblem"]),
    6: dict(suit=(0.95, 0.35, 0.02), trim=(0.03, 0.03, 0.03), mask=(0.95, 0.35, 0.02),
            eye=(0.95, 0.97, 1.0), accent=(0.03, 0.03, 0.03), acc=["ears", "scarf", "stripes"]),
    13: dict(suit=(0.02, 0.50, 0.45), trim=(0.92, 0.95, 0.95), mask=(0.92, 0.95, 0.95),
             eye=(0.02, 0.25, 0.25), accent=(0.92, 0.95, 0.95), acc=["headband", "emblem"]),
    14: dict(suit=(0.95, 0.25, 0.55), trim=(0.98, 0.95, 0.98), mask=(0.95, 0.25, 0.55),
             eye=(0.98, 0.98, 1.0), accent=(0.98, 0.95, 0.98), acc=["ears", "backpack"]),
    15: dict(suit=(0.90, 0.60, 0.06), trim=(0.03, 0.03, 0.04), mask=(0.03, 0.03, 0.04),
             eye=(1.0, 0.25, 0.05), accent=(0.03, 0.03, 0.04), acc=["horns", "cape"]),
    16: dict(suit=(0.03, 0.06, 0.22), trim=(0.70, 0.72, 0.78), mask=(0.70, 0.72, 0.78),
             eye=(0.2, 0.8, 1.0), accent=(0.85, 0.10, 0.06), acc=["crest", "shoulders", "visor"]),
    17: dict(suit=(0.35, 0.85, 0.02), trim=(0.03, 0.04, 0.03), mask=(0.03, 0.04, 0.03),
             eye=(0.45, 1.0, 0.1), accent=(0.35, 0.85, 0.02), acc=["backpack", "antenna", "stripes"]),
    18: dict(suit=(0.55, 0.01, 0.03), trim=(0.95, 0.70, 0.10), mask=(0.55, 0.01, 0.03),
             eye=(1.0, 0.9, 0.5), accent=(0.95, 0.70, 0.10), acc=["crown", "cape", "emblem"]),
    19: dict(suit=(0.85, 0.04, 0.04), trim=(0.95, 0.95, 0.95), mask=(0.95, 0.72, 0.58),
             eye=(0.05, 0.05, 0.08), accent=(0.95, 0.95, 0.95), acc=["santa_hat", "beard", "belt_buckle"]),
    20: dict(suit=(0.35, 0.17, 0.07), trim=(0.85, 0.75, 0.60), mask=(0.35, 0.17, 0.07),
             eye=(0.05, 0.04, 0.03), accent=(0.95, 0.05, 0.04), acc=["antlers", "red_nose", "scarf"]),
    21: dict(suit=(0.05, 0.50, 0.10), trim=(0.85, 0.05, 0.05), mask=(0.95, 0.72, 0.58),
             eye=(0.05, 0.05, 0.08), accent=(0.95, 0.75, 0.10), acc=["elf_hat", "pointy_ears", "belt_buckle"]),
    22: dict(suit=(0.92, 0.94, 0.98), trim=(0.04, 0.04, 0.05), mask=(0.92, 0.94, 0.98),
             eye=(0.03, 0.03, 0.04), accent=(0.85, 0.05, 0.05), acc=["top_hat", "scarf", "carrot", "buttons"]),
    23: dict(suit=(0.55, 0.25, 0.08), trim=(0.98, 0.98, 0.98), mask=(0.55, 0.25, 0.08),
             eye=(0.98, 0.98, 0.98), accent=(0.95, 0.10, 0.30), acc=["icing", "buttons"]),
    24: dict(suit=(0.35, 0.70, 0.95), trim=(0.92, 0.97, 1.0), mask=(0.92, 0.97, 1.0),
             eye=(0.1, 0.5, 1.0), accent=(0.6, 0.9, 1.0), acc=["ice_crown", "cape", "shoulders"]),
}

PRETTY = dict(indent=1)


def write(path, data, out):
    out[os.path.join(CONTENT, path)] = json.dumps(data, **PRETTY) + "\n"


def mat(color, shader="Lumora/Lit", queue=2000, alpha=1.0, floats=None):
    m = {"shader": shader, "renderQueue": queue, "colors": {"_Color": [round(c, 4) for c in color] + [alpha]}}
    if floats:
        m["floats"] = floats
    return m


def r3(v):
    return [round(x, 4) for x in v]


def part(name, mesh, material, pos=(0, 0, 0), rot=None, scale=(1, 1, 1), corner=None, shadows=True, extra=None):
    t = {"position": r3(pos), "scale": r3(scale)}
    if rot:
        t["rotation"] = r3(rot)
    comp = {"type": "MeshRenderer", "mesh": mesh, "material": material}
    if corner is not None:
        comp["cornerRadius"] = corner
    if not shadows:
        comp["castShadows"] = False
    o = {"name": name, "transform": t, "components": [comp]}
    if extra:
        o.update(extra)
    return o


def node(name, pos=(0, 0, 0), rot=None, children=None, components=None, layer=None, active=None, scale=None):
    t = {"position": r3(pos)}
    if rot:
        t["rotation"] = r3(rot)
    if scale:
        t["scale"] = r3(scale)
    o = {"name": name, "transform": t}
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def limb_physics(collider):
    collider = dict(collider)
    collider["enabled"] = False
    return [{"type": "Rigidbody", "mass": 8.0, "isKinematic": True}, collider]


# ---- the rig -------------------------------------------------------------------------------
# The model faces +z with y up; in the game the camera sees its +x side (the left hand).
# Bones (bind pose): Body (pelvis) > Torso > Head, ArmL > ForeArmL > HandL, ArmR ...,
# Body > LegL > ShinL, LegR > ShinR. Feet at y 0, head top at about 1.52 (1.75 in the game).
BODY_Y = 0.64
BODY_YAW = 28.0   # turns the chest a little toward the camera
HEAD_YAW = 15.0
BIND = {
    "Body": dict(pos=(0, BODY_Y, 0), rot=(0, BODY_YAW, 0)),
    "Body/Torso": dict(pos=(0, 0.06, 0), rot=(0, 0, 0)),
    "Body/Torso/Head": dict(pos=(0, 0.42, 0), rot=(0, HEAD_YAW, 0)),
    "Body/Torso/ArmL": dict(pos=(0.235, 0.36, 0), rot=(0, 0, 8)),
    "Body/Torso/ArmL/ForeArmL": dict(pos=(0, -0.25, 0), rot=(0, 0, 0)),
    "Body/Torso/ArmR": dict(pos=(-0.235, 0.36, 0), rot=(0, 0, -8)),
    "Body/Torso/ArmR/ForeArmR": dict(pos=(0, -0.25, 0), rot=(0, 0, 0)),
    "Body/LegL": dict(pos=(0.1, 0, 0), rot=(0, 0, 0)),
    "Body/LegL/ShinL": dict(pos=(0, -0.31, 0), rot=(0, 0, 0)),
    "Body/LegR": dict(pos=(-0.1, 0, 0), rot=(0, 0, 0)),
    "Body/LegR/ShinR": dict(pos=(0, -0.31, 0), rot=(0, 0, 0)),
}
SHORT = {p.split("/")[-1]: p for p in BIND}


def accessories(sid, look, M):
    """Parts added to the head ('head'), the torso ('torso') and the pelvis ('body')."""
    head, torso, body = [], [], []
    A, T, S, K = M("Accent"), M("Trim"), M("Suit"), M("Mask")
    for a in look["acc"]:
        if a == "emblem":
            torso.append(part("Emblem", "SPHERE", A, (0, 0.24, 0.148), None, (0.18, 0.15, 0.05)))
            torso.append(part("EmblemSide", "SPHERE", A, (0.19, 0.24, 0.02), None, (0.04, 0.13, 0.13)))
        elif a == "lines":
            for i, y in enumerate((0.1, 0.19, 0.28)):
                head.append(part(f"Line{i}", "CYLINDER", A, (0, y, 0), None, (0.452, 0.006, 0.452), shadows=False))
        elif a == "shoulders":
            torso.append(part("PadL", "SPHERE", T, (0.23, 0.37, 0), None, (0.21, 0.15, 0.21)))
            torso.append(part("PadR", "SPHERE", T, (-0.23, 0.37, 0), None, (0.21, 0.15, 0.21)))
        elif a == "antenna":
            head.append(part("AntennaL", "CYLINDER", A, (0.08, 0.43, 0.02), (0, 0, -15), (0.025, 0.1, 0.025)))
            head.append(part("AntennaR", "CYLINDER", A, (-0.08, 0.43, 0.02), (0, 0, 15), (0.025, 0.1, 0.025)))
            head.append(part("TipL", "SPHERE", A, (0.13, 0.53, 0.02), None, (0.07, 0.07, 0.07)))
            head.append(part("TipR", "SPHERE", A, (-0.13, 0.53, 0.02), None, (0.07, 0.07, 0.07)))
        elif a == "visor":
            head.append(part("Visor", "ROUNDED_BOX", A, (0, 0.2, 0.13), (-8, 0, 0), (0.40, 0.11, 0.2), corner=0.05))
        elif a == "cape":
            torso.append(part("CapeTop", "CYLINDER", A, (0, 0.38, -0.02), None, (0.4, 0.03, 0.32)))
            torso.append(part("Cape", "ROUNDED_BOX", A, (0, 0.02, -0.22), (-14, 0, 0), (0.46, 0.8, 0.03), corner=0.02))
        elif a == "crest":
            head.append(part("Crest", "ROUNDED_BOX", A, (0, 0.37, -0.02), (-10, 0, 0), (0.05, 0.14, 0.36), corner=0.02))
        elif a == "ears":
            head.append(part("EarL", "CONE", K, (0.13, 0.36, 0), (0, 0, -20), (0.12, 0.16, 0.08)))
            head.append(part("EarR", "CONE", K, (-0.13, 0.36, 0), (0, 0, 20), (0.12, 0.16, 0.08)))
            head.append(part("EarInL", "CONE", A, (0.13, 0.355, 0.02), (0, 0, -20), (0.07, 0.1, 0.06)))
            head.append(part("EarInR", "CONE", A, (-0.13, 0.355, 0.02), (0, 0, 20), (0.07, 0.1, 0.06)))
        elif a == "scarf":
            torso.append(part("Scarf", "CYLINDER", A, (0, 0.4, 0), None, (0.3, 0.055, 0.28)))
            torso.append(part("ScarfTail", "ROUNDED_BOX", A, (0.06, 0.3, -0.17), (20, 0, 10), (0.08, 0.26, 0.03), corner=0.015))
        elif a == "stripes":
            for i, y in enumerate((0.1, 0.2, 0.3)):
                torso.append(part(f"Stripe{i}", "CYLINDER", A, (0, y, 0), None, (0.4, 0.02, 0.32), shadows=False))
        elif a == "headband":
            head.append(part("Band", "CYLINDER", A, (0, 0.26, 0), (-6, 0, 0), (0.47, 0.035, 0.47)))
            head.append(part("BandTail", "ROUNDED_BOX", A, (0.0, 0.24, -0.26), (30, 0, 0), (0.05, 0.05, 0.16), corner=0.01))
        elif a == "backpack":
            torso.append(part("Pack", "ROUNDED_BOX", T, (0, 0.22, -0.19), None, (0.28, 0.3, 0.12), corner=0.04))
            torso.append(part("TankL", "CYLINDER", A, (0.08, 0.22, -0.26), None, (0.07, 0.13, 0.07)))
            torso.append(part("TankR", "CYLINDER", A, (-0.08, 0.22, -0.26), None, (0.07, 0.13, 0.07)))
        elif a == "horns":
            head.append(part("HornL", "CONE", A, (0.14, 0.36, 0.02), (0, 0, -35), (0.08, 0.2, 0.08)))
            head.append(part("HornR", "CONE", A, (-0.14, 0.36, 0.02), (0, 0, 35), (0.08, 0.2, 0.08)))
        elif a == "crown":
            head.append(part("Crown", "CYLINDER", A, (0, 0.36, 0), None, (0.3, 0.05, 0.3)))
            for i in range(5):
                ang = math.radians(i * 72 + 18)
                head.append(part(f"Spike{i}", "CONE", A, (0.12 * math.sin(ang), 0.45, 0.12 * math.cos(ang)), None, (0.07, 0.1, 0.07)))
        elif a == "ice_crown":
            head.append(part("Crown", "CYLINDER", A, (0, 0.36, 0), None, (0.3, 0.04, 0.3)))
            for i in range(6):
                ang = math.radians(i * 60)
                h = 0.16 if i % 2 == 0 else 0.1
                head.append(part(f"Shard{i}", "CONE", A, (0.12 * math.sin(ang), 0.38 + h / 2, 0.12 * math.cos(ang)), None, (0.06, h, 0.06)))
        elif a == "santa_hat":
            head.append(part("HatRim", "CYLINDER", T, (0, 0.33, 0), (-8, 0, 0), (0.46, 0.05, 0.46)))
            head.append(part("Hat", "CONE", S, (0, 0.5, -0.04), (-25, 0, 0), (0.38, 0.32, 0.38)))
            head.append(part("Pompom", "SPHERE", T, (0, 0.62, -0.2), None, (0.1, 0.1, 0.1)))
        elif a == "beard":
            head.append(part("Beard", "SPHERE", T, (0, 0.06, 0.11), None, (0.34, 0.26, 0.24)))
            head.append(part("Moustache", "ROUNDED_BOX", T, (0, 0.13, 0.21), None, (0.18, 0.04, 0.04), corner=0.015))
        elif a == "belt_buckle":
            torso.append(part("Buckle", "ROUNDED_BOX", A, (0, 0.02, 0.155), None, (0.1, 0.07, 0.03), corner=0.01))
        elif a == "antlers":
            for side, sx in (("L", 1), ("R", -1)):
                head.append(part(f"Antler{side}", "CYLINDER", T, (0.1 * sx, 0.42, -0.02), (0, 0, -25 * sx), (0.03, 0.12, 0.03)))
                head.append(part(f"Antler{side}Tip", "CYLINDER", T, (0.2 * sx, 0.53, -0.02), (0, 0, -60 * sx), (0.025, 0.07, 0.025)))
                head.append(part(f"Antler{side}Fork", "CYLINDER", T, (0.13 * sx, 0.57, -0.02), (0, 0, -5 * sx), (0.025, 0.07, 0.025)))
        elif a == "red_nose":
            head.append(part("Nose", "SPHERE", A, (0, 0.13, 0.22), None, (0.08, 0.08, 0.08)))
        elif a == "elf_hat":
            head.append(part("HatRim", "CYLINDER", T, (0, 0.33, 0), (-8, 0, 0), (0.45, 0.04, 0.45)))
            head.append(part("Hat", "CONE", S, (0, 0.49, -0.07), (-35, 0, 0), (0.34, 0.34, 0.34)))
            head.append(part("Bell", "SPHERE", A, (0, 0.58, -0.27), None, (0.07, 0.07, 0.07)))
        elif a == "pointy_ears":
            head.append(part("EarL", "CONE", K, (0.22, 0.2, -0.02), (0, 0, -70), (0.06, 0.14, 0.05)))
            head.append(part("EarR", "CONE", K, (-0.22, 0.2, -0.02), (0, 0, 70), (0.06, 0.14, 0.05)))
        elif a == "top_hat":
            head.append(part("Brim", "CYLINDER", T, (0, 0.35, 0), (-6, 0, 0), (0.44, 0.02, 0.44)))
            head.append(part("Hat", "CYLINDER", T, (0, 0.47, -0.01), (-6, 0, 0), (0.28, 0.12, 0.28)))
            head.append(part("HatBand", "CYLINDER", A, (0, 0.39, 0), (-6, 0, 0), (0.29, 0.025, 0.29)))
        elif a == "carrot":
            head.append(part("Carrot", "CONE", M("Carrot"), (0, 0.14, 0.28), (80, 0, 0), (0.06, 0.16, 0.06)))
        elif a == "buttons":
            for i, y in enumerate((0.1, 0.2, 0.3)):
                torso.append(part(f"Button{i}", "SPHERE", M("Trim") if look["suit"][0] > 0.8 else A,
                                  (0, y, 0.15), None, (0.05, 0.05, 0.03)))
        elif a == "icing":
            for i, y in enumerate((0.06, 0.34)):
                torso.append(part(f"Icing{i}", "CYLINDER", T, (0, y, 0), None, (0.4, 0.015, 0.32), shadows=False))
            head.append(part("Smile", "ROUNDED_BOX", T, (0, 0.1, 0.2), (-15, 0, 0), (0.14, 0.025, 0.03), corner=0.01))
        else:
            sys.exit(f"skin {sid}: unknown accessory {a}")
    return head, torso, body


def eyes(M, look):
    E = M("Eye")
    out = []
    if "visor" in look["acc"]:
        return out
    out.append(part("EyeL", "SPHERE", E, (0.085, 0.21, 0.185), (0, 20, -18), (0.15, 0.1, 0.06), shadows=False))
    out.append(part("EyeR", "SPHERE", E, (-0.085, 0.21, 0.185), (0, -20, 18), (0.15, 0.1, 0.06), shadows=False))
    if look["eye"] != (0.05, 0.05, 0.08) and sum(look["eye"]) > 1.5:
        # A dark rim makes light lenses read against a light mask.
        R = M("Rim")
        out.append(part("RimL", "SPHERE", R, (0.083, 0.21, 0.178), (0, 20, -18), (0.175, 0.125, 0.05), shadows=False))
        out.append(part("RimR", "SPHERE", R, (-0.083, 0.21, 0.178), (0, -20, 18), (0.175, 0.125, 0.05), shadows=False))
    return out


def web_line(side):
    return node(f"Web{side}", components=[
        {"type": "LineRenderer", "material": "Material/Hero/Web", "useWorldSpace": True,
         "startWidth": 0.055, "endWidth": 0.055, "startColor": [1, 1, 1, 1], "endColor": [0.9, 0.94, 1, 1],
         "castShadows": False, "receiveShadows": False},
        {"type": "RopeBridge", "StartPoint": "..", "EndPoint": "./End", "segmentLength": 25, "lineWidth": 0.055},
    ], children=[node("End")], active=False)


def arm(side, M, gameplay):
    sx = 1 if side == "L" else -1
    hand_children = [part("Fist", "SPHERE", M("Trim"), (0, 0, 0), None, (0.16, 0.17, 0.16))]
    if gameplay:
        hand_children.append(web_line(side))
    b = BIND[f"Body/Torso/Arm{side}"]
    fb = BIND[f"Body/Torso/Arm{side}/ForeArm{side}"]
    return node(f"Arm{side}", b["pos"], b["rot"], children=[
            part(f"Upper{side}", "CAPSULE", M("Suit"), (0, -0.12, 0), None, (0.135, 0.125, 0.135)),
            node(f"ForeArm{side}", fb["pos"], fb["rot"], children=[
                part(f"Lower{side}", "CAPSULE", M("Trim"), (0, -0.11, 0), None, (0.125, 0.115, 0.125)),
                part(f"Cuff{side}", "CYLINDER", M("Trim"), (0, -0.02, 0), None, (0.15, 0.035, 0.15)),
                node(f"Hand{side}", (0, -0.24, 0), children=hand_children),
            ]),
        ])


def leg(side, M, gameplay):
    b = BIND[f"Body/Leg{side}"]
    sb = BIND[f"Body/Leg{side}/Shin{side}"]
    return node(f"Leg{side}", b["pos"], b["rot"], children=[
            part(f"Thigh{side}", "CAPSULE", M("Suit"), (0, -0.15, 0), None, (0.16, 0.155, 0.16)),
            node(f"Shin{side}", sb["pos"], sb["rot"], children=[
                part(f"Calf{side}", "CAPSULE", M("Trim"), (0, -0.13, 0), None, (0.145, 0.135, 0.145)),
                part(f"Foot{side}", "ROUNDED_BOX", M("Trim"), (0, -0.29, 0.05), None, (0.15, 0.08, 0.24), corner=0.035),
            ]),
        ])


def body_rig(sid, look, M, gameplay):
    head_acc, torso_acc, body_acc = accessories(sid, look, M)
    hb = BIND["Body/Torso/Head"]
    head = node("Head", hb["pos"], hb["rot"], children=[
        part("HeadMesh", "SPHERE", M("Mask"), (0, 0.17, 0), None, (0.46, 0.47, 0.46)),
        part("Neck", "CYLINDER", M("Suit"), (0, 0.0, 0), None, (0.15, 0.05, 0.15)),
    ] + eyes(M, look) + head_acc)
    torso_children = [
        part("TorsoMesh", "CAPSULE", M("Suit"), (0, 0.2, 0), None, (0.39, 0.22, 0.31)),
        part("Belt", "CYLINDER", M("Trim"), (0, 0.02, 0), None, (0.4, 0.04, 0.32)),
    ]
    if gameplay:
        torso_children.append(node("HitFlash", components=[
            {"type": "Animator", "controller": "Anim/HeroHit"}], children=[
            part("Shell", "CAPSULE", "Material/Hero/Flash", (0, 0.2, 0), None, (0.0, 0.0, 0.0), shadows=False),
            part("ShellHead", "SPHERE", "Material/Hero/Flash", (0, 0.59, 0), None, (0.0, 0.0, 0.0), shadows=False),
        ]))
    torso_children += torso_acc + [head, arm("L", M, gameplay), arm("R", M, gameplay)]
    tb = BIND["Body/Torso"]
    torso = node("Torso", tb["pos"], tb["rot"], children=torso_children)
    bb = BIND["Body"]
    rot = bb["rot"] if gameplay else (0, 180 + 25, 0)
    # The limp body is one piece: the pelvis carries the body and the shape of the whole figure.
    return node("Body", bb["pos"], rot, layer="EnemyDie" if gameplay else None, components=limb_physics(
        {"type": "CapsuleCollider", "center": [0, 0.28, 0], "radius": 0.24, "height": 1.5}) if gameplay else None,
        children=[part("Hips", "ROUNDED_BOX", M("Trim"), (0, -0.02, 0), None, (0.35, 0.17, 0.27), corner=0.06)]
        + body_acc + [torso, leg("L", M, gameplay), leg("R", M, gameplay)])


def materials_of(sid):
    return lambda kind: f"Material/Hero/Skin{sid}/{kind}"


def hero_model(sid, look):
    M = materials_of(sid)
    name = f"Player_{sid}"
    arrow = node("Arrow", children=[node("Visual", children=[
        part("Shaft", "CYLINDER", "Material/Hero/Arrow", (0, 0.62, 0), None, (0.06, 0.26, 0.06), shadows=False),
        part("Tip", "CONE", "Material/Hero/Arrow", (0, 1.0, 0), None, (0.22, 0.24, 0.1), shadows=False),
        part("Base", "SPHERE", "Material/Hero/Arrow", (0, 0.3, 0), None, (0.09, 0.09, 0.09), shadows=False),
    ])], active=False)
    hand_torso = "Body/Torso/Arm{0}/ForeArm{0}/Hand{0}/Web{0}"
    return {
        "name": name,
        "components": [
            {"type": "Animator", "controller": "Anim/Hero"},
            {"type": "PlayerAnimationConrtoller", "anim": ".", "direction": "./Direction", "up": "./Direction/Up",
             "arrow": "./Direction/Arrow", "animHit": "./Body/Torso/HitFlash",
             "meshRenderer": "./Body/Torso/TorsoMesh",
             "ropeL": "./" + hand_torso.format("L"), "ropeR": "./" + hand_torso.format("R")},
            {"type": "SkinLook", "source": "./Body/Torso/TorsoMesh"},
            {"type": "RagdollView", "anim": "."},
        ],
        "children": [
            node("Direction", (0, 0.78, 0), children=[node("Up", (0, 1, 0)), arrow]),
            node("Effects"),
            body_rig(sid, look, M, True),
        ],
    }


def shop_model(sid, look):
    M = materials_of(sid)
    return {
        "name": f"Player_{sid}",
        "components": [{"type": "Animator", "controller": "Anim/Shop", "updateMode": "UNSCALED"}],
        "children": [body_rig(sid, look, M, False)],
    }


def skin_materials(sid, look, out):
    base = f"Material/Hero/Skin{sid}"
    write(f"{base}/Suit.json", mat(look["suit"]), out)
    write(f"{base}/Trim.json", mat(look["trim"]), out)
    write(f"{base}/Mask.json", mat(look["mask"]), out)
    write(f"{base}/Accent.json", mat(look["accent"]), out)
    write(f"{base}/Eye.json", mat(look["eye"], shader="Lumora/Unlit"), out)
    write(f"{base}/Rim.json", mat((0.02, 0.02, 0.03)), out)
    write(f"{base}/Carrot.json", mat((0.95, 0.35, 0.02)), out)
    # The defeat look of the PvP mode: the suit, greyed from 0.3 to 1 by the game.
    write(f"Material/PlayerDie_{sid}.json", mat(look["suit"], floats={"_GrayFactor": 0.3}), out)


# ---- clips ---------------------------------------------------------------------------------
def bind_rot(short):
    return BIND[SHORT[short]]["rot"]


def pose(**kw):
    """A pose: bone short names to Euler rotations; 'pos' the pelvis position."""
    return kw


def clip(keys, length, loop=False, bones=None):
    """keys: list of (time, pose). Every bone of `bones` (default: the ones any key names)
    is keyed at every key time, a bone a key leaves out taking its bind rotation."""
    names = set()
    for _, p in keys:
        names.update(k for k in p if k != "pos")
    if bones:
        names.update(bones)
    tracks = []
    for short in sorted(names, key=lambda s: list(SHORT).index(s)):
        rots = [[round(t, 4)] + r3(p.get(short, bind_rot(short))) for t, p in keys]
        tracks.append({"path": SHORT[short], "rotation": rots})
    if any("pos" in p for _, p in keys):
        poss = [[round(t, 4)] + r3(p.get("pos", BIND["Body"]["pos"])) for t, p in keys]
        for tr in tracks:
            if tr["path"] == "Body":
                tr["position"] = poss
                break
        else:
            tracks.insert(0, {"path": "Body", "position": poss})
    return {"length": length, "loop": loop, "tracks": tracks}


def merge(*poses, **over):
    out = {}
    for p in poses:
        out.update(p)
    out.update(over)
    return out


Y = BODY_YAW
ALL = ["Body", "Torso", "Head", "ArmL", "ForeArmL", "ArmR", "ForeArmR", "LegL", "ShinL", "LegR", "ShinR"]

STAND = pose(pos=(0, BODY_Y, 0), Body=(0, Y, 0), Torso=(4, 0, 0), Head=(-4, HEAD_YAW, 0),
             ArmL=(-12, 0, 12), ForeArmL=(-30, 0, 0), ArmR=(14, 0, -12), ForeArmR=(-30, 0, 0),
             LegL=(-6, 0, 5), ShinL=(8, 0, 0), LegR=(8, 0, -5), ShinR=(6, 0, 0))
STAND_BREATH = merge(STAND, pos=(0, BODY_Y - 0.015, 0), Torso=(7, 0, 0), ArmL=(-16, 0, 14), ArmR=(18, 0, -14),
                     LegL=(-9, 0, 5), ShinL=(14, 0, 0), LegR=(5, 0, -5), ShinR=(12, 0, 0))
CROUCH = pose(pos=(0, 0.49, 0.02), Body=(12, Y, 0), Torso=(22, 0, 0), Head=(-20, HEAD_YAW, 0),
              ArmL=(-35, 0, 45), ForeArmL=(-40, 0, 0), ArmR=(-20, 0, -45), ForeArmR=(-40, 0, 0),
              LegL=(-62, 0, 8), ShinL=(92, 0, 0), LegR=(-48, 0, -8), ShinR=(88, 0, 0))
WALL = pose(pos=(0, 0.64, 0.1), Body=(-12, Y, 0), Torso=(10, 0, 0), Head=(-10, HEAD_YAW, 0),
            ArmL=(-125, 0, 18), ForeArmL=(-25, 0, 0), ArmR=(-70, 0, -18), ForeArmR=(-45, 0, 0),
            LegL=(-80, 0, 10), ShinL=(95, 0, 0), LegR=(-60, 0, -10), ShinR=(100, 0, 0))
WALL_B = merge(WALL, pos=(0, 0.62, 0.12), Torso=(14, 0, 0), ArmL=(-120, 0, 20), ArmR=(-76, 0, -20),
               LegL=(-84, 0, 10), ShinL=(100, 0, 0))
WALL_SQUASH = merge(WALL, pos=(0, 0.6, 0.2), Torso=(25, 0, 0), ArmL=(-100, 0, 30), ForeArmL=(-60, 0, 0),
                    ArmR=(-60, 0, -30), ForeArmR=(-70, 0, 0), LegL=(-95, 0, 12), ShinL=(125, 0, 0),
                    LegR=(-80, 0, -12), ShinR=(125, 0, 0))
CEIL = pose(pos=(0, 1.08, 0), Body=(0, Y, 180), Torso=(6, 0, 0), Head=(12, HEAD_YAW, 0),
            ArmL=(-150, 0, 22), ForeArmL=(-18, 0, 0), ArmR=(-135, 0, -22), ForeArmR=(-30, 0, 0),
            LegL=(-18, 0, 8), ShinL=(30, 0, 0), LegR=(6, 0, -8), ShinR=(24, 0, 0))
CEIL_B = merge(CEIL, pos=(0, 1.09, 0), Torso=(2, 0, 0), ArmL=(-156, 0, 24), ArmR=(-128, 0, -24))
CEIL_SQUASH = merge(CEIL, pos=(0, 1.2, 0.02), Torso=(24, 0, 0), ArmL=(-130, 0, 45), ArmR=(-115, 0, -45),
                    LegL=(-58, 0, 10), ShinL=(102, 0, 0), LegR=(-45, 0, -10), ShinR=(98, 0, 0))
AIR = pose(pos=(0, 0.72, 0), Body=(8, Y, 0), Torso=(6, 0, 0), Head=(-8, HEAD_YAW, 0),
           ArmL=(-40, 0, 45), ForeArmL=(-55, 0, 0), ArmR=(-20, 0, -40), ForeArmR=(-40, 0, 0),
           LegL=(-65, 0, 8), ShinL=(95, 0, 0), LegR=(-20, 0, -8), ShinR=(65, 0, 0))


def breathing(a, b, length):
    return clip([(0, a), (length / 2, b), (length, a)], length, loop=True, bones=ALL)


def aim_clip(base, arm, flipped):
    """A full turn of the aim over the clip: at normalised time t the `arm` points 360 t
    degrees counter-clockwise from up on screen (facing right)."""
    keys = []
    for k in range(9):
        theta = 45.0 * k
        phi = theta if flipped else 180.0 - theta
        p = merge(base, **{arm: (phi, 0, 0), "ForeArm" + arm[-1]: (0, 0, 0)})
        # The chest follows the aim a little, the head looks along it.
        p["Torso"] = (base["Torso"][0] + 6.0 * math.cos(math.radians(theta)) * (-1 if flipped else 1), 0, 0)
        keys.append((k / 8.0, p))
    return clip(keys, 1.0, loop=False, bones=ALL)


def flip_clip():
    tuck = dict(ArmL=(-80, 0, 20), ForeArmL=(-110, 0, 0), ArmR=(-80, 0, -20), ForeArmR=(-110, 0, 0),
                LegL=(-110, 0, 6), ShinL=(130, 0, 0), LegR=(-105, 0, -6), ShinR=(130, 0, 0), Torso=(30, 0, 0))
    keys = [(0.0, merge(CROUCH, pos=(0, 0.55, 0))),
            (0.08, merge(STAND, tuck, pos=(0, 0.95, 0.05), Body=(110, Y, 0))),
            (0.16, merge(STAND, tuck, pos=(0, 1.0, 0.1), Body=(220, Y, 0))),
            (0.24, merge(STAND, tuck, pos=(0, 0.8, 0.1), Body=(320, Y, 0))),
            (0.3, merge(STAND, pos=(0, BODY_Y, 0), Body=(360, Y, 0)))]
    return clip(keys, 0.3, bones=ALL)


def hero_controller(out):
    clips = {}
    clips["Aim_Ground_Idle"] = breathing(merge(STAND, ArmL=(-22, 0, 16), ForeArmL=(-50, 0, 0)),
                                         merge(STAND_BREATH, ArmL=(-26, 0, 18), ForeArmL=(-54, 0, 0)), 1.4)
    clips["Ground_Idle"] = breathing(STAND, STAND_BREATH, 1.2)
    clips["Ground_Rebounce"] = clip([(0, CROUCH), (0.12, merge(CROUCH, pos=(0, 0.52, 0.02))), (0.35, STAND)], 0.35, bones=ALL)
    clips["Wall_Idle"] = breathing(WALL, WALL_B, 1.4)
    clips["Wall_Hold"] = clip([(0, WALL), (1.0, WALL)], 1.0, loop=True, bones=ALL)
    clips["Wall_Rebounce"] = clip([(0, WALL_SQUASH), (0.3, WALL)], 0.3, bones=ALL)
    clips["Celing_Idle"] = breathing(CEIL, CEIL_B, 1.4)
    clips["Celing_Rebounce"] = clip([(0, CEIL_SQUASH), (0.3, CEIL)], 0.3, bones=ALL)
    clips["Aim_Ground"] = aim_clip(merge(STAND, Torso=(0, 0, 0), ArmR=(20, 0, -14), ForeArmR=(-40, 0, 0),
                                         LegL=(-20, 0, 10), ShinL=(22, 0, 0), LegR=(16, 0, -10), ShinR=(10, 0, 0),
                                         pos=(0, BODY_Y - 0.02, 0)), "ArmL", False)
    clips["Aim_Wall"] = aim_clip(merge(WALL, Torso=(4, 0, 0), ArmL=(-120, 0, 18)), "ArmR", False)
    clips["Aim_Celing"] = aim_clip(merge(CEIL, Torso=(0, 0, 0), ArmL=(-155, 0, 25)), "ArmR", True)
    clips["Aim_Air"] = aim_clip(merge(AIR, Torso=(0, 0, 0), Body=(0, Y, 0)), "ArmR", False)

    def swing(body_pitch, arm_l, legs, arm_r=(30, 0, -25), fore_r=(-30, 0, 0), y=0.74, line_arm="ArmL"):
        a = merge(STAND, pos=(0, y, 0), Body=(body_pitch, Y, 0), Torso=(0, 0, 0), Head=(-body_pitch * 0.5, HEAD_YAW, 0),
                  **{line_arm: arm_l, "ForeArm" + line_arm[-1]: (0, 0, 0)}, **legs)
        if line_arm == "ArmL":
            a.update(ArmR=arm_r, ForeArmR=fore_r)
        else:
            a.update(ArmL=arm_r, ForeArmL=fore_r)
        kick = {k: (v[0] + (10 if k.startswith("Leg") else 8), v[1], v[2]) for k, v in legs.items()}
        b = merge(a, **kick)
        return clip([(0, a), (0.3, b), (0.6, a)], 0.6, loop=True, bones=ALL)

    trail = dict(LegL=(12, 0, 6), ShinL=(35, 0, 0), LegR=(-18, 0, -6), ShinR=(60, 0, 0))
    clips["Swing_01"] = swing(70, (-170, 0, 0), trail)
    clips["Swing_02"] = swing(38, (-178, 0, 0), dict(LegL=(-10, 0, 6), ShinL=(45, 0, 0), LegR=(-40, 0, -6), ShinR=(80, 0, 0)))
    clips["Swing_03"] = swing(4, (-176, 0, 4), dict(LegL=(-6, 0, 3), ShinL=(20, 0, 0), LegR=(4, 0, -3), ShinR=(35, 0, 0)),
                              arm_r=(-165, 0, -8), fore_r=(-10, 0, 0))
    clips["Swing_04"] = swing(105, (-150, 0, 0), dict(LegL=(20, 0, 6), ShinL=(20, 0, 0), LegR=(5, 0, -6), ShinR=(45, 0, 0)),
                              arm_r=(-150, 0, 20), fore_r=(-20, 0, 0), line_arm="ArmR")

    kick_wind = merge(STAND, pos=(0, 0.72, 0), Body=(-10, Y, 0), Torso=(-5, 0, 0), ArmL=(-70, 0, 40), ForeArmL=(-80, 0, 0),
                      ArmR=(40, 0, -30), ForeArmR=(-40, 0, 0), LegL=(-95, 0, 4), ShinL=(120, 0, 0), LegR=(-10, 0, -4), ShinR=(70, 0, 0))
    kick_out = merge(kick_wind, Body=(-22, Y, 0), Torso=(-10, 0, 0), LegL=(-100, 0, 2), ShinL=(4, 0, 0),
                     ArmL=(-60, 0, 55), ForeArmL=(-50, 0, 0), ArmR=(55, 0, -35))
    clips["Attack_01"] = clip([(0, kick_wind), (0.1, kick_out), (0.45, kick_out)], 0.45, bones=ALL)
    punch_wind = merge(STAND, pos=(0, 0.74, 0), Body=(60, Y, 0), Torso=(5, 0, 0), Head=(-40, HEAD_YAW, 0),
                       ArmL=(-100, 0, 25), ForeArmL=(-100, 0, 0), ArmR=(30, 0, -30), ForeArmR=(-70, 0, 0),
                       LegL=(10, 0, 6), ShinL=(50, 0, 0), LegR=(-30, 0, -6), ShinR=(80, 0, 0))
    punch_out = merge(punch_wind, Body=(75, Y, 0), Torso=(0, 0, 0), ArmL=(-165, 0, 4), ForeArmL=(0, 0, 0),
                      ArmR=(50, 0, -25), ForeArmR=(-90, 0, 0))
    clips["Attack_02"] = clip([(0, punch_wind), (0.08, punch_out), (0.45, punch_out)], 0.45, bones=ALL)
    dive_tuck = merge(STAND, pos=(0, 0.8, 0), Body=(-20, Y, 0), Torso=(20, 0, 0), ArmL=(-150, 0, 35), ForeArmL=(-30, 0, 0),
                      ArmR=(-140, 0, -35), ForeArmR=(-30, 0, 0), LegL=(-110, 0, 6), ShinL=(130, 0, 0), LegR=(-100, 0, -6), ShinR=(130, 0, 0))
    dive_out = merge(dive_tuck, Body=(-35, Y, 0), Torso=(10, 0, 0), LegL=(-45, 0, 6), ShinL=(2, 0, 0),
                     LegR=(-30, 0, -6), ShinR=(12, 0, 0), ArmL=(-160, 0, 45), ArmR=(-150, 0, -45))
    clips["Attack_03"] = clip([(0, dive_tuck), (0.12, dive_out), (0.45, dive_out)], 0.45, bones=ALL)

    clips["Ground_Flip"] = flip_clip()
    step_a = merge(CEIL, LegL=(-40, 0, 8), ShinL=(60, 0, 0), LegR=(14, 0, -8), ShinR=(18, 0, 0), ArmL=(-140, 0, 22), ArmR=(-150, 0, -22))
    step_b = merge(CEIL, LegL=(14, 0, 8), ShinL=(18, 0, 0), LegR=(-40, 0, -8), ShinR=(60, 0, 0), ArmL=(-160, 0, 22), ArmR=(-128, 0, -22))
    clips["Ceiling_Move"] = clip([(0, step_a), (0.25, step_b), (0.5, step_a)], 0.5, loop=True, bones=ALL)
    climb_a = merge(WALL, ArmL=(-150, 0, 18), ForeArmL=(-15, 0, 0), ArmR=(-95, 0, -18), LegL=(-95, 0, 10), ShinL=(115, 0, 0),
                    LegR=(-55, 0, -10), ShinR=(85, 0, 0))
    climb_b = merge(WALL, ArmL=(-95, 0, 18), ForeArmL=(-45, 0, 0), ArmR=(-150, 0, -18), ForeArmR=(-15, 0, 0),
                    LegL=(-55, 0, 10), ShinL=(85, 0, 0), LegR=(-95, 0, -10), ShinR=(115, 0, 0))
    clips["Wall_Up"] = clip([(0, climb_a), (0.2, climb_b), (0.4, climb_a)], 0.4, loop=True, bones=ALL)
    slide = merge(WALL, pos=(0, 0.66, 0.1), ArmL=(-160, 0, 20), ForeArmL=(-10, 0, 0), ArmR=(-150, 0, -20), ForeArmR=(-15, 0, 0),
                  LegL=(-70, 0, 10), ShinL=(80, 0, 0), LegR=(-50, 0, -10), ShinR=(75, 0, 0))
    clips["Wall_Down"] = clip([(0, slide), (0.15, merge(slide, pos=(0, 0.67, 0.11), Torso=(14, 0, 0))), (0.3, slide)], 0.3,
                              loop=True, bones=ALL)
    flail_a = merge(STAND, pos=(0, 0.7, 0), Body=(-12, Y, 0), Torso=(-6, 0, 0), Head=(8, HEAD_YAW, 0),
                    ArmL=(-155, 0, 45), ForeArmL=(-30, 0, 0), ArmR=(-120, 0, -60), ForeArmR=(-50, 0, 0),
                    LegL=(-55, 0, 8), ShinL=(85, 0, 0), LegR=(-10, 0, -8), ShinR=(30, 0, 0))
    flail_b = merge(flail_a, ArmL=(-120, 0, 60), ForeArmL=(-50, 0, 0), ArmR=(-155, 0, -45), ForeArmR=(-30, 0, 0),
                    LegL=(-10, 0, 8), ShinL=(30, 0, 0), LegR=(-55, 0, -8), ShinR=(85, 0, 0))
    clips["Failing_idle"] = clip([(0, flail_a), (0.3, flail_b), (0.6, flail_a)], 0.6, loop=True, bones=ALL)
    hit = merge(STAND, Torso=(-22, 0, 0), Head=(-25, HEAD_YAW, 0), ArmL=(-50, 0, 50), ArmR=(-40, 0, -50))
    knees = merge(hit, pos=(0, 0.42, -0.05), Body=(-20, Y, 0), LegL=(-70, 0, 8), ShinL=(110, 0, 0), LegR=(-55, 0, -8), ShinR=(105, 0, 0))
    lying = merge(STAND, pos=(0, 0.14, -0.32), Body=(-90, Y, 0), Torso=(-5, 0, 0), Head=(-10, HEAD_YAW + 25, 0),
                  ArmL=(-120, 0, 70), ForeArmL=(-20, 0, 0), ArmR=(-90, 0, -75), ForeArmR=(-30, 0, 0),
                  LegL=(-15, 0, 14), ShinL=(10, 0, 0), LegR=(-30, 0, -10), ShinR=(40, 0, 0))
    clips["Die"] = clip([(0, hit), (0.2, knees), (0.55, lying), (0.7, lying)], 0.7, bones=ALL)

    for name, c in clips.items():
        write(f"Anim/Clips/Hero/{name}.json", c, out)

    triggers = ["idle1", "idle2", "idle3", "idle2_2", "swing1", "swing2", "swing3", "swing4",
                "see1", "see2", "see3", "see4", "ground_flip", "ceiling_move", "wall_up", "wall_down", "die"]
    state_clip = {
        "Aim_Ground_Idle": "Aim_Ground_Idle", "Ground_Rebounce": "Ground_Rebounce", "Ground_Idle": "Ground_Idle",
        "Wall_Rebounce": "Wall_Rebounce", "Wall_Idle": "Wall_Idle", "Wall_Hold": "Wall_Hold",
        "Celing_Rebounce": "Celing_Rebounce", "Celing_Idle": "Celing_Idle",
        "Swing_01": "Swing_01", "Swing_02": "Swing_02", "Swing_03": "Swing_03", "Swing_04": "Swing_04",
        "Aim_Ground": "Aim_Ground", "Aim_Wall": "Aim_Wall", "Aim_Celing": "Aim_Celing", "Aim_Air": "Aim_Air",
        "Attack_01": "Attack_01", "Attack_02": "Attack_02", "Attack_03": "Attack_03",
        "Ground_Flip": "Ground_Flip", "Ceiling_Move": "Ceiling_Move", "Wall_Up": "Wall_Up", "Wall_Down": "Wall_Down",
        "Failing_idle": "Failing_idle", "Die": "Die",
    }
    after = {"Ground_Rebounce": "Ground_Idle", "Wall_Rebounce": "Wall_Idle", "Celing_Rebounce": "Celing_Idle",
             "Ground_Flip": "Ground_Idle"}
    states = []
    for name, c in state_clip.items():
        s = {"name": name, "clip": f"Anim/Clips/Hero/{c}"}
        if name in after:
            s["transitions"] = [{"to": after[name], "hasExitTime": True, "exitTime": 1.0, "duration": 0.1}]
        states.append(s)
    to = {"idle1": ("Ground_Rebounce", 0.05), "idle2": ("Wall_Rebounce", 0.05), "idle3": ("Celing_Rebounce", 0.05),
          "idle2_2": ("Wall_Hold", 0.0), "swing1": ("Swing_01", 0.1), "swing2": ("Swing_02", 0.1),
          "swing3": ("Swing_03", 0.1), "swing4": ("Swing_04", 0.1), "see1": ("Aim_Ground", 0.0),
          "see2": ("Aim_Wall", 0.0), "see3": ("Aim_Celing", 0.0), "see4": ("Aim_Air", 0.0),
          "ground_flip": ("Ground_Flip", 0.04), "ceiling_move": ("Ceiling_Move", 0.1), "wall_up": ("Wall_Up", 0.1),
          "wall_down": ("Wall_Down", 0.1), "die": ("Die", 0.08)}
    any_state = [{"to": to[t][0], "duration": to[t][1], "canTransitionToSelf": True, "conditions": [{"parameter": t}]}
                 for t in triggers]
    write("Anim/Hero.json", {
        "parameters": [{"name": t, "type": "TRIGGER"} for t in triggers],
        "defaultState": "Aim_Ground_Idle",
        "states": states,
        "anyState": any_state,
    }, out)

    shell = {"Shell": (0.42, 0.245, 0.34), "ShellHead": (0.49, 0.5, 0.49)}

    def shells(f):
        return [{"path": k, "scale": [[0] + r3([x * f for x in v])]} for k, v in shell.items()]

    def blink():
        tracks = []
        for k, v in shell.items():
            tracks.append({"path": k, "interpolation": "STEP",
                           "scale": [[0.0] + r3(v), [0.09] + r3([x * 1.06 for x in v]), [0.18] + r3([0, 0, 0]),
                                     [0.24] + r3(v)]})
        return {"length": 0.24, "loop": True, "tracks": tracks}

    write("Anim/HeroHit.json", {
        "parameters": [{"name": "OnHit", "type": "TRIGGER"}, {"name": "OnNormal", "type": "TRIGGER"}],
        "clips": {"Normal": {"length": 1.0, "loop": True, "tracks": shells(0.0)}, "Hit": blink()},
        "defaultState": "Normal",
        "states": [{"name": "Normal", "clip": "Normal"}, {"name": "Hit", "clip": "Hit"}],
        "anyState": [{"to": "Hit", "conditions": [{"parameter": "OnHit"}]},
                     {"to": "Normal", "conditions": [{"parameter": "OnNormal"}]}],
    }, out)


def shop_controller(out):
    yaw = 205.0
    base = merge(STAND, Body=(0, yaw, 0))
    dances = {}
    # 1: a wave with the near hand, hips swaying.
    w1 = merge(base, ArmL=(-10, 0, 150), ForeArmL=(0, 0, 20), Body=(0, yaw, 4), Head=(-6, 10, 6))
    w2 = merge(base, ArmL=(-10, 0, 165), ForeArmL=(0, 0, -25), Body=(0, yaw, -4), Head=(-6, 10, -6))
    dances["Dance_01"] = clip([(0, w1), (0.3, w2), (0.6, w1), (0.9, w2), (1.2, w1)], 1.2, loop=True, bones=ALL)
    # 2: bounce with both fists pumping.
    up = merge(base, pos=(0, BODY_Y + 0.04, 0), ArmL=(-10, 0, 165), ForeArmL=(0, 0, 0), ArmR=(-10, 0, -165), ForeArmR=(0, 0, 0))
    down = merge(CROUCH, Body=(8, yaw, 0), pos=(0, 0.54, 0), ArmL=(-30, 0, 60), ForeArmL=(-90, 0, 0), ArmR=(-30, 0, -60), ForeArmR=(-90, 0, 0))
    dances["Dance_02"] = clip([(0, down), (0.25, up), (0.5, down), (0.75, up), (1.0, down)], 1.0, loop=True, bones=ALL)
    # 3: side steps with a twist.
    s1 = merge(base, Body=(0, yaw + 25, 0), LegL=(-30, 0, 12), ShinL=(40, 0, 0), ArmL=(-60, 0, 30), ArmR=(30, 0, -30))
    s2 = merge(base, Body=(0, yaw - 25, 0), LegR=(-30, 0, -12), ShinR=(40, 0, 0), ArmL=(30, 0, 30), ArmR=(-60, 0, -30))
    dances["Dance_03"] = clip([(0, s1), (0.35, s2), (0.7, s1)], 0.7, loop=True, bones=ALL)
    # 4: the hero's flex, one arm then the other.
    f1 = merge(base, ArmL=(0, 0, 90), ForeArmL=(-110, 0, 0), ArmR=(0, 0, -90), ForeArmR=(-110, 0, 0), Torso=(-4, 0, 0))
    f2 = merge(f1, Torso=(6, 0, 0), pos=(0, BODY_Y - 0.03, 0), ArmL=(0, 0, 100), ForeArmL=(-130, 0, 0), ArmR=(0, 0, -80), ForeArmR=(-90, 0, 0))
    dances["Dance_04"] = clip([(0, f1), (0.4, f2), (0.8, f1), (1.2, merge(f2, ArmL=(0, 0, 80), ArmR=(0, 0, -100))), (1.6, f1)],
                              1.6, loop=True, bones=ALL)
    # 5: a spin with the arms out.
    spin = [merge(base, Body=(0, yaw + a, 0), ArmL=(0, 0, 80), ForeArmL=(0, 0, 0), ArmR=(0, 0, -80), ForeArmR=(0, 0, 0),
                  LegL=(-30 if a in (120, 240) else -6, 0, 5), ShinL=(50 if a in (120, 240) else 8, 0, 0))
            for a in (0, 120, 240, 360)]
    dances["Dance_05"] = clip([(0, spin[0]), (0.4, spin[1]), (0.8, spin[2]), (1.2, spin[3]), (1.6, spin[3])], 1.6, loop=True,
                              bones=ALL)
    for name, c in dances.items():
        write(f"Anim/Clips/Shop/{name}.json", c, out)
    write("Anim/Shop.json", {
        "defaultState": "Dance_01",
        "states": [{"name": n, "clip": f"Anim/Clips/Shop/{n}"} for n in dances],
    }, out)


def web_splat(out):
    strands = []
    for i in range(6):
        strands.append(part(f"Strand{i}", "BOX", "Material/Hero/WebSplat", (0, 0, 0), (i * 30, 0, 0), (0.03, 0.7, 0.03),
                            shadows=False))
    rings = []
    for i, rad in enumerate((0.14, 0.26)):
        for k in range(12):
            a = math.radians(k * 30 + 15)
            rings.append(part(f"Web{i}_{k}", "BOX", "Material/Hero/WebSplat",
                              (0, rad * math.cos(a), rad * math.sin(a)), (k * 30 + 15 + 90, 0, 0),
                              (0.02, 0.02, 2 * rad * math.tan(math.radians(15)) + 0.01), shadows=False))
    write("Player/FxWeb.json", {
        "name": "FxWeb",
        "components": [],
        "children": [
            node("Splat", children=[part("Knot", "SPHERE", "Material/Hero/WebSplat", (0, 0, 0), None, (0.1, 0.22, 0.22),
                                         shadows=False)] + strands + rings),
            node("Puff", components=[{"type": "ParticleSystem", "material": "Material/Hero/WebPuff",
                                      "startColor": [1, 1, 1, 0.9], "duration": 0.5, "burstCount": 12,
                                      "rateOverTime": 0, "startLifetime": [0.25, 0.5], "startSpeed": [0.8, 1.8],
                                      "startSize": [0.14, 0.3], "sizeOverLifetimeEnd": 0.1,
                                      "colorOverLifetimeEnd": [1, 1, 1, 0], "shape": {"type": "SPHERE", "radius": 0.1}}]),
        ],
    }, out)


def shared_materials(out):
    write("Material/Hero/Web.json", mat((1, 1, 1), shader="Lumora/Line", queue=3000), out)
    write("Material/Hero/WebSplat.json", mat((0.95, 0.97, 1.0), shader="Lumora/Unlit"), out)
    write("Material/Hero/WebPuff.json", mat((1, 1, 1), shader="Lumora/Particle", queue=3000, floats={"_Softness": 0.5}), out)
    write("Material/Hero/Arrow.json", mat((1.0, 0.85, 0.2), shader="Lumora/Unlit", queue=3000, alpha=0.85), out)
    write("Material/Hero/Flash.json", mat((1.0, 0.25, 0.2), shader="Lumora/Unlit", queue=3000, alpha=0.55), out)


def skin_ids():
    with open(os.path.join(CONTENT, "GameConfig.json")) as f:
        cfg = json.load(f)
    ids = [s["skinID"] for s in cfg.get("skinDataMain", [])] + [s["skinID"] for s in cfg.get("skinDataXmas", [])]
    missing = [i for i in ids if i not in SKINS]
    if missing:
        sys.exit("content/GameConfig.json: skins without a look in tools/models/gen_hero.py: " + ", ".join(map(str, missing)))
    return ids


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="only report files that differ")
    args = ap.parse_args()
    out = {}
    for sid in skin_ids():
        look = SKINS[sid]
        skin_materials(sid, look, out)
        write(f"Player/Player_{sid}.json", hero_model(sid, look), out)
        write(f"Shop/Player_{sid}.json", shop_model(sid, look), out)
    shared_materials(out)
    hero_controller(out)
    shop_controller(out)
    web_splat(out)
    stale = []
    for path, text in sorted(out.items()):
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    if args.check:
        for p in stale:
            print("out of date:", p)
        return 1 if stale else 0
    print(f"{len(out)} files, {len(stale)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
