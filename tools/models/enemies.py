#!/usr/bin/env python3
"""Generates the enemy rigs, their animations, materials, level prefabs and effects.

    tools/models/enemies.py            # writes into content/

Every enemy is a rig of primitive parts (boxes, spheres, capsules) on one skeleton, so one
animator controller serves them all; the kinds differ by build, headgear and what they carry.
Enemies are dark-suited, green-skinned thugs with glowing yellow eyes and orange or purple
accents, so they never read as the bright-suited hero.

Output (paths under content/):
  Enemy/<Kind>.json                 the model: Animator, EnemyAnimationController, RagdollView
  Anim/Enemy.json, Anim/EnemyShield.json, Anim/EnemySpotted.json, Anim/Clips/Enemy*.json
  Material/Enemy/*.json             part colours;  Material/EnemyDie<N>.json  death looks
  Prefabs/Enemies/<Kind>.json       what a level author drops in
  Prefabs/Fx/Blood.json, Hit.json, Explosion.json, EnemyWeapon pool entries use the throw weapons
Standard library only; the output is committed.
"""

import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def write(path, data):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def r3(v):
    return [round(float(x), 4) for x in v]


# ---- materials -------------------------------------------------------------------------------

COLORS = {
    "Suit": (0.05, 0.05, 0.07),
    "SuitLight": (0.11, 0.11, 0.14),
    "Skin": (0.17, 0.33, 0.09),
    "Shoe": (0.015, 0.015, 0.02),
    "Bandana": (0.92, 0.32, 0.02),
    "Steel": (0.42, 0.44, 0.48),
    "SteelDark": (0.12, 0.13, 0.15),
    "Hood": (0.22, 0.04, 0.32),
    "Strap": (0.2, 0.1, 0.04),
    "Wood": (0.32, 0.15, 0.05),
    "WoodDark": (0.16, 0.07, 0.02),
    "Iron": (0.06, 0.06, 0.07),
    "Emblem": (0.95, 0.45, 0.02),
}
UNLIT = {
    "Eyes": (1.0, 0.85, 0.05),
    "Marker": (1.0, 0.82, 0.08),
    "MarkerEdge": (0.25, 0.05, 0.0),
}
# The death looks, by enemyType: the whole figure in one dull tone that fades to grey.
DIE = {
    0: (0.22, 0.3, 0.16),
    1: (0.26, 0.28, 0.3),
    2: (0.24, 0.16, 0.3),
    3: (0.28, 0.3, 0.32),
    4: (0.3, 0.2, 0.12),
}


def materials():
    for name, c in COLORS.items():
        write(f"Material/Enemy/{name}.json",
              {"shader": "Lumora/Lit", "renderQueue": 2000, "colors": {"_Color": [*c, 1.0]},
               "floats": {"_GrayFactor": 0, "_FlashAmount": 0}})
    for name, c in UNLIT.items():
        write(f"Material/Enemy/{name}.json",
              {"shader": "Lumora/Unlit", "renderQueue": 2000, "colors": {"_Color": [*c, 1.0]}})
    for n, c in DIE.items():
        write(f"Material/EnemyDie{n}.json",
              {"shader": "Lumora/Lit", "renderQueue": 2000, "colors": {"_Color": [*c, 1.0]},
               "floats": {"_GrayFactor": 0.3}})
    write("Material/Fx/Blood.json", {"shader": "Lumora/Particle", "renderQueue": 3100,
                                     "colors": {"_Color": [1.0, 1.0, 1.0, 1.0]}})
    write("Material/Fx/Hit.json", {"shader": "Lumora/Particle", "renderQueue": 3100,
                                   "colors": {"_Color": [1.0, 0.95, 0.75, 1.0]}})
    write("Material/Fx/Fire.json", {"shader": "Lumora/Particle", "renderQueue": 3100,
                                    "colors": {"_Color": [1.0, 0.55, 0.1, 1.0]}})
    write("Material/Fx/Smoke.json", {"shader": "Lumora/Particle", "renderQueue": 3050,
                                     "colors": {"_Color": [0.2, 0.18, 0.17, 1.0]}})


def mat(name):
    return f"Material/Enemy/{name}"


# ---- parts -------------------------------------------------------------------------------------

def part(name, mesh, material, pos, scale, rot=None, shadows=True):
    t = {"position": r3(pos), "scale": r3(scale)}
    if rot:
        t["rotation"] = r3(rot)
    comp = {"type": "MeshRenderer", "mesh": mesh, "material": mat(material)}
    if not shadows:
        comp["castShadows"] = False
    return {"name": name, "transform": t, "components": [comp]}


def node(name, pos, children, rot=None, components=None, scale=None):
    t = {"position": r3(pos)}
    if rot:
        t["rotation"] = r3(rot)
    if scale:
        t["scale"] = r3(scale)
    o = {"name": name, "transform": t, "children": children}
    if components:
        o["components"] = components
    return o


# Builds: how broad and heavy each kind is (metres).
BUILDS = {
    "Unarmed": {"torso": (0.74, 0.6, 0.5), "shoulder": 0.44, "arm": 0.2, "fist": 0.25, "leg": 0.24},
    "Sword": {"torso": (0.66, 0.6, 0.46), "shoulder": 0.4, "arm": 0.18, "fist": 0.2, "leg": 0.22},
    "Thrower": {"torso": (0.58, 0.58, 0.42), "shoulder": 0.36, "arm": 0.16, "fist": 0.18, "leg": 0.2},
    "Shield": {"torso": (0.82, 0.64, 0.56), "shoulder": 0.48, "arm": 0.22, "fist": 0.24, "leg": 0.26},
    "Barrel": {"torso": (0.58, 0.58, 0.42), "shoulder": 0.36, "arm": 0.16, "fist": 0.18, "leg": 0.2},
}
HIP_Y = 0.95


