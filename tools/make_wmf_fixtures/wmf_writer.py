"""A small writer of Windows Metafile records, for making test fixtures."""

import struct

EOF_RECORD = 0x0000
SAVE_DC = 0x001E
SET_BK_MODE = 0x0102
SET_MAP_MODE = 0x0103
SET_ROP2 = 0x0104
SET_POLY_FILL_MODE = 0x0106
RESTORE_DC = 0x0127
SELECT_CLIP_REGION = 0x012C
SELECT_OBJECT = 0x012D
SET_TEXT_ALIGN = 0x012E
DELETE_OBJECT = 0x01F0
DIB_CREATE_PATTERN_BRUSH = 0x0142
SET_BK_COLOR = 0x0201
SET_TEXT_COLOR = 0x0209
SET_WINDOW_ORG = 0x020B
SET_WINDOW_EXT = 0x020C
SET_VIEWPORT_ORG = 0x020D
SET_VIEWPORT_EXT = 0x020E
OFFSET_WINDOW_ORG = 0x020F
LINE_TO = 0x0213
FILL_REGION = 0x0228
MOVE_TO = 0x0214
CREATE_PEN_INDIRECT = 0x02FA
CREATE_FONT_INDIRECT = 0x02FB
CREATE_BRUSH_INDIRECT = 0x02FC
POLYGON = 0x0324
POLYLINE = 0x0325
SCALE_WINDOW_EXT = 0x0410
EXCLUDE_CLIP_RECT = 0x0415
INTERSECT_CLIP_RECT = 0x0416
ELLIPSE = 0x0418
RECTANGLE = 0x041B
SET_PIXEL = 0x041F
TEXT_OUT = 0x0521
POLY_POLYGON = 0x0538
ROUND_RECT = 0x061C
PAT_BLT = 0x061D
CREATE_REGION = 0x06FF
ARC = 0x0817
PIE = 0x081A
CHORD = 0x0830
EXT_TEXT_OUT = 0x0A32
STRETCH_BLT = 0x0B23
DIB_STRETCH_BLT = 0x0B41
SET_DIB_TO_DEV = 0x0D33
STRETCH_DIB = 0x0F43

SRCCOPY = 0x00CC0020
PATCOPY = 0x00F00021
DSTINVERT = 0x00550009

# Map modes
MM_TEXT, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS = 1, 2, 3, 4, 5, 6
MM_ISOTROPIC, MM_ANISOTROPIC = 7, 8

PS_SOLID, PS_DASH, PS_NULL = 0, 1, 5
BS_SOLID, BS_NULL, BS_HATCHED = 0, 1, 2
HS_HORIZONTAL, HS_CROSS = 0, 4
TRANSPARENT, OPAQUE = 1, 2
ALTERNATE, WINDING = 1, 2
ETO_OPAQUE, ETO_CLIPPED = 0x2, 0x4
TA_UPDATECP = 1
TA_LEFT, TA_RIGHT, TA_CENTER = 0, 2, 6
R2_NOT, R2_NOP, R2_COPYPEN = 6, 11, 13
TA_TOP, TA_BOTTOM, TA_BASELINE = 0, 8, 24
ANSI_CHARSET, SHIFTJIS_CHARSET = 0, 128


def words(*values):
    return b"".join(struct.pack("<h" if v < 0 else "<H", v) for v in values)


def colorref(rgb):
    r, g, b = rgb
    return bytes([r, g, b, 0])


def padded(data):
    return data + (b"\0" if len(data) % 2 else b"")


