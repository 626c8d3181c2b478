import os
import subprocess
import sys

import pytest


def test_cmake_install_puts_a_working_package_into_the_prefixs_site_directory(tmp_path):
    build, cmake = os.environ.get("TAVREL_BUILD_DIR"), os.environ.get("TAVREL_CMAKE")
    if not build or not cmake:
        pytest.skip("TAVREL_BUILD_DIR and TAVREL_CMAKE name no build")
    subprocess.run([cmake, "--install", build, "--prefix", str(tmp_path)], check=True, capture_output=True)
    site = tmp_path / "lib" / f"python{sys.version_info.major}.{sys.version_info.minor}" / "site-packages"
    environment = dict(os.environ, PYTHONPATH=str(site))
    done = subprocess.run([sys.executable, "-c", "import tavrel; print(tavrel.__file__); "
                           "print(tavrel.run(end_time=100)['arrivals'] > 0)"],
                          env=environment, cwd=tmp_path, capture_output=True, text=True, check=True)
    assert done.stdout.splitlines() == [str(site / "tavrel" / "__init__.py"), "True"]
