#!/usr/bin/env python3
"""Installs a build into a temporary prefix and checks it as a desktop, a shell and man would.

Needs desktop-file-validate (desktop-file-utils), appstreamcli (appstream), man (man-db) and
bash-completion; scripts/bootstrap.sh test installs them.
"""
import argparse
import configparser
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import textwrap
import unittest
import xml.etree.ElementTree as ElementTree

APP_ID = "app.tessary.Setup"
ARGS = None
PREFIX = None


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=60, **kwargs)


def require_tool(name, package):
    path = shutil.which(name)
    if path is None:
        raise AssertionError(f"{name} not found: install {package} (scripts/bootstrap.sh test does)")
    return path


def installed(relative):
    return os.path.join(PREFIX, relative)


def manual_page():
    """The installed page, compressed or not."""
    for name in ("share/man/man1/tessary-setup.1.gz", "share/man/man1/tessary-setup.1"):
        if os.path.isfile(installed(name)):
            return installed(name)
    raise AssertionError("no manual page in share/man/man1")


def manual_source():
    path = manual_page()
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8") as page:
        return page.read()


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">II", header[16:24])


class Layout(unittest.TestCase):
    def test_files_in_place(self):
        expected = [
            "bin/tessary-setup",
            "libexec/tessary-setup/tessary-setup-cli",
            "libexec/tessary-setup/tessary-setup-window",
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            "share/bash-completion/completions/tessary-setup",
            "share/zsh/vendor-completions/_tessary-setup",
        ] + [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in (48, 128, 256)]
        for relative in expected:
            with self.subTest(file=relative):
                self.assertTrue(os.path.isfile(installed(relative)), f"missing {relative}")
        self.assertTrue(os.access(installed("bin/tessary-setup"), os.X_OK))
        manual_page()

    def test_nothing_else_installed(self):
        # Static libraries, tests and benchmarks stay in the build folder.
        for root, _, files in os.walk(PREFIX):
            for name in files:
                relative = os.path.relpath(os.path.join(root, name), PREFIX)
                with self.subTest(file=relative):
                    self.assertFalse(name.endswith((".a", ".o")) or name.startswith(("tst_", "bench_")),
                                     f"{relative} should not be installed")

    def test_png_renders_have_their_folder_size(self):
        for size in (48, 128, 256):
            with self.subTest(size=size):
                path = installed(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")
                self.assertEqual(png_size(path), (size, size))


class DesktopEntry(unittest.TestCase):
    def setUp(self):
        self.path = installed(f"share/applications/{APP_ID}.desktop")

    def test_validates(self):
        tool = require_tool("desktop-file-validate", "desktop-file-utils")
        result = run([tool, self.path])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        errors = [line for line in (result.stdout + result.stderr).splitlines() if "error:" in line]
        self.assertEqual(errors, [])

    def test_launches_the_installed_binary_with_its_icon(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.path, encoding="utf-8")
        section = entry["Desktop Entry"]
        self.assertEqual(section["Exec"].split()[0], "tessary-setup")
        self.assertEqual(section["Icon"], APP_ID)
        # Qt names the X11 window class after the application name set in main.cpp.
        self.assertEqual(section["StartupWMClass"], "TessarySetup")


class AppStream(unittest.TestCase):
    def setUp(self):
        self.path = installed(f"share/metainfo/{APP_ID}.metainfo.xml")

    def test_validates(self):
        tool = require_tool("appstreamcli", "appstream")
        result = run([tool, "validate", "--no-net", "--no-color", self.path])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_release_is_the_project_version(self):
        root = ElementTree.parse(self.path).getroot()
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.find("launchable").text, f"{APP_ID}.desktop")
        versions = [release.get("version") for release in root.iter("release")]
        self.assertEqual(versions[:1], [ARGS.version])


