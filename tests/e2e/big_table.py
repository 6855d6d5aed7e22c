#!/usr/bin/env python3
"""Reads screenshots of a game of the test picture, whose colour tells where a pixel lies in the
picture: red grows from left to right, green from top to bottom, blue is full. A pixel of that
kind on screen is a piece pixel, and its colour says which picture point it shows.

big_table.py preview SHOT                 -> "x y": the close box of the preview window, if shown
big_table.py compare SHOT1 SHOT2          -> "scale dx dy sx sy": how the picture points shown in
                                             both moved from one to the other (scale about the
                                             centre of the points, then the shift) and, when the
                                             scale changed, the point that stayed put
big_table.py spot SHOT X0 Y0 X1 Y1      -> "x y": a point well inside a piece, within the rectangle
big_table.py moved BEFORE.json AFTER.json -> "col row dx dy": the piece dragged between two kept
                                             games and how far it went on the table
big_table.py snap KEPT.json COL ROW GX GY ZOOM X0 Y0 X1 Y1
                                          -> "x y": where to drop the point GX,GY of that piece so
                                             that it lies beside a neighbour, within the rectangle
big_table.py inside SHOT KEPT.json COL ROW PX PY DX DY ZOOM X Y W H
                                          -> every piece lies inside the window at X,Y (W x H),
                                             the table shown at ZOOM and placed by where piece
                                             COL,ROW showed at PX,PY before moving by DX,DY
"""
import json
import math
import sys

from piece_spots import load  # screenshots read as (width, height, RGB bytes)

STEP = 2  # pixels between samples


def samples(path):
    """(x, y, fx, fy) of the piece pixels: fx, fy the picture point (0..1) the colour names."""
    width, height, pixels = load(path)
    out = []
    for y in range(0, height, STEP):
        row = y * width * 3
        for x in range(0, width, STEP):
            i = row + x * 3
            r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
            # Full blue, and not a light grey of the window or the table.
            if b >= 235 and min(r, g) <= 200:
                out.append((x, y, r / 255.0, g / 255.0))
    return out


def preview_box(points):
    """The picture of the preview window: rows crossed by one long run of piece pixels, far
    longer than pieces at "fit" give, with the same ends. Its top and right, or None."""
    rows = {}
    for x, y, _, _ in points:
        rows.setdefault(y, []).append(x)
    runs = []
    for y, xs in sorted(rows.items()):
        start = prev = None
        for x in xs + [None]:
            if x is not None and prev is not None and x == prev + STEP:
                prev = x
                continue
            if start is not None and prev - start >= 300:
                runs.append((y, start, prev))
            start = prev = x
    if len(runs) < 20:
        return None
    left, right = median([r[1] for r in runs]), median([r[2] for r in runs])
    rows = [r[0] for r in runs if abs(r[1] - left) <= 6 and abs(r[2] - right) <= 6]
    return (min(rows), right) if len(rows) >= 20 else None


