#!/usr/bin/env python3
"""Lays out the game's screens and popups and writes them into content/Scenes/GamePlay.json.

    tools/uiart/screens.py          # rewrite the screens below in the scene
    tools/uiart/screens.py --check  # exit 1 when the scene differs from what this script makes

Only the Canvas children named in SCREENS (and the Canvas's own components) are replaced; every
other object of the scene, and the order of the Canvas children, stay as they are. The scene is
read again just before it is written, so edits made meanwhile by hand are not lost.

Layout rules (reference units; the canvas is at least 1080 x 1920, CanvasFit):
- the header bar takes the top 190 units; the banner takes the bottom 180 units;
- on the result screens the MREC (300 x 250 dp, about 800 x 670 units on a phone) sits above
  the banner, so their content stays in the top 1070 units and anchors to the top;
- side buttons anchor to the left and right edges, the play button to the bottom.
Colours are written as sRGB hex here and stored linear, as the renderer expects.
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENE = os.path.join(ROOT, "content", "Scenes", "GamePlay.json")

# ----------------------------------------------------------------------------- building blocks


def lin(hex_color, alpha=1.0):
    h = hex_color.lstrip("#")
    out = []
    for i in (0, 2, 4):
        c = int(h[i:i + 2], 16) / 255.0
        c = c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
        out.append(round(c, 4))
    return out + [alpha]


WHITE = [1, 1, 1, 1]
INK = "#2a1d4a"          # outlines and dark text
CREAM = "#fff7ea"        # popup cards
ORANGE = "#ff8a1e"
GREEN = "#2fc35a"
BLUE = "#2f95f5"
PINK = "#ff5fa2"
PURPLE = "#8a4dff"
RED = "#ef3b55"
GOLD = "#ffc93c"


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent, inset by (left, bottom, right, top)."""
    l, b, r, t = inset
    return rect((0, 0), (1, 1), (0.5, 0.5), ((l - r) / 2, (b - t) / 2), (-(l + r), -(b + t)))


def top(y, size, x=0, pivot=(0.5, 1)):
    return rect((0.5, 1), None, pivot, (x, y), size)


def bottom(y, size, x=0, pivot=(0.5, 0)):
    return rect((0.5, 0), None, pivot, (x, y), size)


def node(name, transform, *components, children=(), active=True, id=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = [transform, *components]
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, color=WHITE, sliced=None, raycast=False, fill=None):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "SLICED"
        c["border"] = list(sliced)
    if fill:
        c["imageType"] = "FILLED"
        c["fillMethod"] = fill
        c["fillOrigin"] = 0
        c["fillAmount"] = 1.0
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size, color=WHITE, align="MIDDLE_CENTER", outline=0, outline_color=None):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if outline:
        c["outline"] = True
        c["outlineColor"] = outline_color or lin(INK, 0.85)
        c["outlineWidth"] = outline
    return c


def label(value, size, transform=None, color=WHITE, outline=4, align="MIDDLE_CENTER", name="Label"):
    return node(name, transform or stretch(), text(value, size, color, align, outline))


def icon(sprite, transform, name="Icon", color=WHITE, active=True):
    return node(name, transform, image(sprite, color), active=active)


def on_click(target, handler):
    return {"type": "Button", "onClick": [{"target": target, "handler": handler}]}


BUTTON = "Img/UI/Button"
CAPSULE = "Img/UI/Capsule"  # sliced: a pill of any width, 96 units tall or more
CAPSULE_BORDER = (48, 48, 48, 48)
BUTTON_BORDER = (52, 64, 52, 52)


def chunky(name, transform, colour, target, handler, children=(), active=True, extra=()):
    """A chunky coloured button with its darker lip (the Button sprite tinted)."""
    return node(name, transform, image(BUTTON, lin(colour), BUTTON_BORDER, raycast=True), on_click(target, handler),
                *extra, children=children, active=active)


def shadow(name, transform, alpha=0.3):
    return node(name, transform, image("Img/UI/PanelShadow", [0, 0, 0, alpha], (64, 64, 64, 64)))


