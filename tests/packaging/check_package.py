#!/usr/bin/env python3
"""Builds the Debian package and checks it as a user's machine would see it.

usage: check_package.py build CPACK CPACK_CONFIG WORK_DIR
       check_package.py contents WORK_DIR
       check_package.py runs WORK_DIR
       check_package.py lintian WORK_DIR

"build" makes WORK_DIR/lettrino_*.deb with CPack and extracts it into WORK_DIR/root; the
other steps read that package and that tree.
"""

import configparser
import os
import pathlib
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

APP_ID = "io.github.lettrino.Lettrino"
VERSION = "1.2.0.16"
ICON_SIZES = (16, 32, 48, 256)
QT_TRANSLATION = "/usr/share/qt6/translations/qtbase_zh_CN.qm"
START_TIMEOUT_S = 30

EXPECTED_FILES = {
    "usr/bin/lettrino",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "usr/share/man/man1/lettrino.1.gz",
    "usr/share/doc/lettrino/copyright",
    "usr/share/doc/lettrino/changelog.gz",
} | {f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def the_package(work):
    packages = sorted(work.glob("lettrino_*.deb"))
    if len(packages) != 1:
        sys.exit(f"FAIL: expected one package in {work}, found {[p.name for p in packages]}")
    return packages[0]


def build(cpack, config, work):
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    subprocess.run([cpack, "--config", str(config), "-G", "DEB", "-B", str(work)], check=True)
    run(["dpkg-deb", "--extract", str(the_package(work)), str(work / "root")])


def package_names(depends):
    """The package names of a Depends field, every alternative included."""
    return [re.split(r"[\s(:]", alternative.strip())[0]
            for relation in depends.split(",") for alternative in relation.split("|")]


def check_control(package):
    fields = {name: run(["dpkg-deb", "--field", str(package), name]).strip()
              for name in ("Package", "Version", "Architecture", "Depends")}
    check(fields["Package"] == "lettrino", f"the package is named {fields['Package']!r}")
    check(fields["Version"] == VERSION, f"the package version is {fields['Version']!r}")
    architecture = run(["dpkg", "--print-architecture"]).strip()
    check(fields["Architecture"] == architecture,
          f"the architecture is {fields['Architecture']!r}, not {architecture!r}")
    depends = package_names(fields["Depends"])
    # libqt6widgets6 and libc6 come only from dpkg-shlibdeps reading the binary.
    # libcups2 is named by hand: the program loads it when it first prints.
    for needed in ("libc6", "libqt6widgets6", "libcups2", "qt6-qpa-plugins",
                   "qt6-translations-l10n"):
        check(needed in depends, f"Depends lacks {needed}: {fields['Depends']}")
    # A virtual package (qt6-base-abi, which the use of Qt's private headers brings in)
    # counts when an installed package provides it.
    provided = set()
    for line in run(["dpkg-query", "--show",
                     "--showformat=${db:Status-Status}\t${Provides}\n"]).splitlines():
        status, _, provides = line.partition("\t")
        if status == "installed" and provides:
            provided.update(package_names(provides))
    for name in depends:
        status = subprocess.run(["dpkg-query", "--show", "--showformat=${db:Status-Status}",
                                 name], capture_output=True, text=True).stdout
        check(status == "installed" or name in provided,
              f"the dependency {name} is not an installed package here")


def png_header(path):
    data = path.read_bytes()[:26]
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    width, height, _, colour_type = struct.unpack(">IIBB", data[16:26])
    return width, height, colour_type


def check_icons(root):
    for size in ICON_SIZES:
        path = root / f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"
        header = png_header(path) if path.exists() else None
        check(header is not None and header[:2] == (size, size),
              f"the {size} x {size} icon is {header}")
    small = root / f"usr/share/icons/hicolor/16x16/apps/{APP_ID}.png"
    check(small.exists() and png_header(small)[2] == 3,
          "the 16 x 16 icon is not the 256-colour image the window uses")
    svg = root / f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"
    if svg.exists():
        check(ET.parse(svg).getroot().tag == "{http://www.w3.org/2000/svg}svg",
              "the scalable icon is not an SVG image")


def check_desktop_entry(root):
    path = root / f"usr/share/applications/{APP_ID}.desktop"
    if not path.exists():
        return
    result = subprocess.run(["desktop-file-validate", str(path)], capture_output=True,
                            text=True)
    check(result.returncode == 0 and not result.stdout.strip(),
          f"desktop-file-validate: {result.stdout}{result.stderr}")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    group = entry["Desktop Entry"]
    check(group.get("Name") == "Lettrino", f"Name is {group.get('Name')!r}")
    check(bool(group.get("Name[zh_CN]")), "the entry has no Simplified Chinese name")
    check(group.get("Comment[zh_CN]") == "查看字体",
          f"Comment[zh_CN] is {group.get('Comment[zh_CN]')!r}")
    check(group.get("Icon") == APP_ID, f"Icon is {group.get('Icon')!r}, not the application id")
    program = group.get("Exec", "").split()[0] if group.get("Exec") else ""
    check((root / "usr/bin" / program).is_file(),
          f"Exec names {program!r}, which the package does not install in /usr/bin")


def check_metainfo(root):
    path = root / f"usr/share/metainfo/{APP_ID}.metainfo.xml"
    if not path.exists():
        return
    component = ET.parse(path).getroot()
    check(component.findtext("id") == APP_ID, f"the component id is {component.findtext('id')}")
    check(component.findtext("launchable") == f"{APP_ID}.desktop",
          "the component does not launch the installed desktop entry")
    releases = [r.get("version") for r in component.iter("release")]
    check(releases[:1] == [VERSION], f"the newest release is {releases[:1]}")
    check(component.find("screenshots/screenshot/image") is not None, "no screenshot")
    check(component.find("content_rating") is not None, "no content rating")
    # validate-tree also checks that the entry and the icons the component needs are there.
    result = subprocess.run(["appstreamcli", "validate-tree", "--no-net", "--explain",
                             str(root)], capture_output=True, text=True)
    check(result.returncode == 0, f"appstreamcli validate-tree:\n{result.stdout}{result.stderr}")


def contents(work):
    package = the_package(work)
    root = work / "root"
    check_control(package)
    files = {str(p.relative_to(root)) for p in root.rglob("*") if not p.is_dir()}
    check(files == EXPECTED_FILES,
          f"the package's files differ: missing {sorted(EXPECTED_FILES - files)}, "
          f"unexpected {sorted(files - EXPECTED_FILES)}")
    check_icons(root)
    check_desktop_entry(root)
    check_metainfo(root)


def wait_for(condition, process, what):
    deadline = time.monotonic() + START_TIMEOUT_S
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return check(False, f"the installed program ended with {process.returncode} before "
                         f"{what}")
        if condition():
            return True
        time.sleep(0.1)
    return check(False, f"the installed program did not reach {what} in {START_TIMEOUT_S} s")


def maps_of(process):
    try:
        return pathlib.Path(f"/proc/{process.pid}/maps").read_text()
    except OSError:
        return ""


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_installed(root, environment, log):
    return subprocess.Popen([str(root / "usr/bin/lettrino")], env=environment,
                            stdout=log, stderr=subprocess.STDOUT)


def runs_offscreen(root, environment, log):
    """Starts with no screen and loads Qt's Chinese translation.

    QTranslator keeps a loaded .qm file mapped into memory, so the process's mappings show
    which translation the program found.
    """
    process = start_installed(root, dict(environment, QT_QPA_PLATFORM="offscreen"), log)
    try:
        if wait_for(lambda: QT_TRANSLATION in maps_of(process), process,
                    f"loading {QT_TRANSLATION}"):
            time.sleep(1)
            check(process.poll() is None,
                  f"the installed program ended with {process.returncode} after starting")
    finally:
        stop(process)


def shows_window_icon(root, environment, log, scratch):
    """On an X screen the window carries the 16 x 16 icon and the class the entry names."""
    display_file = scratch / "display"
    with open(display_file, "w") as display_out:
        # Xvfb picks a free display itself and writes its number to the file.
        fd = display_out.fileno()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(fd), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp"], pass_fds=(fd,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    process = None
    try:
        deadline = time.monotonic() + START_TIMEOUT_S
        while not display_file.read_text().strip() and time.monotonic() < deadline:
            time.sleep(0.1)
        if not check(display_file.read_text().strip(), "Xvfb did not start"):
            return
        display = ":" + display_file.read_text().strip()
        process = start_installed(root, dict(environment, QT_QPA_PLATFORM="xcb", DISPLAY=display),
                                  log)

        def window_property(name):
            return subprocess.run(["xprop", "-display", display, "-name", "Lettrino", name],
                                  capture_output=True, text=True).stdout

        if not wait_for(lambda: "Icon (" in window_property("_NET_WM_ICON"), process,
                        "a window with an icon"):
            return
        icon = window_property("_NET_WM_ICON")
        check("Icon (16 x 16)" in icon, f"the window icon is {icon.splitlines()[:1]}")
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(root / f"usr/share/applications/{APP_ID}.desktop", encoding="utf-8")
        wm_class = entry["Desktop Entry"].get("StartupWMClass")
        window_class = window_property("WM_CLASS")
        check(f'"{wm_class}"' in window_class,
              f"the window's class {window_class.strip()} is not the entry's {wm_class!r}")
    finally:
        if process is not None:
            stop(process)
        stop(xvfb)


def runs(work):
    root = work / "root"
    with tempfile.TemporaryDirectory() as scratch_name:
        scratch = pathlib.Path(scratch_name)
        runtime = scratch / "runtime"
        runtime.mkdir(mode=0o700)
        environment = dict(os.environ, HOME=str(scratch), XDG_RUNTIME_DIR=str(runtime))
        with open(scratch / "program.log", "w+") as log:
            runs_offscreen(root, environment, log)
            shows_window_icon(root, environment, log, scratch)
            if failures:
                log.seek(0)
                print("The program's output:\n" + log.read())


def lintian(work):
    # lintian unpacks into TMPDIR and leaves some of it behind; a folder of its own in the
    # build tree keeps that out of /tmp.
    scratch = work / "lintian-tmp"
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir()
    try:
        result = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0",
                                 str(the_package(work))], capture_output=True, text=True,
                                env=dict(os.environ, TMPDIR=str(scratch)))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(result.stdout + result.stderr)
    check(result.returncode == 0, "lintian reports errors")


def main():
    step = sys.argv[1]
    if step == "build":
        build(sys.argv[2], sys.argv[3], pathlib.Path(sys.argv[4]))
    else:
        {"contents": contents, "runs": runs, "lintian": lintian}[step](pathlib.Path(sys.argv[2]))
    for message in failures:
        print(f"FAIL: {message}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