def arm(side, build, kind, hand_extra):
    s = 1 if side == "L" else -1
    a = build["arm"]
    sleeve = "Suit" if kind != "Thrower" and kind != "Barrel" else "Hood"
    shoulder_parts = [part(f"Shoulder{side}", "SPHERE", "SuitLight" if kind != "Shield" else "Steel",
                           (0, 0, 0), (a * 1.6, a * 1.5, a * 1.6))]
    if kind in ("Shield", "Sword"):
        shoulder_parts.append(part(f"Pad{side}", "ROUNDED_BOX", "Steel", (s * 0.03, 0.05, 0),
                                   (a * 2.0, a * 0.9, a * 2.1)))
    hand = node(f"Hand{side}", (0, -0.31, 0),
                [part(f"Fist{side}", "SPHERE", "Skin", (0, -0.03, 0), (build["fist"],) * 3)] + hand_extra)
    elbow = node(f"Elbow{side}", (0, -0.32, 0),
                 [part(f"ForeArm{side}", "CAPSULE", "Skin", (0, -0.15, 0), (a * 0.95, 0.16, a * 0.95)), hand],
                 rot=(-18, 0, 0))
    return node(f"Arm{side}", (s * build["shoulder"], 0.5, 0),
                shoulder_parts + [part(f"UpperArm{side}", "CAPSULE", sleeve, (0, -0.16, 0), (a, 0.17, a)), elbow],
                rot=(0, 0, s * 9))


def leg(side, build):
    s = 1 if side == "L" else -1
    w = build["leg"]
    knee = node(f"Knee{side}", (0, -0.44, 0), [
        part(f"Shin{side}", "CAPSULE", "Suit", (0, -0.2, 0), (w * 0.9, 0.22, w * 0.9)),
        part(f"Foot{side}", "ROUNDED_BOX", "Shoe", (0, -0.45, 0.08), (w * 1.05, 0.12, 0.36)),
    ])
    return node(f"Leg{side}", (s * (0.07 + w * 0.5), -0.05, 0), [
        part(f"Thigh{side}", "CAPSULE", "Suit", (0, -0.22, 0), (w, 0.24, w)), knee])


def head(kind):
    parts = [
        part("Skull", "SPHERE", "Skin", (0, 0.2, 0), (0.36, 0.37, 0.36)),
        part("EyeL", "BOX", "Eyes", (0.085, 0.23, 0.15), (0.09, 0.05, 0.07), rot=(0, 0, -12), shadows=False),
        part("EyeR", "BOX", "Eyes", (-0.085, 0.23, 0.15), (0.09, 0.05, 0.07), rot=(0, 0, 12), shadows=False),
        part("Brow", "BOX", "Shoe", (0, 0.275, 0.16), (0.26, 0.045, 0.05)),
        part("Neckpiece", "CYLINDER", "Skin", (0, 0.02, 0), (0.16, 0.05, 0.16)),
    ]
    if kind == "Unarmed":
        parts += [part("Bandana", "ROUNDED_BOX", "Bandana", (0, 0.14, 0.01), (0.39, 0.13, 0.39)),
                  part("BandanaKnot", "BOX", "Bandana", (0, 0.16, -0.21), (0.1, 0.1, 0.12), rot=(30, 0, 0)),
                  part("EarL", "SPHERE", "Skin", (0.18, 0.22, -0.01), (0.07, 0.12, 0.09)),
                  part("EarR", "SPHERE", "Skin", (-0.18, 0.22, -0.01), (0.07, 0.12, 0.09))]
    elif kind == "Sword":
        parts += [part("Helmet", "SPHERE", "Steel", (0, 0.29, -0.01), (0.41, 0.3, 0.41)),
                  part("HelmetRim", "CYLINDER", "SteelDark", (0, 0.27, 0), (0.43, 0.02, 0.43)),
                  part("Crest", "ROUNDED_BOX", "Bandana", (0, 0.44, -0.03), (0.06, 0.14, 0.34)),
                  part("NoseGuard", "BOX", "SteelDark", (0, 0.19, 0.185), (0.045, 0.16, 0.03))]
    elif kind in ("Thrower", "Barrel"):
        parts += [part("Hood", "SPHERE", "Hood", (0, 0.24, -0.035), (0.43, 0.43, 0.42)),
                  part("HoodPeak", "CONE", "Hood", (0, 0.46, -0.1), (0.2, 0.22, 0.2), rot=(-25, 0, 0)),
                  part("Mask", "ROUNDED_BOX", "Suit", (0, 0.12, 0.12), (0.3, 0.11, 0.16))]
    elif kind == "Shield":
        parts += [part("Helmet", "ROUNDED_BOX", "Steel", (0, 0.27, -0.01), (0.44, 0.32, 0.43)),
                  part("Visor", "BOX", "SteelDark", (0, 0.23, 0.2), (0.38, 0.05, 0.04)),
                  part("HornL", "CONE", "Emblem", (0.24, 0.4, 0), (0.08, 0.18, 0.08), rot=(0, 0, -35)),
                  part("HornR", "CONE", "Emblem", (-0.24, 0.4, 0), (0.08, 0.18, 0.08), rot=(0, 0, 35))]
    # Big heads read at phone size.
    return node("Neck", (0, 0.6, 0), parts, scale=(1.4, 1.4, 1.4))


