"""The X display a benchmark script draws on."""

import os
import sys

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def on_display(script, given=None):
    """The display and, when it is our own Xvfb, its process id: the given
    display, the private one the script was re-run on, or else the script is
    re-run on a fresh Xvfb (scripts/with-display, without building again) and
    the call does not return."""
    if given:
        return given, None
    if os.environ.get("KAFLE_XVFB_PID"):
        return os.environ["DISPLAY"], int(os.environ["KAFLE_XVFB_PID"])
    helper = os.path.join(TOP, "scripts", "with-display")
    os.execv(helper, [helper, sys.executable, os.path.abspath(script), "--no-build", *sys.argv[1:]])