def badge(name, value, transform, active=True, colour=None):
    kids = [label(value, 44, stretch(), outline=3)] if value is not None else []
    return node(name, transform, image("Img/UI/Badge", lin(colour) if colour else WHITE), children=kids, active=active)


# ----------------------------------------------------------------------------- header

HEADER = node(
    "Header", rect((0, 1), (1, 1), (0.5, 1), (0, -40), (0, 150)),
    {"type": "HeaderView", "lbMoney": "Canvas/Header/Coins/LbMoney", "lbLevel": "Canvas/Header/LevelPill/LbLevel"},
    children=[
        node("Coins", rect((0, 0.5), None, (0, 0.5), (76, 0), (280, 96)), image(CAPSULE, lin("#1b1240", 0.45), CAPSULE_BORDER),
             children=[
                 icon("Img/UI/Coin", rect((0, 0.5), None, (0.5, 0.5), (20, 0), (112, 112))),
                 label("0", 60, rect((0, 0), (1, 1), (0.5, 0.5), (34, 2), (-84, 0)), outline=4, name="LbMoney"),
             ]),
        node("LevelPill", rect((0.5, 0.5), None, (0.5, 0.5), (20, 0), (330, 96)), image(CAPSULE, lin("#1b1240", 0.45), CAPSULE_BORDER),
             children=[label("LEVEL 1", 58, stretch(), outline=4, name="LbLevel")]),
    ])

# ----------------------------------------------------------------------------- home


def side_button(name, colour, sprite, caption, transform, target, handler, children=(), active=True):
    return chunky(name, transform, colour, target, handler, active=active, children=[
        icon(sprite, rect((0.5, 0.5), None, (0.5, 0.5), (0, 22), (132, 132))),
        label(caption, 38, rect((0, 0), (1, 0), (0.5, 0), (0, 22), (0, 56)), outline=3),
        *children,
    ])


def progress_dots():
    dots = []
    for i in range(10):
        dots.append(node(f"Dot{i}", rect((0.5, 0.5), None, (0.5, 0.5), (-430 + i * 84, 0), (60, 60)),
                         image("Img/UI/Circle", WHITE)))
    return node("Progress", top(-520, (1000, 150)), children=[
        node("Track", rect((0.5, 0.5), None, (0.5, 0.5), (-52, 0), (900, 96)), image(CAPSULE, lin("#1b1240", 0.35), CAPSULE_BORDER)),
        *dots,
        node("IconFrame", rect((0.5, 0.5), None, (0.5, 0.5), (430, 0), (150, 150)), image("Img/UI/Coin", lin("#ffffff")),
             children=[icon("Img/UI/Gem", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (110, 110)), name="Icon")]),
    ])


