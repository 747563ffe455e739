#!/usr/bin/env bash
# Makes the sample database of the orders report from orders.sql.
# Usage: samples/make_orders_db.sh [OUTPUT]   (default samples/orders.sqlite)
# Then: quillboard generate --template samples/orders_report.html --db samples/orders.sqlite -o orders.html
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/orders.sqlite}
command -v sqlite3 >/dev/null || { echo "needs the sqlite3 program (Debian package sqlite3)" >&2; exit 1; }
rm -f "$out"
sqlite3 "$out" < "$here/orders.sql"
echo "made $out: $(sqlite3 "$out" 'SELECT count(*) FROM orders') orders"
