#!/usr/bin/env bash
# Times every distribution over the registrations of the 100,000-registration book as a whole
# process (statistics_bench runs the dialog's count and exits) against the sqlite3 shell running
# "SELECT F, COUNT(F) FROM ikt GROUP BY F" on the same rows, in the same run; then the category
# distributions (five ranges each, scratch table included).
#   bench/statistics-compare.sh BUILD_DIR [RUNS]
# The book and its SQLite copy are the ones bench/compare.sh uses (BUILD_DIR/bench-data, or
# PARVELA_BENCH_DATA); they are made here when missing.
set -euo pipefail

build=${1:?usage: bench/statistics-compare.sh BUILD_DIR [RUNS]}
runs=${2:-7}
build=$(cd "$build" && pwd)
tool="$build/tools/parvela-tables"
bench="$build/bench/statistics_bench"
data=${PARVELA_BENCH_DATA:-$build/bench-data}
export PARVELA_BENCH_DATA="$data"
book=Bench

for program in "$tool" "$bench"; do
  [ -x "$program" ] || { echo "statistics-compare.sh: $program is missing; build with -DPARVELA_BUILD_BENCH=ON" >&2; exit 2; }
done
command -v sqlite3 >/dev/null || { echo "statistics-compare.sh: sqlite3 is not installed" >&2; exit 2; }
python=$(command -v /usr/bin/python3 || command -v python3)

# Generates the book when it is missing (the same seed as bench/compare.sh).
"$bench" distribution TIP >/dev/null
if [ ! -e "$data/book.sqlite" ]; then
  echo "Loading the rows into SQLite ..." >&2
  "$tool" dump "$data/${book}_Ikt.dbf" > "$data/ikt.csv"
  sqlite3 "$data/book.sqlite.tmp" <<SQL
.mode csv
.separator ";"
.import '$data/ikt.csv' ikt
CREATE INDEX ikt_isz ON ikt(ISZ);
CREATE INDEX ikt_cim ON ikt(CIM);
ANALYZE;
SQL
  mv "$data/book.sqlite.tmp" "$data/book.sqlite"
fi

"$python" - "$bench" "$data/book.sqlite" "$runs" <<'PY'
import subprocess, sys, time

bench, db, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
fields = ["PARTNER", "PARTNERUI", "TIP", "IRANY", "ERKMOD", "IRJEL", "HELYSZ", "UINT", "STATUSZ", "MIDO",
          "UTEM", "TOVMOD"]

def seconds(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start

def best_of_both(ours, theirs):
    """Best times of two commands run by turns, so a busy machine does not favour one side."""
    a, b = [], []
    for _ in range(runs):
        a.append(seconds(ours))
        b.append(seconds(theirs))
    return min(a), min(b)

print("%-28s %12s %12s %8s  %s" % ("distribution (whole process)", "Parvela", "sqlite3", "ratio", "target"))
worst = 0.0
for field in fields:
    ours, theirs = best_of_both([bench, "distribution", field],
                                ["sqlite3", db, "SELECT %s, COUNT(%s) FROM ikt GROUP BY %s;" % (field, field, field)])
    worst = max(worst, ours / theirs)
    print("%-28s %9.1f ms %9.1f ms %8.2f  <= 1.00" % (field, ours * 1000, theirs * 1000, ours / theirs))
print("%-28s %34.2f" % ("worst ratio", worst))
print()
sys.stdout.flush()
subprocess.run([bench, "category", str(max(3, runs // 2))], check=True)
print("(target: a category distribution <= 500 ms)")
PY