def torso(kind, build):
    tx, ty, tz = build["torso"]
    parts = [part("Torso", "ROUNDED_BOX", "Suit", (0, 0.3, 0), (tx, ty, tz)),
             part("Belt", "BOX", "Strap", (0, 0.04, 0), (tx + 0.02, 0.07, tz + 0.02)),
             part("Buckle", "BOX", "Emblem", (0, 0.04, tz / 2 + 0.012), (0.08, 0.06, 0.02))]
    if kind == "Unarmed":
        parts += [part("Shirt", "BOX", "SuitLight", (0, 0.42, tz / 2 - 0.005), (tx * 0.5, ty * 0.5, 0.02))]
    elif kind == "Sword":
        parts += [part("Breastplate", "ROUNDED_BOX", "Steel", (0, 0.36, 0.03), (tx * 0.92, ty * 0.62, tz * 0.95)),
                  part("Sash", "BOX", "Bandana", (0, 0.3, 0.005), (0.09, 0.72, tz + 0.04), rot=(0, 0, 38))]
    elif kind in ("Thrower", "Barrel"):
        parts += [part("Cloak", "ROUNDED_BOX", "Hood", (0, 0.38, -0.05), (tx + 0.06, ty * 0.75, tz * 0.8)),
                  part("Bandolier", "BOX", "Strap", (0, 0.32, 0.005), (0.07, 0.72, tz + 0.04), rot=(0, 0, -35)),
                  part("Knife1", "BOX", "Steel", (0.06, 0.38, tz / 2 + 0.03), (0.04, 0.14, 0.02), rot=(0, 0, -35)),
                  part("Knife2", "BOX", "Steel", (-0.06, 0.24, tz / 2 + 0.03), (0.04, 0.14, 0.02), rot=(0, 0, -35))]
    elif kind == "Shield":
        parts += [part("Breastplate", "ROUNDED_BOX", "SteelDark", (0, 0.34, 0.04), (tx * 0.95, ty * 0.7, tz * 0.9)),
                  part("Rivet1", "SPHERE", "Steel", (0.15, 0.45, tz / 2 + 0.045), (0.05,) * 3),
                  part("Rivet2", "SPHERE", "Steel", (-0.15, 0.45, tz / 2 + 0.045), (0.05,) * 3)]
    return parts


def sword():
    """The sword in the left (near) hand: blade forward and up; its damage volume is `Hitbox`."""
    return node("Sword", (0, -0.04, 0.02), [
        part("Grip", "CYLINDER", "Strap", (0, -0.02, 0), (0.055, 0.08, 0.055)),
        part("Guard", "ROUNDED_BOX", "Emblem", (0, 0.07, 0), (0.07, 0.05, 0.3)),
        part("Blade", "BOX", "Steel", (0, 0.52, 0), (0.04, 0.86, 0.12)),
        part("Edge", "CONE", "Steel", (0, 1.0, 0), (0.04, 0.14, 0.12)),
        {"name": "Hitbox", "layer": "Ignore Raycast", "transform": {"position": [0, 0.55, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.5, 1.15, 0.7]},
                        {"type": "EnemyAttack", "isAttack": False}]},
    ], rot=(62, 0, 0))


def marker():
    """The spotted marker: a yellow "!" over the head (its node's scale is tweened)."""
    bob = {"type": "Animator", "controller": "Anim/EnemySpotted"}
    return {"name": "Marker", "transform": {"position": [0, 2.45, 0], "scale": [0, 0, 0]},
            "components": [bob], "children": [
                # Local x faces the camera: the yellow stands proud of its dark outline.
                part("BarEdge", "ROUNDED_BOX", "MarkerEdge", (0, 0.15, 0), (0.3, 0.5, 0.3), shadows=False),
                part("Bar", "ROUNDED_BOX", "Marker", (0, 0.15, 0), (0.36, 0.42, 0.21), shadows=False),
                part("DotEdge", "ROUNDED_BOX", "MarkerEdge", (0, -0.23, 0), (0.3, 0.24, 0.3), shadows=False),
                part("Dot", "ROUNDED_BOX", "Marker", (0, -0.23, 0), (0.36, 0.16, 0.21), shadows=False)]}


def model(kind):
    build = BUILDS[kind]
    near_hand = []
    if kind == "Sword":
        near_hand = [sword()]
    elif kind in ("Thrower", "Barrel"):
        near_hand = [node("WeaponAnchor", (0, -0.05, 0.04), [], rot=(0, -90, 90))]
    spine = node("Spine", (0, 0.1, 0), torso(kind, build) + [head(kind), arm("L", build, kind, near_hand),
                                                               arm("R", build, kind, [])])
    tx, _, tz = build["torso"]
    hips = node("Hips", (0, HIP_Y, 0), [part("Pelvis", "ROUNDED_BOX", "Suit", (0, 0, 0), (tx * 0.85, 0.26, tz * 0.9)),
                                         leg("L", build), leg("R", build), spine])
    body = {"name": "Body", "layer": "EnemyDie",
            "components": [{"type": "Rigidbody", "mass": 9, "isKinematic": True, "angularDrag": 0.5,
                            "constraints": ["FREEZE_ROTATION_X", "FREEZE_ROTATION_Y"]},
                           {"type": "CapsuleCollider", "center": [0, 0.95, 0], "radius": 0.3, "height": 1.85}],
            "children": [hips]}
    comps = [{"type": "Animator", "controller": "Anim/EnemyShield" if kind == "Shield" else "Anim/Enemy"},
             {"type": "EnemyAnimationController", "isShield": kind == "Shield"},
             {"type": "RagdollView", "rigidbodies": ["./Body"], "colliders": ["./Body"]}]
    if kind == "Sword":
        comps.append({"type": "EnemySword", "swordCollider": HITBOX_PATH, "attack": HITBOX_PATH})
    # Child 0 the marker, child 1 the figure: the figure is what shrinks away after death.
    return {"name": "Model", "components": comps, "children": [marker(), body]}


HAND_L = "Body/Hips/Spine/ArmL/ElbowL/HandL"
HITBOX_PATH = "./" + HAND_L + "/Sword/Hitbox"


# ---- animation -----------------------------------------------------------------------------------

B = "Body/Hips"
SP = B + "/Spine"
NECK = SP + "/Neck"
AL, AR = SP + "/ArmL", SP + "/ArmR"
EL, ER = AL + "/ElbowL", AR + "/ElbowR"
LL, LR = B + "/LegL", B + "/LegR"
KL, KR = LL + "/KneeL", LR + "/KneeR"
REST_ARM_L, REST_ARM_R, REST_ELBOW = (0, 0, 9), (0, 0, -9), (-18, 0, 0)


def keys(*pairs):
    return [[round(t, 4), *r3(v)] for t, v in pairs]


def clip(length, tracks, events=(), loop=False):
    out = {"length": length, "loop": loop, "tracks": []}
    for path, channels in tracks.items():
        tr = {"path": path}
        for ch, ks in channels.items():
            tr[ch] = keys(*ks)
        out["tracks"].append(tr)
    if events:
        out["events"] = [{"time": t, "function": f} for t, f in events]
    return out