HOME_REF = "Canvas/Home"
HOME = node(
    "Home", stretch(),
    {"type": "HomeScreen", "notifyShop": "Canvas/Home/BtnShop/Badge", "notifySpecial": "Canvas/Home/BtnXmas/Badge",
     "btnShop": "Canvas/Home/BtnShop",
     "imgProgress": [f"Canvas/Home/Progress/Dot{i}" for i in range(10)],
     "imgIcon": "Canvas/Home/Progress/IconFrame/Icon",
     "sprIcons": ["Img/UI/Bolt", "Img/UI/Shield", "Img/UI/Flame", "Img/UI/Crown", "Img/UI/Gem"],
     "colorPass": lin("#43d36b"), "colorSelect": lin("#ffb21e"),
     "input": None,
     "uiNormal": ["Canvas/Home/Progress", "Canvas/Home/BtnShop", "Canvas/Home/BtnXmas", "Canvas/Home/BtnPvp",
                  "Canvas/Home/BtnMain"],
     "btnSpecialMode": "Canvas/Home/BtnXmas", "btnMainMode": "Canvas/Home/BtnMain",
     "btnPvp": "Canvas/Home/BtnPvp", "iconNotifyPvp": "Canvas/Home/BtnPvp/Count",
     "iconAdsPvp": "Canvas/Home/BtnPvp/Ads", "lbNumbPvp": "Canvas/Home/BtnPvp/Count/Label",
     "hintPvp": ["Canvas/Home/BtnPvp/Hint"]},
    children=[
        node("TitleGlow", top(-120, (1100, 520)), image("Img/UI/Glow", lin("#fff2cc", 0.35))),
        node("Title", rect((0, 1), (1, 1), (0.5, 1), (0, -200), (0, 200)),
             text("LUMORA", 170, WHITE, outline=10), children=[
                 node("Tagline", rect((0.5, 0), None, (0.5, 1), (0, 0), (620, 80)), image("Img/UI/Pill", lin("#1b1240", 0.5)),
                      children=[node("Text", stretch(), text("SWING  \u2022  SLASH  \u2022  WIN", 40, lin(GOLD)))]),
             ]),
        progress_dots(),
        shadow("PlayShadow", bottom(330, (676, 236))),
        chunky("BtnPlay", bottom(346, (640, 200)), ORANGE, HOME_REF, "HomeScreen.ClickStartGame", children=[
            icon("Img/UI/Play", rect((0, 0.5), None, (0.5, 0.5), (120, 8), (110, 110))),
            label("PLAY", 104, rect((0, 0), (1, 1), (0.5, 0.5), (50, 8), (-140, -16)), outline=4),
        ]),
        side_button("BtnShop", PINK, "Img/UI/Bag", "SHOP", rect((0, 0), None, (0, 0), (50, 620), (210, 210)), "UIManager",
                    "UIManager.ShowShopScreen",
                    [badge("Badge", "!", rect((1, 1), None, (0.5, 0.5), (-18, -18), (84, 84)), active=False)]),
        side_button("BtnPvp", PURPLE, "Img/UI/Swords", "PVP", rect((1, 0), None, (1, 0), (-50, 620), (210, 210)), HOME_REF,
                    "HomeScreen.ClickPlayPvp", [
                        badge("Count", "3", rect((1, 1), None, (0.5, 0.5), (-18, -18), (84, 84))),
                        node("Ads", rect((1, 1), None, (0.5, 0.5), (-18, -18), (96, 96)), image("Img/UI/Circle", lin(GREEN)),
                             children=[icon("Img/UI/Video", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (80, 80)))],
                             active=False),
                        node("Hint", rect((0, 0.5), None, (1, 0.5), (-14, 10), (190, 80)), image("Img/UI/Pill", lin(GOLD)),
                             children=[label("NEW!", 44, stretch(), color=lin(INK), outline=0)], active=False),
                    ], active=False),
        side_button("BtnXmas", RED, "Img/UI/Snowflake", "EVENT", rect((1, 0), None, (1, 0), (-50, 880), (210, 210)),
                    HOME_REF, "HomeScreen.ClickChangeModeSpecial",
                    [badge("Badge", "!", rect((1, 1), None, (0.5, 0.5), (-18, -18), (84, 84)), active=False)],
                    active=False),
        side_button("BtnMain", GREEN, "Img/UI/Home", "LEVELS", rect((1, 0), None, (1, 0), (-50, 880), (210, 210)),
                    HOME_REF, "HomeScreen.ClickChangeModeMain", active=False),
        chunky("BtnSettings", rect((1, 1), None, (1, 1), (-40, -36), (150, 150)), "#ffffff", "UIManager",
               "UIManager.ShowSettingPopup", children=[
                   icon("Img/UI/Gear", rect((0.5, 0.5), None, (0.5, 0.5), (0, 8), (104, 104)), color=lin("#6b5fa0")),
               ]),
    ])

# ----------------------------------------------------------------------------- in-game display