def bins(points):
    """Centroid of the pixels of each colour, for colours that lie in one small spot."""
    groups = {}
    for x, y, fx, fy in points:
        groups.setdefault((round(fx * 255), round(fy * 255)), []).append((x, y))
    out = {}
    for key, spots in groups.items():
        xs, ys = [p[0] for p in spots], [p[1] for p in spots]
        if len(spots) >= 2 and max(xs) - min(xs) <= 40 and max(ys) - min(ys) <= 40:
            out[key] = (sum(xs) / len(xs), sum(ys) / len(ys))
    return out


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def compare(shot1, shot2):
    a, b = bins(samples(shot1)), bins(samples(shot2))
    common = sorted(set(a) & set(b))
    if len(common) < 50:
        return None
    # Scale: distances between pairs of points far apart; shift: of the centre of the points.
    ratios = []
    for i in range(0, len(common) - 1, max(1, len(common) // 400)):
        p, q = common[i], common[(i * 7919 + len(common) // 2) % len(common)]
        d1 = math.dist(a[p], a[q])
        if d1 > 60:
            ratios.append(math.dist(b[p], b[q]) / d1)
    scale = median(ratios)
    cx1, cy1 = median([a[k][0] for k in common]), median([a[k][1] for k in common])
    dx = median([b[k][0] - cx1 - scale * (a[k][0] - cx1) for k in common])
    dy = median([b[k][1] - cy1 - scale * (a[k][1] - cy1) for k in common])
    # The point that stays where it was, when the scale changed.
    still = (cx1 + dx / (1 - scale), cy1 + dy / (1 - scale)) if abs(scale - 1) > 0.05 else (0, 0)
    return scale, dx, dy, still[0], still[1]


class Game:
    """A kept game: its pieces by (column, row) and the size of the cut picture."""

    def __init__(self, path):
        game = json.load(open(path))
        self.columns, self.rows = game["columns"], game["rows"]
        self.records = game["records"]
        self.cut_width = max(r["homeX"] + r["width"] for r in self.records)
        self.cut_height = max(r["homeY"] + r["height"] for r in self.records)

    def at(self, col, row):
        if 0 <= col < self.columns and 0 <= row < self.rows:
            return self.records[row * self.columns + col]
        return None


def spot(shot, left, top, right, bottom):
    """A point inside the rectangle amid piece pixels (9 x 9 around it), nearest its centre."""
    width, height, pixels = load(shot)

    def on(x, y):
        i = (y * width + x) * 3
        return pixels[i + 2] >= 235 and min(pixels[i], pixels[i + 1]) <= 200

    cx, cy = (left + right) // 2, (top + bottom) // 2
    candidates = sorted(((x, y) for y in range(top + 4, bottom - 4, 3) for x in range(left + 4, right - 4, 3)),
                        key=lambda p: abs(p[0] - cx) + abs(p[1] - cy))
    for x, y in candidates:
        if all(on(x + dx, y + dy) for dy in range(-4, 5, 2) for dx in range(-4, 5, 2)):
            return x, y
    return None


def moved(before, after):
    """The piece that moved furthest between two kept games (a dragged piece; others may have
    been brought inside the table meanwhile): column, row and how far."""
    a, b = Game(before), Game(after)
    changed = [(abs(q["x"] - p["x"]) + abs(q["y"] - p["y"]), i, q["x"] - p["x"], q["y"] - p["y"])
               for i, (p, q) in enumerate(zip(a.records, b.records))]
    _, i, dx, dy = max(changed)
    if dx == 0 and dy == 0:
        return None
    return i % a.columns, i // a.columns, dx, dy


def snap(kept, col, row, gx, gy, zoom, left, top, right, bottom):
    """Where to drop the point gx,gy of piece col,row so that it lies beside a neighbour as in
    the picture, within the rectangle."""
    game = Game(kept)
    a = game.at(col, row)
    for ncol, nrow in ((col + 1, row), (col - 1, row), (col, row + 1), (col, row - 1)):
        b = game.at(ncol, nrow)
        if not b or b["joined"] or b["rotation"] != a["rotation"]:
            continue
        tx = b["x"] + a["homeX"] - b["homeX"]
        ty = b["y"] + a["homeY"] - b["homeY"]
        dx, dy = round(gx + zoom * (tx - a["x"])), round(gy + zoom * (ty - a["y"]))
        if left <= dx < right and top <= dy < bottom:
            return dx, dy
    return None


def inside(shot, kept, col, row, px, py, dx, dy, zoom, wx, wy, ww, wh):
    """Pieces that do not lie inside the window at wx,wy (ww x wh), the screen showing the table
    at zoom. Where the table lies follows from piece col,row, seen at px,py of the screenshot
    before it moved by dx,dy: the colour there says which point of the piece that is."""
    game = Game(kept)
    a = dict(game.at(col, row))
    a["x"] -= dx
    a["y"] -= dy
    width, height, pixels = load(shot)
    us, vs = [], []
    for y in range(py - 2, py + 3):
        for x in range(px - 2, px + 3):
            i = (y * width + x) * 3
            us.append(pixels[i] / 255.0 * game.cut_width - a["homeX"])
            vs.append(pixels[i + 1] / 255.0 * game.cut_height - a["homeY"])
    ox = px - zoom * (a["x"] + median(us))
    oy = py - zoom * (a["y"] + median(vs))
    outside = []
    slack = 6  # the colour gives the point within a piece to a few table pixels
    for r in game.records:
        w, h = (r["width"], r["height"]) if r["rotation"] % 2 == 0 else (r["height"], r["width"])
        x0, y0 = ox + zoom * r["x"], oy + zoom * r["y"]
        x1, y1 = x0 + zoom * w, y0 + zoom * h
        if x0 < wx - slack or y0 < wy - slack or x1 > wx + ww + slack or y1 > wy + wh + slack:
            outside.append("the piece at %d,%d of the table shows at %d,%d-%d,%d" % (r["x"], r["y"], x0, y0, x1, y1))
    return outside


def main():
    command, args = sys.argv[1], sys.argv[2:]
    found = None
    if command == "preview":
        box = preview_box(samples(args[0]))
        found = box and (box[1] - 16, box[0] - 18)
    elif command == "compare":
        result = compare(args[0], args[1])
        found = result and ("%.3f" % result[0],) + tuple("%.1f" % v for v in result[1:])
    elif command == "spot":
        found = spot(args[0], *map(int, args[1:5]))
    elif command == "moved":
        found = moved(args[0], args[1])
    elif command == "snap":
        found = snap(args[0], *map(int, args[1:5]), float(args[5]), *map(int, args[6:10]))
    elif command == "inside":
        outside = inside(args[0], args[1], *map(int, args[2:8]), float(args[8]), *map(int, args[9:13]))
        for line in outside[:10]:
            print(line, file=sys.stderr)
        found = None if outside else ("all", len(Game(args[1]).records), "inside")
    if not found:
        return 1
    print(*found)
    return 0


if __name__ == "__main__":
    sys.exit(main())