def hips_y(*pairs):
    return [(t, (0, y, 0)) for t, y in pairs]


def clips_humanoid(arm_l_rest=REST_ARM_L, arm_r_rest=REST_ARM_R, elbow_rest=REST_ELBOW):
    c = {}
    c["EnemyIdle1"] = clip(2.0, {
        B: {"position": hips_y((0, HIP_Y), (1.0, HIP_Y - 0.025), (2.0, HIP_Y))},
        SP: {"rotation": [(0, (0, 0, 0)), (1.0, (4, 0, 0)), (2.0, (0, 0, 0))]},
        AL: {"rotation": [(0, arm_l_rest), (1.0, (3, 0, arm_l_rest[2] + 5)), (2.0, arm_l_rest)]},
        AR: {"rotation": [(0, arm_r_rest), (1.0, (3, 0, arm_r_rest[2] - 5)), (2.0, arm_r_rest)]},
    }, [(1.98, "EndIdle")])
    c["EnemyIdle2"] = clip(2.4, {
        NECK: {"rotation": [(0, (0, 0, 0)), (0.5, (0, 40, 0)), (1.0, (0, 40, 0)), (1.6, (0, -40, 0)),
                            (2.0, (0, -40, 0)), (2.4, (0, 0, 0))]},
        SP: {"rotation": [(0, (0, 0, 0)), (0.5, (0, 10, 0)), (1.6, (0, -10, 0)), (2.4, (0, 0, 0))]},
    }, [(2.38, "EndIdle")])
    c["EnemyIdle3"] = clip(2.0, {
        AL: {"rotation": [(0, arm_l_rest), (0.35, (-150, 0, 10)), (0.55, (-165, 0, 10)), (0.75, (-145, 0, 10)),
                          (0.95, (-165, 0, 10)), (1.15, (-145, 0, 10)), (1.5, (-150, 0, 10)), (2.0, arm_l_rest)]},
        EL: {"rotation": [(0, elbow_rest), (0.35, (-50, 0, 0)), (1.5, (-50, 0, 0)), (2.0, elbow_rest)]},
        SP: {"rotation": [(0, (0, 0, 0)), (0.35, (-6, 0, 0)), (1.5, (-6, 0, 0)), (2.0, (0, 0, 0))]},
    }, [(1.98, "EndIdle")])
    c["EnemyIdle4"] = clip(1.6, {
        B: {"position": hips_y((0, HIP_Y), (0.2, HIP_Y - 0.07), (0.4, HIP_Y), (0.6, HIP_Y - 0.07), (0.8, HIP_Y),
                               (1.0, HIP_Y - 0.07), (1.2, HIP_Y), (1.4, HIP_Y - 0.07), (1.6, HIP_Y))},
        LL: {"rotation": [(0, (0, 0, 0)), (0.2, (-14, 0, 0)), (0.4, (0, 0, 0)), (0.6, (-14, 0, 0)), (0.8, (0, 0, 0)),
                          (1.0, (-14, 0, 0)), (1.2, (0, 0, 0)), (1.4, (-14, 0, 0)), (1.6, (0, 0, 0))]},
        LR: {"rotation": [(0, (0, 0, 0)), (0.2, (-14, 0, 0)), (0.4, (0, 0, 0)), (0.6, (-14, 0, 0)), (0.8, (0, 0, 0)),
                          (1.0, (-14, 0, 0)), (1.2, (0, 0, 0)), (1.4, (-14, 0, 0)), (1.6, (0, 0, 0))]},
        KL: {"rotation": [(0, (0, 0, 0)), (0.2, (26, 0, 0)), (0.4, (0, 0, 0)), (0.6, (26, 0, 0)), (0.8, (0, 0, 0)),
                          (1.0, (26, 0, 0)), (1.2, (0, 0, 0)), (1.4, (26, 0, 0)), (1.6, (0, 0, 0))]},
        KR: {"rotation": [(0, (0, 0, 0)), (0.2, (26, 0, 0)), (0.4, (0, 0, 0)), (0.6, (26, 0, 0)), (0.8, (0, 0, 0)),
                          (1.0, (26, 0, 0)), (1.2, (0, 0, 0)), (1.4, (26, 0, 0)), (1.6, (0, 0, 0))]},
        AL: {"rotation": [(0, arm_l_rest), (0.3, (-55, 0, 12)), (1.3, (-55, 0, 12)), (1.6, arm_l_rest)]},
        AR: {"rotation": [(0, arm_r_rest), (0.3, (-45, 0, -12)), (1.3, (-45, 0, -12)), (1.6, arm_r_rest)]},
        EL: {"rotation": [(0, elbow_rest), (0.3, (-105, 0, 0)), (1.3, (-105, 0, 0)), (1.6, elbow_rest)]},
        ER: {"rotation": [(0, elbow_rest), (0.3, (-110, 0, 0)), (1.3, (-110, 0, 0)), (1.6, elbow_rest)]},
    }, [(1.58, "EndIdle")])
    # The sword swing: wind up over the shoulder, the harmful cut from OnAttack to EndAttack.
    c["EnemyAttack1"] = clip(0.9, {
        AL: {"rotation": [(0, arm_l_rest), (0.12, (80, 0, 12)), (0.26, (155, 0, 14)), (0.32, (155, 0, 14)),
                          (0.4, (-160, 0, 10)), (0.5, (-70, 0, 8)), (0.62, (-55, 0, 8)), (0.9, arm_l_rest)]},
        EL: {"rotation": [(0, elbow_rest), (0.26, (-70, 0, 0)), (0.45, (-8, 0, 0)), (0.9, elbow_rest)]},
        SP: {"rotation": [(0, (0, 0, 0)), (0.26, (-12, -15, 0)), (0.46, (26, 10, 0)), (0.62, (22, 8, 0)), (0.9, (0, 0, 0))]},
        B: {"position": [(0, (0, HIP_Y, 0)), (0.26, (0, HIP_Y, -0.06)), (0.46, (0, HIP_Y - 0.08, 0.28)),
                         (0.62, (0, HIP_Y - 0.08, 0.28)), (0.9, (0, HIP_Y, 0))]},
        LL: {"rotation": [(0, (0, 0, 0)), (0.46, (-32, 0, 0)), (0.62, (-32, 0, 0)), (0.9, (0, 0, 0))]},
        KL: {"rotation": [(0, (0, 0, 0)), (0.46, (30, 0, 0)), (0.62, (30, 0, 0)), (0.9, (0, 0, 0))]},
        LR: {"rotation": [(0, (0, 0, 0)), (0.46, (18, 0, 0)), (0.62, (18, 0, 0)), (0.9, (0, 0, 0))]},
    }, [(0.3, "OnAttack"), (0.56, "EndAttack"), (0.88, "OnEndAttack")])
    # The throw: the weapon comes into the hand on the back swing, leaves it at OnThrow.
    c["EnemyAttack2"] = clip(1.0, {
        AL: {"rotation": [(0, arm_l_rest), (0.15, (90, 0, 12)), (0.3, (160, 0, 12)), (0.42, (-160, 0, 10)),
                          (0.55, (-85, 0, 8)), (0.65, (-65, 0, 8)), (1.0, arm_l_rest)]},
        EL: {"rotation": [(0, elbow_rest), (0.3, (-95, 0, 0)), (0.55, (-8, 0, 0)), (1.0, elbow_rest)]},
        SP: {"rotation": [(0, (0, 0, 0)), (0.3, (-14, -22, 0)), (0.55, (22, 16, 0)), (0.7, (18, 10, 0)), (1.0, (0, 0, 0))]},
        LL: {"rotation": [(0, (0, 0, 0)), (0.3, (8, 0, 0)), (0.55, (-26, 0, 0)), (1.0, (0, 0, 0))]},
        KL: {"rotation": [(0, (0, 0, 0)), (0.55, (22, 0, 0)), (1.0, (0, 0, 0))]},
    }, [(0.2, "OnCreate"), (0.55, "OnThrow"), (0.98, "OnEndAttack")])
    c["EnemyFail"] = clip(0.6, {
        AL: {"rotation": [(0, (-160, 0, 30)), (0.3, (-140, 0, 45)), (0.6, (-160, 0, 30))]},
        AR: {"rotation": [(0, (-140, 0, -45)), (0.3, (-160, 0, -30)), (0.6, (-140, 0, -45))]},
        LL: {"rotation": [(0, (-30, 0, 0)), (0.3, (10, 0, 0)), (0.6, (-30, 0, 0))]},
        LR: {"rotation": [(0, (10, 0, 0)), (0.3, (-30, 0, 0)), (0.6, (10, 0, 0))]},
        KL: {"rotation": [(0, (40, 0, 0)), (0.3, (10, 0, 0)), (0.6, (40, 0, 0))]},
        KR: {"rotation": [(0, (10, 0, 0)), (0.3, (40, 0, 0)), (0.6, (10, 0, 0))]},
        NECK: {"rotation": [(0, (-15, 0, 0)), (0.6, (-15, 0, 0))]},
    }, loop=True)
    c["EnemyStandUp"] = clip(0.8, {
        B: {"position": hips_y((0, HIP_Y - 0.4), (0.5, HIP_Y - 0.1), (0.8, HIP_Y))},
        LL: {"rotation": [(0, (-70, 0, 0)), (0.8, (0, 0, 0))]},
        LR: {"rotation": [(0, (-60, 0, 0)), (0.8, (0, 0, 0))]},
        KL: {"rotation": [(0, (110, 0, 0)), (0.8, (0, 0, 0))]},
        KR: {"rotation": [(0, (100, 0, 0)), (0.8, (0, 0, 0))]},
        SP: {"rotation": [(0, (35, 0, 0)), (0.8, (0, 0, 0))]},
        AL: {"rotation": [(0, (-40, 0, 20)), (0.8, arm_l_rest)]},
        AR: {"rotation": [(0, (-40, 0, -20)), (0.8, arm_r_rest)]},
    })
    c["EnemyDie"] = clip(0.7, {
        B: {"position": hips_y((0, HIP_Y), (0.7, HIP_Y - 0.45))},
        SP: {"rotation": [(0, (0, 0, 0)), (0.7, (45, 0, 10))]},
        NECK: {"rotation": [(0, (0, 0, 0)), (0.7, (35, 0, 0))]},
        AL: {"rotation": [(0, arm_l_rest), (0.7, (20, 0, 35))]},
        AR: {"rotation": [(0, arm_r_rest), (0.7, (25, 0, -40))]},
        KL: {"rotation": [(0, (0, 0, 0)), (0.7, (80, 0, 0))]},
        KR: {"rotation": [(0, (0, 0, 0)), (0.7, (70, 0, 0))]},
        LL: {"rotation": [(0, (0, 0, 0)), (0.7, (-45, 0, 0))]},
        LR: {"rotation": [(0, (0, 0, 0)), (0.7, (-40, 0, 0))]},
    })
    return c


