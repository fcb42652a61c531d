#!/usr/bin/env python3
"""Draws the tool bar pictures, the main window's picture and the program icon as SVG and renders
them to the PNG files the program embeds (the program icon is kept as SVG as well) (needs rsvg-convert from librsvg2-bin). Run it again after
changing a picture here; the PNG files are kept in the source tree so building needs no renderer."""
import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent
IMAGES = HERE.parent / "images"

INK = "#37474f"
PAPER = "#ffffff"
BLUE = "#1e88e5"
GREEN = "#43a047"
RED = "#e53935"
ORANGE = "#fb8c00"
BROWN = "#8d6e63"


def svg(body, size=32, view=32):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {view} {view}">{body}</svg>')


def page(x=6, y=3, w=18, h=24, lines=4, fill=PAPER):
    fold = 6
    body = (f'<path d="M{x} {y}h{w - fold}l{fold} {fold}v{h - fold}h-{w}z" fill="{fill}" stroke="{INK}" '
            f'stroke-width="1.5" stroke-linejoin="round"/>'
            f'<path d="M{x + w - fold} {y}v{fold}h{fold}" fill="none" stroke="{INK}" stroke-width="1.2"/>')
    for i in range(lines):
        ly = y + 9 + i * (h - 12) / max(lines, 1)
        body += f'<path d="M{x + 3} {ly:.1f}h{w - 6}" stroke="#90a4ae" stroke-width="1.3"/>'
    return body


def stack():
    return page(10, 2, 16, 21, 0, "#eceff1") + page(5, 7, 16, 22, 3)


def book(color=BLUE):
    return (f'<rect x="5" y="4" width="19" height="24" rx="2" fill="{color}" stroke="{INK}" stroke-width="1.5"/>'
            f'<path d="M9 4v24" stroke="{INK}" stroke-width="1.5"/>'
            f'<rect x="12" y="9" width="9" height="4" fill="{PAPER}" opacity="0.9"/>')


def badge(color, glyph):
    return f'<circle cx="23.5" cy="23.5" r="7" fill="{color}" stroke="{PAPER}" stroke-width="1.5"/>' + glyph


PLUS = '<path d="M23.5 19.5v8M19.5 23.5h8" stroke="#fff" stroke-width="2.4" stroke-linecap="round"/>'
CHECK = '<path d="M20 23.5l2.6 2.8 4.9-5.6" fill="none" stroke="#fff" stroke-width="2.3" stroke-linecap="round"/>'
CROSS = '<path d="M20.7 20.7l5.6 5.6M26.3 20.7l-5.6 5.6" stroke="#fff" stroke-width="2.3" stroke-linecap="round"/>'
LOCK = ('<rect x="20" y="22.5" width="7" height="5" rx="1" fill="#fff"/>'
        '<path d="M21.5 22.5v-1.8a2 2 0 0 1 4 0v1.8" fill="none" stroke="#fff" stroke-width="1.6"/>')
PENCIL = ('<path d="M19.8 27.2l1-3.6 5.2-5.2 2.6 2.6-5.2 5.2z" fill="#fff"/>')
UP = '<path d="M23.5 27.5v-7.5M20 23.5l3.5-3.8 3.5 3.8" fill="none" stroke="#fff" stroke-width="2.2" stroke-linecap="round"/>'
DOWN = '<path d="M23.5 19.5v7.5M20 23.5l3.5 3.8 3.5-3.8" fill="none" stroke="#fff" stroke-width="2.2" stroke-linecap="round"/>'
UNDO = ('<path d="M27 26a4.2 4.2 0 1 0-6.5-5.2" fill="none" stroke="#fff" stroke-width="2" stroke-linecap="round"/>'
        '<path d="M19.5 18.3v3.5h3.5" fill="none" stroke="#fff" stroke-width="2" stroke-linecap="round"/>')
CLOCK = ('<path d="M23.5 19.8v3.9l2.6 1.6" fill="none" stroke="#fff" stroke-width="1.8" stroke-linecap="round"/>')


def text(x, y, s, size=9, color=INK, weight="bold"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="{weight}" '
            f'fill="{color}" text-anchor="middle">{s}</text>')


def magnifier(label):
    return (f'<rect x="3" y="3" width="20" height="16" rx="2" fill="{PAPER}" stroke="{INK}" stroke-width="1.3"/>'
            + text(13, 14.5, label, 9, BLUE)
            + f'<circle cx="19" cy="19" r="6" fill="#e3f2fd" fill-opacity="0.7" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M23.3 23.3l5.5 5.5" stroke="{INK}" stroke-width="3.2" stroke-linecap="round"/>')


def bin_(lid=True):
    return (f'<path d="M7 10h15l-1.6 18h-11.8z" fill="#cfd8dc" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'
            f'<path d="M5 8h19M11.5 8v-2.5h6v2.5" fill="none" stroke="{INK}" stroke-width="1.5"/>'
            f'<path d="M11 13v12M14.5 13v12M18 13v12" stroke="#90a4ae" stroke-width="1.2"/>')


