#!/usr/bin/python3
"""Prints what a screen reader receives from one process over the accessibility bus.

Usage: atspi_dump.py PID [TIMEOUT_SECONDS]

Walks the accessible tree of the application with that process id and writes one JSON object:
{"nodes": [{"path", "name", "description", "role", "states", "actions"}, ...]}, or
{"error": "..."} with exit status 2 when the bus or the application cannot be reached.
Only showing nodes and their ancestors are listed: hidden pages are not what a reader hears.
"""
import json
import sys
import time

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except Exception as error:  # the bindings are not installed
    print(json.dumps({"error": "no AT-SPI bindings: %s" % error}))
    sys.exit(2)

MAX_NODES = 6000


def find_app(pid, deadline):
    while True:
        try:
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == pid:
                    return app
        except Exception:
            pass
        if time.monotonic() > deadline:
            return None
        time.sleep(0.2)


def describe(acc, path):
    states = acc.get_state_set()
    names = sorted(s.value_nick for s in states.get_states())
    actions = []
    try:
        iface = acc.get_action_iface()
        if iface is not None:
            actions = [iface.get_action_name(i) for i in range(iface.get_n_actions())]
    except Exception:
        actions = []
    return {
        "path": path,
        "name": acc.get_name() or "",
        "description": acc.get_description() or "",
        "role": acc.get_role_name() or "",
        "states": names,
        "actions": actions,
    }


def walk(acc, path, out):
    if len(out) >= MAX_NODES:
        return
    try:
        node = describe(acc, path)
    except Exception:
        return
    # A node that is not showing is still listed when a showing one lies below it (windows,
    # scroll views that report no geometry); its own hidden subtrees are dropped.
    index = len(out)
    out.append(node)
    try:
        count = acc.get_child_count()
    except Exception:
        count = 0
    for i in range(count):
        try:
            child = acc.get_child_at_index(i)
        except Exception:
            continue
        if child is not None:
            walk(child, path + [i], out)
    if "showing" not in node["states"] and len(out) == index + 1 and path:
        out.pop()


def main():
    if len(sys.argv) < 2:
        print(json.dumps({"error": "usage: atspi_dump.py PID [TIMEOUT]"}))
        return 2
    pid = int(sys.argv[1])
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    Atspi.set_timeout(5000, 20000)
    app = find_app(pid, time.monotonic() + timeout)
    if app is None:
        print(json.dumps({"error": "process %d is not on the accessibility bus" % pid}))
        return 2
    out = []
    walk(app, [], out)
    print(json.dumps({"nodes": out}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
