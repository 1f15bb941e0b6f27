"""Writing generated files: each script collects its files, then writes only those whose bytes
differ from what is on disk. With --check nothing is written; the status is 1 when a file would
change, so a stale asset or a generator edit that was not rerun is caught."""
import json
import os
import sys

from content.builders import ASSETS


def dump(value):
    return json.dumps(value, indent=1) + "\n"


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
