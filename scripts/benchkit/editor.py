"""Driving the editor and the bare OGRE program for the whole-program
figures: launching each in a fresh copy of the default world, waiting for
its ready line and frames, measuring the frame rate, saving through the GUI
and walking the player across the map."""

import math
import os
import re
import shutil
import signal
import subprocess
import time

from benchkit.machine import cpu_jiffies, loadavg, proc_jiffies, proc_status, CLOCK_TICKS

# The player's start; the walk-mode view around it is the window tests'
# (tests/support/FollowView.h). Beyond the camera's far clip nothing is drawn
# or picked.
PLAYER_START = (100.0, 0.0, 350.0)
FAR_CLIP = 5000.0
PLAYER_SPEED = 5 * 135.0  # gear 5 times the player's speed, units per second

# GUI points (window coordinates) from the editor's layouts, as the window
# tests use them: the World menu and its "Save world" (the map sheet's tab
# would also choose the map mode), the save notice's OK.
WORLD_MENU = (34, 12)
SAVE_ITEM = (80, 62)
NOTICE_OK = (511, 419)
# Walk clicks go down the middle column, clear of the tool window (left), the
# menu bar (top) and the coordinate read-out (bottom left).
WALK_COLUMN = 512
# Rows above 200 meet the ground at grazing angles, where a small height
# error moves the point far; the walk does without them.
WALK_ROWS = range(200, 745, 4)

TERRAIN_FILES = ("mapa.bin", "terrain.png", "world.cfg")

EDITOR_READY = "*** Editor ready ***"
BARE_READY = "*** Bare ready ***"
SAVE_HIT = " == Button hit - SaveToFile =="


def log(msg):
    print(msg, flush=True)


def xdo(display, *args):
    return subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=30).stdout.strip()


# ------------------------------------------------------------ ground under a pixel

def walk_click(build, player, goal_x):
    """The pixel of the middle column whose ground point lies nearest to
    goal_x, and that point; the ground under each pixel comes from the
    window tests' view of the heightmap (ground_under)."""
    out = subprocess.run([os.path.join(build, "tests", "ground_under"), os.path.join(build, "world/Media/mapa.bin"),
                          *("%g" % c for c in player), "%g" % FAR_CLIP, str(WALK_COLUMN),
                          *(str(py) for py in WALK_ROWS)],
                         check=True, capture_output=True, text=True).stdout
    best = None
    for line in out.splitlines():
        parts = line.split()
        if len(parts) != 4:
            continue
        py, g = int(parts[0]), tuple(float(v) for v in parts[1:])
        if best is None or abs(g[0] - goal_x) < abs(best[1][0] - goal_x):
            best = (py, g)
    return best


# ------------------------------------------------------------ one program run

class LogTail:
    """Reads what a growing text file gained since the last look."""

    def __init__(self, path):
        self.path, self.pos, self.text = path, 0, ""

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.pos)
                data = f.read()
        except OSError:
            return self.text
        self.pos += len(data)
        self.text += data.decode("utf-8", "replace")
        return self.text

    def wait_for(self, needle, seconds, step=0.005, alive=None):
        """The wall-clock time at which the text was first seen, or None."""
        end = time.time() + seconds
        while time.time() < end:
            if needle in self.poll():
                return time.time()
            if alive and not alive():
                return None
            time.sleep(step)
        return None


def read_frames(path):
    frames = []
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    frames.append(float(parts[0]))
    except OSError:
        pass
    return frames


def fps_between(frames, start, end):
    inside = [t for t in frames if start <= t <= end]
    if len(inside) < 2:
        return None
    return (len(inside) - 1) / (inside[-1] - inside[0])


