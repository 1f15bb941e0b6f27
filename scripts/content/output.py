"""Writing generated files: each script collects its files, then writes only those whose bytes
differ from what is on disk. With --check nothing is written; the status is 1 when a file would
change, so a stale asset or a generator edit that was not rerun is caught.

JSON is written compactly: an array or object that fits on one line within WIDTH characters (its
indent included) stays on one line, larger ones open one entry a line, one space deeper."""
import json
import os
import sys

from content.builders import ASSETS

WIDTH = 110


def _flat(value):
    return json.dumps(value, separators=(", ", ": "))


def _lines(value, indent, lead, tail, out):
    """Appends the lines of `value`, the first prefixed by lead (a key) and the last followed by tail."""
    pad = " " * indent
    flat = _flat(value)
    if not isinstance(value, (dict, list)) or not value or indent + len(lead) + len(flat) + len(tail) <= WIDTH:
        out.append(pad + lead + flat + tail)
        return
    if isinstance(value, dict):
        out.append(pad + lead + "{")
        items = list(value.items())
        for i, (k, v) in enumerate(items):
            _lines(v, indent + 1, json.dumps(k) + ": ", "," if i + 1 < len(items) else "", out)
        out.append(pad + "}" + tail)
    else:
        out.append(pad + lead + "[")
        for i, v in enumerate(value):
            _lines(v, indent + 1, "", "," if i + 1 < len(value) else "", out)
        out.append(pad + "]" + tail)


def dump(value):
    out = []
    _lines(value, 0, "", "", out)
    return "\n".join(out) + "\n"


class Output:
    def __init__(self, root=ASSETS, check=None):
        self.root = root
        self.check = "--check" in sys.argv if check is None else check
        self.files = {}

    def add(self, path, data):
        """Queues a file under the root: bytes or text as they are, anything else as JSON."""
        if isinstance(data, str):
            data = data.encode()
        elif not isinstance(data, bytes):
            data = dump(data).encode()
        self.files[path] = data

    def finish(self):
        """Writes (or with --check reports) the changed files; returns the exit status."""
        changed = []
        for path, data in sorted(self.files.items()):
            full = os.path.join(self.root, path)
            old = None
            if os.path.exists(full):
                with open(full, "rb") as f:
                    old = f.read()
            if old != data:
                changed.append(path)
                if not self.check:
                    os.makedirs(os.path.dirname(full), exist_ok=True)
                    with open(full, "wb") as f:
                        f.write(data)
        for path in changed:
            print(("would change " if self.check else "wrote ") + path)
        return 1 if self.check and changed else 0
