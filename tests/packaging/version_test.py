"""tavrel --version, tavrel-sim --version, tavrel.__version__, the AppStream
release and the Debian packages all show the project's one version."""
import argparse
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

parser = argparse.ArgumentParser()
parser.add_argument("version")
parser.add_argument("--program", action="append", default=[], help="NAME=PATH")
parser.add_argument("--python")
parser.add_argument("--python-path")
parser.add_argument("--metainfo")
parser.add_argument("--cpack-config")
args = parser.parse_args()

shown = {}
for entry in args.program:
    name, path = entry.split("=", 1)
    # The programs answer "NAME VERSION" and nothing else.
    out = subprocess.run([path, "--version"], capture_output=True, text=True, check=True).stdout
    shown[f"{name} --version"] = out[len(name) + 1:].rstrip("\n") if out.startswith(name + " ") else out
if args.python:
    env = dict(os.environ, PYTHONPATH=args.python_path)
    shown["tavrel.__version__"] = subprocess.run(
        [args.python, "-c", "import tavrel; print(tavrel.__version__)"],
        env=env, capture_output=True, text=True, check=True).stdout.strip()
if args.metainfo:
    releases = ElementTree.parse(args.metainfo).getroot().findall("releases/release")
    shown["AppStream's newest release"] = releases[0].get("version") if releases else None
if args.cpack_config:
    with open(args.cpack_config, encoding="utf-8") as config:
        found = re.search(r'set\(CPACK_PACKAGE_VERSION "([^"]*)"\)', config.read())
    shown["the Debian packages"] = found.group(1) if found else None

wrong = {where: version for where, version in shown.items() if version != args.version}
for where, version in shown.items():
    print(f"{where}: {version!r}")
if wrong:
    print(f"not the project's version {args.version!r}: {', '.join(wrong)}")
sys.exit(1 if wrong else 0)
