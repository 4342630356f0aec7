"""Shared helpers of the Python package's tests: the built command-line
program, run on the same requests as the package, is their oracle."""

import json
import os
import subprocess

import pytest

CLI = os.environ.get("VANDREL_CLI", "")


def run_cli(args, stdin_text=None):
    if not CLI:
        pytest.skip("VANDREL_CLI does not name the built vandrel program")
    return subprocess.run([CLI, *args], input=stdin_text, capture_output=True, text=True, check=False)


def cli_answer(request, tmp_path):
    """What `vandrel FILE.json` prints for the request, as a dict."""
    path = tmp_path / "request.json"
    path.write_text(json.dumps(request), encoding="utf-8")
    done = run_cli([str(path)])
    return json.loads(done.stdout)


def cli_batch(requests):
    """What `vandrel --batch -` prints for the requests, one dict each, in order."""
    lines = "".join(json.dumps(request) + "\n" for request in requests)
    done = run_cli(["--batch", "-"], lines)
    return [json.loads(line) for line in done.stdout.splitlines()]
