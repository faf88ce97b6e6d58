#!/usr/bin/env python3
"""Draws the sample catalogue's pictures (abstract avatars, logos, reviewer badges).

A developer tool, not part of the build: the pictures are committed under catalogue/images/.
Each picture is written as an SVG; PNG, JPEG and WebP copies are rendered from it with
rsvg-convert, ImageMagick's convert (JPEG) and cwebp (WebP).

    python3 scripts/make_catalogue_pictures.py        # rewrites catalogue/images/
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "catalogue", "images")
FONT = "DejaVu Sans, Noto Sans, sans-serif"


def gradient(c1, c2, vertical=False):
    x2, y2 = ("0", "1") if vertical else ("1", "1")
    return (f'<defs><linearGradient id="g" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/>'
            f'</linearGradient></defs>')


def svg(w, h, body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def text(x, y, size, label, fill="#ffffff", weight="bold", opacity="1"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" fill-opacity="{opacity}" text-anchor="middle">{label}</text>')


def avatar(c1, c2, initials):
    """A square contestant picture (the app clips it to a circle)."""
    return svg(150, 150, "\n".join([
        gradient(c1, c2),
        '<rect width="150" height="150" fill="url(#g)"/>',
        '<circle cx="122" cy="26" r="38" fill="#ffffff" fill-opacity="0.14"/>',
        '<circle cx="18" cy="136" r="50" fill="#000000" fill-opacity="0.10"/>',
        text(75, 94, 54, initials),
    ]))


def full(c1, c2, initials):
    """A full-size portrait: an abstract figure on a soft background."""
    return svg(600, 800, "\n".join([
        gradient(c1, c2, vertical=True),
        '<rect width="600" height="800" fill="url(#g)"/>',
        '<circle cx="500" cy="120" r="160" fill="#ffffff" fill-opacity="0.10"/>',
        '<circle cx="80" cy="660" r="220" fill="#000000" fill-opacity="0.08"/>',
        '<circle cx="300" cy="330" r="120" fill="#ffffff" fill-opacity="0.85"/>',
        '<path d="M90 800 C90 560 510 560 510 800 Z" fill="#ffffff" fill-opacity="0.85"/>',
        text(300, 366, 100, initials, fill=c2),
    ]))


def logo(c1, c2, season, opaque=False):
    """A season logo, 200x140; JPEG copies use a square-cornered frame (no transparency)."""
    radius = "0" if opaque else "18"
    return svg(200, 140, "\n".join([
        gradient(c1, c2),
        f'<rect width="200" height="140" rx="{radius}" ry="{radius}" fill="url(#g)"/>',
        '<circle cx="168" cy="26" r="44" fill="#ffffff" fill-opacity="0.12"/>',
        '<path d="M0 112 L200 84 L200 140 L0 140 Z" fill="#000000" fill-opacity="0.12"/>',
        text(100, 40, 20, "VELMORIN", opacity="0.9"),
        text(100, 108, 60, season),
    ]))


def reviewer(c1, c2, initials):
    """A reviewer's channel badge: a play button over the channel's initials."""
    return svg(150, 150, "\n".join([
        gradient(c1, c2),
        '<rect width="150" height="150" fill="url(#g)"/>',
        '<rect x="35" y="28" width="80" height="56" rx="14" ry="14" fill="#ffffff" fill-opacity="0.92"/>',
        f'<path d="M66 42 L92 56 L66 70 Z" fill="{c2}"/>',
        text(75, 128, 30, initials),
    ]))


# (path under catalogue/images, drawing)
PICTURES = [
    # season logos
    ("logos/season-5.png", logo("#5b3cc4", "#e0529c", "S5")),
    ("logos/season-4.svg", logo("#0f7c8c", "#5ac8a8", "S4")),
    ("logos/season-3.jpg", logo("#b5462f", "#f2a541", "S3", opaque=True)),
    ("logos/season-2.png", logo("#2d4f9e", "#6fa8ff", "S2")),
    ("logos/season-1.webp", logo("#3c6e2f", "#b7d36b", "S1")),
    # reviewers
    ("reviewers/couch-verdict.webp", reviewer("#d9485f", "#7a1d3a", "CV")),
    ("reviewers/eviction-night-talk.svg", reviewer("#26358c", "#0b1240", "EN")),
    ("reviewers/veettu-kathaigal.jpg", reviewer("#f08a24", "#8c3b06", "VK")),
    # season 4 contestants: list pictures and full pictures
    ("contestants/s4-anika.png", avatar("#e76f51", "#9c2f5d", "AV")),
    ("full/s4-anika.jpg", full("#f4a261", "#9c2f5d", "AV")),
    ("contestants/s4-teodor.svg", avatar("#2a9d8f", "#1d4e6e", "TQ")),
    ("full/s4-teodor.webp", full("#8ad1c2", "#1d4e6e", "TQ")),
    ("contestants/s4-thenmozhi.webp", avatar("#8e44ad", "#d35490", "TA")),
    ("full/s4-thenmozhi.png", full("#d9a7e8", "#6c2c8a", "TA")),
    ("contestants/s4-marisol.jpg", avatar("#c0392b", "#f39c12", "MF")),
    ("full/s4-marisol.svg", full("#f7c873", "#a3301f", "MF")),
    ("contestants/s4-bram.png", avatar("#34495e", "#5d8aa8", "BO")),
    ("full/s4-bram.jpg", full("#a9c4d8", "#2c3e50", "BO")),
    ("contestants/s4-yusra.webp", avatar("#16a085", "#9ccc65", "YD")),
    ("contestants/s4-lio.jpg", avatar("#6d4c41", "#d7a86e", "LN")),
    ("full/s4-lio.webp", full("#e8cfa9", "#5d4037", "LN")),
    # season 1 contestants
    ("contestants/s1-hallie.svg", avatar("#3f51b5", "#00bcd4", "HB")),
    ("full/s1-hallie.jpg", full("#9fdcf0", "#283593", "HB")),
    ("contestants/s1-corvin.png", avatar("#795548", "#ff8a65", "CA")),
    ("full/s1-corvin.webp", full("#ffccbc", "#5d4037", "CA")),
    ("contestants/s1-idris.jpg", avatar("#455a64", "#90a4ae", "IF")),
    ("full/s1-idris.png", full("#cfd8dc", "#37474f", "IF")),
    ("contestants/s1-rohini.webp", avatar("#ad1457", "#ffb300", "RS")),
    # season 5 contestants (announced)
    ("contestants/s5-odile.png", avatar("#00897b", "#4a148c", "OM")),
    ("full/s5-odile.jpg", full("#b2dfdb", "#4a148c", "OM")),
    ("contestants/s5-kiran.jpg", avatar("#1565c0", "#26c6da", "KV")),
]


def run(*cmd):
    subprocess.run(cmd, check=True)


def main():
    for tool in ("rsvg-convert", "cwebp", "convert"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (Debian: librsvg2-bin, webp, imagemagick)")
    with tempfile.TemporaryDirectory() as tmp:
        for rel, drawing in PICTURES:
            out = os.path.join(ROOT, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            ext = os.path.splitext(rel)[1]
            if ext == ".svg":
                with open(out, "w", encoding="utf-8") as f:
                    f.write(drawing)
                continue
            src = os.path.join(tmp, "picture.svg")
            png = os.path.join(tmp, "picture.png")
            with open(src, "w", encoding="utf-8") as f:
                f.write(drawing)
            run("rsvg-convert", "-o", png, src)
            if ext == ".png":
                run("convert", png, "-strip", out)
            elif ext == ".jpg":
                run("convert", png, "-background", "white", "-flatten", "-strip",
                    "-quality", "82", out)
            elif ext == ".webp":
                run("cwebp", "-quiet", "-q", "80", png, "-o", out)
            else:
                sys.exit(f"unknown picture format: {rel}")
    print(f"wrote {len(PICTURES)} pictures under {os.path.normpath(ROOT)}")


if __name__ == "__main__":
    main()
