#!/usr/bin/env python3
"""Writes seed save files for the store's fuzz target into a folder: a save
as the game writes it (application id, format 1, the record table, a few
keys), one of an older format without the stamps, and an empty file."""
import os
import sqlite3
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)

def make(name, stamp, keys):
    path = os.path.join(out, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE record(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID")
    if stamp:
        db.execute("PRAGMA application_id = 1113684304")
        db.execute("PRAGMA user_version = 1")
    db.executemany("INSERT INTO record VALUES(?, ?)", keys)
    db.commit()
    db.close()

make("save.db", True, [("Coins", 250), ("CurrentPlayer", 1), ("Car1", 1), ("LEVELNUMBER", 7), ("GAMESTART", 1)])
make("old.db", False, [("Coins", 3)])
open(os.path.join(out, "empty.db"), "wb").close()
