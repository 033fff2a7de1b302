#!/usr/bin/env python3
"""Draws the application's icons.

Every picture of the application is drawn here as SVG from the table ICONS at the end of this
file: one row per compiled-in file, with its resource name, its size in pixels and a small drawing
function. PNG rows are written as SVG sources that the build renders with rsvg-convert; the
spinner is written as an animated GIF. Standard library only.

    icons.py --list                     one line per output: kind, name, width, height
    icons.py --out DIR --sources DIR    writes the SVG and GIF files and the SVG sources of the PNGs
    icons.py ... --qrc FILE             fails unless FILE lists exactly the files of the table
"""

import argparse
import math
import os
import re
import struct
import sys

# The dark user interface's palette.
LIGHT = "#dbdbdb"      # text and line icons on dark ground
WHITE = "#ffffff"      # icons on the grey tool buttons and on red (checked) segments
MID = "#7d8185"        # tool button ground
DIM = "#8a8d91"        # inactive or pending marks
DARK = "#252627"       # dialog ground
PANEL = "#333333"      # panel ground
BLUE = "#3982df"       # defects added in the application
GREEN = "#25ab25"      # defects read from the camera, done states
RED = "#ff3333"        # switched on

# --- SVG helpers -------------------------------------------------------------------------------


def svg(width, height, body, view=None):
    """A whole SVG document; `view` is the drawing's own coordinate box (default: the pixel size)."""
    vw, vh = view if view else (width, height)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %g %g">\n%s\n</svg>\n'
            % (width, height, vw, vh, "\n".join(body)))


def stroke(colour, width=1.6):
    return 'fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"' % (colour, width)


def path(d, colour, width=1.6):
    return '<path d="%s" %s/>' % (d, stroke(colour, width))


def filled(d, colour):
    return '<path d="%s" fill="%s"/>' % (d, colour)


def rect(x, y, w, h, colour, width=1.6, r=0):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' % (x, y, w, h, r, stroke(colour, width))


def box(x, y, w, h, colour, r=0, opacity=1.0):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" fill-opacity="%g"/>' % (
        x, y, w, h, r, colour, opacity)


def circle(cx, cy, r, colour, width=1.6):
    return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, stroke(colour, width))


def disc(cx, cy, r, colour):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r, colour)


def text(x, y, size, colour, content, anchor="start"):
    return ('<text x="%g" y="%g" font-family="Open Sans, sans-serif" font-weight="bold" font-size="%g" '
            'fill="%s" text-anchor="%s">%s</text>' % (x, y, size, colour, anchor, content))


def group(dx, dy, scale, body):
    return '<g transform="translate(%g %g) scale(%g)">%s</g>' % (dx, dy, scale, "".join(body))


def arc_arrow(cx, cy, r, start, end, colour, width=1.6, head=3.0):
    """A circular arc from `start` to `end` degrees (clockwise, 0 = right) with a head at its end."""
    def point(a, radius=r):
        return cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a))
    x0, y0 = point(start)
    x1, y1 = point(end)
    large = 1 if (end - start) % 360 > 180 else 0
    tangent = math.radians(end + 90)
    tx, ty = math.cos(tangent), math.sin(tangent)
    nx, ny = -ty, tx
    tip = (x1 + tx * head * 0.6, y1 + ty * head * 0.6)
    left = (x1 - tx * head * 0.4 + nx * head * 0.8, y1 - ty * head * 0.4 + ny * head * 0.8)
    right = (x1 - tx * head * 0.4 - nx * head * 0.8, y1 - ty * head * 0.4 - ny * head * 0.8)
    return [path("M%.2f %.2f A%g %g 0 %d 1 %.2f %.2f" % (x0, y0, r, r, large, x1, y1), colour, width),
            filled("M%.2f %.2f L%.2f %.2f L%.2f %.2f Z" % (tip + left + right), colour)]


# --- Line icons, drawn on a 24 x 24 grid and scaled to the size the form uses ------------------


