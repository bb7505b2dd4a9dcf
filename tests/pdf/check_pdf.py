#!/usr/bin/env python3
"""PDFs of a known sheet, made through the driver, read back by poppler's tools: the
paper size of every paper, pages ending between rows, tile colours where the layout puts
them, captions and the title as text, photos near the chosen resolution as JPEG.

usage: check_pdf.py TAVRO PHOTOS SCRATCH (the settings file beside PHOTOS)
"""
import json
import pathlib
import re
import shutil
import subprocess
import sys

TAVRO = str(pathlib.Path(sys.argv[1]).resolve())
PHOTOS, SCRATCH = pathlib.Path(sys.argv[2]).resolve(), pathlib.Path(sys.argv[3]).resolve()
MM = 72 / 25.4
PAPERS = {  # name: portrait size in mm
    "A4": (210, 297), "A3": (297, 420), "B5 (JIS)": (182, 257), "B4 (JIS)": (257, 364),
    "L判": (89, 127), "2L判": (127, 178), "はがき": (100, 148), "Letter": (215.9, 279.4),
}
# The photos in file-list order, by colour.
COLOURS = [(220, 30, 30), (30, 200, 40), (30, 40, 210), (240, 220, 20), (210, 30, 200),
           (20, 210, 220)]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*args, **kwargs):
    done = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        sys.exit(f"{' '.join(map(str, args))}: {done.stderr}")
    return done.stdout


def make_pdf(name, paper, landscape=False, margin=10, dpi=150, numbers=False, twice=False,
             files="0 1 2 3 4 5"):
    """Places the six photos (twice over: twelve tiles), or the files of those indexes,
    captions with their file names and the album title, and writes NAME.pdf; returns the
    state dump."""
    folder = SCRATCH / name
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(PHOTOS, folder / "photos")
    shutil.copy(PHOTOS.parent / "tavro01.INI", folder)
    placing = f"select Form1.File1 {files}\nclick Form1.Command7\n"
    scenario = f"""launch
folder Form1.Dir1 photos
click Form1.m11(1)
{placing}{placing if twice else ""}click Form1.al11(1)
pick-file {name}.pdf
modal Form9
  text Form9.Combo1 "{paper}"
  text Form9.Combo2 "{'横' if landscape else '縦'}"
  text Form9.Text1 "{margin}"
  text Form9.Combo3 "{dpi}"
  check Form9.Check1 {1 if numbers else 0}
  click Form9.Command1
end
click Form1.pdf1
expect messages.count 0
dump
"""
    state = json.loads(run(TAVRO, "--run", "-", input=scenario, cwd=folder))
    return folder / f"{name}.pdf", state


def pdfinfo(pdf):
    info = run("pdfinfo", pdf)
    pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    w, h = map(float, re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info).groups())
    return pages, w, h


