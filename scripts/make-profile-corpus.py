#!/usr/bin/env python3
"""Writes the seed corpus of the profile fuzzer (fuzz/corpus/profile): one file per kind of
damage a player's profile has been seen with, and a healthy profile to mutate from. A seed is
the file's bytes, optionally followed by a line "--wal--" and its journal's bytes.

    python3 scripts/make-profile-corpus.py [OUT_DIR]
"""
import os
import shutil
import sqlite3
import sys
import tempfile

SEPARATOR = b"\n--wal--\n"
KV = "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID"

# A returning player: an int, a float and a string of each family the game reads first.
HEALTHY = [
    ("FirstRun", 0, 1), ("PlayerName", 2, "Max"), ("SelectedIndex", 0, 0), ("Money", 0, 12500),
    ("Gold", 0, 40), ("Vol", 1, 0.35), ("Sensitivity", 1, 0.5), ("Controls", 2, "Tilt"),
    ("ClaimID", 0, 6), ("LastClaimDay", 0, 3), ("OWMissioIndex", 0, 2),
    ("Rook_CarDsiplayName", 2, "Rook"), ("Rook_Locked", 0, 0), ("Rook_MaxSpeed", 0, 190),
    ("Rook_MaxEngineTorque", 0, 260), ("Rook_TractionValue", 1, 0.3), ("Rook_NosSpeed", 1, 2.2),
    ("Rook_NosUpgradeTime", 1, 7.0),
]


def build(path, extra_sql="", rows=HEALTHY, wal=False):
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA page_size=512")
    db.execute("PRAGMA journal_mode=" + ("WAL" if wal else "DELETE"))
    if wal:
        db.execute("PRAGMA wal_autocheckpoint=0")
    db.execute(KV)
    db.executemany("INSERT OR REPLACE INTO kv VALUES(?, ?, ?)", rows)
    if extra_sql:
        db.executescript(extra_sql)
    return db


def file_seed(tmp, name, **kw):
    path = os.path.join(tmp, name + ".db")
    build(path, **kw).close()
    with open(path, "rb") as f:
        return f.read()


def unclean_seed(tmp, name, extra_sql, late_sql):
    """The file and a journal still holding the last session's commits (a kill before close)."""
    path = os.path.join(tmp, name + ".db")
    db = build(path, extra_sql=extra_sql, wal=True)
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.executescript(late_sql)
    with open(path, "rb") as f:
        main = f.read()
    with open(path + "-wal", "rb") as f:
        journal = f.read()
    db.close()
    return main + SEPARATOR + journal


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus", "profile")
    os.makedirs(out, exist_ok=True)
    tmp = tempfile.mkdtemp()
    try:
        seeds = {
            "healthy": file_seed(tmp, "healthy"),
            "int-beyond-32-bits": file_seed(tmp, "a", extra_sql="UPDATE kv SET value = 5000000000 WHERE key = 'Money'"),
            "float-as-text": file_seed(tmp, "b", extra_sql="UPDATE kv SET value = 'loud' WHERE key = 'Vol'"),
            "float-null": file_seed(tmp, "c", extra_sql="UPDATE kv SET value = NULL WHERE key = 'Rook_TractionValue'"),
            "float-beyond-a-float": file_seed(tmp, "d", extra_sql="UPDATE kv SET value = 1e300 WHERE key = 'Sensitivity'"),
            "unknown-type": file_seed(tmp, "e", extra_sql="UPDATE kv SET type = 9 WHERE key = 'Gold'"),
            "type-as-text": file_seed(tmp, "f", extra_sql="UPDATE kv SET type = 'int' WHERE key = 'SelectedIndex'"),
            "blob-key": file_seed(tmp, "g", extra_sql="INSERT INTO kv VALUES(x'4d6f6e6579', 0, 1)"),
            "car-max-speed-huge": file_seed(tmp, "h", extra_sql="UPDATE kv SET value = 2147483647 WHERE key = 'Rook_MaxSpeed'"),
            "car-nitro-divisor-zero": file_seed(tmp, "i", extra_sql="UPDATE kv SET value = 0.0 WHERE key = 'Rook_NosSpeed'"),
            "selected-index-out-of-range": file_seed(tmp, "j", extra_sql="UPDATE kv SET value = -5 WHERE key = 'SelectedIndex'"),
            "trigger-that-empties-kv": file_seed(tmp, "k", extra_sql="CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv; END"),
            "view-beside-kv": file_seed(tmp, "l", extra_sql="CREATE VIEW v AS SELECT key FROM kv"),
            "extra-table": file_seed(tmp, "m", extra_sql="CREATE TABLE notes(text)"),
            "index-on-kv": file_seed(tmp, "n", extra_sql="CREATE INDEX byvalue ON kv(value)"),
            "keys-out-of-order-unclean": unclean_seed(
                tmp, "o",
                "PRAGMA writable_schema=ON;"
                "UPDATE sqlite_schema SET sql = replace(sql, 'key TEXT PRIMARY KEY', 'key TEXT COLLATE NOCASE PRIMARY KEY') WHERE name = 'kv'",
                "INSERT OR REPLACE INTO kv VALUES('zz', 0, 1)"),
            "journal-of-a-healthy-session": unclean_seed(tmp, "p", "", "UPDATE kv SET value = 99 WHERE key = 'Money'"),
            "empty": b"",
            "one-byte": b"x",
            "text": b"hello, profile",
        }
        # A journal that belongs to another database, beside a healthy file.
        other = unclean_seed(tmp, "q", "CREATE TABLE t(x)", "INSERT INTO t VALUES(1)")
        seeds["stray-journal"] = seeds["healthy"] + SEPARATOR + other.split(SEPARATOR, 1)[1]
        for name, data in seeds.items():
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)
        print("wrote %d seeds to %s" % (len(seeds), out))
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
