#!/bin/sh
# The form folders' rules, read from their sources: forms/common includes no
# window; the definitions and import windows reach neither the main window nor
# the card; no folders include each other in a circle, directly or round about;
# and no form sets an SQL text or its parameters, which the data layer owns.
# Usage: formfolders.sh SRC/forms
set -eu
forms=${1:?usage: formfolders.sh SRC/forms}
cd "$forms"
status=0

forbidden=$( (grep -rnE '^#include "forms/' common | grep -v '"forms/common/'
    grep -rnE '^#include "forms/(mainwindow|card)/' admin import) || true)
if [ -n "$forbidden" ]; then
    echo "Includes these folders must not have:"
    echo "$forbidden"
    status=1
fi

# "from to" for every include of another form folder; tsort finds the circles.
edges=$(grep -rEo '^#include "forms/[a-z]+/' . |
    sed -E 's|^\./([a-z]+)/[^:]*:#include "forms/([a-z]+)/$|\1 \2|' | awk '$1 != $2' | sort -u)
if ! circles=$(echo "$edges" | tsort 2>&1 >/dev/null); then
    echo "Form folders include each other in a circle:"
    echo "$circles"
    status=1
fi

sql=$(grep -rnE 'set(Select|Refresh|Insert|Update|Delete)?Sql\(|setParam\(' . || true)
if [ -n "$sql" ]; then
    echo "SQL texts set in forms, not in the data layer:"
    echo "$sql"
    status=1
fi
exit $status
