import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def tavrel_sim():
    """Runs tavrel-sim (the build's, from TAVREL_SIM) and returns its standard output."""
    path = os.environ.get("TAVREL_SIM")
    if not path:
        pytest.skip("TAVREL_SIM names no tavrel-sim")

    def run(*args):
        done = subprocess.run([path, *map(str, args)], capture_output=True, check=True)
        return done.stdout.decode("utf-8")

    return run