class Program:
    """One launch of the editor or the bare program in its own world copy."""

    def __init__(self, kind, build, out_dir, display, extra_args=(), terrain_from=None, files=None, env=None):
        self.kind, self.display = kind, display
        self.dir = out_dir
        self.world = os.path.join(out_dir, "world")
        shutil.rmtree(self.world, ignore_errors=True)
        shutil.copytree(os.path.join(build, "world"), self.world, symlinks=True)
        if terrain_from:
            # A world made by worldgen --out: its terrain over the default world
            for name in TERRAIN_FILES:
                src = os.path.join(terrain_from, "Media", name)
                if os.path.exists(src):
                    shutil.copy(src, os.path.join(self.world, "Media", name))
        # other files put into the copy before the launch: {path in the world: source}
        for name, src in (files or {}).items():
            shutil.copy(src, os.path.join(self.world, name))
        self.frame_log = os.path.join(out_dir, "frames.txt")
        exe = os.path.join(build, "kafle") if kind == "editor" else os.path.join(build, "tools/bareview/bareview")
        env = dict(os.environ, DISPLAY=display, KAFLE_UNATTENDED="1", KAFLE_FRAME_LOG=self.frame_log,
                   LD_PRELOAD=os.path.join(build, "tools/bareview/libkafle_framelog.so"), **(env or {}))
        self.log = LogTail(os.path.join(self.world, "Ogre.log" if kind == "editor" else "bareview.log"))
        self.stdout_path = os.path.join(out_dir, "stdout.txt")
        self.stdout = open(self.stdout_path, "w")
        self.stderr = open(os.path.join(out_dir, "stderr.txt"), "w")
        self.launch = time.time()
        self.proc = subprocess.Popen([exe] + list(extra_args), cwd=self.world, env=env, stdout=self.stdout, stderr=self.stderr,
                                     stdin=subprocess.DEVNULL, start_new_session=True)
        self.window = None

    def alive(self):
        return self.proc.poll() is None

    def find_window(self, seconds=60):
        title = "^OGRE Render Window$" if self.kind == "editor" else "^Kafle bare view$"
        end = time.time() + seconds
        while time.time() < end and self.alive():
            ids = xdo(self.display, "search", "--onlyvisible", "--name", title).split()
            if ids:
                self.window = ids[-1]
                return self.window
            time.sleep(0.2)
        return None

    def frames(self):
        return read_frames(self.frame_log)

    def first_frame_after(self, t, seconds=300):
        end = time.time() + seconds
        while time.time() < end and self.alive():
            later = [f for f in self.frames() if f > t]
            if later:
                return later[0]
            time.sleep(0.02)
        return None

    def click(self, point):
        xdo(self.display, "mousemove", "--window", self.window, str(point[0]), str(point[1]), "click", "1")

    def pid(self):
        return self.proc.pid

    def stop(self, escape):
        status = None
        if escape and self.alive() and self.window:
            xdo(self.display, "windowfocus", "--sync", self.window)
            xdo(self.display, "key", "Escape")
            try:
                status = self.proc.wait(60)
            except subprocess.TimeoutExpired:
                status = None
        if self.alive():
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        self.stdout.close()
        self.stderr.close()
        return status


def measure_fps(prog, first, warmup, seconds, xvfb):
    """Frames per second over [first + warmup, + seconds]; the program's CPU
    time per frame over about the same span (less sensitive than the rate to
    other processes taking the cores); the share of the machine's CPU that
    the program and everything else (Xvfb aside when it is ours) took."""
    start = first + warmup
    while time.time() < start and prog.alive():
        time.sleep(0.05)
    busy0, total0 = cpu_jiffies()
    own0 = proc_jiffies(prog.pid())
    x0 = proc_jiffies(xvfb) if xvfb else 0
    t0 = time.time()
    load0 = loadavg()
    end = start + seconds
    while time.time() < end and prog.alive():
        time.sleep(0.05)
    busy1, total1 = cpu_jiffies()
    own = proc_jiffies(prog.pid()) - own0
    xv = (proc_jiffies(xvfb) - x0) if xvfb else 0
    t1 = time.time()
    time.sleep(0.5)  # frames finished before t1 may be logged a moment later
    frames = prog.frames()
    total = max(1, total1 - total0)
    others = max(0, (busy1 - busy0) - own - xv)
    drawn = len([t for t in frames if t0 < t <= t1])
    return {
        "fps": fps_between(frames, start, end),
        "cpu_ms_per_frame": 1000.0 * own / CLOCK_TICKS / drawn if drawn else None,
        "cpu_own_pct": 100.0 * own / total,
        "cpu_others_pct": 100.0 * others / total,
        "cpu_xvfb_pct": 100.0 * xv / total if xvfb else None,
        "load": load0 + " -> " + loadavg(),
        "hwm_kb": proc_status(prog.pid(), "VmHWM"),
    }


def start_up(prog, name, ready_line, out_dir, args, xvfb, res, need_window):
    """Waits for the program's ready line and its first frame after it, then
    measures the frame rate; the figures go into res."""
    ready = prog.log.wait_for(ready_line, 300, step=0.01, alive=prog.alive)
    if ready is None:
        raise RuntimeError("%s never got ready; see %s" % (name, out_dir))
    first = prog.first_frame_after(ready)
    if first is None:
        raise RuntimeError("%s drew no frame after it was ready; see %s" % (name, out_dir))
    if prog.find_window(10) is None and need_window:
        raise RuntimeError("no %s window; see %s" % (name, out_dir))
    res["ready_s"] = ready - prog.launch
    res["first_frame_s"] = first - prog.launch
    res.update(measure_fps(prog, first, args.warmup, args.seconds, xvfb))