def list_page(lines):
    body = (f'<rect x="6" y="2" width="20" height="28" rx="1.5" fill="{PAPER}" stroke="{INK}" stroke-width="1.5"/>'
            f'<rect x="9" y="5" width="14" height="3" fill="{BLUE}"/>')
    step = 18 / lines
    for i in range(lines):
        y = 11 + i * step + step / 2
        body += f'<path d="M9 {y:.1f}h14" stroke="{INK}" stroke-width="{1.6 if lines < 5 else 1.1}"/>'
    return body


def calendar(label, color=RED):
    return (f'<rect x="4" y="6" width="24" height="22" rx="2" fill="{PAPER}" stroke="{INK}" stroke-width="1.5"/>'
            f'<path d="M4 8a2 2 0 0 1 2-2h20a2 2 0 0 1 2 2v4h-24z" fill="{color}"/>'
            f'<path d="M10 3.5v5M22 3.5v5" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
            + text(16, 25, label, 12))


def archive_box():
    return (f'<rect x="3" y="6" width="20" height="6" rx="1" fill="{BROWN}" stroke="{INK}" stroke-width="1.4"/>'
            f'<rect x="5" y="12" width="16" height="15" fill="#bcaaa4" stroke="{INK}" stroke-width="1.4"/>'
            f'<rect x="10" y="15" width="6" height="2.4" rx="1" fill="{INK}"/>')


ICONS = {
    "book-new": book() + badge(GREEN, PLUS),
    "book-choose": book() + badge(BLUE, CHECK),
    "book-close": book("#78909c") + badge(INK, LOCK),
    "register": page() + badge(GREEN, PLUS),
    "preregister": stack() + badge(ORANGE, PLUS),
    "modify": page() + badge(BLUE, PENCIL),
    "group-modify": stack() + badge(BLUE, PENCIL),
    "storno": page() + badge(RED, CROSS),
    "scan": (f'<path d="M4 14l22-8 2 4-22 8z" fill="#b0bec5" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'
             f'<rect x="3" y="16" width="26" height="11" rx="2" fill="#eceff1" stroke="{INK}" stroke-width="1.5"/>'
             f'<path d="M6 20.5h20" stroke="{GREEN}" stroke-width="2"/>'
             f'<circle cx="25" cy="24" r="1.3" fill="{GREEN}"/>'),
    "masterdata": (f'<rect x="3" y="5" width="26" height="22" rx="1.5" fill="{PAPER}" stroke="{INK}" stroke-width="1.5"/>'
                   f'<rect x="3" y="5" width="26" height="5" fill="{BLUE}"/>'
                   f'<path d="M3 15.5h26M3 21h26M12 10v17" stroke="{INK}" stroke-width="1.1"/>'),
    "undelete": bin_() + badge(GREEN, UNDO),
    "purge": bin_() + badge(RED, CROSS),
    "search-number": magnifier("#12"),
    "search-title": magnifier("Cím"),
    "search-keyword": magnifier("abc"),
    "overview": (f'<rect x="3" y="4" width="26" height="22" rx="1.5" fill="{PAPER}" stroke="{INK}" stroke-width="1.5"/>'
                 f'<rect x="3" y="4" width="26" height="5" fill="{BLUE}"/>'
                 + "".join(f'<path d="M6 {y}h20" stroke="#90a4ae" stroke-width="1.5"/>' for y in (13, 17, 21))
                 + f'<rect x="5" y="15.5" width="22" height="3" fill="#ffe082" opacity="0.8"/>'),
    "list-simple": list_page(2),
    "list-medium": list_page(4),
    "list-full": list_page(7),
    "sort": (text(10, 13, "A", 11, INK) + text(10, 28, "Z", 11, INK)
             + f'<path d="M22 5v21M17.5 21.5l4.5 5 4.5-5" fill="none" stroke="{BLUE}" stroke-width="2.6" '
               f'stroke-linecap="round" stroke-linejoin="round"/>'),
    "filter": (f'<path d="M4 5h24l-9.5 11v10l-5 3v-13z" fill="{BLUE}" stroke="{INK}" stroke-width="1.5" '
               f'stroke-linejoin="round"/>'),
    "discard-auto": stack() + badge(RED, CLOCK) + '<circle cx="23.5" cy="23.5" r="4.6" fill="none" stroke="#fff" stroke-width="1.4"/>',
    "discard-single": page() + badge(RED, DOWN),
    "tasks-today": calendar("!"),
    "diary": (f'<rect x="6" y="3" width="20" height="26" rx="2" fill="{ORANGE}" stroke="{INK}" stroke-width="1.5"/>'
              + "".join(f'<path d="M4 {y}h4" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>' for y in (8, 13, 18, 23))
              + f'<rect x="11" y="7" width="12" height="6" fill="{PAPER}"/>'
              + badge(BLUE, CLOCK) + '<circle cx="23.5" cy="23.5" r="4.6" fill="none" stroke="#fff" stroke-width="1.4"/>'),
    "backup": archive_box() + badge(GREEN, DOWN),
    "restore": archive_box() + badge(BLUE, UP),
    "help": (f'<circle cx="16" cy="16" r="13" fill="{BLUE}" stroke="{INK}" stroke-width="1.2"/>'
             + text(16, 22.5, "?", 18, "#fff")),
    "exit": (f'<path d="M5 3h14v26h-14z" fill="{BROWN}" stroke="{INK}" stroke-width="1.5"/>'
             f'<circle cx="16" cy="17" r="1.3" fill="#ffe082"/>'
             f'<path d="M18 16h11M25 11.5l4.5 4.5-4.5 4.5" fill="none" stroke="{RED}" stroke-width="2.8" '
             f'stroke-linecap="round" stroke-linejoin="round"/>'),
}


