"""The course generator behind tools/levelgen.py, one concern a module."""
