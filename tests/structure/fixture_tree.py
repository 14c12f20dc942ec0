"""A small source tree for the structure checks' self-tests."""

import contextlib
import os
import tempfile


@contextlib.contextmanager
def fixture_tree(files):
    """Writes files ({relative path: text}) into a fresh folder and yields
    its path; the folder goes when the block ends."""
    with tempfile.TemporaryDirectory() as src:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
            with open(os.path.join(src, rel), "w") as f:
                f.write(text)
        yield src