def render(pdf, dpi):
    """Every page as rows of RGB tuples."""
    prefix = pdf.with_suffix("")
    run("pdftoppm", "-r", str(dpi), pdf, prefix)
    pages = []
    for ppm in sorted(prefix.parent.glob(prefix.name + "-*.ppm")):
        data = ppm.read_bytes()
        magic, w, h, maxval, pixels = data.split(maxsplit=4)
        w, h = int(w), int(h)
        pages.append([[tuple(pixels[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)]
                      for y in range(h)])
    return pages


def near(a, b, tolerance=24):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def tile_centre(page, dpi, state, index, margin, paper_width):
    """The colour at the centre of tile `index` on a one-page print, where the used width
    filling the printable width puts it."""
    items = sheet_items(state)
    left = min(e["Left"] for e in items)
    top = min(e["Top"] for e in items)
    right = max(e["Left"] + e["Width"] for e in items)
    scale = (paper_width - 2 * margin) * MM / (right - left)  # points a twip
    tile = state["Form2"]["Imagex"][str(index)]
    cx = margin * MM + (tile["Left"] + tile["Width"] / 2 - left) * scale
    cy = margin * MM + (tile["Top"] + tile["Height"] / 2 - top) * scale
    return page[int(cy * dpi / 72)][int(cx * dpi / 72)]


def colour_of(value):  # the dump's 24-bit colours, red lowest
    return (value & 255, (value >> 8) & 255, (value >> 16) & 255)


def patches(page, colour):
    """The connected patches of `colour` on a page larger than slivers along an edge."""
    height, width = len(page), len(page[0])
    seen = set()
    found = []
    for y in range(height):
        for x in range(width):
            if (y, x) in seen or not near(page[y][x], colour):
                continue
            stack, size = [(y, x)], 0
            seen.add((y, x))
            while stack:
                cy, cx = stack.pop()
                size += 1
                for ny, nx in ((cy + 1, cx), (cy - 1, cx), (cy, cx + 1), (cy, cx - 1)):
                    if 0 <= ny < height and 0 <= nx < width and (ny, nx) not in seen \
                            and near(page[ny][nx], colour):
                        seen.add((ny, nx))
                        stack.append((ny, nx))
            if size > 100:
                found.append((y, x))
    return found


def sheet_items(state):
    sheet = state["Form2"]
    boxes = [sheet["Label1"]] if sheet["Label1"]["Visible"] else []
    for kind in ("Imagex", "Labelx"):
        boxes += [e for i, e in sheet[kind].items() if i != "0" and e["Visible"]]
    return boxes


# Every paper, both ways for one: the page size in points.
for paper, (w, h) in PAPERS.items():
    for landscape in ((False, True) if paper == "A4" else (False,)):
        pdf, state = make_pdf(f"size-{len(failures)}-{paper.split()[0]}{'-l' if landscape else ''}",
                              paper, landscape=landscape, margin=5)
        pages, pw, ph = pdfinfo(pdf)
        ew, eh = (h, w) if landscape else (w, h)
        check(abs(pw - ew * MM) < 1 and abs(ph - eh * MM) < 1,
              f"{paper} landscape={landscape}: page {pw} x {ph} pts, expected {ew * MM:.1f} x {eh * MM:.1f}")
        check(pages >= 1, f"{paper}: {pages} pages")

# A4 at 300 dpi: one page; each tile's colour at the place the used width filling the
# printable width gives; text as text; photos as JPEG near 300 dpi.
pdf, state = make_pdf("a4", "A4", margin=10, dpi=300)
pages, pw, ph = pdfinfo(pdf)
check(pages == 1, f"A4: {pages} pages, expected 1")
items = sheet_items(state)
page = render(pdf, 40)[0]
for index, colour in enumerate(COLOURS, start=1):
    found = tile_centre(page, 40, state, index, margin=10, paper_width=210)
    check(near(found, colour), f"A4: tile {index} is {found}, expected {colour}")
background = colour_of(state["Form2"]["Picture1"]["BackColor"])
check(near(page[2][2], background, 4), f"A4: paper corner {page[2][2]}, expected the sheet's {background}")
text = run("pdftotext", pdf, "-")
for wanted in [state["Form2"]["Label1"]["Caption"]] + [f"{i}" for i in ("a-red.jpg", "f-cyan.jpg")]:
    check(wanted in text, f"A4: text {wanted!r} not found in {text!r}")
fonts = [line.split() for line in run("pdffonts", pdf).splitlines()[2:]]
check(fonts and all(font[-5] == "yes" for font in fonts), f"A4: fonts not all embedded: {fonts}")
images = [line.split() for line in run("pdfimages", "-list", pdf).splitlines()[2:]]
check(len(images) == 6, f"A4: {len(images)} images, expected 6")
for image in images:
    check(image[8] == "jpeg", f"A4: image {image[1]} encoded {image[8]}")
    check(abs(int(image[12]) - 300) <= 15 and abs(int(image[13]) - 300) <= 15,
          f"A4: image {image[1]} at {image[12]} x {image[13]} ppi, expected 300")

# Small paper turned, page numbers: several pages, each ending between rows: the edges of
# each page's printable area show the sheet's colour only, and every tile is whole on
# one page (each colour is found as often as it was placed).
pdf, state = make_pdf("postcard", "はがき", landscape=True, margin=8, numbers=True, twice=True)
pages, pw, ph = pdfinfo(pdf)
check(pages >= 2, f"はがき: {pages} pages, expected several")
text = run("pdftotext", pdf, "-")
check(re.search(rf"\b1\s*/\s*{pages}\b", text) and re.search(rf"\b{pages}\s*/\s*{pages}\b", text),
      f"はがき: page numbers in {text!r}")
render_dpi = 30
px = render_dpi / 72
background = colour_of(state["Form2"]["Picture1"]["BackColor"])
tiles_seen = 0
for number, page in enumerate(render(pdf, render_dpi), start=1):
    height, width = len(page), len(page[0])
    for y in (int(8 * MM * px) - 1, height - int(8 * MM * px)):
        row = page[y][int(8 * MM * px) + 1:width - int(8 * MM * px) - 1]
        check(all(near(p, background, 8) for p in row), f"はがき page {number}: something cut at row {y}")
    for colour in COLOURS:
        tiles_seen += len(patches(page, colour))
check(tiles_seen == 12, f"はがき: {tiles_seen} tiles found across the pages, expected 12")

# A metafile has no pixels of its own: it is played at the printed pixels (400 x 300 is
# its natural size; a tile across A4 takes far more at 600 dpi).
pdf, state = make_pdf("metafile", "A4", dpi=600, files="6")
images = [line.split() for line in run("pdfimages", "-list", pdf).splitlines()[2:]]
check(len(images) == 1 and int(images[0][3]) > 2000 and abs(int(images[0][12]) - 600) <= 30,
      f"metafile: {images}")

# Colour-managed: a photo tagged Adobe RGB (60, 160, 61) prints as its sRGB colour.
pdf, state = make_pdf("colour", "A4", files="7")
found = tile_centre(render(pdf, 40)[0], 40, state, 1, margin=10, paper_width=210)
check(near(found, (0, 161, 48), 12), f"Adobe RGB photo printed as {found}, expected (0, 161, 48)")

if failures:
    sys.exit(f"{len(failures)} checks failed")
print("all PDF checks passed")