def dib(width, height, bit_count, rows, palette=None, top_down=False):
    """A packed bitmap: `rows` top row first, each a list of palette indices or
    (r, g, b) tuples."""
    header = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1,
                         bit_count, 0, 0, 2835, 2835, len(palette or []), 0)
    table = b"".join(bytes([b, g, r, 0]) for (r, g, b) in (palette or []))
    stride = (width * bit_count + 31) // 32 * 4
    stored = rows if top_down else list(reversed(rows))
    pixels = b""
    for row in stored:
        line = bytearray()
        if bit_count < 8:
            per_byte = 8 // bit_count
            for start in range(0, width, per_byte):
                byte = 0
                for i, index in enumerate(row[start:start + per_byte]):
                    byte |= index << (8 - bit_count * (i + 1))
                line.append(byte)
        elif bit_count == 8:
            line.extend(row)
        else:
            for (r, g, b) in row:
                line.extend([b, g, r] + ([0] if bit_count == 32 else []))
        pixels += bytes(line) + b"\0" * (stride - len(line))
    return header + table + pixels


class Metafile:
    def __init__(self):
        self.records = []
        self.objects = 0

    def record(self, function, params=b""):
        assert len(params) % 2 == 0
        self.records.append(struct.pack("<IH", 3 + len(params) // 2, function) + params)
        return self

    # state
    def window_org(self, x, y): return self.record(SET_WINDOW_ORG, words(y, x))
    def window_ext(self, x, y): return self.record(SET_WINDOW_EXT, words(y, x))
    def viewport_org(self, x, y): return self.record(SET_VIEWPORT_ORG, words(y, x))
    def viewport_ext(self, x, y): return self.record(SET_VIEWPORT_EXT, words(y, x))
    def offset_window_org(self, x, y): return self.record(OFFSET_WINDOW_ORG, words(y, x))

    def scale_window_ext(self, x_num, x_denom, y_num, y_denom):
        return self.record(SCALE_WINDOW_EXT, words(y_denom, y_num, x_denom, x_num))

    def map_mode(self, mode): return self.record(SET_MAP_MODE, words(mode))
    def bk_mode(self, mode): return self.record(SET_BK_MODE, words(mode))
    def bk_color(self, rgb): return self.record(SET_BK_COLOR, colorref(rgb))
    def text_color(self, rgb): return self.record(SET_TEXT_COLOR, colorref(rgb))
    def poly_fill_mode(self, mode): return self.record(SET_POLY_FILL_MODE, words(mode))
    def text_align(self, align): return self.record(SET_TEXT_ALIGN, words(align))
    def rop2(self, mode): return self.record(SET_ROP2, words(mode))
    def save_dc(self): return self.record(SAVE_DC)
    def restore_dc(self, which): return self.record(RESTORE_DC, words(which))
    def intersect_clip(self, l, t, r, b): return self.record(INTERSECT_CLIP_RECT, words(b, r, t, l))
    def exclude_clip(self, l, t, r, b): return self.record(EXCLUDE_CLIP_RECT, words(b, r, t, l))

    # objects
    def pen(self, style, width, rgb):
        self.objects += 1
        return self.record(CREATE_PEN_INDIRECT, words(style, width, 0) + colorref(rgb))

    def brush(self, style, rgb, hatch=0):
        self.objects += 1
        return self.record(CREATE_BRUSH_INDIRECT, words(style) + colorref(rgb) + words(hatch))

    def font(self, height, face, charset=ANSI_CHARSET, weight=400, italic=0, underline=0,
             escapement=0):
        self.objects += 1
        params = words(height, 0, escapement, escapement, weight)
        params += bytes([italic, underline, 0, charset, 0, 0, 0, 0])
        params += padded(face + b"\0")
        return self.record(CREATE_FONT_INDIRECT, params)

    def pattern_brush(self, bitmap):
        self.objects += 1
        return self.record(DIB_CREATE_PATTERN_BRUSH, words(5, 0) + bitmap)

    def region(self, rects):
        """rects: (left, top, right, bottom), one scan each, top to bottom."""
        self.objects += 1
        scans = b"".join(words(2, t, b, l, r, 2) for (l, t, r, b) in rects)
        left = min(r[0] for r in rects)
        top = min(r[1] for r in rects)
        right = max(r[2] for r in rects)
        bottom = max(r[3] for r in rects)
        params = words(0, 6) + struct.pack("<I", 0) + words(22 + len(scans), len(rects), 6)
        params += words(left, top, right, bottom) + scans
        return self.record(CREATE_REGION, params)

    def fill_region(self, region, brush):
        return self.record(FILL_REGION, words(region, brush))

    def select_clip_region(self, region):
        return self.record(SELECT_CLIP_REGION, words(region))

    def select(self, index): return self.record(SELECT_OBJECT, words(index))
    def delete(self, index): return self.record(DELETE_OBJECT, words(index))

    # drawing
    def move_to(self, x, y): return self.record(MOVE_TO, words(y, x))
    def line_to(self, x, y): return self.record(LINE_TO, words(y, x))
    def rectangle(self, l, t, r, b): return self.record(RECTANGLE, words(b, r, t, l))
    def ellipse(self, l, t, r, b): return self.record(ELLIPSE, words(b, r, t, l))

    def round_rect(self, l, t, r, b, w, h):
        return self.record(ROUND_RECT, words(h, w, b, r, t, l))

    def arc_like(self, function, l, t, r, b, start, end):
        return self.record(function, words(end[1], end[0], start[1], start[0], b, r, t, l))

    def polygon(self, points, function=POLYGON):
        return self.record(function, words(len(points), *[c for p in points for c in p]))

    def poly_polygon(self, polygons):
        params = words(len(polygons), *[len(p) for p in polygons])
        params += words(*[c for poly in polygons for p in poly for c in p])
        return self.record(POLY_POLYGON, params)

    def set_pixel(self, x, y, rgb): return self.record(SET_PIXEL, colorref(rgb) + words(y, x))

    def text_out(self, x, y, text):
        return self.record(TEXT_OUT, words(len(text)) + padded(text) + words(y, x))

    def ext_text_out(self, x, y, text, options=0, rect=None, dx=None):
        params = words(y, x, len(text), options)
        if rect:
            params += words(*rect)  # left, top, right, bottom
        params += padded(text)
        if dx:
            params += words(*dx)
        return self.record(EXT_TEXT_OUT, params)

    def stretch_dib(self, dest, source, bitmap, rop=SRCCOPY):
        x, y, w, h = dest
        sx, sy, sw, sh = source
        params = struct.pack("<I", rop) + words(0, sh, sw, sy, sx, h, w, y, x) + bitmap
        return self.record(STRETCH_DIB, params)

    def dib_stretch_blt(self, dest, source, bitmap, rop=SRCCOPY):
        x, y, w, h = dest
        sx, sy, sw, sh = source
        params = struct.pack("<I", rop) + words(sh, sw, sy, sx, h, w, y, x) + bitmap
        return self.record(DIB_STRETCH_BLT, params)

    def pat_blt(self, x, y, w, h, rop):
        return self.record(PAT_BLT, struct.pack("<I", rop) + words(h, w, y, x))

    def stretch_blt(self, dest, source, bitmap, rop=SRCCOPY):
        """The old stretch record, carrying a device-independent bitmap as some
        writers do."""
        x, y, w, h = dest
        sx, sy, sw, sh = source
        params = struct.pack("<I", rop) + words(sh, sw, sy, sx, h, w, y, x) + bitmap
        return self.record(STRETCH_BLT, params)

    def set_dib_to_dev(self, x, y, width, height, bitmap):
        params = words(0, height, 0, 0, 0, height, width, y, x) + bitmap
        return self.record(SET_DIB_TO_DEV, params)

    def to_bytes(self, placeable=None):
        """placeable: (left, top, right, bottom, units per inch) for a placeable file."""
        body = b"".join(self.records) + struct.pack("<IH", 3, EOF_RECORD)
        largest = max(len(r) // 2 for r in self.records) if self.records else 3
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + len(body) // 2, self.objects,
                             largest, 0)
        data = header + body
        if placeable:
            left, top, right, bottom, inch = placeable
            head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, left, top, right, bottom, inch, 0)
            checksum = 0
            for (value,) in struct.iter_unpack("<H", head):
                checksum ^= value
            data = head + struct.pack("<H", checksum) + data
        return data
