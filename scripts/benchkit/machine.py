"""Facts about the machine a benchmark runs on, and the CPU time and memory
of processes, from /proc."""

import os
import subprocess


def capture(cmd):
    """Standard output of a command, or "" when it cannot run."""
    try:
        return subprocess.run(cmd, capture_output=True, text=True, timeout=20).stdout
    except (OSError, subprocess.SubprocessError):
        return ""


def machine_facts():
    lines = ["nproc: " + capture(["nproc"]).strip()]
    lines += capture(["lscpu"]).splitlines()[:10]
    lines.append("load average at start: " + loadavg())
    return lines


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def cpu_jiffies():
    """Busy and total jiffies of the whole machine."""
    with open("/proc/stat") as f:
        v = [int(x) for x in f.readline().split()[1:]]
    idle = v[3] + (v[4] if len(v) > 4 else 0)
    return sum(v) - idle, sum(v)


CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def proc_jiffies(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            rest = f.read().rsplit(")", 1)[1].split()
        return int(rest[11]) + int(rest[12])  # utime + stime
    except (OSError, IndexError, ValueError):
        return 0


def proc_status(pid, key):
    """A kB figure of /proc/<pid>/status, or None."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None