def camera_shape(c, w=1.6):
    return [path("M3 8 h4 l2 -3 h6 l2 3 h4 v11 h-18 z", c, w), circle(12, 13, 3.6, c, w)]


def camera(c):
    return camera_shape(c)


def camera_locked(c):
    return camera_shape(c) + [path("M4 4 L20 21", c, 1.8)]


def power(c):
    return [path("M12 3.5 v7.5", c, 2), path("M7.2 6.6 A7 7 0 1 0 16.8 6.6", c, 2)]


def repeat_once(c):
    return arc_arrow(12, 12, 7, 200, 500, c, 1.8, 4.5) + [path("M11 10 l1.5 -1 v6.5", c, 1.6)]


def loop(c):
    return (arc_arrow(12, 12, 7.5, 30, 180, c, 1.8, 4.5) + arc_arrow(12, 12, 7.5, 210, 360, c, 1.8, 4.5))


def refresh(c):
    return arc_arrow(12, 12, 7, 320, 610, c, 1.8, 5)


def chevron_down(c):
    return [filled("M6 9 h12 l-6 7 z", c)]


def info(c):
    return [circle(12, 12, 9, c, 1.8), disc(12, 7.6, 1.3, c), path("M12 11 v6.5", c, 2.2)]


def pencil(c):
    return [path("M5 19 l1 -4.5 L16 4.5 l3.5 3.5 L9.5 18 z", c, 1.6), path("M14 7 l3 3", c, 1.6)]


def trash(c):
    return [path("M5 7 h14", c, 1.6), path("M10 7 V4.5 h4 V7", c, 1.6),
            path("M6.5 7 l1 13 h9 l1 -13", c, 1.6), path("M10.5 10.5 v6 M13.5 10.5 v6", c, 1.4)]


def copy_pages(c):
    return [rect(8, 8, 12, 12, c, 1.6, 1.5), path("M16 5 V4 H4 v12 h1", c, 1.6)]


def clipboard(c):
    return [path("M9 5 H6 v16 h12 V5 h-3", c, 1.6), rect(9, 3, 6, 4, c, 1.6, 1), path("M9 12 h6 M9 16 h6", c, 1.4)]


def add_square(c):
    return [rect(4, 4, 16, 16, c, 1.6, 2.5), path("M12 8 v8 M8 12 h8", c, 1.8)]


def export(c):
    return [path("M14 4 h6 v6 M20 4 l-9 9", c, 1.7), path("M17 14 v6 H4 V7 h6", c, 1.6)]


def import_into(c):
    return [path("M12 3 v11 M7.5 9.5 L12 14 l4.5 -4.5", c, 1.8), path("M4 14 v6 h16 v-6", c, 1.8)]


def sliders(c):
    return [path("M4 7 h16 M4 12 h16 M4 17 h16", c, 1.5), disc(9, 7, 2.3, c), disc(15, 12, 2.3, c),
            disc(7, 17, 2.3, c)]


def support(c):
    return [circle(12, 12, 9, c, 1.8), path("M9.3 9.5 a2.8 2.8 0 1 1 3.8 2.6 c-0.8 0.4 -1.1 0.9 -1.1 1.9", c, 1.8),
            disc(12, 16.8, 1.2, c)]


def select_area(c):
    return [path("M4 4 h3 M10 4 h3 M16 4 h2 v2 M4 7 v3 M4 13 v3 M4 18 v2 h2 M9 20 h2 M18 9 v2", c, 1.6),
            path("M17 13 v8 M13 17 h8", c, 1.8)]


def move_arrows(c):
    return [path("M12 3 v18 M3 12 h18", c, 1.6),
            filled("M12 2 l3 3.5 h-6 z M12 22 l3 -3.5 h-6 z M2 12 l3.5 3 v-6 z M22 12 l-3.5 3 v-6 z", c)]


def eraser(c):
    return [path("M9 20 L3.8 14.8 a1.5 1.5 0 0 1 0 -2.1 L12.7 3.8 a1.5 1.5 0 0 1 2.1 0 l5.4 5.4 a1.5 1.5 0 0 1 0 2.1 "
                 "L11.3 20 z", c, 1.6), path("M7.5 9 l7.5 7.5", c, 1.6), path("M11 20 h9", c, 1.6)]