# The shield walker holds its shield in front with both hands.
SHIELD_ARM_L, SHIELD_ARM_R, SHIELD_ELBOW = (-62, 0, 6), (-58, 0, -6), (-40, 0, 0)


def clips_shield():
    c = {}

    def walk(sign, length):
        step = 26 * sign
        return clip(length, {
            B: {"position": hips_y((0, HIP_Y), (length / 4, HIP_Y - 0.05), (length / 2, HIP_Y),
                                   (3 * length / 4, HIP_Y - 0.05), (length, HIP_Y))},
            LL: {"rotation": [(0, (-step, 0, 0)), (length / 2, (step, 0, 0)), (length, (-step, 0, 0))]},
            LR: {"rotation": [(0, (step, 0, 0)), (length / 2, (-step, 0, 0)), (length, (step, 0, 0))]},
            KL: {"rotation": [(0, (10, 0, 0)), (length / 4, (40, 0, 0)), (length / 2, (5, 0, 0)), (length, (10, 0, 0))]},
            KR: {"rotation": [(0, (5, 0, 0)), (length / 2, (10, 0, 0)), (3 * length / 4, (40, 0, 0)), (length, (5, 0, 0))]},
            SP: {"rotation": [(0, (6, -4, 0)), (length / 2, (6, 4, 0)), (length, (6, -4, 0))]},
        }, loop=True)
    c["EnemyShieldWalk"] = walk(1, 1.1)
    c["EnemyShieldWalkBack"] = walk(-1, 1.3)
    c["EnemyShield180"] = clip(0.6, {
        B: {"rotation": [(0, (0, 0, 0)), (0.3, (0, 90, 0)), (0.6, (0, 179, 0))]},
    }, [(0.58, "OnShiledBack")])
    return c