class ManualPage(unittest.TestCase):
    def test_renders_without_warnings(self):
        # The command lintian runs on every manual page.
        require_tool("man", "man-db")
        environment = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
        result = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", manual_page()], env=environment)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.strip(), "")
        rendered = run(["man", "-l", manual_page()], env=dict(environment, MANPAGER="cat", PAGER="cat"))
        self.assertEqual(rendered.returncode, 0, rendered.stderr)
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS", "EXIT STATUS", "ENVIRONMENT",
                        "FILES", "EXAMPLES"):
            with self.subTest(heading=heading):
                self.assertRegex(rendered.stdout, rf"(?m)^{heading}$")

    def test_documents_every_option_of_help(self):
        result = run([installed("bin/tessary-setup"), "--help"])
        self.assertEqual(result.returncode, 0, result.stderr)
        options = set()
        for line in result.stdout.splitlines():
            # Option lines: "  -h, --help   Displays ..." and "  --code <CODE>   The ...".
            if re.match(r"^\s+-", line):
                names = line.strip().split("  ")[0]
                options.update(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", names))
        self.assertIn("--help", options)
        page = manual_source().replace("\\-", "-").replace("\\&", "")
        for option in sorted(options):
            with self.subTest(option=option):
                self.assertRegex(page, rf"(?<![\w-]){re.escape(option)}(?![\w-])")

    def test_names_this_version(self):
        title = next(line for line in manual_source().splitlines() if line.startswith(".TH"))
        self.assertIn(f"tessary-setup {ARGS.version}", title)


def shared_objects(path):
    """Every library the dynamic loader brings in for `path`, as ldd lists them."""
    result = run(["ldd", path])
    if result.returncode != 0:
        raise AssertionError(f"ldd {path}: {result.stderr}")
    return [line.split()[0] for line in result.stdout.splitlines() if line.strip()]


# What a machine without a desktop lacks: Qt's graphical modules and everything under them.
GRAPHICS = re.compile(r"^(libQt6(Gui|Widgets|PrintSupport|OpenGL|Svg|XcbQpa)|libX|libxcb|libxkb|libGL|libEGL|"
                      r"libOpenGL|libfontconfig|libfreetype|libharfbuzz|libpng|libwayland|libdrm|libgbm)")


class TwoPrograms(unittest.TestCase):
    """The command line installs and runs without the window or any graphics library."""

    def test_command_line_loads_no_graphics_library(self):
        for program in ("bin/tessary-setup", "libexec/tessary-setup/tessary-setup-cli"):
            with self.subTest(program=program):
                loaded = shared_objects(installed(program))
                self.assertEqual([name for name in loaded if GRAPHICS.match(name)], [], loaded)

    def test_launcher_loads_no_qt(self):
        loaded = shared_objects(installed("bin/tessary-setup"))
        self.assertEqual([name for name in loaded if name.startswith("libQt")], [], loaded)

    def test_window_is_the_other_program(self):
        loaded = shared_objects(installed("libexec/tessary-setup/tessary-setup-window"))
        self.assertTrue(any(name.startswith("libQt6Widgets") for name in loaded), loaded)

    def test_command_line_without_the_window(self):
        # A station with the command-line package only: the launcher and its program, copied
        # through a symbolic link as /usr/bin would hold it.
        with tempfile.TemporaryDirectory() as station:
            os.makedirs(os.path.join(station, "bin"))
            os.makedirs(os.path.join(station, "libexec/tessary-setup"))
            shutil.copy2(installed("bin/tessary-setup"), os.path.join(station, "bin"))
            shutil.copy2(installed("libexec/tessary-setup/tessary-setup-cli"),
                         os.path.join(station, "libexec/tessary-setup"))
            os.symlink(os.path.join(station, "bin/tessary-setup"), os.path.join(station, "linked"))
            for command in (os.path.join(station, "bin/tessary-setup"), os.path.join(station, "linked")):
                with self.subTest(command=command):
                    version = run([command, "--version"])
                    self.assertEqual(version.returncode, 0, version.stderr)
                    self.assertTrue(version.stdout.startswith(f"tessary-setup {ARGS.version}"), version.stdout)
                    usage = run([command, "no-such-command"])
                    self.assertEqual(usage.returncode, 2, usage.stdout + usage.stderr)
            window = run([os.path.join(station, "bin/tessary-setup")])
            self.assertEqual(window.returncode, 1, window.stdout + window.stderr)
            self.assertIn("tessary-setup --help", window.stderr)


class Version(unittest.TestCase):
    def test_prints_project_version(self):
        result = run([installed("bin/tessary-setup"), "--version"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout.strip(), rf"^tessary-setup {re.escape(ARGS.version)}( \([0-9a-f]{{4,}}\))?$")


class BashCompletion(unittest.TestCase):
    """Drives the installed completion function as bash would, against a stand-in binary."""

    def complete(self, *words):
        bash_completion = "/usr/share/bash-completion/bash_completion"
        if not os.path.isfile(bash_completion):
            raise AssertionError("bash-completion not found: install bash-completion "
                                 "(scripts/bootstrap.sh test does)")
        with tempfile.TemporaryDirectory() as folder:
            stand_in = os.path.join(folder, "tessary-setup")
            with open(stand_in, "w") as script:
                script.write(textwrap.dedent("""\
                    #!/bin/sh
                    [ "$1 $2" = "list --json" ] || exit 2
                    echo '[{"id": "R58M123ABCD", "label": "SM-A525F"}, {"id": "192.168.1.41", "label": "192.168.1.41"}]'
                    """))
            os.chmod(stand_in, 0o755)
            for name in ("Screen.apk", "notes.txt"):
                open(os.path.join(folder, name), "w").close()
            words = [stand_in, *words]
            script = textwrap.dedent(f"""\
                source {bash_completion}
                source {installed("share/bash-completion/completions/tessary-setup")}
                COMP_WORDS=({" ".join(f"'{w}'" for w in words)})
                COMP_CWORD={len(words) - 1}
                COMP_LINE="${{COMP_WORDS[*]}}"
                COMP_POINT=${{#COMP_LINE}}
                _tessary_setup
                printf '%s\\n' "${{COMPREPLY[@]}}"
                """)
            result = run(["bash", "--norc", "--noprofile", "-c", script], cwd=folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        return sorted(line for line in result.stdout.splitlines() if line)

    def test_completes(self):
        cases = [
            (("",), ["enroll-qr", "history", "inspect", "list", "pair-qr", "setup"]),
            (("enroll-qr", "--wifi-s"), ["--wifi-security"]),
            (("enroll-qr", "--wifi-security", ""), ["EAP", "NONE", "WEP", "WPA"]),
            (("se",), ["setup"]),
            (("--v",), ["--version"]),
            (("list", "--"), ["--json"]),
            (("history", "--c"), ["--csv"]),
            (("pair-qr", "--t"), ["--timeout"]),
            (("setup", "--jo"), ["--jobs"]),
            (("setup", "--"), ["--accept-signer", "--all", "--apk", "--code", "--connect-address", "--jobs", "--json",
                               "--pair-address", "--server"]),
            (("setup", "--accept-signer", ""), []),
            (("inspect", ""), ["Screen.apk"]),
            (("inspect", "--"), ["--json"]),
            (("setup", ""), ["192.168.1.41", "R58M123ABCD"]),
            (("setup", "R58M123ABCD", "1"), ["192.168.1.41"]),
            (("setup", "192.168.1.41=4"), []),
            (("setup", "--apk", ""), ["Screen.apk"]),
            (("setup", "--code", ""), []),
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                self.assertEqual(self.complete(*words), expected)


class ZshCompletion(unittest.TestCase):
    def test_parses(self):
        zsh = shutil.which("zsh")
        if zsh is None:
            self.skipTest("zsh is not installed")
        result = run([zsh, "-n", installed("share/zsh/vendor-completions/_tessary-setup")])
        self.assertEqual(result.returncode, 0, result.stderr)


def main():
    global ARGS, PREFIX
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--version", required=True)
    ARGS, rest = parser.parse_known_args()
    with tempfile.TemporaryDirectory(prefix="tessary-install-") as prefix:
        PREFIX = prefix
        result = run([ARGS.cmake, "--install", ARGS.build_dir, "--prefix", prefix])
        if result.returncode != 0:
            sys.exit(f"cmake --install failed:\n{result.stdout}{result.stderr}")
        program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
