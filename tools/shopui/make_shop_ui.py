#!/usr/bin/env python3
"""Writes the shop's and the unlock screen's content: the two UI prefabs
(content/Prefabs/UI/Shop.json, UnlockAva.json), their sprite descriptions and small PNG icons
under content/Img/Shop/, the preview's render texture and the stage materials
(content/Material/Shop/). Re-run it after changing the layout here:

    tools/shopui/make_shop_ui.py

Layouts are in reference units (1080 wide; 1440 .. 2520 tall from 3:4 tablets to 9:21
phones): the top bar hangs from the top edge, the grid, tabs and buttons stand on the bottom
edge, and the 3D preview takes what is left between them.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def lin(hex_rgb, alpha=1.0):
    """An sRGB colour "#rrggbb" as the linear RGBA the content uses."""
    out = []
    for i in (1, 3, 5):
        c = int(hex_rgb[i:i + 2], 16) / 255.0
        c = c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
        out.append(round(c, 4))
    return out + [alpha]


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---- PNG icons, drawn with 4x4 supersampling ---------------------------------------------

def write_png(rel, w, h, shade):
    """shade(x, y) -> (r, g, b, a) in 0..1 sRGB for pixel centres in 0..w, 0..h (y down)."""
    rows = []
    n = 4
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = shade(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (n * n)
            if a > 0:
                px = [acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a]
            else:
                px = [0, 0, 0, 0]
            row += bytes(max(0, min(255, int(round(v * 255)))) for v in px)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def rounded_box(px, py, x0, y0, x1, y1, r):
    qx = max(x0 + r - px, 0, px - (x1 - r))
    qy = max(y0 + r - py, 0, py - (y1 - r))
    return math.hypot(qx, qy) <= r


def lock_icon(x, y):
    # A golden padlock on 128 x 128: the shackle, the body and a keyhole.
    gold_top, gold_bottom, edge = (1.0, 0.86, 0.3), (0.96, 0.56, 0.1), (0.45, 0.22, 0.05)
    d = math.hypot(x - 64, y - 52)
    body = rounded_box(x, y, 22, 54, 106, 118, 16)
    body_edge = rounded_box(x, y, 16, 48, 112, 124, 21)
    shackle = y <= 60 and 24 <= d <= 40
    shackle_edge = y <= 62 and 18 <= d <= 46
    hole = math.hypot(x - 64, y - 78) <= 9 or (abs(x - 64) <= 4.5 and 78 <= y <= 100)
    if body and not hole:
        t = (y - 54) / 64
        return tuple(a + (b - a) * t for a, b in zip(gold_top, gold_bottom)) + (1.0,)
    if shackle and not body_edge:
        return (0.93, 0.93, 0.98, 1.0)
    if body_edge or shackle_edge or (body and hole):
        return edge + (1.0,)
    return (0, 0, 0, 0)


def play_icon(x, y):
    # A white play triangle in a rounded screen, for "watch an ad", 128 x 128.
    inside = rounded_box(x, y, 8, 20, 120, 108, 22)
    # Triangle with corners (50, 40), (50, 88), (90, 64).
    tri = x >= 50 and abs(y - 64) <= (90 - x) * 0.6
    if inside and tri:
        return (1.0, 0.36, 0.55, 1.0)
    if inside:
        return (1.0, 1.0, 1.0, 1.0)
    return (0, 0, 0, 0)


def rays_icon(x, y):
    # Soft light rays around the centre of a 512 x 512 square.
    dx, dy = x - 256, y - 256
    r = math.hypot(dx, dy) / 256
    if r > 1:
        return (0, 0, 0, 0)
    a = math.atan2(dy, dx)
    ray = 0.5 + 0.5 * math.cos(a * 12)
    ray = max(0.0, (ray - 0.35) / 0.65)
    fade = (1 - r) ** 1.2
    glow = max(0.0, 1 - r * 1.6) ** 2
    alpha = min(1.0, ray * fade * 0.85 + glow * 0.9)
    return (1.0, 0.97, 0.85, alpha)


def sparkle_icon(x, y):
    # A four-pointed star, 64 x 64.
    dx, dy = abs(x - 32) / 30, abs(y - 32) / 30
    inside = (dx ** 0.5 + dy ** 0.5) <= 1.0
    return (1.0, 1.0, 1.0, 1.0) if inside else (0, 0, 0, 0)


# ---- widgets -----------------------------------------------------------------------------

def rt(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def stretch(inset=0):
    return rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-2 * inset, -2 * inset])


def image(color, sprite=None, sliced=None, raycast=False, aspect=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "SLICED"
        c["border"] = sliced
    if aspect:
        c["preserveAspect"] = True
    return c


def text(value, size, color=None, align="MIDDLE_CENTER", outline=None, fit=False):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color or [1, 1, 1, 1],
         "raycastTarget": False}
    if outline:
        c["outline"] = True
        c["outlineColor"] = outline[0]
        c["outlineWidth"] = outline[1]
    if fit:
        c["bestFit"] = True
        c["bestFitMinSize"] = max(10, size // 2)
        c["bestFitMaxSize"] = size
    return c


def obj(name, components=None, children=None, active=True, transform=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, value, size, rect=None, **kw):
    return obj(name, [rect or stretch(), text(value, size, **kw)])


SHADOW = [[0, 0, 0, 0.28], 4]
DARK = lin("#1d1247")
BUTTON_BORDER = [40, 56, 40, 44]

# ---- sprites -----------------------------------------------------------------------------


def sprites():
    write_json("Img/Shop/Bg.json", {"shape": "roundedRect", "size": [32, 256], "radius": 0,
                                    "colorTop": lin("#4fb8ff"), "colorBottom": lin("#7a4dff")})
    write_json("Img/Shop/Card.json", {"shape": "roundedRect", "size": [128, 144], "radius": 40,
                                      "colorTop": [1, 1, 1, 1], "colorBottom": lin("#e4defa"),
                                      "lip": 12, "lipColor": lin("#a99be0")})
    write_json("Img/Shop/CardSelected.json", {"shape": "roundedRect", "size": [128, 144], "radius": 40,
                                              "colorTop": lin("#fff27a"), "colorBottom": lin("#ffb92e"),
                                              "lip": 12, "lipColor": lin("#e07b00")})
    write_json("Img/Shop/Frame.json", {"shape": "roundedRect", "size": [128, 128], "radius": 46,
                                       "colorTop": [1, 1, 1, 0], "colorBottom": [1, 1, 1, 0],
                                       "outlineWidth": 12, "outlineColor": [1, 1, 1, 1]})
    write_json("Img/Shop/ViewFrame.json", {"shape": "roundedRect", "size": [64, 64], "radius": 10,
                                           "colorTop": [1, 1, 1, 0], "colorBottom": [1, 1, 1, 0],
                                           "outlineWidth": 10, "outlineColor": [1, 1, 1, 1]})
    write_json("Img/Shop/Glow.json", {"shape": "roundedRect", "size": [160, 160], "radius": 64, "feather": 24})
    write_json("Img/Shop/Stage.json", {"shape": "roundedRect", "size": [128, 128], "radius": 56,
                                       "colorTop": lin("#ffffff", 0.38), "colorBottom": lin("#ffffff", 0.12),
                                       "outlineWidth": 6, "outlineColor": lin("#ffffff", 0.7)})
    write_json("Img/Shop/Tab.json", {"shape": "roundedRect", "size": [128, 128], "radius": 44,
                                     "colorTop": [1, 1, 1, 1], "colorBottom": lin("#d9d9d9"),
                                     "lip": 10, "lipColor": lin("#6b6b6b")})
    write_png("Img/Shop/Lock.png", 128, 128, lock_icon)
    write_png("Img/Shop/Play.png", 128, 128, play_icon)
    write_png("Img/Shop/Rays.png", 512, 512, rays_icon)
    write_png("Img/Shop/Sparkle.png", 64, 64, sparkle_icon)
    # The preview's picture: the stage camera draws into it, a RawImage shows it.
    write_json("Img/Shop/PreviewTexture.json", {"width": 768, "height": 768, "depth": 24, "format": "ARGB32"})


def materials():
    def lit(color):
        return {"shader": "Lumora/Lit", "renderQueue": 2000, "colors": {"_Color": color}}

    write_json("Material/Shop/Podium.json", lit(lin("#ffe6a8")))
    write_json("Material/Shop/PodiumRim.json", lit(lin("#ff7ab8")))
    write_json("Material/Shop/Floor.json", lit(lin("#b9a6ff")))
    write_json("Material/Shop/Backdrop.json", {"shader": "Lumora/Unlit", "renderQueue": 2000,
                                               "colors": {"_Color": lin("#8fd3ff")}})
    write_json("Material/Shop/Shadow.json", {"shader": "Lumora/Unlit", "renderQueue": 3000,
                                             "colors": {"_Color": [0.05, 0.02, 0.15, 0.35]}})


# ---- the shop ----------------------------------------------------------------------------

TABS = [("TabCommon", "COMMON", "#29d17d", "#0f8f4f"), ("TabRare", "RARE", "#3aa0ff", "#1b5fc4"),
        ("TabEpic", "EPIC", "#ffa51f", "#c45a00")]


def tab(index, name, caption, face, dark):
    x = (index - 1) * 340
    return obj(name, [
        rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [x, 0], [320, 124]),
        image(lin("#ffffff", 0.35), "Img/Shop/Tab", sliced=[44, 54, 44, 44], raycast=True),
        {"type": "Toggle", "isOn": index == 0, "group": "Shop/Tabs",
         "onValueChanged": [{"target": "Shop", "handler": "ShopScreen.ChangeTab"}]},
    ], [
        obj("Selected", [stretch(), image(lin(face), "Img/Shop/Tab", sliced=[44, 54, 44, 44])], active=index == 0),
        label("Label", caption, 52, rect=rt([0, 0], [1, 1], [0.5, 0.5], [0, 4], [-20, -10]),
              outline=[lin(dark, 0.9), 4]),
    ])


def cell():
    path = "Shop/Grid/Items/Item"
    return obj("Item", [
        rt([0.5, 1], [0.5, 1], [0.5, 1], [0, 0], [300, 290]),
        image([1, 1, 1, 1], "Img/Shop/Card", sliced=[40, 52, 40, 40], raycast=True),
        {"type": "Toggle", "isOn": False, "group": "Shop/Grid/Items",
         "onValueChanged": [{"target": path, "handler": "ItemShopView.OnToggleChangeValue"}]},
        {"type": "ItemShopView", "ava": path + "/Ava", "lbNumbAds": path + "/AdsUnlock/Label",
         "lbLevelUnlock": path + "/LevelUnlock/Label", "contentLevelUnlock": path + "/LevelUnlock",
         "contentAdsUnlock": path + "/AdsUnlock", "bgSelect": path + "/BgSelect", "toggle": path,
         "iconSecret": path + "/Lock", "contentSelect": path + "/SelectSpot", "shop": "Shop"},
    ], [
        obj("BgSelect", [stretch(), image([1, 1, 1, 1], "Img/Shop/CardSelected", sliced=[40, 52, 40, 40])],
            active=False),
        obj("Ava", [rt([0.5, 1], [0.5, 1], [0.5, 1], [0, -14], [236, 236]),
                    image([1, 1, 1, 1], "Img/IconSkin/Char_1", aspect=True)]),
        obj("LevelUnlock", [rt([0.5, 0], [0.5, 0], [0.5, 0], [0, 22], [220, 64]),
                            image(DARK[:3] + [0.82], "Img/UI/Pill")],
            [label("Label", "LEVEL 1", 38)], active=False),
        obj("AdsUnlock", [rt([0.5, 0], [0.5, 0], [0.5, 0], [0, 22], [200, 68]),
                          image(lin("#ff3d7f"), "Img/UI/Pill")], [
            obj("Icon", [rt([0, 0.5], [0, 0.5], [0, 0.5], [10, 0], [60, 60]),
                         image([1, 1, 1, 1], "Img/Shop/Play", aspect=True)]),
            label("Label", "0/1", 40, rect=rt([0, 0], [1, 1], [0.5, 0.5], [30, 0], [-70, 0]),
                  outline=[lin("#7a0030", 0.8), 3]),
        ], active=False),
        obj("Lock", [rt([1, 1], [1, 1], [0.5, 0.5], [-46, -46], [84, 84]),
                     image([1, 1, 1, 1], "Img/Shop/Lock", aspect=True)], active=False),
        obj("SelectSpot", [stretch()]),
    ], active=False)


def unlock_button(name, handler, face, lip_dark, x, icon, top, bottom):
    return obj(name, [
        rt([0.5, 0], [0.5, 0], [0.5, 0], [x, 40], [470, 176]),
        image(lin(face), "Img/UI/Button", sliced=BUTTON_BORDER, raycast=True),
        {"type": "Button", "onClick": [{"target": "Shop", "handler": handler}]},
    ], [
        obj("Icon", [rt([0, 0.5], [0, 0.5], [0, 0.5], [30, 6], [104, 104]), image([1, 1, 1, 1], icon, aspect=True)]),
        label("Caption", top, 40, rect=rt([0, 0.5], [1, 0.5], [0.5, 0], [60, 10], [-160, 56]),
              color=lin("#ffffff", 0.9), outline=[lin(lip_dark, 0.8), 3]),
        label("Label", bottom, 70, rect=rt([0, 0.5], [1, 0.5], [0.5, 1], [60, 14], [-160, 80]),
              outline=[lin(lip_dark, 0.9), 4]),
    ])


def shop():
    stage_pos = [400, -400, 0]
    stage = obj("Stage", transform={"position": stage_pos}, children=[
        obj("PreviewCamera", [{"type": "Camera", "fieldOfView": 25, "backgroundColor": lin("#8fd3ff"),
                               "clearFlags": "SOLID_COLOR", "targetTexture": "Img/Shop/PreviewTexture",
                               "depth": -2, "farClipPlane": 40, "nearClipPlane": 0.3}],
            transform={"position": [0, 1.45, -7.2], "rotation": [6, 0, 0]}),
        obj("Backdrop", [{"type": "MeshRenderer", "mesh": "QUAD", "material": "Material/Shop/Backdrop",
                          "castShadows": False, "receiveShadows": False}],
            transform={"position": [0, 3, 6], "rotation": [0, 180, 0], "scale": [30, 20, 1]}),
        obj("Floor", [{"type": "MeshRenderer", "mesh": "CYLINDER", "material": "Material/Shop/Floor"}],
            transform={"position": [0, -0.55, 0], "scale": [9, 0.4, 9]}),
        obj("PodiumRim", [{"type": "MeshRenderer", "mesh": "CYLINDER", "material": "Material/Shop/PodiumRim"}],
            transform={"position": [0, -0.22, 0], "scale": [2.9, 0.12, 2.9]}),
        obj("Podium", [{"type": "MeshRenderer", "mesh": "CYLINDER", "material": "Material/Shop/Podium"}],
            transform={"position": [0, -0.1, 0], "scale": [2.6, 0.1, 2.6]}),
        obj("ShadowShop", [{"type": "MeshRenderer", "mesh": "CYLINDER", "material": "Material/Shop/Shadow",
                            "castShadows": False, "receiveShadows": False},
                           {"type": "ShadowShop"}],
            transform={"position": [0, 0.01, 0], "scale": [1.3, 0.005, 1.0]}),
        obj("CharacterContent", transform={"rotation": [0, 20, 0]}),
    ])

    top_bar = obj("TopBar", [rt([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 190])], [
        obj("BtnClose", [rt([0, 0.5], [0, 0.5], [0, 0.5], [36, -10], [140, 140]),
                         image(lin("#ff4d6d"), "Img/UI/Button", sliced=BUTTON_BORDER, raycast=True),
                         # Leaving the shop is also a moment for an interstitial (the pacing rules decide).
                         {"type": "Button", "onClick": [{"target": "Shop", "handler": "ShopScreen.ClickClose"},
                                                        {"target": "Shop", "handler": "ShopScreen.ClickShowAdsInter"}]}],
            [label("Label", "X", 76, rect=rt([0, 0], [1, 1], [0.5, 0.5], [0, 6], [0, 0]),
                   outline=[lin("#8a0020", 0.8), 4])]),
        label("Title", "SHOP", 100, rect=rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [-60, -8], [400, 150]),
              outline=[DARK[:3] + [0.55], 8]),
        obj("Coins", [rt([1, 0.5], [1, 0.5], [1, 0.5], [-36, -10], [270, 100]),
                      image(DARK[:3] + [0.55], "Img/UI/Pill")], [
            obj("Icon", [rt([0, 0.5], [0, 0.5], [0.5, 0.5], [14, 0], [112, 112]), image([1, 1, 1, 1], "Img/UI/Coin")]),
            label("Amount", "0", 60, rect=rt([0, 0], [1, 1], [0.5, 0.5], [36, 2], [-92, 0]), fit=True),
        ]),
    ])

    # Between the top bar and the tabs: the stage seen through the preview camera.
    preview_area = obj("PreviewArea", [rt([0, 0], [1, 1], [0.5, 0.5], [0, (1000 - 200) / 2], [-60, -(1000 + 200)])], [
        obj("View", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [820, 820])], [
            obj("Glow", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [960, 960]),
                         image(lin("#ffffff", 0.45), "Img/Shop/Glow")]),
            obj("Picture", [stretch(), {"type": "RawImage", "texture": "Img/Shop/PreviewTexture", "raycastTarget": False}]),
            obj("Border", [stretch(), image([1, 1, 1, 0.95], "Img/Shop/ViewFrame", sliced=[24, 24, 24, 24])]),
            obj("SparkleA", [rt([0, 1], [0, 1], [0.5, 0.5], [40, -40], [80, 80]),
                             image(lin("#fff6b0"), "Img/Shop/Sparkle", aspect=True)]),
            obj("SparkleB", [rt([1, 0], [1, 0], [0.5, 0.5], [-50, 70], [56, 56]),
                             image(lin("#ffffff"), "Img/Shop/Sparkle", aspect=True)]),
        ]),
    ])

    tabs = obj("Tabs", [rt([0.5, 0], [0.5, 0], [0.5, 0], [0, 868], [1020, 124]),
                        {"type": "ToggleGroup", "allowSwitchOff": False}],
               [tab(i, *t) for i, t in enumerate(TABS)])

    grid = obj("Grid", [rt([0.5, 0], [0.5, 0], [0.5, 0], [0, 236], [1040, 620]),
                        image(DARK[:3] + [0.22], "Img/Shop/Stage", sliced=[56, 56, 56, 56])], [
        obj("Items", [rt([0.5, 1], [0.5, 1], [0.5, 1], [0, -8], [1000, 604]),
                      {"type": "ToggleGroup", "allowSwitchOff": True}], [cell()]),
    ])

    note = obj("NoteEpic", [rt([0.5, 0], [0.5, 0], [0.5, 0], [0, 48], [980, 160]),
                            image(DARK[:3] + [0.6], "Img/UI/Pill")], [
        obj("Icon", [rt([0, 0.5], [0, 0.5], [0.5, 0.5], [90, 0], [110, 110]),
                     image(lin("#ffd84a"), "Img/Shop/Sparkle", aspect=True)]),
        label("Label", "Collect 10 Christmas stars to unlock an epic skin!", 44,
              rect=rt([0, 0], [1, 1], [0.5, 0.5], [60, 0], [-220, -30]), fit=True),
    ], active=False)

    frame = obj("ImgSelect", [stretch(-14), image(lin("#fff35c"), "Img/Shop/Frame", sliced=[46, 46, 46, 46])],
                active=False)
    blocker = obj("InputBlocker", [stretch(), image([0, 0, 0, 0], raycast=True)], active=False)

    return obj("Shop", [
        stretch(),
        image([1, 1, 1, 1], "Img/Shop/Bg", raycast=True),
        {"type": "ShopScreen", "itemView": "Shop/Grid/Items/Item", "listItem": [],
         "characterContent": "Shop/Stage/CharacterContent", "imgSelect": "Shop/ImgSelect",
         "btnUnlockByAds": "Shop/BtnUnlockByAds", "btnUnlockByMoney": "Shop/BtnUnlockByMoney",
         "noteEpic": "Shop/NoteEpic", "toggleCommon": "Shop/Tabs/TabCommon", "toggleRare": "Shop/Tabs/TabRare",
         "toggleEpic": "Shop/Tabs/TabEpic", "group": "Shop/Grid/Items", "shadowShop": "Shop/Stage/ShadowShop",
         "inputBlocker": "Shop/InputBlocker", "lbMoney": "Shop/TopBar/Coins/Amount",
         "tabSelected": ["Shop/Tabs/TabCommon/Selected", "Shop/Tabs/TabRare/Selected", "Shop/Tabs/TabEpic/Selected"],
         "preview": "Shop/PreviewArea/View", "gridColumns": 3, "cellSize": [300, 290], "cellSpacing": [34, 24]},
    ], [
        stage, top_bar, preview_area, tabs, grid,
        unlock_button("BtnUnlockByMoney", "ShopScreen.ClickUnlockbyMoney", "#2fd46f", "#0b6b35", -250,
                      "Img/UI/Coin", "RANDOM", "250"),
        unlock_button("BtnUnlockByAds", "ShopScreen.ClickUnlockByAds", "#ff4f8f", "#8a0838", 250,
                      "Img/Shop/Play", "RANDOM", "FREE"),
        note, frame, blocker,
    ], active=False)


# ---- the unlock-skin screen --------------------------------------------------------------

def big_button(name, handler, face, dark, y, caption, icon=None, width=620):
    children = []
    if icon:
        children.append(obj("Icon", [rt([0, 0.5], [0, 0.5], [0, 0.5], [36, 6], [108, 108]),
                                     image([1, 1, 1, 1], icon, aspect=True)]))
    children.append(label("Label", caption, 84, rect=rt([0, 0], [1, 1], [0.5, 0.5], [50 if icon else 0, 8],
                                                        [-150 if icon else -40, -20]),
                          outline=[lin(dark, 0.9), 5], fit=True))
    return obj(name, [
        rt([0.5, 0], [0.5, 0], [0.5, 0], [0, y], [width, 196]),
        image(lin(face), "Img/UI/Button", sliced=BUTTON_BORDER, raycast=True),
        {"type": "Button", "onClick": [{"target": "UnlockAva", "handler": handler}]},
    ], children)


def unlock_ava():
    return obj("UnlockAva", [
        stretch(),
        image(lin("#140a38", 0.9), raycast=True),
        {"type": "UnlockAvaScreen", "ava": "UnlockAva/Portrait/Ava", "normalObj": "UnlockAva/Normal",
         "giftObj": "UnlockAva/Gift", "rays": "UnlockAva/Portrait/Rays", "raysSpeed": 18},
    ], [
        label("Title", "NEW SKIN!", 130, rect=rt([0, 1], [1, 1], [0.5, 1], [0, -110], [0, 180]),
              color=lin("#fff35c"), outline=[lin("#b3470a", 0.95), 9]),
        obj("Portrait", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 110], [640, 720])], [
            obj("Rays", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [1300, 1300]),
                         image(lin("#ffe9a8", 0.75), "Img/Shop/Rays")]),
            obj("Disc", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, -10], [600, 600]),
                         image(lin("#7a4dff", 0.55), "Img/UI/Circle")]),
            obj("Ava", [stretch(), image([1, 1, 1, 1], "Img/AvaShop/Player_2", aspect=True)]),
        ]),
        obj("Normal", [stretch()], [
            big_button("BtnClaim", "UnlockAvaScreen.ClickBtnClaim", "#2fd46f", "#0b6b35", 300, "CLAIM",
                       icon="Img/Shop/Play"),
            obj("BtnNo", [rt([0.5, 0], [0.5, 0], [0.5, 0], [0, 130], [480, 120]),
                          image([1, 1, 1, 0.0], raycast=True),
                          {"type": "Button", "onClick": [{"target": "UnlockAva", "handler": "UnlockAvaScreen.ClickBtnNo"}]}],
                [label("Label", "NO, THANKS", 56, color=lin("#ffffff", 0.8))]),
        ], active=False),
        obj("Gift", [stretch()], [
            label("Caption", "A FREE GIFT FOR YOU!", 60, rect=rt([0, 0], [1, 0], [0.5, 0], [0, 520], [0, 90]),
                  outline=[DARK[:3] + [0.8], 5]),
            big_button("BtnClaimNoAds", "UnlockAvaScreen.ClickBtnClaimNoAds", "#ffa51f", "#9a4300", 300, "CLAIM"),
        ], active=False),
    ], active=False)


if __name__ == "__main__":
    sprites()
    materials()
    write_json("Prefabs/UI/Shop.json", shop())
    write_json("Prefabs/UI/UnlockAva.json", unlock_ava())
    print("wrote the shop and unlock-screen prefabs, sprites and materials under", os.path.normpath(ROOT))