def pixel_list(c):
    return [box(4, 5, 3, 3, c), box(4, 10.5, 3, 3, c), box(4, 16, 3, 3, c),
            path("M10 6.5 h10 M10 12 h10 M10 17.5 h10", c, 1.6)]


def overlay_on(c):
    return [rect(4, 4, 16, 16, c, 1.5, 1.5), rect(8, 8, 3, 3, c, 1.4), rect(13.5, 12.5, 3, 3, c, 1.4)]


def overlay_off(c):
    return overlay_on(c) + [path("M3 21 L21 3", c, 1.8)]


def play(c):
    return [filled("M8 5 L19 12 L8 19 Z", c)]


def pause(c):
    return [box(7, 5, 3.5, 14, c, 1), box(13.5, 5, 3.5, 14, c, 1)]


def overview(c):
    return [rect(3, 5, 18, 14, c, 1.5, 1.5), box(12, 12, 7, 5, c, 0.8)]


def dpc_off(c):
    return [circle(12, 12, 8, c, 1.8), path("M8.5 12 h7", c, 1.8)]


def dpc_on(c):
    return [disc(12, 12, 9, GREEN), path("M7.5 12.3 l3 3 l6 -6.3", WHITE, 2.2)]


def minimize(c):
    return [path("M5 12 h14", c, 2)]


def maximize(c):
    return [rect(5, 5, 14, 14, c, 2, 1)]


def close_cross(c):
    return [path("M6 6 L18 18 M18 6 L6 18", c, 2.2)]


def line_icon(draw, colour):
    """A 24-grid line icon; the size comes from the table row."""
    return lambda w, h: svg(w, h, draw(colour), view=(24, 24))


def close_icon(w, h):
    # 15 x 13: the cross keeps its square proportions in the middle of the wider box.
    return svg(w, h, [group((w - h) / 2.0, 0, h / 24.0, close_cross(LIGHT))])


# --- Step and state marks ----------------------------------------------------------------------


def pending_mark(w, h):
    return svg(w, h, [circle(12, 12, 8, DIM, 2.4)], view=(24, 24))


def done_mark(w, h):
    return svg(w, h, [disc(12, 12, 10, GREEN), path("M7 12.5 l3.5 3.5 l6.5 -7", WHITE, 2.6)], view=(24, 24))


def done_large(w, h):
    return svg(w, h, [circle(40, 40, 34, GREEN, 4), path("M24 41 l11 11 l21 -23", GREEN, 5)], view=(80, 80))


# --- Logos -------------------------------------------------------------------------------------


def logo_mark():
    """A 3 x 3 sensor grid whose centre pixel is being corrected, on a 64-unit square."""
    body = [box(2, 2, 60, 60, DARK, 12)]
    for row in range(3):
        for col in range(3):
            colour = BLUE if (row, col) == (1, 1) else "#5a5d61"
            body.append(box(10 + col * 16, 10 + row * 16, 12, 12, colour, 2))
    body.append(rect(24, 24, 16, 16, WHITE, 2, 3))
    return body


def taskbar_logo(w, h):
    return svg(w, h, logo_mark(), view=(64, 64))


def wordmark_logo(w, h):
    return svg(w, h, [group(0, 0, h / 64.0, logo_mark()),
                      text(h + 6, h * 0.78, h * 0.75, WHITE, "Tarvello"),
                      text(h + 6 + h * 3.6, h * 0.78, h * 0.65, DIM, "Defect Correction")])


# --- Illustrations -----------------------------------------------------------------------------


def welcome(w, h):
    body = [box(10, 14, 124, 84, DARK, 8)]
    for row in range(5):
        for col in range(8):
            colour = "#3d3f42"
            if (row, col) in ((1, 2), (3, 5)):
                colour = GREEN
            elif (row, col) == (2, 6):
                colour = BLUE
            body.append(box(20 + col * 13, 22 + row * 14, 10, 10, colour, 2))
    body += [circle(104, 40, 18, WHITE, 4), path("M117 53 L132 68", WHITE, 6)]
    return svg(w, h, body)