def controller(clip_names, default, shield):
    params = [{"name": n, "type": "TRIGGER"} for n in
              ("idle1", "idle2", "idle3", "idle4", "fail", "standup", "die",
               "shield_walk", "shield_walk_back", "shield_180")]
    states = []
    any_state = []

    def state(name, clip_name, transitions=None, loop=None):
        s = {"name": name, "clip": f"Anim/Clips/{clip_name}"}
        if loop is not None:
            s["loop"] = loop
        if transitions:
            s["transitions"] = transitions
        states.append(s)

    def on(trigger, to, duration=0.15):
        any_state.append({"to": to, "duration": duration, "canTransitionToSelf": True,
                          "conditions": [{"parameter": trigger}]})

    back = "shield_walk" if shield else "idle1"
    if shield:
        state("shield_walk", "EnemyShieldWalk")
        state("shield_walk_back", "EnemyShieldWalkBack")
        state("shield_180", "EnemyShield180")
        on("shield_walk", "shield_walk", 0.1)
        on("shield_walk_back", "shield_walk_back", 0.1)
        on("shield_180", "shield_180", 0.1)
    for n in (1, 2, 3, 4):
        state(f"idle{n}", f"EnemyIdle{n}")
        on(f"idle{n}", f"idle{n}", 0.25)
    state("attack1", "EnemyAttack1")
    state("attack2", "EnemyAttack2")
    state("fail", "EnemyFail")
    state("standup", "EnemyStandUp",
          [{"to": back, "hasExitTime": True, "exitTime": 1.0, "duration": 0.15}])
    state("die", "EnemyDie")
    on("fail", "fail", 0.12)
    on("standup", "standup", 0.1)
    on("die", "die", 0.08)
    return {"parameters": params, "defaultState": default, "states": states, "anyState": any_state}


def animations():
    hum = clips_humanoid()
    for name, c in hum.items():
        write(f"Anim/Clips/{name}.json", c)
    # The shield walker's arms hold the shield: the same skeleton, other arm rests.
    sh = clips_humanoid(SHIELD_ARM_L, SHIELD_ARM_R, SHIELD_ELBOW)
    for name in ("EnemyFail", "EnemyStandUp", "EnemyDie"):
        write(f"Anim/Clips/{name.replace('Enemy', 'EnemyShield')}.json", sh[name])
    for name, c in clips_shield().items():
        write(f"Anim/Clips/{name}.json", c)
    write("Anim/Enemy.json", controller(hum, "idle1", False))
    ctrl = controller(hum, "shield_walk", True)
    for s in ctrl["states"]:
        if s["name"] in ("fail", "standup", "die"):
            s["clip"] = s["clip"].replace("Clips/Enemy", "Clips/EnemyShield")
    write("Anim/EnemyShield.json", ctrl)
    write("Anim/EnemySpotted.json", {
        "states": [{"name": "Bob", "clip": {"length": 0.8, "loop": True, "tracks": [
            {"path": "Bar", "position": keys((0, (0, 0.15, 0)), (0.4, (0, 0.2, 0)), (0.8, (0, 0.15, 0)))},
            {"path": "Dot", "position": keys((0, (0, -0.23, 0)), (0.4, (0, -0.18, 0)), (0.8, (0, -0.23, 0)))}]}}]})


# ---- level prefabs ---------------------------------------------------------------------------------

KINDS = {
    # kind: (ENEMY_TYPE, enemyType (death material), controller component)
    "Unarmed": ("NO_WEAPON", 0),
    "Sword": ("SWORD", 1),
    "Thrower": ("DYNAMIC", 2),
    "Shield": ("SHIELD", 3),
    "Barrel": ("BOX", 4),
}


def enemy_prefab(kind):
    enemy_kind, die = KINDS[kind]
    name = f"Enemy{kind}"
    see = {"name": "See", "layer": "Ignore Raycast", "transform": {"position": [0, 1.0, 0]},
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.5, 3.0, 7.0]},
                          {"type": "EnemySee", "enemy": ".."}]}
    controller_fields = {
        "seeCollider": "./See", "kind": enemy_kind, "animController": "./Model",
        "animSpotted": "./Model/Marker", "mesh": "./Model/Body/Hips/Spine/Torso", "enemyType": die,
    }
    model_instance = {"prefab": "Enemy/Thrower" if kind == "Barrel" else f"Enemy/{kind}", "name": "Model"}
    children = [model_instance, see]
    # Enemies stand their ground: a fast hero overlapping the capsule must not shove it aside.
    body = {"type": "Rigidbody", "mass": 60, "constraints": ["FREEZE_POSITION_X", "FREEZE_POSITION_Z", "FREEZE_ROTATION"]}
    if kind == "Sword":
        controller_fields["weapon"] = "./Model/" + HAND_L + "/Sword"
        model_instance["overrides"] = {HAND_L + "/Sword/Hitbox": {"components": {"EnemyAttack": {"enemy": name}}}}
        comp = dict(type="EnemyController", **controller_fields)
    elif kind in ("Thrower", "Barrel"):
        model_instance["components"] = [{"type": "FlyWeaponContoller", "enemy": ".."}]
        comp = dict(type="ThrowEnemy", **controller_fields, contentWeapon="./Model/" + HAND_L + "/WeaponAnchor",
                    weaponController="./Model", weaponPool="DYNAMIC")
        if kind == "Barrel":
            comp.update(isHasBarriel=True, barriel="./Barrel", weaponPool="AXE")
            body["useGravity"] = False
            children.append(barrel(name))
    elif kind == "Shield":
        body.update(isKinematic=True, useGravity=False)
        comp = dict(type="ShieldEnemy", **controller_fields, shield="./Shield",
                    leftLimit="./LeftLimit", rightLimit="./RightLimit")
        children += [shield(), {"name": "LeftLimit", "transform": {"position": [0, 0, -2]}},
                     {"name": "RightLimit", "transform": {"position": [0, 0, 2]}}]
    else:
        comp = dict(type="EnemyController", **controller_fields)
    return {"name": name, "tag": "Enemy", "layer": "Enemy", "transform": {"rotation": [0, 90, 0]},
            "components": [body, {"type": "CapsuleCollider", "center": [0, 0.95, 0], "radius": 0.38, "height": 1.9},
                           comp],
            "children": children}


