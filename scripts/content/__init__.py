"""Shared pieces of the content generators under scripts/: the JSON builders every script uses and
the writer that only touches files whose bytes change (or, with --check, reports them)."""