GAME_REF = "Canvas/GamePlay"
GAMEPLAY = node(
    "GamePlay", stretch(),
    {"type": "GamePlayScreen", "iconEnemy": "Canvas/GamePlay/EnemyRow/Icon",
     "sprIconEnemy": "Img/UI/Enemy", "spriIconDefeat": "Img/UI/EnemyDefeat",
     "sprXmasEnemy": "Img/UI/EnemyXmas", "sprXmasDefeat": "Img/UI/EnemyXmasDefeat", "iconSpacing": 104,
     "animCountTime": "Canvas/GamePlay/CountTime", "lbCountTime": "Canvas/GamePlay/CountTime/Label",
     "btnReset": "Canvas/GamePlay/BtnReset", "btnBack": "Canvas/GamePlay/BtnBack"},
    children=[
        node("EnemyRow", top(-205, (1000, 110)), children=[
            node("Icon", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (96, 96)), image("Img/UI/Enemy")),
        ]),
        chunky("BtnReset", rect((1, 1), None, (1, 1), (-40, -36), (150, 150)), "#ffffff", GAME_REF,
               "GamePlayScreen.ClickReloadLevel", children=[
                   icon("Img/UI/Retry", rect((0.5, 0.5), None, (0.5, 0.5), (0, 8), (100, 100)), color=lin("#6b5fa0"))]),
        chunky("BtnBack", rect((1, 1), None, (1, 1), (-40, -36), (150, 150)), "#ffffff", "Canvas/FindPvp",
               "FindPvpScreen.ClickBack", active=False, children=[
                   icon("Img/UI/Home", rect((0.5, 0.5), None, (0.5, 0.5), (0, 8), (100, 100)), color=lin("#6b5fa0"))]),
        node("CountTime", rect((0.5, 0.5), None, (0.5, 0.5), (0, 160), (360, 360)), {"type": "Animator"},
             image("Img/UI/Glow", lin("#ffffff", 0.5)), active=False, children=[
                 label("3", 240, stretch(), color=lin(GOLD), outline=10)]),
    ])

# ----------------------------------------------------------------------------- result

RES = "Canvas/Result"


def title(value, size, y, colour=GOLD, name="Title", outline=10):
    return node(name, rect((0, 1), (1, 1), (0.5, 1), (0, y), (0, size + 40)), text(value, size, lin(colour), outline=outline))


def level_caption(name, y):
    return node(name, rect((0, 1), (1, 1), (0.5, 1), (0, y), (0, 80)), text("LEVEL 1", 60, WHITE, outline=4))


