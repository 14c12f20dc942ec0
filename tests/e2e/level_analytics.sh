#!/bin/sh
# Plays level 7 headless with the autopilot (the script says so in its
# header), then checks the analytics file
# in the save folder: one start and one completion event for level 7.
# usage: level_analytics.sh BAYPARK SAVE_DIR SCENARIO
set -eu
baypark=$1 save=$2 scenario=$3
rm -rf "$save"
"$baypark" --headless --save "$save" --scenario "$scenario"
file="$save/analytics.jsonl"
events=$(sed -n 's/.*"event":"\([^"]*\)".*/\1/p' "$file" | tr '\n' ' ')
if [ "$events" != "LevelStart7 LevelComplete7 " ]; then
  echo "expected the events LevelStart7 LevelComplete7 in $file, saw: $events" >&2
  exit 1
fi
echo "analytics file holds: $events"
