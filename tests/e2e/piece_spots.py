#!/usr/bin/env python3
"""Finds pieces of the blue-to-magenta test picture in a screenshot.

piece_spots.py find SHOT X Y W H  -> "px py dx dy": a point on a piece lying alone in the window
                                     at X,Y (W x H) and the centre of an empty spot to drop it on
piece_spots.py count SHOT X Y     -> how many piece pixels lie within 30 pixels of X,Y
"""
import subprocess
import sys


def load(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maximum, each after white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


def piece(pixels, width, x, y):
    i = (y * width + x) * 3
    r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
    return b > 170 and g < 70 and b > r - 40


def count(path, cx, cy):
    width, height, pixels = load(path)
    return sum(piece(pixels, width, x, y)
               for y in range(max(cy - 30, 0), min(cy + 31, height))
               for x in range(max(cx - 30, 0), min(cx + 31, width)))


def find(path, wx, wy, ww, wh):
    width, height, pixels = load(path)
    # Inside the window, clear of its frame, toolbar and status bar.
    left, top, right, bottom = wx + 20, wy + 80, min(wx + ww, width) - 20, min(wy + wh, height) - 40
    step = 2
    grid = {}
    for y in range(top, bottom, step):
        for x in range(left, right, step):
            grid[(x, y)] = piece(pixels, width, x, y)
    # Connected piece areas; a piece alone is small, a cluster or the preview is not.
    seen = set()
    spots = []
    for start, on in grid.items():
        if not on or start in seen:
            continue
        area, stack = [], [start]
        seen.add(start)
        while stack:
            p = stack.pop()
            area.append(p)
            for q in ((p[0] + step, p[1]), (p[0] - step, p[1]), (p[0], p[1] + step), (p[0], p[1] - step)):
                if grid.get(q) and q not in seen:
                    seen.add(q)
                    stack.append(q)
        xs = [p[0] for p in area]
        ys = [p[1] for p in area]
        w, h = max(xs) - min(xs), max(ys) - min(ys)
        if 12 <= w <= 90 and 12 <= h <= 90 and len(area) * step * step > 0.4 * w * h:
            spots.append((sum(xs) // len(xs), sum(ys) // len(ys)))
    if not spots:
        return None
    # The largest empty square (100 pixels wide if there is one, never less than the 70 that
    # keep other pieces out of what count() sees), searched from the middle outwards.
    empty = None
    mx, my = (left + right) // 2, (top + bottom) // 2
    for half in (50, 42, 35):
        candidates = sorted(((x, y) for y in range(top + half, bottom - half, 10)
                             for x in range(left + half, right - half, 10)),
                            key=lambda p: abs(p[0] - mx) + abs(p[1] - my))
        for x, y in candidates:
            if not any(grid.get((x + ox, y + oy))
                       for oy in range(-half, half + 1, step) for ox in range(-half, half + 1, step)):
                empty = (x, y)
                break
        if empty:
            break
    if empty is None:
        return None
    px, py = spots[0]
    return px, py, empty[0], empty[1]


def main():
    if sys.argv[1] == "count":
        print(count(sys.argv[2], int(sys.argv[3]), int(sys.argv[4])))
        return 0
    found = find(sys.argv[2], *map(int, sys.argv[3:7]))
    if not found:
        return 1
    print(*found)
    return 0


if __name__ == "__main__":
    sys.exit(main())