def cover_lens(w, h):
    return svg(w, h, [group(12, 6, 3.0, camera_shape(LIGHT, 1.2)),
                      disc(48, 45, 13, MID), circle(48, 45, 13, WHITE, 2),
                      path("M41 45 h14", DARK, 3)])


def tool_badge(draw):
    """A tour header icon: the tool as it looks on its 48 x 32 button, in a 52 x 36 box."""
    return lambda w, h: svg(w, h, [box(2, 2, w - 4, h - 4, MID, 6),
                                   group((w - 22) / 2.0, (h - 22) / 2.0, 22 / 24.0, draw(WHITE))])


def camera_list_scene(w, h):
    body = [box(0, 0, w, h, PANEL, 6), box(0, 0, w, 26, "#4d4e4f", 6), text(12, 18, 12, "#cccccc", "Cameras")]
    for i in range(3):
        y = 36 + i * 34
        if i == 1:
            body.append(box(6, y - 4, w - 12, 30, "#4a4c4f", 4))
        body.append(group(12, y, 1.0, camera(LIGHT if i != 2 else DIM)))
        body += [box(44, y + 4, 90 - i * 12, 6, LIGHT, 3, 0.8), box(44, y + 14, 60, 4, DIM, 2, 0.8)]
    body.append(group(150, 60, 1.4, [path("M3 2 L3 19 L7.5 15 L10.5 21.5 L13 20.5 L10 14 L16 14 Z",
                                          WHITE, 1.4)]))
    return svg(w, h, body)


def pixel_list_scene(w, h):
    body = [box(0, 0, w, h, PANEL, 6), box(0, 0, w, 28, "#4d4e4f", 6), text(12, 19, 12, "#cccccc", "Pixel list")]
    for i, colour in enumerate((GREEN, GREEN, GREEN, BLUE)):
        y = 40 + i * 33
        body += [text(14, y + 14, 11, LIGHT, "%d." % i), box(44, y + 2, 150, 16, colour, 3, 0.85),
                 group(w - 66, y - 1, 0.9, pencil(LIGHT)), group(w - 36, y - 1, 0.9, trash(LIGHT))]
    return svg(w, h, body)


def image_field(w, h, defects):
    body = [box(0, 0, w, h, "#131415", 6)]
    for x, y, colour in defects:
        body += [box(x, y, 3, 3, WHITE), rect(x - 3, y - 3, 9, 9, colour, 1.4)]
    return body


def select_scene(w, h):
    body = image_field(w, h, [(40, 30, BLUE), (120, 52, BLUE), (180, 24, GREEN)])
    body.append('<rect x="100" y="36" width="50" height="34" fill="none" stroke="%s" stroke-width="1.4" '
                'stroke-dasharray="4 3"/>' % WHITE)
    return svg(w, h, body)


def grab_scene(w, h):
    body = image_field(w, h, [(50, 40, GREEN), (190, 80, BLUE)])
    body.append(group(w / 2.0 - 24, h / 2.0 - 24, 2.0, move_arrows(WHITE)))
    return svg(w, h, body)


def erase_scene(w, h):
    body = image_field(w, h, [(30, 28, BLUE)])
    body += [box(88, 40, 3, 3, DIM), group(84, 14, 1.6, eraser(WHITE))]
    return svg(w, h, body)


# --- Spinner (animated GIF) ---------------------------------------------------------------------

SPINNER_FRAMES = 12
SPINNER_DOTS = 12