def main_picture():
    # A desk view: a registration book, a pile of letters and a folder with a stamp, in soft colours.
    body = ('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#e3f2fd"/><stop offset="1" stop-color="#bbdefb"/></linearGradient>'
            '<clipPath id="frame"><rect x="0" y="0" width="420" height="240" rx="14"/></clipPath></defs>'
            '<g clip-path="url(#frame)">'
            '<rect x="0" y="0" width="420" height="240" fill="url(#sky)"/>'
            '<rect x="0" y="190" width="420" height="50" fill="#a1887f"/>'
            '<rect x="0" y="226" width="420" height="14" fill="#8d6e63"/></g>')
    # the book
    body += ('<g transform="translate(40 70)">'
             '<rect x="0" y="0" width="110" height="130" rx="6" fill="#1e88e5" stroke="#37474f" stroke-width="3"/>'
             '<path d="M18 0v130" stroke="#37474f" stroke-width="3"/>'
             '<rect x="32" y="24" width="64" height="22" rx="2" fill="#fff"/>'
             '<text x="64" y="40" font-family="DejaVu Sans" font-size="13" font-weight="bold" fill="#37474f" '
             'text-anchor="middle">IKTATÓ</text>'
             '<path d="M32 64h64M32 76h64M32 88h44" stroke="#bbdefb" stroke-width="3"/></g>')
    # the pile of letters
    for i, (dx, dy, rot) in enumerate([(0, 0, -6), (8, -14, 4), (2, -28, -2)]):
        body += (f'<g transform="translate({180 + dx} {150 + dy}) rotate({rot})">'
                 '<rect x="0" y="0" width="110" height="44" rx="3" fill="#fff" stroke="#37474f" stroke-width="2.5"/>'
                 '<path d="M0 0l55 26 55-26" fill="none" stroke="#90a4ae" stroke-width="2.5"/></g>')
    # the folder with the registration stamp
    body += ('<g transform="translate(300 60)">'
             '<path d="M0 20h30l8-10h42v126h-80z" fill="#fbc02d" stroke="#37474f" stroke-width="3" stroke-linejoin="round"/>'
             '<rect x="6" y="30" width="68" height="96" fill="#fff" stroke="#37474f" stroke-width="2"/>'
             '<path d="M14 46h52M14 58h52M14 70h40" stroke="#90a4ae" stroke-width="3"/>'
             '<g transform="rotate(-12 40 100)"><rect x="14" y="86" width="54" height="26" rx="4" fill="none" '
             'stroke="#e53935" stroke-width="3"/><text x="41" y="104" font-family="DejaVu Sans" font-size="12" '
             'font-weight="bold" fill="#e53935" text-anchor="middle">2026/1</text></g></g>')
    body += ('<text x="210" y="44" font-family="DejaVu Sans" font-size="34" font-weight="bold" fill="#1565c0" '
             'text-anchor="middle">Parvela</text>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="420" height="240" viewBox="0 0 420 240">{body}</svg>')


def render(svg_text, target, size=None):
    source = target.with_suffix(".svg")
    source.write_text(svg_text, encoding="utf-8")
    args = ["rsvg-convert", "-o", str(target)]
    if size:
        args += ["-w", str(size), "-h", str(size)]
    subprocess.run(args + [str(source)], check=True)
    source.unlink()


if __name__ == "__main__":
    for name, body in ICONS.items():
        render(svg(body), HERE / f"{name}.png", 32)
    render(main_picture(), IMAGES / "main-window.png")
    program_icon = svg(book() + badge(RED, CHECK), 128, 32)
    render(program_icon, IMAGES / "parvela.png", 128)
    # The desktop's scalable program icon (the package installs it beside the PNG sizes).
    (IMAGES / "parvela.svg").write_text(program_icon + "\n", encoding="utf-8")
