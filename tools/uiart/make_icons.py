#!/usr/bin/env python3
"""Draws the game's UI icons into content/Img/UI/*.png (8-bit RGBA, sRGB).

    tools/uiart/make_icons.py            # every icon
    tools/uiart/make_icons.py Star Gear  # only these

Each icon is a stack of layers; a layer is a signed-distance shape (negative inside, in
pixels) with a fill (a top-to-bottom gradient), an optional outline and an optional soft
highlight. Everything is evaluated per pixel with 4x4 supersampling, so the edges are smooth
at every size the canvas draws them. Python 3 standard library only.
"""
import math
import multiprocessing
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Img", "UI")
SS = 4  # supersamples per axis
FIT = 0.84  # every icon is drawn this much smaller than its box, leaving room for outlines

# ----------------------------------------------------------------------------- shapes
# A shape is a function (x, y) -> signed distance in pixels; y grows downwards.


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, thickness):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - thickness / 2


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points, round_by=0.0):
    pts = list(points)

    def d(x, y):
        best = float("inf")
        inside = False
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return (-best if inside else best) - round_by
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, *cut):
    return lambda x, y: max(a(x, y), -min(s(x, y) for s in cut))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)), cy + r * math.sin(math.radians(rot + i * 360 / n)))
            for i in range(n)]


# ----------------------------------------------------------------------------- colours
# Authored in sRGB 0..255 and written as is (the PNGs are sRGB).


