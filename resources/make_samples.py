#!/usr/bin/env python3
"""Makes the sample pictures and skins that ship with the editor.

Writes, next to this script:
  pictures/initial.jpg      the 1500 x 560 picture shown at start
  sample/Sample.Skin        a main skin and its picture Sample.jpg
  sample/Sample#1.Part      two part skins and their pictures
  sample/Sample#2.Part
  sample/*.png              a few control pictures

The skins take each item's Max from tarvik.lst beside this script, and each
picture shows the controls where its skin places them (50 pixels per block).
Needs Python 3 and ImageMagick's convert; the output is committed, so the
build does not run this.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BLOCK = 50
FONT = "DejaVu-Sans"
# Keep the files byte-stable: no dates, no profiles.
STRIP = ["-strip", "-define", "png:exclude-chunks=date,time"]


def read_catalogue(path):
    """Code -> (name, max, leds) of the first entry of each code."""
    entries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            t = line.strip()
            if not t or t.startswith(";") or t.startswith("-"):
                continue
            fields = [x.strip() for x in t.replace(":", ",").split(",")]
            code = int(fields[0])
            maximum = int(fields[2]) if len(fields) > 2 and fields[2] else 1
            leds = int(fields[9]) if len(fields) > 9 and fields[9] else 0
            entries.setdefault(code, (fields[1] if len(fields) > 1 else "", maximum, leds))
    return entries


class Item:
    def __init__(self, code, w, h, count, rect, sub=1, led=None):
        self.code, self.w, self.h, self.count, self.sub, self.led = code, w, h, count, sub, led
        self.x1, self.y1, self.x2, self.y2 = rect


class Skin:
    def __init__(self, name, screen_w, screen_h, tab_h, tab_count, global_led, colors, items):
        self.name = name
        self.screen_w, self.screen_h, self.tab_h, self.tab_count = screen_w, screen_h, tab_h, tab_count
        self.global_led, self.colors, self.items = global_led, colors, items

    def grid_height(self):
        return self.screen_h + (self.tab_h * self.tab_count if self.tab_h else 0)

    def text(self, catalogue):
        g = [self.screen_w, self.screen_h, self.tab_h, self.tab_count, *self.global_led, *self.colors]
        lines = ["; Pellix Skin file", " ".join(str(v) for v in g)]
        for it in self.items:
            values = [it.code, catalogue[it.code][1], it.w, it.h, it.count,
                      it.x1, it.y1, it.x2, it.y2, it.sub]
            if it.led:
                values += list(it.led)
            lines.append(" ".join(str(v) for v in values))
        return "\n".join(lines) + "\n"


RED, LIME, AQUA, ORANGE = 255, 65280, 16776960, 33023

SKINS = [
    Skin("Sample.Skin", 30, 14, 0, 1, (50, 18, 24, 10), (RED, LIME), [
        Item(2, 2, 1, 2, (22, 1, 28, 2)),
        Item(10, 1, 1, 1, (10, 1, 20, 7)),
        Item(50, 1, 1, 1, (1, 1, 5, 5)),
        Item(62, 1, 1, 1, (6, 1, 9, 4)),
        Item(60, 1, 1, 1, (6, 4, 9, 7)),
        Item(20, 8, 2, 16, (1, 8, 9, 10)),
        Item(21, 4, 1, 4, (10, 8, 18, 9), led=(50, 80, 30, 12)),
        Item(23, 4, 1, 4, (10, 9, 18, 10)),
        Item(26, 2, 1, 2, (19, 8, 21, 10)),
        Item(30, 4, 2, 8, (22, 3, 28, 7), sub=9),
        Item(71, 14, 1, 14, (1, 11, 29, 14)),
    ]),
    Skin("Sample#1.Part", 30, 10, 1, 2, (50, 18, 24, 10), (ORANGE, AQUA), [
        Item(1, 1, 1, 1, (0, 0, 3, 1)),
        Item(2, 2, 1, 2, (22, 0, 28, 1)),
        Item(42, 9, 1, 9, (1, 2, 19, 9)),
        Item(40, 1, 1, 1, (21, 2, 29, 3)),
        Item(41, 1, 1, 1, (21, 4, 23, 10)),
        Item(61, 1, 1, 1, (24, 4, 27, 7)),
        Item(24, 6, 1, 6, (0, 10, 18, 11)),
        Item(25, 5, 1, 5, (0, 11, 15, 12)),
    ]),
    Skin("Sample#2.Part", 30, 8, 0, 1, (50, 18, 24, 10), (RED, AQUA), [
        Item(1, 1, 1, 1, (0, 0, 3, 1)),
        Item(30, 4, 4, 16, (1, 1, 9, 7), led=(85, 15, 16, 16)),
        Item(31, 4, 2, 8, (10, 1, 18, 5)),
        Item(51, 1, 1, 1, (20, 1, 24, 5)),
        Item(63, 2, 1, 2, (25, 1, 29, 2)),
        Item(22, 8, 1, 8, (10, 6, 26, 7)),
    ]),
]

KIND = {1: "tab", 2: "tab", 10: "screen", 11: "screen",
        20: "button", 21: "button", 22: "button", 23: "button", 24: "button", 25: "button",
        26: "button", 63: "button", 30: "pad", 31: "pad", 40: "sliderh", 41: "sliderv",
        42: "sliderv", 50: "joystick", 51: "joystick", 60: "knob", 61: "knob", 62: "knob",
        64: "knob", 70: "black", 71: "white"}


def convert(args):
    subprocess.run(["convert", *args], check=True)


def panel_base(width, height):
    """A dark brushed panel as the first arguments of a convert run."""
    return ["-seed", "7", "-size", f"{width}x{height}", "gradient:#45484e-#25272b",
            "(", "-size", f"{width}x{height}", "xc:gray50", "+noise", "Uniform",
            "-motion-blur", "0x12+0", "-colorspace", "Gray", ")",
            "-compose", "SoftLight", "-composite", "-compose", "Over"]


def cell_drawing(kind, x0, y0, x1, y1, lamp):
    """convert arguments that draw one sub-item cell in the given pixel box."""
    m = 5
    a, b, c, d = x0 + m, y0 + m, x1 - m, y1 - m
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    r = max(6, min(c - a, d - b) // 2)
    ops = []
    if kind == "button":
        ops += ["-fill", "#5a5e66", "-stroke", "#1b1c1f", "-strokewidth", "2",
                "-draw", f"roundrectangle {a},{b} {c},{d} 6,6"]
    elif kind == "tab":
        ops += ["-fill", "#2f5f8f", "-stroke", "#102030", "-strokewidth", "2",
                "-draw", f"roundrectangle {a},{b} {c},{d} 8,8"]
    elif kind == "pad":
        ops += ["-fill", "#3b3e44", "-stroke", "#9aa0a8", "-strokewidth", "2",
                "-draw", f"roundrectangle {a},{b} {c},{d} 10,10"]
    elif kind == "screen":
        ops += ["-fill", "#10343a", "-stroke", "#050607", "-strokewidth", "6",
                "-draw", f"rectangle {a},{b} {c},{d}",
                "-stroke", "#2c7c86", "-strokewidth", "1"]
        for gy in range(b + 30, d - 10, 30):
            ops += ["-draw", f"line {a + 20},{gy} {c - 20},{gy}"]
    elif kind == "sliderh":
        ops += ["-fill", "#151618", "-stroke", "none", "-draw", f"rectangle {a},{cy - 4} {c},{cy + 4}",
                "-fill", "#c9ccd1", "-draw", f"roundrectangle {cx - 14},{b} {cx + 14},{d} 4,4"]
    elif kind == "sliderv":
        ops += ["-fill", "#151618", "-stroke", "none", "-draw", f"rectangle {cx - 4},{b} {cx + 4},{d}",
                "-fill", "#c9ccd1", "-draw", f"roundrectangle {a},{cy - 12} {c},{cy + 12} 4,4"]
    elif kind in ("knob", "joystick"):
        fill = "#202124" if kind == "knob" else "#303338"
        ops += ["-fill", fill, "-stroke", "#8d939b", "-strokewidth", "3",
                "-draw", f"circle {cx},{cy} {cx + r},{cy}",
                "-stroke", "#e0e3e8", "-draw", f"line {cx},{cy} {cx},{cy - r + 4}"]
    elif kind == "white":
        ops += ["-fill", "#f2f2ee", "-stroke", "#222222", "-strokewidth", "2",
                "-draw", f"rectangle {x0 + 1},{y0} {x1 - 1},{y1 - 2}"]
    elif kind == "black":
        ops += ["-fill", "#111111", "-stroke", "#000000", "-strokewidth", "1",
                "-draw", f"rectangle {a},{y0} {c},{d}"]
    if lamp:
        lx, ly, lw, lh = lamp
        px = x0 + (x1 - x0) * lx // 100
        py = y0 + (y1 - y0) * ly // 100
        hw = max(2, (x1 - x0) * lw // 200)
        hh = max(2, (y1 - y0) * lh // 200)
        ops += ["-fill", "#3a1010", "-stroke", "#0a0a0a", "-strokewidth", "1",
                "-draw", f"roundrectangle {px - hw},{py - hh} {px + hw},{py + hh} 2,2"]
    return ops


def item_drawing(skin, it, leds_of):
    ops = []
    cw = (it.x2 - it.x1) * BLOCK / it.w
    ch = (it.y2 - it.y1) * BLOCK / it.h
    kind = KIND[it.code]
    k = 0
    for row in range(it.h):
        for col in range(it.w):
            if k >= it.count:
                break
            x0 = round(it.x1 * BLOCK + col * cw)
            y0 = round(it.y1 * BLOCK + row * ch)
            x1 = round(it.x1 * BLOCK + (col + 1) * cw)
            y1 = round(it.y1 * BLOCK + (row + 1) * ch)
            lamp = None
            if it.sub + k <= leds_of(it.code):
                lamp = it.led or skin.global_led
            ops += cell_drawing(kind, x0, y0, x1, y1, lamp)
            k += 1
    return ops


def make_skin(skin, catalogue, folder):
    width, height = skin.screen_w * BLOCK, skin.grid_height() * BLOCK
    args = panel_base(width, height)
    if skin.tab_h:
        top = skin.screen_h * BLOCK
        args += ["-fill", "#1d1f22", "-stroke", "none",
                 "-draw", f"rectangle 0,{top} {width},{height}"]
    for it in skin.items:
        args += item_drawing(skin, it, lambda code: catalogue[code][2])
    base = os.path.splitext(skin.name)[0]
    args += ["-font", FONT, "-pointsize", "16", "-fill", "#b8bcc2", "-stroke", "none",
             "-gravity", "SouthEast", "-annotate", "+12+8", base, "-gravity", "NorthWest"]
    args += STRIP + ["-quality", "88", os.path.join(folder, base + ".jpg")]
    convert(args)
    with open(os.path.join(folder, skin.name), "w", encoding="utf-8", newline="\n") as f:
        f.write(skin.text(catalogue))


def make_initial(path):
    width, height = 1500, 560
    args = panel_base(width, height)
    # A neutral panel: a blank screen, two knobs, a slider and rows of buttons.
    args += cell_drawing("screen", 520, 40, 980, 300, None)
    args += cell_drawing("knob", 60, 60, 200, 200, None)
    args += cell_drawing("knob", 240, 60, 380, 200, None)
    args += cell_drawing("sliderv", 410, 40, 470, 300, None)
    for i in range(8):
        args += cell_drawing("button", 40 + i * 110, 360, 140 + i * 110, 430, (50, 18, 24, 10))
        args += cell_drawing("button", 40 + i * 110, 440, 140 + i * 110, 510, (50, 18, 24, 10))
    for r in range(2):
        for c in range(4):
            args += cell_drawing("pad", 1040 + c * 105, 60 + r * 105, 1140 + c * 105, 160 + r * 105, None)
    args += cell_drawing("sliderh", 1040, 300, 1460, 340, None)
    args += ["-font", FONT, "-pointsize", "22", "-fill", "#5fb0ba", "-stroke", "none",
             "-annotate", "+600+180", "Pellix Skin Editor"]
    args += STRIP + ["-quality", "88", path]
    convert(args)


def make_controls(folder):
    """Control pictures: plain names, and one named after the main skin."""
    size = 64
    pictures = {
        "Value.png": ("knob", size, size),
        "Volume.png": ("knob", size, size),
        "SliderH.png": ("sliderh", 96, 32),
        "Black.png": ("black", 24, 96),
        "White.png": ("white", 36, 128),
        "Sample#Joystick.png": ("joystick", size, size),
    }
    for name, (kind, w, h) in pictures.items():
        args = ["-size", f"{w}x{h}", "xc:none"] + cell_drawing(kind, 0, 0, w, h, None)
        convert(args + STRIP + [os.path.join(folder, name)])


def main():
    catalogue_path = os.path.join(HERE, "tarvik.lst")
    catalogue = read_catalogue(catalogue_path)
    sample = os.path.join(HERE, "sample")
    pictures = os.path.join(HERE, "pictures")
    os.makedirs(sample, exist_ok=True)
    os.makedirs(pictures, exist_ok=True)
    for skin in SKINS:
        make_skin(skin, catalogue, sample)
    make_controls(sample)
    make_initial(os.path.join(pictures, "initial.jpg"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