def coin_button(name, transform, colour, caption, target, handler, sprite="Img/UI/Coin", extra=(), children=(), size=64):
    """A chunky button with an icon on its left and its caption in the room to the right of it."""
    height = transform["sizeDelta"][1]
    side = round(height * 0.58)
    left = round(height * 0.5)
    return chunky(name, transform, colour, target, handler, extra=extra, children=[
        icon(sprite, rect((0, 0.5), None, (0.5, 0.5), (left, 8), (side, side))),
        label(caption, size, rect((0, 0), (1, 1), (0.5, 0.5), ((left + side // 2) / 2, 8), (-(left + side // 2) - 24, -16)),
              outline=4),
        *children,
    ])


def bar(name, transform, fill_colour, caption, fill_name="Fill", caption_name="LbProgress"):
    return node(name, transform, image("Img/UI/Pill", lin("#1b1240", 0.55)), children=[
        node(fill_name, stretch((8, 8, 8, 8)), image("Img/UI/Pill", lin(fill_colour), fill="HORIZONTAL")),
        label(caption, 46, stretch(), outline=4, name=caption_name),
    ])


WIN = node("Win", stretch(), active=False, children=[
    level_caption("LbLevel", -200),
    title("COMPLETE!", 120, -262),
    node("ContentAva", top(-420, (760, 380)), children=[
        node("Glow", rect((0.5, 1), None, (0.5, 0.5), (0, -100), (520, 520)), image("Img/UI/Glow", lin("#fff0b3", 0.55))),
        node("Frame", rect((0.5, 1), None, (0.5, 0.5), (0, -100), (210, 210)), image("Img/UI/Circle", lin(CREAM)),
             children=[node("Ava", stretch((16, 16, 16, 16)), image("Img/IconSkin/Char_2"))]),
        node("Caption", rect((0.5, 1), None, (0.5, 0.5), (0, -228), (330, 52)), image("Img/UI/Pill", lin(PINK)),
             children=[label("NEW SKIN", 36, stretch(), outline=3)]),
        bar("Bar", rect((0.5, 0), None, (0.5, 0), (0, 0), (640, 70)), "#7cf05a", "0%"),
    ]),
    shadow("AdsShadow", top(-832, (680, 200))),
    coin_button("BtnAds", top(-842, (640, 160)), BLUE, "CLAIM 450", RES, "ResultScreen.ClickGetMultiMoney",
                sprite="Img/UI/Video", children=[
                    node("Multi", rect((0.5, 1), None, (0.5, 0.5), (0, 2), (150, 58)), {"type": "Animator"},
                         image("Img/UI/Pill", lin(GOLD)),
                         children=[label("x5", 42, stretch(), color=lin(INK), outline=0)])]),
    coin_button("BtnNo", top(-1022, (500, 104)), GREEN, "COLLECT 90", RES, "ResultScreen.ClickGetBaseMoney", size=46),
])

FAIL = node("Fail", stretch((0, 0, 0, 330)), active=False, children=[
    title("LEVEL FAILED", 110, 70, colour="#ff6b81"),
    node("EnemiesLeft", rect((0, 1), (1, 1), (0.5, 1), (0, -100), (0, 60)), text("ENEMIES LEFT", 44, lin("#ffe0e6"), outline=3)),
    shadow("ReviveShadow", top(-345, (680, 220))),
    coin_button("BtnRevive", top(-355, (640, 180)), BLUE, "REVIVE", RES, "ResultScreen.ClickRevive", sprite="Img/UI/Video",
                children=[node("Heart", rect((1, 0.5), None, (0.5, 0.5), (-80, 8), (96, 96)), image("Img/UI/Heart"))]),
    coin_button("BtnRetry", top(-570, (470, 120)), GREEN, "RETRY", RES, "ResultScreen.ClickReloadLevel",
                sprite="Img/UI/Retry", size=54),
])

LOSE = node("Lose", stretch(), active=False, children=[
    level_caption("LbLevel", -205),
    title("TIME'S UP!", 120, -280, colour="#ff6b81"),
    coin_button("BtnRetry", top(-560, (470, 120)), GREEN, "RETRY", RES, "ResultScreen.ClickReloadLevel",
                sprite="Img/UI/Retry", size=54),
])

END_TUTORIAL = node("EndTutorial", stretch(), active=False, children=[
    node("LbTutorial", rect((0, 1), (1, 1), (0.5, 1), (0, -205), (0, 80)), text("TUTORIAL 1", 60, WHITE, outline=4)),
    title("WELL DONE!", 120, -280),
    node("Glow", top(-420, (560, 560)), image("Img/UI/Glow", lin("#fff0b3", 0.5))),
    icon("Img/UI/Check", top(-520, (260, 260)), color=lin("#7cf05a")),
    coin_button("BtnContinue", top(-860, (560, 170)), GREEN, "CONTINUE", RES, "ResultScreen.ClickEndTutorial",
                sprite="Img/UI/Play", size=60),
])


def star_slot(i, x, y, size):
    return node(f"Slot{i}", rect((0.5, 1), None, (0.5, 0.5), (x, y), (size, size)), image("Img/UI/StarEmpty"),
                children=[node("Star", stretch(), image("Img/UI/Star"), active=False)])


WIN_XMAS = node("WinXmas", stretch(), active=False, children=[
    level_caption("LbLevel", -205),
    title("COMPLETE!", 120, -280, colour="#ffffff", outline=10),
    node("Snow", top(-250, (140, 140), x=-440), image("Img/UI/Snowflake", lin("#ffffff", 0.8))),
    node("Snow2", top(-300, (100, 100), x=450), image("Img/UI/Snowflake", lin("#ffffff", 0.7))),
    node("Stars", top(-440, (720, 300)), children=[
        node("Glow", rect((0.5, 1), None, (0.5, 0.5), (0, -140), (640, 420)), image("Img/UI/Glow", lin("#fff0b3", 0.5))),
        star_slot(1, -230, -170, 200), star_slot(2, 0, -120, 250), star_slot(3, 230, -170, 200),
    ]),
    node("StarBar", top(-790, (720, 110)), children=[
        bar("Bar", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (560, 70)), "#ffd23c", "0/10", caption_name="LbXmasProgress"),
        icon("Img/UI/Star", rect((0.5, 0.5), None, (0.5, 0.5), (-300, 0), (110, 110)), name="StarIcon"),
        icon("Img/UI/Gift", rect((0.5, 0.5), None, (0.5, 0.5), (310, 4), (120, 120)), name="Gift"),
    ]),
    coin_button("BtnContinue", top(-940, (560, 170)), GREEN, "CONTINUE", RES, "ResultScreen.ClickContinueXmas",
                sprite="Img/UI/Play", size=60),
])

PVP_WIN_AMOUNT = 150
PVP_FAIL_AMOUNT = 50

WIN_PVP = node("WinPvp", stretch(), active=False, children=[
    title("VICTORY!", 130, -260),
    node("Glow", top(-380, (620, 620)), image("Img/UI/Glow", lin("#fff0b3", 0.55))),
    icon("Img/UI/Crown", top(-460, (300, 300))),
    coin_button("BtnClaim", top(-860, (600, 180)), GREEN, f"CLAIM {PVP_WIN_AMOUNT}", RES, "ResultScreen.ClickGetMoney",
                extra=[{"type": "ButtonValue", "value": PVP_WIN_AMOUNT}]),
])

FAIL_PVP = node("FailPvp", stretch(), active=False, children=[
    title("DEFEAT", 130, -260, colour="#ff6b81"),
    icon("Img/UI/Swords", top(-460, (280, 280)), color=lin("#b9b3cf")),
    coin_button("BtnCollect", top(-860, (560, 170)), BLUE, f"COLLECT {PVP_FAIL_AMOUNT}", RES, "ResultScreen.ClickGetMoney",
                extra=[{"type": "ButtonValue", "value": PVP_FAIL_AMOUNT}], size=58),
])

COINS = node("Coins", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (10, 10)),
             {"type": "EffectGetMoney", "target": "Canvas/Header/Coins/Icon",
              "money": [f"Canvas/Result/Coins/Coin{i}" for i in range(10)]},
             children=[node(f"Coin{i}", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (64, 64)), image("Img/UI/Coin"),
                            active=False) for i in range(10)])

