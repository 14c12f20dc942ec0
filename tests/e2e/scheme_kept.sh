#!/bin/sh
# Two scenarios on one save, one run each (the real SQLite file opened
# again). For the scheme: the first script
# chooses the wheel in the menu's settings, the program ends, and the second
# run on the same save (the real SQLite file) drives a level with it.
# usage: scheme_kept.sh BAYPARK SAVE_DIR FIRST_SCENARIO SECOND_SCENARIO
set -eu
baypark=$1 save=$2 first=$3 second=$4
rm -rf "$save"
"$baypark" --headless --save "$save" --scenario "$first"
"$baypark" --headless --save "$save" --scenario "$second"
