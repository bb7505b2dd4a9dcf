#!/usr/bin/env python3
"""Writes the WMF fixtures of tests/data/wmf. Run from anywhere:

    python3 tools/make_wmf_fixtures/make_wmf_fixtures.py

Each fixture's expected look is checked by tests/unit/wmf_*_test.cpp; the comments
here say what each one draws.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from wmf_writer import *  # noqa: E402,F403

OUT = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data" / "wmf"

RED, GREEN, BLUE = (255, 0, 0), (0, 160, 0), (0, 0, 255)
YELLOW, CYAN, BLACK = (255, 255, 0), (0, 255, 255), (0, 0, 0)
MAGENTA, WHITE = (255, 0, 255), (255, 255, 255)


def shapes():
    """400 x 300 window: red rectangle, blue ellipse ringed green, yellow round rect,
    black-on-cyan cross hatching, a dashed line and one magenta pixel."""
    m = Metafile().window_org(0, 0).window_ext(400, 300)
    m.pen(PS_SOLID, 4, BLACK).select(0)
    m.brush(BS_SOLID, RED).select(1)
    m.rectangle(20, 20, 180, 120)
    m.pen(PS_SOLID, 6, GREEN).select(2)
    m.brush(BS_SOLID, BLUE).select(3)
    m.ellipse(220, 20, 380, 140)
    m.pen(PS_NULL, 0, BLACK).select(4)
    m.brush(BS_SOLID, YELLOW).select(5)
    m.round_rect(30, 160, 190, 280, 80, 80)
    m.brush(BS_HATCHED, BLACK, HS_CROSS).select(6)
    m.bk_mode(OPAQUE).bk_color(CYAN)
    m.rectangle(220, 170, 380, 280)
    m.pen(PS_DASH, 0, BLACK).select(7)
    m.move_to(10, 150).line_to(390, 150)
    m.set_pixel(395, 295, MAGENTA)
    return m.to_bytes()


def placeable_viewport():
    """Placeable, 4 x 2 inches at 100 units an inch (384 x 192 at 96 dpi). The
    100 x 100 window is mapped onto the right half of the box by the viewport."""
    m = Metafile().map_mode(MM_ANISOTROPIC)
    m.window_org(0, 0).window_ext(100, 100)
    m.viewport_org(200, 0).viewport_ext(200, 200)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.brush(BS_SOLID, BLUE).select(1)
    m.rectangle(0, 0, 100, 100)
    m.brush(BS_SOLID, RED).select(2)
    m.rectangle(0, 0, 50, 50)  # top-left quarter of the window: 200..300 x 0..100
    return m.to_bytes(placeable=(0, 0, 400, 200, 100))


def placeable_isotropic():
    """Placeable 200 x 100 box; an isotropic 100 x 100 window keeps its square shape,
    so the red square fills only the left half."""
    m = Metafile().map_mode(MM_ISOTROPIC).window_org(0, 0).window_ext(100, 100)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.brush(BS_SOLID, RED).select(1)
    m.rectangle(0, 0, 100, 100)
    return m.to_bytes(placeable=(0, 0, 200, 100, 96))


def window_scaled_and_offset():
    """Placeable 200 x 200 at 96 dpi. The window is doubled, so a 200-unit square fills
    a quarter (red, top-left); moving the window origin by -200 puts the next one
    (blue) at the bottom right."""
    m = Metafile().window_org(0, 0).window_ext(200, 200)
    m.scale_window_ext(2, 1, 2, 1)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.brush(BS_SOLID, RED).select(1)
    m.rectangle(0, 0, 200, 200)
    m.offset_window_org(-200, -200)
    m.brush(BS_SOLID, BLUE).select(2)
    m.rectangle(0, 0, 200, 200)
    return m.to_bytes(placeable=(0, 0, 200, 200, 96))


def fixed_map_mode(mode, units_per_inch):
    """No window: the picture is what is drawn. Two one-inch squares, red at the
    origin and blue one inch right and one inch down (y counts up in the metric and
    English modes, down in MM_TEXT). 2 x 2 inches: 192 x 192 at 96 dpi."""
    down = units_per_inch if mode == MM_TEXT else -units_per_inch
    u = units_per_inch
    m = Metafile().map_mode(mode)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.brush(BS_SOLID, RED).select(1)
    m.rectangle(0, 0, u, down)
    m.brush(BS_SOLID, BLUE).select(2)
    m.rectangle(u, down, 2 * u, 2 * down)
    return m.to_bytes()


def window_y_up():
    """Plain 100 x 100 window counting y upwards: the red square at logical
    (0..50, 0..50) shows at the bottom left."""
    m = Metafile().window_org(0, 100).window_ext(100, -100)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.brush(BS_SOLID, RED).select(1)
    m.rectangle(0, 0, 50, 50)
    return m.to_bytes()


def text_shift_jis():
    """A Japanese line in Shift_JIS, font height 40 px (em), transparent background."""
    m = Metafile().window_org(0, 0).window_ext(400, 100)
    m.font(-40, "ＭＳ ゴシック".encode("cp932"), charset=SHIFTJIS_CHARSET).select(0)
    m.text_color(BLACK).bk_mode(TRANSPARENT)
    m.text_out(10, 20, "日本語のテキスト".encode("cp932"))
    return m.to_bytes()


def text_ansi_dx():
    """'Café' in Windows-1252 with a 60-unit advance per letter over an opaque yellow
    rectangle, clipped to it."""
    m = Metafile().window_org(0, 0).window_ext(300, 100)
    m.font(-40, b"Arial", charset=ANSI_CHARSET).select(0)
    m.text_color(BLACK).bk_mode(TRANSPARENT).bk_color(YELLOW)
    text = "Café".encode("cp1252")
    m.ext_text_out(20, 30, text, ETO_OPAQUE | ETO_CLIPPED, rect=(10, 10, 290, 90),
                   dx=[60] * len(text))
    return m.to_bytes()


def text_alignment():
    """The same word at four reference points (each marked by nothing else), one per
    row, with left/top, right/top, center/baseline and left/bottom alignment."""
    m = Metafile().window_org(0, 0).window_ext(400, 400)
    m.font(-30, b"IPAGothic").select(0)
    m.text_color(BLACK).bk_mode(TRANSPARENT)
    for row, align in enumerate([TA_LEFT | TA_TOP, TA_RIGHT | TA_TOP,
                                 TA_CENTER | TA_BASELINE, TA_LEFT | TA_BOTTOM]):
        m.text_align(align)
        m.text_out(200, 50 + row * 100, b"Tgy")
    return m.to_bytes()


def text_rotated():
    """Text turned 90 degrees counter-clockwise from (50, 350): it runs upwards."""
    m = Metafile().window_org(0, 0).window_ext(400, 400)
    m.font(-30, b"IPAGothic", escapement=900).select(0)
    m.text_color(BLACK).bk_mode(TRANSPARENT).text_align(TA_LEFT | TA_BASELINE)
    m.text_out(50, 350, b"ABCDEFGH")
    return m.to_bytes()


def text_current_position():
    """Row 1: "AB" then "CD" with TA_UPDATECP from MoveTo(20, 20): the second string
    continues where the first ended. Row 2: "ABCD" at once, from (20, 80)."""
    m = Metafile().window_org(0, 0).window_ext(300, 140)
    m.font(-40, b"IPAGothic").select(0)
    m.text_color(BLACK).bk_mode(TRANSPARENT)
    m.text_align(TA_UPDATECP).move_to(20, 20)
    m.text_out(0, 0, b"AB").text_out(0, 0, b"CD")
    m.text_align(TA_LEFT | TA_TOP).text_out(20, 80, b"ABCD")
    return m.to_bytes()


def raster_operations():
    """Five 50-unit cells on a 250 x 50 window: a green PatBlt; a red square drawn
    over again with R2_NOT (becomes cyan); a blue square drawn with R2_NOP (stays
    white); a DIB in the old StretchBlt record (red over blue); white turned black
    by a DSTINVERT PatBlt."""
    m = Metafile().window_org(0, 0).window_ext(250, 50)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.brush(BS_SOLID, GREEN).select(1)
    m.pat_blt(0, 0, 50, 50, PATCOPY)
    m.brush(BS_SOLID, RED).select(2)
    m.rectangle(50, 0, 100, 50)
    m.rop2(R2_NOT).rectangle(50, 0, 100, 50)
    m.brush(BS_SOLID, BLUE).select(3)
    m.rop2(R2_NOP).rectangle(100, 0, 150, 50)
    m.rop2(R2_COPYPEN)
    m.stretch_blt((150, 0, 50, 50), (0, 0, 1, 2), dib(1, 2, 24, [[RED], [BLUE]]))
    m.pat_blt(200, 0, 50, 50, DSTINVERT)
    return m.to_bytes()


def bitmaps():
    """Four 2 x 2 bitmaps, each red, green / blue, yellow (top row first), in 50 x 50
    cells: 24-bit bottom-up and 8-bit top-down stretched, 4-bit and 32-bit stretched
    by the blit record, and an 8 x 8 1-bit checkerboard set unstretched."""
    quad = [[RED, GREEN], [BLUE, YELLOW]]
    palette = [RED, GREEN, BLUE, YELLOW]
    indices = [[0, 1], [2, 3]]
    m = Metafile().window_org(0, 0).window_ext(200, 100)
    m.stretch_dib((0, 0, 50, 50), (0, 0, 2, 2), dib(2, 2, 24, quad))
    m.stretch_dib((50, 0, 50, 50), (0, 0, 2, 2), dib(2, 2, 8, indices, palette, top_down=True))
    m.dib_stretch_blt((100, 0, 50, 50), (0, 0, 2, 2), dib(2, 2, 4, indices, palette))
    m.dib_stretch_blt((150, 0, 50, 50), (0, 0, 2, 2), dib(2, 2, 32, quad, top_down=True))
    checker = [[(x + y) % 2 for x in range(8)] for y in range(8)]
    m.set_dib_to_dev(0, 60, 8, 8, dib(8, 8, 1, checker, [BLACK, WHITE]))
    return m.to_bytes()


def saved_states():
    """Three horizontal 10-unit lines on a 200 x 100 window. The pen is red when the
    state is saved; the first line is drawn blue, then RestoreDC(-1) brings red back.
    Then: save (red), green pen + window shift, save, blue pen, RestoreDC(1) jumps
    back to the first save: red pen, unshifted window."""
    m = Metafile().window_org(0, 0).window_ext(200, 100)
    m.pen(PS_SOLID, 10, RED).select(0)
    m.pen(PS_SOLID, 10, BLUE)
    m.pen(PS_SOLID, 10, GREEN)
    m.save_dc()
    m.select(1).move_to(10, 20).line_to(190, 20)  # blue
    m.restore_dc(-1)
    m.move_to(10, 50).line_to(190, 50)  # red again
    m.save_dc()
    m.select(2).window_org(0, 30)
    m.save_dc()
    m.select(1)
    m.restore_dc(1)
    m.move_to(10, 80).line_to(190, 80)  # red, at 80 (not 50: the window is back)
    return m.to_bytes()


def poly_polygons():
    """Two poly-polygons of an outer 100-unit square and an inner 40-unit square,
    both drawn the same way round: alternate fill leaves a hole (left), winding
    fill does not (right)."""
    def squares(x):
        return [[(x, 0), (x + 100, 0), (x + 100, 100), (x, 100)],
                [(x + 30, 30), (x + 70, 30), (x + 70, 70), (x + 30, 70)]]
    m = Metafile().window_org(0, 0).window_ext(220, 100)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.brush(BS_SOLID, BLUE).select(1)
    m.poly_fill_mode(ALTERNATE).poly_polygon(squares(0))
    m.poly_fill_mode(WINDING).poly_polygon(squares(120))
    m.polygon([(0, 0), (10, 0), (0, 10)], POLYLINE)  # an open line: nothing filled
    return m.to_bytes()


def arcs(y_up=False):
    """Three 100-unit circles in a row: an arc, a pie and a chord, each from the right
    (3 o'clock) counter-clockwise to the top (12 o'clock). With y_up the window
    counts y upwards; the shapes must still turn counter-clockwise as seen."""
    m = Metafile()
    if y_up:
        m.window_org(0, 120).window_ext(340, -120)
    else:
        m.window_org(0, 0).window_ext(340, 120)
    m.pen(PS_SOLID, 4, RED).select(0)
    m.brush(BS_SOLID, BLUE).select(1)
    top = 110 if y_up else 10
    bottom = 10 if y_up else 110
    for i, function in enumerate([ARC, PIE, CHORD]):
        left = 10 + i * 110
        right = left + 100
        start = (right, 60)  # 3 o'clock
        end = (left + 50, top)  # 12 o'clock
        m.arc_like(function, left, top, right, bottom, start, end)
    return m.to_bytes()


def clipping():
    """200 x 100 window. Clip to (20..180, 20..80) minus (80..120, 0..100), then fill
    everything red. SaveDC before clipping and RestoreDC after, then a blue bar
    across the top shows the clip is gone."""
    m = Metafile().window_org(0, 0).window_ext(200, 100)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.brush(BS_SOLID, RED).select(1)
    m.brush(BS_SOLID, BLUE).select(0)
    m.save_dc()
    m.intersect_clip(20, 20, 180, 80)
    m.exclude_clip(80, 0, 120, 100)
    m.select(1).rectangle(0, 0, 200, 100)
    m.restore_dc(-1)
    m.select(2).rectangle(0, 0, 200, 10)
    return m.to_bytes()


def object_table():
    """Object slots: three brushes (red, green, blue), the green one deleted, then a
    yellow one takes its free slot 1. Slot 1 draws yellow; selecting slot 99 (not in
    the table) changes nothing; selecting a deleted slot neither."""
    m = Metafile().window_org(0, 0).window_ext(300, 100)
    m.pen(PS_NULL, 0, BLACK)  # slot 0
    m.brush(BS_SOLID, RED)  # slot 1
    m.brush(BS_SOLID, GREEN)  # slot 2
    m.brush(BS_SOLID, BLUE)  # slot 3
    m.select(0)
    m.delete(2)
    m.brush(BS_SOLID, YELLOW)  # slot 2 again
    m.select(2).rectangle(0, 0, 100, 100)  # yellow
    m.select(99).rectangle(100, 0, 200, 100)  # still yellow
    m.select(3).delete(3).select(3).rectangle(200, 0, 300, 100)  # blue: deleting keeps it
    m.objects = 4
    return m.to_bytes()


def overdraw():
    """A 100 x 100 window with a green square drawn well beyond it on every side."""
    m = Metafile().window_org(0, 0).window_ext(100, 100)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.brush(BS_SOLID, GREEN).select(1)
    m.rectangle(-50, -50, 150, 150)
    return m.to_bytes()


def pattern_and_regions():
    """300 x 100 window. Left: a 2 x 2 red/white checker pattern brush fills
    (0..100); the tiles stay device pixels. Middle: a region of two squares,
    (110..140, 10..40) and (160..190, 60..90), filled blue. Right: the same shape
    shifted by 100 as the clip region for a red fill of the whole right third."""
    m = Metafile().window_org(0, 0).window_ext(300, 100)
    m.pen(PS_NULL, 0, BLACK).select(0)
    m.pattern_brush(dib(2, 2, 24, [[RED, WHITE], [WHITE, RED]])).select(1)
    m.rectangle(0, 0, 100, 100)
    m.brush(BS_SOLID, BLUE)  # slot 2
    m.region([(110, 10, 140, 40), (160, 60, 190, 90)])  # slot 3
    m.fill_region(3, 2)
    m.region([(210, 10, 240, 40), (260, 60, 290, 90)])  # slot 4
    m.brush(BS_SOLID, RED).select(5)
    m.select_clip_region(4)
    m.rectangle(200, 0, 300, 100)
    return m.to_bytes()


FIXTURES = {
    "shapes.wmf": shapes,
    "placeable_viewport.wmf": placeable_viewport,
    "placeable_isotropic.wmf": placeable_isotropic,
    "window_scaled_offset.wmf": window_scaled_and_offset,
    "mapmode_text.wmf": lambda: fixed_map_mode(MM_TEXT, 96),
    "mapmode_lometric.wmf": lambda: fixed_map_mode(MM_LOMETRIC, 254),
    "mapmode_himetric.wmf": lambda: fixed_map_mode(MM_HIMETRIC, 2540),
    "mapmode_loenglish.wmf": lambda: fixed_map_mode(MM_LOENGLISH, 100),
    "mapmode_hienglish.wmf": lambda: fixed_map_mode(MM_HIENGLISH, 1000),
    "mapmode_twips.wmf": lambda: fixed_map_mode(MM_TWIPS, 1440),
    "window_y_up.wmf": window_y_up,
    "text_shift_jis.wmf": text_shift_jis,
    "text_ansi_dx.wmf": text_ansi_dx,
    "text_alignment.wmf": text_alignment,
    "text_rotated.wmf": text_rotated,
    "text_current_position.wmf": text_current_position,
    "raster_ops.wmf": raster_operations,
    "bitmaps.wmf": bitmaps,
    "saved_states.wmf": saved_states,
    "poly_polygons.wmf": poly_polygons,
    "arcs.wmf": arcs,
    "arcs_y_up.wmf": lambda: arcs(y_up=True),
    "clipping.wmf": clipping,
    "object_table.wmf": object_table,
    "overdraw.wmf": overdraw,
    "pattern_regions.wmf": pattern_and_regions,
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in FIXTURES.items():
        (OUT / name).write_bytes(make())
        print(name)


if __name__ == "__main__":
    main()