RESULT = node(
    "Result", stretch(), image(None, [0.0, 0.0, 0.02, 0.72], raycast=True),
    {"type": "ResultScreen",
     "failObj": f"{RES}/Fail", "loseObj": f"{RES}/Lose", "winObj": f"{RES}/Win", "endTutObj": f"{RES}/EndTutorial",
     "winXmasObj": f"{RES}/WinXmas", "winPvpObj": f"{RES}/WinPvp", "failPvpObj": f"{RES}/FailPvp",
     "lbLevel": [f"{RES}/Win/LbLevel", f"{RES}/Lose/LbLevel", f"{RES}/WinXmas/LbLevel"],
     "lbTutorial": f"{RES}/EndTutorial/LbTutorial",
     "animCount": None, "lbCount": None,
     "contentAva": f"{RES}/Win/ContentAva", "ava": f"{RES}/Win/ContentAva/Frame/Ava",
     "progress": f"{RES}/Win/ContentAva/Bar/Fill", "lbProgress": f"{RES}/Win/ContentAva/Bar/LbProgress",
     "xmasProgress": f"{RES}/WinXmas/StarBar/Bar/Fill", "lbXmasProgress": f"{RES}/WinXmas/StarBar/Bar/LbXmasProgress",
     "lbMoney": None, "animMulti": f"{RES}/Win/BtnAds/Multi",
     "effect": f"{RES}/Coins",
     "btnAds": f"{RES}/Win/BtnAds", "btnNo": f"{RES}/Win/BtnNo", "btnContinue": f"{RES}/WinXmas/BtnContinue",
     "stars": [f"{RES}/WinXmas/Stars/Slot{i}/Star" for i in (1, 2, 3)],
     "multi": 5, "countTimeFail": 0},
    active=False,
    children=[WIN, FAIL, LOSE, END_TUTORIAL, WIN_XMAS, WIN_PVP, FAIL_PVP, COINS])

