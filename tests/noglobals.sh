#!/bin/sh
# Windows reach the data modules and each other through constructors, not
# through globals: no header declares a variable for other files to share, and
# none of the old shared pointers (the data modules, the main window, the card)
# is defined anywhere.
# Usage: noglobals.sh SRC
set -eu
src=${1:?usage: noglobals.sh SRC}
cd "$src"
status=0

shared=$(grep -rnE '^[[:space:]]*extern[[:space:]]+[^"[:space:]]' --include='*.h' . || true)
if [ -n "$shared" ]; then
    echo "Variables shared between files:"
    echo "$shared"
    status=1
fi

old=$(grep -rnE '(^|[^[:alnum:]_"])(Frm_DataModule|Frm_DataModule_Firma|FRMANAFORM|Frm_Cari_Kart)[[:space:]]*(=[^=]|;)' . ||
    true)
if [ -n "$old" ]; then
    echo "The old globals of the data modules, the main window or the card:"
    echo "$old"
    status=1
fi
exit $status
