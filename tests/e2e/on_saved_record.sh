#!/bin/sh
# A scenario on a copy of a save written by an earlier build of the game
# (the real SQLite file as that build left it).
# usage: on_saved_record.sh BAYPARK SAVE_DIR RECORD_FILE SCENARIO
set -eu
baypark=$1 save=$2 record=$3 scenario=$4
rm -rf "$save"
mkdir -p "$save"
cp "$record" "$save/save.db"
exec "$baypark" --headless --save "$save" --scenario "$scenario"