# ----------------------------------------------------------------------------- popups


def card(size, title_text, ribbon, children, pos=(0, 0)):
    w, h = size
    return node("Panel", rect((0.5, 0.5), None, (0.5, 0.5), pos, size), image("Img/UI/Card", lin(CREAM), (56, 64, 56, 56), raycast=True),
                children=[
                    node("Ribbon", rect((0.5, 1), None, (0.5, 0.5), (0, 0), (min(w - 120, 640), 140)),
                         image(BUTTON, lin(ribbon), BUTTON_BORDER), children=[label(title_text, 66, stretch((0, 10, 0, 0)))]),
                    *children,
                ])


def close_button(target, handler):
    return chunky("BtnClose", rect((1, 1), None, (0.5, 0.5), (-30, -30), (130, 130)), RED, target, handler, children=[
        icon("Img/UI/Close", rect((0.5, 0.5), None, (0.5, 0.5), (0, 6), (80, 80)))])


def switch_row(name, y, caption, on_sprite, off_sprite, handler):
    base = f"Canvas/SettingPopup/Panel/{name}"

    def state(state_name, sprite, on):
        return node(state_name, stretch(), active=on, children=[
            node("IconBack", rect((0, 0.5), None, (0.5, 0.5), (90, 0), (140, 140)),
                 image("Img/UI/Circle", lin(GREEN if on else "#a49cbf")),
                 children=[icon(sprite, stretch((18, 18, 18, 18)))]),
            node("Track", rect((1, 0.5), None, (1, 0.5), (-24, 0), (180, 96)),
                 image("Img/UI/Switch", lin(GREEN if on else "#c9c3dc")), children=[
                     node("Knob", rect((1 if on else 0, 0.5), None, (0.5, 0.5), (-48 if on else 48, 0), (80, 80)),
                          image("Img/UI/Circle", WHITE))]),
        ])

    return node(name, rect((0.5, 0.5), None, (0.5, 0.5), (0, y), (700, 150)),
                image("Img/UI/Pill", lin("#2a1d4a", 0.06), raycast=True),
                {"type": "Toggle", "isOn": True, "onValueChanged": [{"target": "Canvas/SettingPopup", "handler": handler}]},
                children=[
                    state("On", on_sprite, True), state("Off", off_sprite, False),
                    node("Caption", rect((0, 0), (1, 1), (0, 0.5), (180, 0), (-400, 0)),
                         text(caption, 50, lin(INK), "MIDDLE_LEFT")),
                ])


SETTING_POPUP = node(
    "SettingPopup", stretch(), image(None, [0, 0, 0.02, 0.6], raycast=True),
    {"type": "SettingPopup", "toggleSound": "Canvas/SettingPopup/Panel/Sound",
     "toggleVibrate": "Canvas/SettingPopup/Panel/Vibrate",
     "iconSoundOn": "Canvas/SettingPopup/Panel/Sound/On", "iconSoundOff": "Canvas/SettingPopup/Panel/Sound/Off",
     "iconVibrateOn": "Canvas/SettingPopup/Panel/Vibrate/On", "iconVibrateOff": "Canvas/SettingPopup/Panel/Vibrate/Off"},
    active=False,
    children=[card((820, 600), "SETTINGS", PURPLE, [
        switch_row("Sound", 40, "SOUND", "Img/UI/SoundOn", "Img/UI/SoundOff", "SettingPopup.OnClickToggleSound"),
        switch_row("Vibrate", -150, "VIBRATION", "Img/UI/VibrateOn", "Img/UI/VibrateOff",
                   "SettingPopup.OnClickToggleVibrate"),
        close_button("Canvas/SettingPopup", "SettingPopup.Hide"),
    ])])


