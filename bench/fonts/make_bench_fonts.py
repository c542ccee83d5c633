#!/usr/bin/env python3
"""Builds many small font families for the font list benchmarks, with a private
fontconfig setup for each family count.

make_bench_fonts.py OUTDIR COUNT...

The families are built in chunks, one folder each, so that the setup for a count lists
only the folders up to it: OUTDIR/families-COUNT.conf. Every setup also holds the
machine's Chinese fonts (linked, not copied), as any machine does that shows this
program's Chinese captions; without one, Qt looks for the captions' characters in every
font of the setup. Each setup's cache is built here, so that a benchmark measures a
machine whose font cache is up to date.
"""
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys

from fontTools.fontBuilder import FontBuilder

# The test fonts' glyph shapes serve here too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "support"))
from make_test_fonts import box_glyph  # noqa: E402

UPM = 1000
CODE_POINTS = list(range(0x20, 0x7F))

# Syllables for made-up Latin names and characters for Chinese ones, so that the list
# sorts names of mixed case and script, as an installed font collection has.
SYLLABLES = ["ka", "lo", "mi", "ren", "tor", "vel", "sa", "qui", "bra", "no", "del", "fi",
             "gan", "hu", "jo", "zen", "pra", "wis", "ox", "ty"]
STYLES = ["Sans", "Serif", "Mono", "Display", "Text", "Rounded", "Condensed", "Script"]
HAN = "明宋楷圆黑隶魏行草书仿文星海云山河月光华新雅典柔细粗"


def family_names(count):
    rng = random.Random(20240521)
    seen = set()
    names = []
    while len(names) < count:
        if rng.random() < 0.1:
            name = "".join(rng.choice(HAN) for _ in range(rng.randint(2, 3))) + "体"
        else:
            word = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(2, 4)))
            if rng.random() < 0.8:
                word = word.capitalize()
            name = word + " " + rng.choice(STYLES)
        if name.lower() in seen:
            continue
        seen.add(name.lower())
        names.append(name)
    return names


def build(path, family, width):
    glyph_names = [".notdef"] + ["uni%04X" % cp for cp in CODE_POINTS]
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(glyph_names)
    fb.setupCharacterMap(dict(zip(CODE_POINTS, glyph_names[1:])))
    glyphs = {".notdef": box_glyph(500)}
    metrics = {".notdef": (500, 50)}
    for cp, name in zip(CODE_POINTS, glyph_names[1:]):
        glyphs[name] = box_glyph(width if cp != 0x20 else 0)
        metrics[name] = (width, max(1, width // 10))
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save(path)


def link_chinese_fonts(folder):
    """Links the machine's fonts that cover Simplified Chinese into folder."""
    os.makedirs(folder)
    fc_list = shutil.which("fc-list")
    if not fc_list:
        return
    env = {key: value for key, value in os.environ.items() if key != "FONTCONFIG_FILE"}
    listed = subprocess.run([fc_list, ":lang=zh-cn", "file"], env=env, check=True,
                            capture_output=True, text=True).stdout
    files = sorted({line.strip().rstrip(":") for line in listed.splitlines() if line.strip()})
    for path in files:
        target = os.path.join(folder, os.path.basename(path))
        if not os.path.exists(target):
            os.symlink(path, target)


def write_config(path, folders, cache):
    dirs = "\n".join("  <dir>%s</dir>" % folder for folder in folders)
    with open(path, "w", encoding="utf-8") as conf:
        conf.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                   "<!-- The generated benchmark families and the machine's Chinese fonts. -->\n"
                   "<fontconfig>\n%s\n  <cachedir>%s</cachedir>\n</fontconfig>\n"
                   % (dirs, cache))


def main():
    out = sys.argv[1]
    counts = sorted(int(arg) for arg in sys.argv[2:])
    if not counts or counts[0] <= 0:
        sys.exit("usage: make_bench_fonts.py OUTDIR COUNT...")
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    cache = os.path.join(out, "cache")
    names = family_names(counts[-1])
    chinese = os.path.join(out, "chinese")
    link_chinese_fonts(chinese)
    folders = [chinese]
    start = 0
    for count in counts:
        folder = os.path.join(out, "set-%05d" % start)
        os.makedirs(folder)
        # A few processes at once: 10,000 families take minutes one after another.
        with concurrent.futures.ProcessPoolExecutor(max_workers=4) as pool:
            jobs = [pool.submit(build, os.path.join(folder, "BenchFamily%05d.ttf" % index),
                                names[index], 400 + (index * 37) % 700)
                    for index in range(start, count)]
            for job in jobs:
                job.result()
        folders.append(folder)
        start = count
        conf = os.path.join(out, "families-%d.conf" % count)
        write_config(conf, folders, cache)
        fc_cache = shutil.which("fc-cache")
        if fc_cache:
            subprocess.run([fc_cache], env=dict(os.environ, FONTCONFIG_FILE=conf), check=True)


if __name__ == "__main__":
    main()