def shield():
    hx, hy, hz = 0.44, 0.72, 0.06
    points = [[sx * hx, sy * hy, sz * hz] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    return {"name": "Shield", "tag": "Shield", "layer": "Enemy", "transform": {"position": [0, 1.0, 0.62]},
            "components": [{"type": "MeshCollider", "isTrigger": True, "points": points},
                           {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, -0.05], "size": [1.0, 1.6, 0.5]}],
            "children": [
                part("Plate", "ROUNDED_BOX", "SteelDark", (0, 0, 0), (0.88, 1.44, 0.12)),
                part("Rim", "ROUNDED_BOX", "Steel", (0, 0, -0.01), (0.96, 1.52, 0.08)),
                part("Boss", "SPHERE", "Steel", (0, 0.1, 0.07), (0.26, 0.26, 0.12)),
                part("EmblemV", "BOX", "Emblem", (0, -0.18, 0.065), (0.1, 0.5, 0.02)),
                part("EmblemH", "BOX", "Emblem", (0, 0.1, 0.066), (0.6, 0.1, 0.02)),
            ]}


def barrel(owner):
    staves = []
    for i in range(8):
        a = i * math.pi / 4
        staves.append({"name": f"Stave{i}", "layer": "TransparentFX",
                       "transform": {"position": r3((0.36 * math.sin(a), 0.5, 0.36 * math.cos(a))),
                                     "rotation": r3((0, math.degrees(a), 0)),
                                     "scale": [0.26, 0.95, 0.06]},
                       "components": [{"type": "Rigidbody", "mass": 0.5, "isKinematic": True},
                                      {"type": "BoxCollider"},
                                      {"type": "MeshRenderer", "mesh": "BOX", "material": mat("Wood" if i % 2 else "WoodDark")}]})
    armor = {"name": "Armor", "children": [
        part("Staves", "CYLINDER", "Wood", (0, 0.5, 0), (0.82, 0.48, 0.82)),
        part("BandTop", "CYLINDER", "Iron", (0, 0.86, 0), (0.85, 0.035, 0.85)),
        part("BandMid", "CYLINDER", "Iron", (0, 0.5, 0), (0.86, 0.035, 0.86)),
        part("BandLow", "CYLINDER", "Iron", (0, 0.14, 0), (0.85, 0.035, 0.85)),
        part("Rim", "CYLINDER", "WoodDark", (0, 0.97, 0), (0.78, 0.02, 0.78)),
    ]}
    return {"name": "Barrel", "tag": "Barriel", "layer": "Enemy",
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.55, 0], "size": [1.0, 1.1, 1.0]},
                           {"type": "EnemyBarriel", "enemy": "..", "armor": "./Armor", "content": "./Pieces"}],
            "children": [armor, {"name": "Pieces", "active": False, "children": staves}]}


# ---- effects -------------------------------------------------------------------------------------

def particles(name, material, **fields):
    ps = {"type": "ParticleSystem", "material": material, "castShadows": False, "receiveShadows": False,
          "loop": False, "playOnAwake": True, "rateOverTime": 0, "simulationSpace": "WORLD"}
    ps.update(fields)
    return {"name": name, "components": [ps]}