def rate_star(i):
    return node(f"Star{i}", rect((0.5, 0.5), None, (0.5, 0.5), (-300 + (i - 1) * 150, -100), (140, 140)),
                image("Img/UI/StarEmpty", raycast=True), on_click("Canvas/RatePopup", "RatePopup.ClickRate"),
                children=[node("Lit", stretch(), image("Img/UI/Star"), active=False)])


RATE_POPUP = node(
    "RatePopup", stretch(), image(None, [0, 0, 0.02, 0.6], raycast=True),
    {"type": "RatePopup", "stars": [f"Canvas/RatePopup/Panel/Star{i}/Lit" for i in range(1, 6)],
     "btns": [f"Canvas/RatePopup/Panel/Star{i}" for i in range(1, 6)]},
    active=False,
    children=[card((880, 660), "RATE US", ORANGE, [
        node("Heart", rect((0.5, 1), None, (0.5, 0.5), (0, -170), (120, 120)), image("Img/UI/Heart")),
        node("Question", rect((0, 1), (1, 1), (0.5, 1), (0, -250), (-80, 80)), text("ENJOYING LUMORA?", 60, lin(INK))),
        *[rate_star(i) for i in range(1, 6)],
        node("Hint", rect((0, 0), (1, 0), (0.5, 0), (0, 56), (-80, 60)),
             text("Tap a star to rate the game", 40, lin("#6b5fa0"))),
    ])])

NOTIFY = node(
    "Notify", rect((0.5, 0.5), None, (0.5, 0.5), (0, 420), (820, 130)), image("Img/UI/Pill", lin("#1b1240", 0.88)),
    {"type": "NotifyView", "anim": None, "text": "Canvas/Notify/Text"},
    active=False,
    children=[node("Text", stretch((30, 0, 30, 0)), text("", 54, WHITE, outline=0))])

INTER_LOADING = node(
    "InterLoading", stretch(), image(None, lin("#120c2b"), raycast=True), {"type": "CanvasGroup", "alpha": 0},
    active=False,
    children=[
        node("Ring", rect((0.5, 0.5), None, (0.5, 0.5), (0, 90), (160, 160)), image("Img/UI/Ring", lin(GOLD))),
        label("Loading ad...", 60, rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, -60), (0, 100)), outline=0),
    ])

SCREENS = [HOME, GAMEPLAY, HEADER, RESULT, SETTING_POPUP, RATE_POPUP, NOTIFY, INTER_LOADING]
# The header draws over the result screen's dimming, so the coins are seen arriving.
HEADER_AFTER = "Result"


def canvas_components(old):
    comps = [c for c in old if c["type"] != "CanvasFit"]
    comps.append({"type": "CanvasFit"})
    return comps


def build(scene):
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    canvas["components"] = canvas_components(canvas["components"])
    kids = canvas["children"]
    by_name = {s["name"]: s for s in SCREENS}
    names = [k["name"] for k in kids]
    for screen in SCREENS:
        if screen["name"] in names:
            kids[names.index(screen["name"])] = screen
        else:
            kids.append(screen)
    header = next(k for k in kids if k["name"] == "Header")
    kids.remove(header)
    kids.insert([k["name"] for k in kids].index(HEADER_AFTER) + 1, header)
    del by_name
    return scene


def main():
    with open(SCENE) as f:
        before = f.read()
    out = json.dumps(build(json.loads(before)), indent=2) + "\n"
    if "--check" in sys.argv:
        sys.exit(0 if out == before else 1)
    with open(SCENE) as f:
        if f.read() != before:
            sys.exit("screens.py: the scene changed while it was being laid out; run again")
    with open(SCENE, "w") as f:
        f.write(out)
    print("content/Scenes/GamePlay.json: screens laid out")


if __name__ == "__main__":
    main()