def run_bare(build, out_dir, display, args, xvfb):
    prog = Program("bare", build, out_dir, display)
    res = {}
    try:
        start_up(prog, "bare program", BARE_READY, out_dir, args, xvfb, res, need_window=False)
    finally:
        prog.stop(escape=False)
    return res


def run_bare_walk(build, out_dir, display, trips):
    """The bare program walking the viewer across the map and back with the
    editor's page code: its VmRSS and engine resource counts after each trip."""
    os.makedirs(out_dir, exist_ok=True)
    prog = Program("bare", build, out_dir, display, ("--walk", str(trips)))
    res = {}
    try:
        prog.proc.wait(300 + 120 * trips)
    except subprocess.TimeoutExpired:
        pass
    prog.stop(escape=False)
    with open(prog.stdout_path) as f:
        for line in f:
            m = re.match(r"bare walk trip (\d+): VmRSS (\d+) kB, (.*)", line.strip())
            if m:
                res["rss_after_trip%s_kb" % m.group(1)] = int(m.group(2))
                res["resources_trip%s" % m.group(1)] = m.group(3)
    return res


def save_through_gui(prog, seconds=60):
    media = os.path.join(prog.world, "Media")
    files = [os.path.join(media, n) for n in ("terrain.png", "mapa.bin", "scene.xml")]
    before = [os.stat(p).st_ctime_ns for p in files]
    prog.click(WORLD_MENU)
    time.sleep(1.0)  # a few frames at software-rendering speed
    prog.log.poll()
    # From the click: the log line comes through a file, often later than a
    # small world's files are in place.
    clicked = time.time()
    prog.click(SAVE_ITEM)
    hit = prog.log.wait_for(SAVE_HIT, 60, step=0.002, alive=prog.alive)
    if hit is None:
        return None
    end = time.time() + seconds
    while time.time() < end and os.stat(files[2]).st_ctime_ns == before[2]:
        time.sleep(0.01)
    after = [os.stat(p).st_ctime_ns / 1e9 for p in files]
    time.sleep(1.0)
    prog.click(NOTICE_OK)
    time.sleep(1.0)
    if os.stat(files[2]).st_ctime_ns == before[2]:
        return None
    # Saving writes all three files beside the old ones, then renames them in
    # place in the order layer image, heightmap, scene (their ctimes).
    return {
        "save_s": after[2] - clicked,
        "save_layers_s": after[0] - clicked,
        "save_heights_s": after[1] - after[0],
        "save_scene_s": after[2] - after[1],
    }


def walk_trip(prog, build, player, east_x, shots, tag):
    """Walks the player from its position to east_x and back to the start by
    clicks in the middle column; returns the predicted final position."""
    for goal in (east_x, PLAYER_START[0]):
        for _ in range(60):
            if abs(player[0] - goal) < 150 or not prog.alive():
                break
            choice = walk_click(build, player, goal)
            if choice is None:
                break
            py, point = choice
            if abs(point[0] - player[0]) < 50:
                break
            prog.click((WALK_COLUMN, py))
            # Walking goes by real time; the margin covers slow frames and
            # the pages made when the player enters another page.
            time.sleep(math.hypot(point[0] - player[0], point[2] - player[2]) / PLAYER_SPEED + 1.2)
            player = point
        if shots:
            path = os.path.join(prog.dir, "%s-at-%d.png" % (tag, int(goal)))
            subprocess.run(["import", "-window", prog.window, path], env=dict(os.environ, DISPLAY=prog.display),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    return player


def run_editor(build, out_dir, display, args, xvfb):
    prog = Program("editor", build, out_dir, display)
    res = {}
    try:
        start_up(prog, "editor", EDITOR_READY, out_dir, args, xvfb, res, need_window=True)

        saved = save_through_gui(prog)
        if saved:
            res.update(saved)
        time.sleep(2.0)
        res["rss_before_walk_kb"] = proc_status(prog.pid(), "VmRSS")
        player = PLAYER_START
        for trip in range(args.trips):
            player = walk_trip(prog, build, player, args.east, args.shots, "trip%d" % (trip + 1))
            time.sleep(2.0)
            res["rss_after_trip%d_kb" % (trip + 1)] = proc_status(prog.pid(), "VmRSS")
        res["hwm_end_kb"] = proc_status(prog.pid(), "VmHWM")
    finally:
        res["exit"] = prog.stop(escape=True)
    return res
