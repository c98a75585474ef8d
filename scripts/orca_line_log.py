#!/usr/bin/python3
"""Runs Orca as it is, with its debug file written line by line.

Orca writes its --debug-file through a block buffer, so what it has just
said may reach the file only kilobytes later; the check waits for each
phrase as it is said. Usage: orca_line_log.py DEBUG_FILE [orca options].
"""
import builtins
import runpy
import sys

debug_file = sys.argv[1]
real_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8", errors="replace")
    return real_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = ["orca", f"--debug-file={debug_file}", *sys.argv[2:]]
runpy.run_path("/usr/bin/orca", run_name="__main__")