def spinner_frames(size):
    """Greyscale frames of a ring of dots whose brightness runs round; 0 marks a transparent pixel."""
    centre, radius, dot = size / 2.0, size * 0.36, size * 0.07
    frames = []
    for frame in range(SPINNER_FRAMES):
        pixels = bytearray(size * size)
        for d in range(SPINNER_DOTS):
            age = (frame - d) % SPINNER_DOTS
            level = 1 + int(14 * (1.0 - age / float(SPINNER_DOTS)))
            angle = 2 * math.pi * d / SPINNER_DOTS - math.pi / 2
            dx, dy = centre + radius * math.cos(angle), centre + radius * math.sin(angle)
            for y in range(int(dy - dot - 1), int(dy + dot + 2)):
                for x in range(int(dx - dot - 1), int(dx + dot + 2)):
                    if (x + 0.5 - dx) ** 2 + (y + 0.5 - dy) ** 2 <= dot * dot:
                        pixels[y * size + x] = level
        frames.append(bytes(pixels))
    return frames


def spinner_palette():
    """Index 0 is transparent; 1..15 run from the dialog ground to light grey."""
    ground, light = (0x25, 0x26, 0x27), (0xdb, 0xdb, 0xdb)
    entries = [(0, 0, 0)]
    for i in range(1, 16):
        t = i / 15.0
        entries.append(tuple(int(g + (l - g) * t) for g, l in zip(ground, light)))
    return b"".join(struct.pack("BBB", *e) for e in entries)


