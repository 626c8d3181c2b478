"""Each manual page renders without a warning from man and has an entry for
every option its program's --help lists, so an option added to a program and
not to its page fails here."""
import argparse
import os
import re
import subprocess
import sys

parser = argparse.ArgumentParser()
parser.add_argument("man_dir")
parser.add_argument("--program", action="append", default=[], help="NAME=PATH")
args = parser.parse_args()

env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
failures = []
for entry in args.program:
    name, path = entry.split("=", 1)
    page = os.path.join(args.man_dir, name + ".1.gz")
    shown = subprocess.run(["man", "--warnings", "-l", page], env=env, capture_output=True, text=True)
    if shown.returncode != 0 or shown.stderr.strip():
        failures.append(f"man -l {page}: status {shown.returncode}, {shown.stderr.strip()}")
        continue
    # Without formatting: man -l writes plain text when its output is not a terminal.
    text = re.sub(r".\x08", "", shown.stdout).replace("\u2010", "-")
    if not re.search(r"^EXIT STATUS$", text, re.M) or not re.search(r"^ENVIRONMENT$", text, re.M):
        failures.append(f"{name}(1) has no EXIT STATUS or no ENVIRONMENT section")
    usage = subprocess.run([path, "--help"], env=env, capture_output=True, text=True, check=True).stdout
    # An option is described where it heads an entry of its own: a line of
    # the page's first indentation that starts with it ("-h, --help").
    option_token = r"(?<![\w-])--?[A-Za-z][\w-]*"
    headed = set()
    for line in re.findall(r"^ {7}(-.*)$", text, re.M):
        headed.update(re.findall(option_token, line.split("  ")[0]))
    for option in sorted(set(re.findall(option_token, usage))):
        if option not in headed:
            failures.append(f"{name}(1) has no entry for {option}, which {name} --help lists")
    for variable in sorted(set(re.findall(r"\bTAVREL_[A-Z_]+\b", usage))):
        if variable not in text:
            failures.append(f"{name}(1) does not describe {variable}, which {name} --help names")

print("\n".join(failures) or "every page renders and has an entry for every option of its program")
sys.exit(1 if failures else 0)
