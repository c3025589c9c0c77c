"""The whole-program figures as Markdown tables."""

import statistics


def summary(values):
    v = [x for x in values if x is not None]
    if not v:
        return "n/a"
    med = statistics.median(v)
    if len(v) == 1:
        return fmt(med)
    return "%s (%s–%s)" % (fmt(med), fmt(min(v)), fmt(max(v)))


def fmt(x):
    if abs(x) >= 1000:
        return "%.0f" % x
    if abs(x) >= 10:
        return "%.1f" % x
    return "%.2f" % x


def mb(kb):
    return None if kb is None else kb / 1024.0


def report(facts, editor, bare, args):
    out = []
    out.append("## Whole program: editor against the bare OGRE program")
    out.append("")
    out.append("Machine:")
    out.append("")
    out += ["    " + line for line in facts]
    out.append("")
    out.append("%d runs, alternating which program goes first; frame rate over %g s after %g s of warm-up "
               "from the first interactive frame; median (min–max)." % (len(editor), args.seconds, args.warmup))
    out.append("")
    out.append("| figure | editor | bare OGRE | editor / bare |")
    out.append("|---|---|---|---|")

    def row(name, key, conv=lambda x: x, ratio=False):
        e = [conv(r.get(key)) if r.get(key) is not None else None for r in editor]
        b = [conv(r.get(key)) if r.get(key) is not None else None for r in bare]
        rt = ""
        if ratio:
            pairs = [x / y for x, y in zip(e, b) if x is not None and y]
            rt = summary(pairs) if pairs else "n/a"
        out.append("| %s | %s | %s | %s |" % (name, summary(e), summary(b), rt))

    row("launch → ready line (s)", "ready_s", ratio=True)
    row("launch → first interactive frame (s)", "first_frame_s", ratio=True)
    row("frames per second, walk mode start view", "fps", ratio=True)
    row("CPU time of the program per frame (ms)", "cpu_ms_per_frame", ratio=True)
    row("CPU of the program during the window (% of machine)", "cpu_own_pct")
    row("CPU of our Xvfb during the window (% of machine)", "cpu_xvfb_pct")
    row("CPU of other processes during the window (% of machine)", "cpu_others_pct")
    row("peak memory VmHWM after the frame-rate window (MB)", "hwm_kb", mb, ratio=True)
    out.append("")
    out.append("Load average (1, 5, 15 min) at the start and end of each frame-rate window: editor %s; bare %s."
               % ("; ".join(r.get("load", "?") for r in editor), "; ".join(r.get("load", "?") for r in bare)))
    out.append("")
    out.append("| editor figure | median (min–max) |")
    out.append("|---|---|")
    for name, key in (("save through the GUI, total (s)", "save_s"), ("  layer image (s)", "save_layers_s"),
                      ("  heightmap (s)", "save_heights_s"), ("  scene file (s)", "save_scene_s")):
        out.append("| %s | %s |" % (name, summary([r.get(key) for r in editor])))
    out.append("| peak memory VmHWM at the end, after save and walk (MB) | %s |"
               % summary([mb(r.get("hwm_end_kb")) for r in editor]))
    out.append("| exit status after Escape | %s |" % ", ".join(str(r.get("exit")) for r in editor))
    out.append("")
    out.append("Memory across the walk: the editor's player walked by ground clicks from the start to x = %g and "
               "back, %d times; the bare program's viewer moved along the same line at the player's speed with the "
               "editor's page code (bareview --walk). VmRSS 2 s after each return, MB." % (args.east, args.trips))
    out.append("")
    out.append("| memory | editor | bare OGRE |")
    out.append("|---|---|---|")
    out.append("| VmRSS before the walk | %s | |" % summary([mb(r.get("rss_before_walk_kb")) for r in editor]))
    for trip in range(args.trips):
        key = "rss_after_trip%d_kb" % (trip + 1)
        out.append("| VmRSS after round trip %d | %s | %s |" % (trip + 1, summary([mb(r.get(key)) for r in editor]),
                                                             summary([mb(r.get(key)) for r in bare])))

    def growth(runs, first, last):
        g = []
        for r in runs:
            a, b = r.get(first), r.get(last)
            if a is not None and b is not None:
                g.append((b - a) / 1024.0)
        return summary(g)

    if args.trips >= 2:
        last = "rss_after_trip%d_kb" % args.trips
        out.append("| VmRSS growth from trip 1 to trip %d | %s | %s |" % (args.trips, growth(editor, "rss_after_trip1_kb", last),
                                                                    growth(bare, "rss_after_trip1_kb", last)))
    if args.trips >= 1:
        out.append("| VmRSS growth from before the walk to after trip %d | %s | |"
                   % (args.trips, growth(editor, "rss_before_walk_kb", "rss_after_trip%d_kb" % args.trips)))
        counts = sorted({r.get("resources_trip%d" % t) for r in bare for t in range(1, args.trips + 1)} - {None})
        out.append("| bare program's engine resources after each trip | | %s |" % "; ".join(counts))
    out.append("")
    fps_e = [r.get("fps") for r in editor if r.get("fps")]
    fps_b = [r.get("fps") for r in bare if r.get("fps")]
    if fps_e and fps_b:
        ratio = statistics.median(fps_e) / statistics.median(fps_b)
        spread = max((max(v) - min(v)) / statistics.median(v) for v in (fps_e, fps_b))
        verdict = "met" if ratio >= 0.95 else "not met"
        out.append("Frame-rate goal (editor ≥ 95 %% of bare): %s, ratio of medians %.2f; the runs of one program "
                   "spread by up to %.0f %% of their median%s." %
                   (verdict, ratio, 100 * spread,
                    " — more than the 5 % margin, so the comparison is uncertain" if spread > 0.05 else ""))
    cpu_e = [r.get("cpu_ms_per_frame") for r in editor if r.get("cpu_ms_per_frame")]
    cpu_b = [r.get("cpu_ms_per_frame") for r in bare if r.get("cpu_ms_per_frame")]
    if cpu_e and cpu_b:
        share = statistics.median(cpu_b) / statistics.median(cpu_e)
        out.append("By CPU time per frame, the frame rate the editor would reach on the cores the bare program "
                   "gets is %.0f %% of the bare program's (%s)." % (100 * share, "met" if share >= 0.95 else "not met"))
    return "\n".join(out)
