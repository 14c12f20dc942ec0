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

# A save whose last writes are still in its -wal, as the game leaves it when
# it stops without closing: one input, the file then the log (see fuzz_store.cpp).
wal_dir = os.path.join(out, "wal")
os.makedirs(wal_dir, exist_ok=True)
main = os.path.join(wal_dir, "save.db")
for side in ("", "-wal", "-shm"):
    if os.path.exists(main + side):
        os.remove(main + side)
db = sqlite3.connect(main)
db.execute("PRAGMA journal_mode=WAL")
db.execute("PRAGMA wal_autocheckpoint=0")
db.execute("CREATE TABLE record(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID")
db.execute("PRAGMA application_id = 1113684304")
db.execute("PRAGMA user_version = 1")
db.commit()
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
for i in range(5):
    db.execute("INSERT INTO record VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value", ("Coins", 50 * i))
    db.commit()
with open(main, "rb") as f:
    head = f.read()
with open(main + "-wal", "rb") as f:
    wal = f.read()
db.close()
assert len(head) % 16 == 0 and len(head) // 16 < 65536
with open(os.path.join(out, "save-with-wal.db"), "wb") as f:
    f.write(bytes([0, (len(head) // 16) >> 8, (len(head) // 16) & 0xFF]) + head + wal)
for side in ("", "-wal", "-shm"):
    if os.path.exists(main + side):
        os.remove(main + side)
os.rmdir(wal_dir)