def lzw(indices, min_code_size):
    """GIF's variable-width LZW, restarting the table when it is full."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    width = min_code_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xff)
            bits >>= 8
            nbits -= 8

    table = {bytes([i]): i for i in range(clear)}
    next_code = end + 1
    emit(clear)
    current = b""
    for value in indices:
        candidate = current + bytes([value])
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            next_code, width = end + 1, min_code_size + 1
        current = bytes([value])
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xff)
    return bytes(out)


def spinner_gif(size):
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", size, size, 0xf3, 0, 0) + spinner_palette())
    data += b"!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for pixels in spinner_frames(size):
        data += b"!\xf9\x04" + struct.pack("<BHB", 0x09, 8, 0) + b"\x00"
        data += b"," + struct.pack("<HHHHB", 0, 0, size, size, 0)
        encoded = lzw(pixels, 4)
        data.append(4)
        for i in range(0, len(encoded), 255):
            chunk = encoded[i:i + 255]
            data += bytes([len(chunk)]) + chunk
        data.append(0)
    data += b";"
    return bytes(data)


# --- The table ---------------------------------------------------------------------------------

# (resource file name, width, height, drawing function taking width and height)
ICONS = [
    # Window, title bar and dialogs
    ("logo-taskbar.png", 256, 256, taskbar_logo),
    ("lumra-defect-logo.png", 240, 20, wordmark_logo),
    ("close.png", 15, 13, close_icon),
    ("minimize.png", 12, 12, line_icon(minimize, LIGHT)),
    ("maximaze.png", 12, 12, line_icon(maximize, LIGHT)),
    ("triangle-copy-3.png", 14, 14, line_icon(chevron_down, LIGHT)),
    ("welcome_img.svg", 144, 109, welcome),
    # Main tool bar (48 x 32 buttons)
    ("camera.png", 24, 24, line_icon(camera, WHITE)),
    ("import-copy.png", 24, 24, line_icon(import_into, WHITE)),
    ("options-copy.png", 24, 24, line_icon(sliders, WHITE)),
    ("Vector.png", 24, 24, line_icon(support, WHITE)),
    ("select-copy.png", 24, 24, line_icon(select_area, WHITE)),
    ("grab.png", 24, 24, line_icon(move_arrows, WHITE)),
    ("fill-65.png", 24, 24, line_icon(eraser, WHITE)),
    ("pixel-list.png", 24, 24, line_icon(pixel_list, WHITE)),
    # Floating bottom tool bar (60 x 32 buttons)
    ("overlay-turn-on.png", 22, 22, line_icon(overlay_on, WHITE)),
    ("overlay-turn-off.png", 22, 22, line_icon(overlay_off, WHITE)),
    ("play-ico-copy.png", 22, 22, line_icon(play, WHITE)),
    ("play-ico.png", 22, 22, line_icon(pause, WHITE)),
    ("overview.png", 22, 22, line_icon(overview, WHITE)),
    # Camera list
    ("round-info-button.png", 16, 16, line_icon(info, LIGHT)),
    ("camera-icon.png", 24, 24, line_icon(camera, LIGHT)),
    ("group-14.png", 24, 24, line_icon(camera_locked, DIM)),
    # Correction-set panel and defect list (20 x 20 buttons)
    ("refresh-copy.png", 16, 16, line_icon(refresh, LIGHT)),
    ("copy.png", 16, 16, line_icon(copy_pages, LIGHT)),
    ("paste-contents.png", 16, 16, line_icon(clipboard, LIGHT)),
    ("add-square-button.png", 16, 16, line_icon(add_square, LIGHT)),
    ("group6.png", 16, 16, line_icon(export, LIGHT)),
    ("delete-copy.png", 16, 16, line_icon(trash, LIGHT)),
    ("group-13.png", 20, 20, line_icon(dpc_off, DIM)),
    ("group-13-copy.png", 20, 20, line_icon(dpc_on, GREEN)),
    ("edit.png", 16, 16, line_icon(pencil, LIGHT)),
    ("delete.png", 16, 16, line_icon(trash, LIGHT)),
    # Settings panel switches and automatic-mode segments (24 px high)
    ("power-copy.png", 16, 16, line_icon(power, LIGHT)),
    ("power.png", 16, 16, line_icon(power, WHITE)),
    ("repeat.png", 16, 16, line_icon(repeat_once, LIGHT)),
    ("repeat-copy.png", 16, 16, line_icon(repeat_once, WHITE)),
    ("loop-copy.png", 16, 16, line_icon(loop, LIGHT)),
    ("loop.png", 16, 16, line_icon(loop, WHITE)),
    # Progress steps and automatic detection
    ("Path Copy 3.svg", 12, 12, pending_mark),
    ("Path Copy 4.svg", 12, 12, done_mark),
    ("Done.svg", 80, 80, done_large),
    ("Group 45.svg", 96, 72, cover_lens),
    ("spinner-grey.gif", 80, 80, None),
    # Tour: header icons (52 x 36) and card illustrations
    ("Group 37.svg", 52, 36, tool_badge(camera)),
    ("Group 43.svg", 52, 36, tool_badge(pixel_list)),
    ("Group 29.svg", 52, 36, tool_badge(select_area)),
    ("Group 35.svg", 52, 36, tool_badge(move_arrows)),
    ("Group 39.svg", 52, 36, tool_badge(eraser)),
    ("Group 38.svg", 220, 144, camera_list_scene),
    ("Group 46.svg", 341, 179, pixel_list_scene),
    ("Group 20.svg", 226, 88, select_scene),
    ("Group 48.svg", 250, 123, grab_scene),
    ("Group 34.svg", 145, 70, erase_scene),
]


def kind(name):
    return os.path.splitext(name)[1][1:]


def write(path_name, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path_name, mode) as f:
        f.write(data)


def check_qrc(qrc):
    with open(qrc) as f:
        listed = set(re.findall(r"<file>([^<]+)</file>", f.read()))
    drawn = set(name for name, _, _, _ in ICONS)
    if listed != drawn:
        sys.exit("icons.py: %s and the icon table differ: only in the qrc %s, only in the table %s"
                 % (qrc, sorted(listed - drawn), sorted(drawn - listed)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--out")
    parser.add_argument("--sources")
    parser.add_argument("--qrc")
    args = parser.parse_args()
    if args.qrc:
        check_qrc(args.qrc)
    if args.list:
        for name, w, h, _ in ICONS:
            print("%s\t%s\t%d\t%d" % (kind(name), name, w, h))
        return
    if not args.out or not args.sources:
        parser.error("--out and --sources are needed to write the icons")
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.sources, exist_ok=True)
    for name, w, h, draw in ICONS:
        if kind(name) == "gif":
            write(os.path.join(args.out, name), spinner_gif(w))
        elif kind(name) == "svg":
            write(os.path.join(args.out, name), draw(w, h))
        else:
            write(os.path.join(args.sources, os.path.splitext(name)[0] + ".svg"), draw(w, h))


if __name__ == "__main__":
    main()
