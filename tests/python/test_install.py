import os
import subprocess
import sys

import pytest

CHECK = ("import importlib.metadata, tavrel; print(tavrel.__file__); print(tavrel.__version__); "
         "print(importlib.metadata.version('tavrel')); print(tavrel.run(end_time=100, seed=1)['arrivals'] > 0)")


def build_and_cmake():
    build, cmake = os.environ.get("TAVREL_BUILD_DIR"), os.environ.get("TAVREL_CMAKE")
    if not build or not cmake:
        pytest.skip("TAVREL_BUILD_DIR and TAVREL_CMAKE name no build")
    return build, cmake


def project_version(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("CMAKE_PROJECT_VERSION:"):
                return line.strip().split("=", 1)[1]
    pytest.fail("the build's cache has no project version")


def test_cmake_install_puts_a_working_package_that_pip_knows_into_the_prefixs_site_directory(tmp_path):
    build, cmake = build_and_cmake()
    subprocess.run([cmake, "--install", build, "--prefix", str(tmp_path)], check=True, capture_output=True)
    site = tmp_path / "lib" / f"python{sys.version_info.major}.{sys.version_info.minor}" / "site-packages"
    environment = dict(os.environ, PYTHONPATH=str(site))
    done = subprocess.run([sys.executable, "-c", CHECK], env=environment, cwd=tmp_path, capture_output=True,
                          text=True, check=True)
    version = project_version(build)
    assert done.stdout.splitlines() == [str(site / "tavrel" / "__init__.py"), version, version, "True"]
    shown = subprocess.run([sys.executable, "-m", "pip", "show", "-f", "tavrel"], env=environment, cwd=tmp_path,
                           capture_output=True, text=True, check=True).stdout
    assert f"Version: {version}" in shown and "tavrel/py.typed" in shown


def test_the_wheel_installs_into_a_fresh_venv(tmp_path):
    build, cmake = build_and_cmake()
    subprocess.run([cmake, "--build", build, "--target", "python_wheel"], check=True, capture_output=True)
    folder = os.path.join(build, "python", "wheel")
    wheels = [os.path.join(folder, name) for name in os.listdir(folder)]
    assert len(wheels) == 1 and str(wheels[0]).endswith(".whl")
    environment_dir = tmp_path / "venv"
    # Debian's interpreter, with its numpy and pandas: the wheel brings the package alone.
    subprocess.run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", str(environment_dir)], check=True)
    python = str(environment_dir / "bin" / "python")
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    subprocess.run([python, "-m", "pip", "install", "--no-index", "--no-deps", str(wheels[0])], env=environment,
                   check=True, capture_output=True)
    done = subprocess.run([python, "-c", CHECK], env=environment, cwd=tmp_path, capture_output=True, text=True,
                          check=True)
    lines = done.stdout.splitlines()
    assert lines[0].startswith(str(environment_dir)) and lines[1:] == [project_version(build)] * 2 + ["True"]