def effects():
    blood = {"name": "FxBlood", "layer": "TransparentFX", "components": [{"type": "AutoDestroy", "time": 1.0}], "children": [
        dict(particles("Splash", "Material/Fx/Blood", duration=0.6, burstCount=26, startLifetime=[0.35, 0.7],
                       startSpeed=[2.5, 6.0], startSize=[0.12, 0.3], startColor=[0.75, 0.02, 0.04, 1.0],
                       colorOverLifetimeEnd=[0.5, 0.0, 0.0, 0.0], sizeOverLifetimeEnd=0.5, gravityModifier=1.6,
                       shape={"type": "CONE", "radius": 0.15, "angle": 40}, maxParticles=40),
             transform={"rotation": [0, 90, 0]}),
        particles("Mist", "Material/Fx/Blood", duration=0.4, burstCount=8, startLifetime=[0.25, 0.45],
                  startSpeed=[0.5, 1.5], startSize=[0.35, 0.6], startColor=[0.6, 0.02, 0.03, 0.8],
                  colorOverLifetimeEnd=[1, 1, 1, 0], sizeOverLifetimeEnd=1.6,
                  shape={"type": "SPHERE", "radius": 0.2}, maxParticles=12),
    ]}
    hit = {"name": "FxHit", "layer": "TransparentFX", "components": [{"type": "AutoDestroy", "time": 0.6}], "children": [
        particles("Flash", "Material/Fx/Hit", duration=0.25, burstCount=1, startLifetime=0.14, startSpeed=0,
                  startSize=1.6, colorOverLifetimeEnd=[1, 1, 1, 0], sizeOverLifetimeEnd=1.8,
                  shape={"type": "SPHERE", "radius": 0.01}, maxParticles=2),
        particles("Sparks", "Material/Fx/Hit", duration=0.4, burstCount=14, startLifetime=[0.15, 0.3],
                  startSpeed=[5, 9], startSize=[0.07, 0.14], startColor=[1.0, 0.9, 0.5, 1.0],
                  colorOverLifetimeEnd=[1, 0.5, 0.1, 0], sizeOverLifetimeEnd=0.3,
                  shape={"type": "SPHERE", "radius": 0.1}, maxParticles=20),
    ]}
    explosion = {"name": "Explosion", "layer": "EnemyAttack",
                 "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                                {"type": "SphereCollider", "isTrigger": True, "radius": 1.1},
                                {"type": "ExplosionView", "_collider": ".",
                                 "particles": ["./Fire", "./Smoke", "./Sparks"]}],
                 "children": [
                     particles("Fire", "Material/Fx/Fire", playOnAwake=False, duration=0.5, burstCount=22,
                               startLifetime=[0.25, 0.5], startSpeed=[1.5, 4.5], startSize=[0.6, 1.2],
                               startColor=[1.0, 0.75, 0.2, 1.0], colorOverLifetimeEnd=[0.9, 0.15, 0.02, 0.0],
                               sizeOverLifetimeEnd=1.6, shape={"type": "SPHERE", "radius": 0.35}, maxParticles=30),
                     particles("Smoke", "Material/Fx/Smoke", playOnAwake=False, duration=0.6, burstCount=10,
                               startLifetime=[0.45, 0.6], startSpeed=[0.6, 1.6], startSize=[0.8, 1.3],
                               colorOverLifetimeStart=[1, 1, 1, 0.85], colorOverLifetimeEnd=[1, 1, 1, 0.0],
                               sizeOverLifetimeEnd=2.0, gravityModifier=-0.3,
                               shape={"type": "SPHERE", "radius": 0.5}, maxParticles=14),
                     particles("Sparks", "Material/Fx/Hit", playOnAwake=False, duration=0.4, burstCount=18,
                               startLifetime=[0.2, 0.4], startSpeed=[6, 10], startSize=[0.08, 0.16],
                               startColor=[1.0, 0.85, 0.4, 1.0], colorOverLifetimeEnd=[1, 0.4, 0.0, 0.0],
                               gravityModifier=1.0, shape={"type": "SPHERE", "radius": 0.2}, maxParticles=24),
                 ]}
    write("Prefabs/Fx/Blood.json", blood)
    write("Prefabs/Fx/Hit.json", hit)
    write("Prefabs/Fx/Explosion.json", explosion)


def showcase():
    """Enemy/Showcase: every kind in one room for screenshots (lumora --script with place_level)."""
    z = -6.9

    def at(kind, name, x, y, left=False, **overrides):
        o = {"prefab": f"Prefabs/Enemies/{kind}", "name": name,
             "transform": {"position": [x, y, z]}}
        if left:
            o["transform"]["scale"] = [1, 1, -1]
        if overrides:
            o["overrides"] = overrides
        return o
    # The ledge row sees the hero below it.
    tall_sight = {"See": {"components": {"BoxCollider": {"size": [1.5, 9.0, 9.0], "center": [0, -2.5, 0]}}}}
    box = lambda name, pos, scale, material, tag=None: {
        "name": name, **({"tag": tag} if tag else {}), "transform": {"position": pos, "scale": scale},
        "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "BOX",
                                                 "material": f"Material/World/{material}"}]}
    return {
        "name": "Showcase",
        "components": [{"type": "MapView", "_player": "Showcase/Hero", "bg": "Showcase/Background",
                        "_cameraAnchorMinTrans": "Showcase/CameraAnchors/Min",
                        "_cameraAnchorBottomTrans": "Showcase/CameraAnchors/Bottom",
                        "_cameraAnchorTopTrans": "Showcase/CameraAnchors/Top",
                        "isTutorial": False, "isPVP": False}],
        "children": [
            box("Floor", [0, -0.5, z], [16, 1, 4], "GrassSide", "Ground"),
            box("Ledge", [0, 3.75, z], [7.6, 0.5, 3], "Wood", "Ground"),
            {"name": "Hero", "tag": "Player", "layer": "Player", "transform": {"position": [-0.2, 0.8, z]},
             "components": [{"type": "Rigidbody", "useGravity": False,
                             "constraints": ["FREEZE_POSITION_Z", "FREEZE_ROTATION"]},
                            {"type": "CapsuleCollider", "radius": 0.35, "height": 1.6},
                            {"type": "PlayerController"}],
             "children": [{"name": "Model", "transform": {"position": [0, 0.2, 0], "scale": [0.5, 0.5, 0.5]},
                           "components": [{"type": "MeshRenderer", "mesh": "CAPSULE",
                                           "material": "Material/World/Hero"}]}]},
            {"name": "Enemies", "children": [
                at("Sword", "Sword", -1.9, 0),
                at("Shield", "Shield", 2.3, 0, left=True,
                   LeftLimit={"transform": {"position": [0, 0, -0.4]}},
                   RightLimit={"transform": {"position": [0, 0, 0.6]}}),
                at("Unarmed", "Unarmed", -2.5, 4.0),
                at("Thrower", "Thrower", 0.0, 4.0, **tall_sight),
                at("Barrel", "Barrel", 2.4, 4.0, left=True, **tall_sight),
            ]},
            {"name": "Background", "transform": {"position": [0, -4.5, 6], "scale": [80, 40, 1]},
             "components": [{"type": "MeshRenderer", "mesh": "QUAD", "material": "Material/World/Meadow"}]},
            {"name": "CameraAnchors", "children": [
                {"name": "Min", "transform": {"position": [0, 0, 0]}},
                {"name": "Bottom", "transform": {"position": [0, 2, 0]}},
                {"name": "Top", "transform": {"position": [0, 8, 0]}}]},
        ]}


def main():
    materials()
    animations()
    for kind in KINDS:
        if kind != "Barrel":  # the barrel carrier is a thrower in a barrel
            write(f"Enemy/{kind}.json", model(kind))
        write(f"Prefabs/Enemies/{kind}.json", enemy_prefab(kind))
    effects()
    write("Enemy/Showcase.json", showcase())
    return 0


if __name__ == "__main__":
    sys.exit(main())