def hexc(h, a=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


OUTLINE = hexc("2a1d4a")
WHITE = hexc("ffffff")


class Layer:
    def __init__(self, shape, top, bottom=None, outline=0.0, outline_color=OUTLINE, shine=False, y0=0, y1=128):
        self.shape, self.top, self.bottom = shape, top, bottom or top
        self.outline, self.outline_color, self.shine = outline, outline_color, shine
        self.y0, self.y1 = y0, y1


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def over(dst, src):
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0, 0, 0, 0)
    return tuple((src[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3)) + (oa * 255,)


def render(size, layers):
    w, h = size
    rows = []
    inv = 1.0 / (SS * SS)
    for py in range(h):
        row = bytearray()
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                y = py + (sy + 0.5) / SS
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    c = (0, 0, 0, 0)
                    # Shapes are authored on the full box and drawn FIT times as large.
                    ux, uy = w / 2 + (x - w / 2) / FIT, h / 2 + (y - h / 2) / FIT
                    for layer in layers:
                        d = layer.shape(ux, uy) * FIT
                        if layer.outline > 0 and d < layer.outline:
                            c = over(c, layer.outline_color)
                        if d < 0:
                            t = min(1.0, max(0.0, (uy - layer.y0) / max(1.0, layer.y1 - layer.y0)))
                            fill = lerp(layer.top, layer.bottom, t)
                            if layer.shine and d > -6 and uy < layer.y0 + (layer.y1 - layer.y0) * 0.45:
                                fill = lerp(fill, WHITE, 0.35)
                            c = over(c, fill)
                    a = c[3] / 255.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            a = acc[3] * inv
            if a > 0:
                row += bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    w, h = size
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ----------------------------------------------------------------------------- icons
S = 128
C = S / 2
GOLD_T, GOLD_B = hexc("ffe45c"), hexc("ffa41b")
RED_T, RED_B = hexc("ff6b6b"), hexc("e0264b")
GREY_T, GREY_B = hexc("c9c6d6"), hexc("8e89a6")
BLUE_T, BLUE_B = hexc("7fd6ff"), hexc("2f8cf0")
GREEN_T, GREEN_B = hexc("8ef07a"), hexc("2fb457")
PURPLE_T, PURPLE_B = hexc("c79bff"), hexc("7a48e8")


def star(top, bottom, outline=6):
    return [Layer(polygon(star_points(C, C + 4, 56, 25), 4), top, bottom, outline, shine=True, y0=8, y1=120)]


def gear():
    teeth = [box(C, C, 10, 56, 4)]
    body = None
    parts = []
    for i in range(4):
        a = math.radians(i * 45)
        dx, dy = math.cos(a), math.sin(a)
        parts.append(segment(C - dx * 46, C - dy * 46, C + dx * 46, C + dy * 46, 11))
    body = subtract(union(circle(C, C, 38), *parts), circle(C, C, 15))
    del teeth
    return [Layer(body, hexc("ffffff"), hexc("d9dcf0"), 6, shine=True, y0=8, y1=120)]


def speaker(off):
    body = union(box(34, C, 14, 16, 4), polygon([(40, C - 16), (70, C - 38), (70, C + 38), (40, C + 16)], 3))
    layers = [Layer(body, WHITE, hexc("d9dcf0"), 6)]
    if off:
        cross = union(segment(84, 46, 112, 82, 6), segment(112, 46, 84, 82, 6))
        layers.append(Layer(cross, RED_T, RED_B, 5, y0=40, y1=90))
    else:
        waves = union(intersect(ring(70, C, 22, 9), box(100, C, 18, 40)), intersect(ring(70, C, 42, 9), box(110, C, 30, 60)))
        layers.append(Layer(waves, WHITE, hexc("d9dcf0"), 5))
    return layers


def phone(off):
    body = subtract(box(C, C, 24, 40, 8), box(C, C - 4, 15, 26, 2))
    layers = [Layer(body, WHITE, hexc("d9dcf0"), 6)]
    if off:
        layers.append(Layer(segment(24, 24, 104, 104, 6), RED_T, RED_B, 5))
    else:
        buzz = union(segment(16, 42, 16, 86, 4.5), segment(112, 42, 112, 86, 4.5), segment(6, 52, 6, 76, 4),
                     segment(122, 52, 122, 76, 4))
        layers.append(Layer(buzz, WHITE, hexc("d9dcf0"), 5))
    return layers


def swords():
    def blade(flip):
        sx = -1 if flip else 1
        def p(x, y):
            return (C + sx * (x - C), y)
        blade_shape = polygon([p(30, 22), p(40, 18), p(96, 78), p(86, 88)], 2)
        guard = segment(*p(78, 96), *p(104, 70), 7)
        grip = segment(*p(94, 86), *p(110, 102), 6)
        pommel = circle(*p(112, 106), 8)
        return blade_shape, union(guard, grip, pommel)
    b1, h1 = blade(False)
    b2, h2 = blade(True)
    steel = (hexc("ffffff"), hexc("b8c3dc"))
    return [Layer(b1, *steel, 5, y0=10, y1=100), Layer(h1, GOLD_T, GOLD_B, 5),
            Layer(b2, *steel, 5, y0=10, y1=100), Layer(h2, GOLD_T, GOLD_B, 5)]


def snowflake():
    arms = []
    for i in range(3):
        a = math.radians(90 + i * 60)
        dx, dy = math.cos(a) * 52, math.sin(a) * 52
        arms.append(segment(C - dx, C - dy, C + dx, C + dy, 7))
        for s in (1, -1):
            bx, by = C + s * dx * 0.55, C + s * dy * 0.55
            for turn in (35, -35):
                b = math.atan2(s * dy, s * dx) + math.radians(turn)
                arms.append(segment(bx, by, bx + math.cos(b) * 22, by + math.sin(b) * 22, 5))
    return [Layer(union(*arms, circle(C, C, 13)), hexc("ffffff"), hexc("bfe8ff"), 6)]


def enemy(top, bottom, defeated):
    head = circle(C, C + 6, 48)
    layers = [Layer(head, top, bottom, 6, shine=True, y0=10, y1=120)]
    horns = union(polygon([(30, 40), (22, 8), (50, 28)], 2), polygon([(98, 40), (106, 8), (78, 28)], 2))
    layers.insert(0, Layer(horns, hexc("fff3d6"), hexc("e5cfa0"), 5))
    if defeated:
        eyes = union(segment(38, 52, 56, 70, 5), segment(56, 52, 38, 70, 5), segment(72, 52, 90, 70, 5),
                     segment(90, 52, 72, 70, 5))
        layers.append(Layer(eyes, OUTLINE))
        layers.append(Layer(segment(46, 94, 82, 94, 4), OUTLINE))
    else:
        brows = union(segment(34, 46, 58, 56, 5), segment(94, 46, 70, 56, 5))
        eyes = union(circle(48, 66, 9), circle(80, 66, 9))
        layers.append(Layer(eyes, WHITE, WHITE, 4))
        layers.append(Layer(union(circle(50, 68, 4), circle(78, 68, 4)), OUTLINE))
        layers.append(Layer(brows, OUTLINE))
        mouth = intersect(ring(C, 112, 22, 7), box(C, 90, 24, 10))
        layers.append(Layer(mouth, OUTLINE))
    return layers


def elf(defeated):
    top, bottom = (GREY_T, GREY_B) if defeated else (hexc("ffd9b8"), hexc("f0a877"))
    hat_t, hat_b = (GREY_T, GREY_B) if defeated else (RED_T, RED_B)
    layers = [Layer(circle(C, C + 16, 42), top, bottom, 6, y0=30, y1=120),
              Layer(polygon([(24, 62), (C + 6, 6), (104, 62)], 3), hat_t, hat_b, 6, y0=6, y1=62),
              Layer(box(C, 64, 44, 9, 9), WHITE, hexc("e6e6f0"), 5),
              Layer(circle(C + 6, 10, 10), WHITE, hexc("e6e6f0"), 5)]
    if defeated:
        layers.append(Layer(union(segment(40, 80, 54, 94, 4.5), segment(54, 80, 40, 94, 4.5), segment(74, 80, 88, 94, 4.5),
                                  segment(88, 80, 74, 94, 4.5)), OUTLINE))
    else:
        layers.append(Layer(union(circle(48, 86, 6), circle(80, 86, 6)), OUTLINE))
        layers.append(Layer(intersect(ring(C, 96, 14, 5), box(C, 108, 16, 6)), OUTLINE))
    return layers


def video():
    body = box(C - 8, C, 40, 30, 10)
    lens = polygon([(88, C - 12), (118, C - 28), (118, C + 28), (88, C + 12)], 3)
    tri = polygon([(38, C - 16), (38, C + 16), (62, C)], 2)
    return [Layer(union(body, lens), WHITE, hexc("d9dcf0"), 6), Layer(tri, RED_T, RED_B)]


def retry():
    arc = intersect(ring(C, C + 4, 36, 16), lambda x, y: -(polygon([(C, C + 4), (C + 80, C - 70), (C + 80, C - 4)])(x, y)))
    head = polygon([(84, 6), (112, 40), (72, 48)], 3)
    return [Layer(union(arc, head), WHITE, hexc("d9dcf0"), 6, y0=6, y1=120)]


def heart(top=RED_T, bottom=RED_B):
    shape = union(circle(44, 50, 28), circle(84, 50, 28), polygon([(18, 62), (110, 62), (C, 116)], 4))
    return [Layer(shape, top, bottom, 6, shine=True, y0=20, y1=118)]


def bag():
    body = box(C, 76, 44, 38, 14)
    handle = intersect(ring(C, 44, 22, 9), box(C, 30, 40, 20))
    return [Layer(handle, WHITE, hexc("ffe0ef"), 5), Layer(body, WHITE, hexc("ffe0ef"), 6, shine=True, y0=38, y1=116),
            Layer(polygon(star_points(C, 78, 20, 9), 1), hexc("ff79b0"), hexc("e8438a"))]


def play():
    return [Layer(polygon([(40, 22), (40, 106), (108, C)], 8), WHITE, hexc("e3e6f5"), 6)]


def close():
    return [Layer(union(segment(36, 36, 92, 92, 11), segment(92, 36, 36, 92, 11)), WHITE, hexc("e3e6f5"), 6)]


def check():
    return [Layer(union(segment(28, 66, 54, 92, 11), segment(54, 92, 102, 38, 11)), WHITE, hexc("e3e6f5"), 6)]


def gem():
    outer = polygon([(30, 30), (98, 30), (120, 56), (C, 120), (8, 56)], 3)
    facet = polygon([(40, 56), (88, 56), (C, 110)], 0)
    return [Layer(outer, hexc("8ff5ff"), hexc("2aa7e8"), 6, shine=True, y0=30, y1=120),
            Layer(facet, hexc("d9fbff", 170), hexc("8fe3ff", 120))]


def crown():
    shape = polygon([(12, 40), (40, 68), (C, 22), (88, 68), (116, 40), (104, 104), (24, 104)], 4)
    return [Layer(shape, GOLD_T, GOLD_B, 6, shine=True, y0=22, y1=104),
            Layer(union(circle(12, 38, 9), circle(C, 20, 10), circle(116, 38, 9)), RED_T, RED_B, 4)]


def flame():
    outer = union(circle(C, 84, 34), polygon([(32, 80), (C + 10, 6), (96, 80)], 6))
    inner = union(circle(C, 92, 18), polygon([(46, 92), (C + 4, 42), (82, 92)], 4))
    return [Layer(outer, hexc("ffb347"), hexc("ff4d2e"), 6, y0=6, y1=120), Layer(inner, hexc("fff6a8"), hexc("ffc93c"))]


def shield():
    shape = union(box(C, 40, 46, 26, 10), polygon([(18, 50), (110, 50), (C, 122)], 6))
    band = polygon([(C - 10, 18), (C + 10, 18), (C + 10, 110), (C - 10, 110)], 0)
    return [Layer(shape, BLUE_T, BLUE_B, 6, shine=True, y0=14, y1=122), Layer(intersect(band, shape), WHITE, hexc("d9dcf0"))]


def bolt():
    shape = polygon([(72, 6), (24, 72), (60, 72), (50, 122), (104, 48), (66, 48)], 3)
    return [Layer(shape, GOLD_T, GOLD_B, 6, shine=True, y0=6, y1=122)]


def gift():
    box_shape = box(C, 80, 46, 36, 8)
    lid = box(C, 42, 52, 12, 6)
    ribbon = union(box(C, 80, 9, 36), box(C, 42, 9, 12))
    bow = union(circle(C - 18, 22, 14), circle(C + 18, 22, 14))
    return [Layer(bow, GOLD_T, GOLD_B, 5), Layer(box_shape, GREEN_T, GREEN_B, 6, y0=44, y1=116),
            Layer(lid, GREEN_T, GREEN_B, 6, y0=30, y1=54), Layer(ribbon, GOLD_T, GOLD_B)]


def lock():
    shackle = intersect(ring(C, 52, 26, 11), box(C, 40, 40, 30))
    body = box(C, 84, 40, 32, 10)
    return [Layer(shackle, WHITE, hexc("c9cde0"), 6), Layer(body, GOLD_T, GOLD_B, 6, y0=52, y1=116),
            Layer(union(circle(C, 80, 8), box(C, 92, 4, 10)), OUTLINE)]


def home():
    roof = polygon([(C, 12), (120, 64), (8, 64)], 6)
    walls = box(C, 88, 38, 30, 4)
    door = box(C, 98, 10, 20, 3)
    return [Layer(union(roof, walls), WHITE, hexc("d9dcf0"), 6), Layer(door, hexc("ff9a3c"), hexc("f0641e"))]


ICONS = {
    "Star": lambda: star(GOLD_T, GOLD_B),
    "StarEmpty": lambda: star(hexc("5b4f86"), hexc("3c3263"), 6),
    "Gear": gear,
    "SoundOn": lambda: speaker(False),
    "SoundOff": lambda: speaker(True),
    "VibrateOn": lambda: phone(False),
    "VibrateOff": lambda: phone(True),
    "Swords": swords,
    "Snowflake": snowflake,
    "Enemy": lambda: enemy(RED_T, RED_B, False),
    "EnemyDefeat": lambda: enemy(GREY_T, GREY_B, True),
    "EnemyXmas": lambda: elf(False),
    "EnemyXmasDefeat": lambda: elf(True),
    "Video": video,
    "Retry": retry,
    "Heart": heart,
    "Bag": bag,
    "Play": play,
    "Close": close,
    "Check": check,
    "Gem": gem,
    "Crown": crown,
    "Flame": flame,
    "Shield": shield,
    "Bolt": bolt,
    "Gift": gift,
    "Lock": lock,
    "Home": home,
}


def draw(name):
    write_png(os.path.join(OUT, name + ".png"), (S, S), render((S, S), ICONS[name]()))
    return f"content/Img/UI/{name}.png"


def main(names):
    names = names or list(ICONS)
    for name in names:
        if name not in ICONS:
            sys.exit(f"make_icons.py: no icon {name!r}; icons: {', '.join(ICONS)}")
    with multiprocessing.Pool() as pool:
        for path in pool.map(draw, names):
            print(path)


if __name__ == "__main__":
    main(sys.argv[1:])
