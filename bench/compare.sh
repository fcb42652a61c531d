#!/usr/bin/env bash
# Runs the engine benchmarks and, in the same run, SQLite (sqlite3 command-line shell) on the same
# rows, then prints the figures side by side with their ratios and the targets.
#   bench/compare.sh BUILD_DIR
# The 100,000-registration book is generated once into BUILD_DIR/bench-data (PARVELA_BENCH_DATA
# overrides) and reused; delete that folder to start over. PARVELA_BENCH_FILTER (a Google Benchmark
# filter) runs only some of the engine benchmarks, e.g. PARVELA_BENCH_FILTER='Filter|Grouped'.
set -euo pipefail

build=${1:?usage: bench/compare.sh BUILD_DIR}
build=$(cd "$build" && pwd)
tool="$build/tools/parvela-tables"
bench="$build/bench/parvela_bench"
data=${PARVELA_BENCH_DATA:-$build/bench-data}
export PARVELA_BENCH_DATA="$data"
book=Bench
count=100000
seed=20240101 # the same book the benchmark binary generates when it finds none

for program in "$tool" "$bench"; do
  [ -x "$program" ] || { echo "compare.sh: $program is missing; build with -DPARVELA_BUILD_BENCH=ON" >&2; exit 2; }
done
command -v sqlite3 >/dev/null || { echo "compare.sh: sqlite3 is not installed" >&2; exit 2; }
python=$(command -v /usr/bin/python3 || command -v python3)

mkdir -p "$data"
generate_seconds=""
if [ ! -e "$data/$book.complete" ]; then
  rm -f "$data/${book}"_Ikt*.{dbf,dbt,mdx}
  echo "Generating $count registrations ..." >&2
  start=$(date +%s.%N)
  "$tool" generate "$data" "$book" "$count" --seed "$seed" >&2
  end=$(date +%s.%N)
  generate_seconds=$("$python" -c "print($end - $start)")
  echo "$count" > "$data/$book.complete"
  rm -f "$data/book.sqlite" "$data/ikt.csv"
fi

echo "Running the engine benchmarks ..." >&2
"$bench" --benchmark_filter="${PARVELA_BENCH_FILTER:-.}" --benchmark_format=console --benchmark_out="$data/engine.json" --benchmark_out_format=json >&2

# The same rows in SQLite: exported with parvela-tables, imported with the shell's CSV reader,
# indexed like the tags the benchmarks use.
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

"$python" - "$data" "$generate_seconds" "$tool" "$data/${book}_Ikt.dbf" <<'PY'
import json, os, random, re, shutil, subprocess, sys, time

data, generated, tool, ikt_dbf = sys.argv[1:5]
db = os.path.join(data, "book.sqlite")

def sqlite_seconds(statements, database=db):
    """Runs statements in one sqlite3 shell with .timer on; the sum of their 'Run Time: real' figures."""
    script = ".timer on\n" + "\n".join(statements) + "\n"
    out = subprocess.run(["sqlite3", database], input=script, capture_output=True, text=True, check=True).stdout
    times = [float(t) for t in re.findall(r"Run Time: real ([0-9.]+)", out)]
    return sum(times[-len(statements):]) if times else float("nan")

def best(statements, runs=3, database=db):
    return min(sqlite_seconds(statements, database) for _ in range(runs))

def process_seconds(command, runs=3):
    """Best wall-clock time of a command whose output is thrown away."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - start)
    return min(times)

random.seed(42)
seeks = ["SELECT ISZ FROM ikt WHERE ISZ >= 'IK-%07d-0000001-2024' ORDER BY ISZ LIMIT 1;" % (random.randrange(80000) + 1)
         for _ in range(1000)]
sqlite = {
    "group": best(["SELECT TIP, COUNT(TIP) FROM ikt GROUP BY TIP;"]),
    "order_first": best(["SELECT ISZ FROM ikt ORDER BY CIM LIMIT 1;"]),
    "order_all": best(["SELECT count(*) FROM (SELECT ISZ FROM ikt ORDER BY CIM, rowid);"]),
    "like": best(["SELECT count(*) FROM ikt WHERE TIP = 'Levél' AND CIM LIKE 'Kér%';"]),
    "seek1000": best(seeks, runs=2),
}
with open(os.path.join(data, "engine.json")) as f:
    results = {b["name"].split("/")[0]: b for b in json.load(f)["benchmarks"]}

scratch = db + ".insert"
if "BM_Append1000Durable" not in results:
    sqlite["insert1000"] = float("nan") # left out by PARVELA_BENCH_FILTER
else:
    shutil.copyfile(db, scratch)
    try:
        inserts = ["PRAGMA synchronous=FULL;"] + [
            "INSERT INTO ikt(ISZ, FOSZ, ALSZ, TIP, CIM, ERKDAT, STORNO) VALUES "
            "('IK-%07d-0000001-2024', %d, 1, 'Levél', 'Értesítés a határidő meghosszabbításáról', '2024.12.15', 'F');"
            % (300000 + i, 300000 + i) for i in range(1000)]
        sqlite["insert1000"] = sqlite_seconds(inserts, scratch)
    finally:
        os.remove(scratch)

# Reading out many rows: the companion's CSV dump against the shell printing the same rows.
dump_filter = "TIP='Levél' and CIM='Kér*'"
dumps = {
    "dump_all": (process_seconds([tool, "dump", ikt_dbf, "--tag", "CIM"]),
                 process_seconds(["sqlite3", "-csv", "-separator", ";", db, "SELECT * FROM ikt ORDER BY CIM, rowid;"])),
    "dump_filter": (process_seconds([tool, "dump", ikt_dbf, "--tag", "CIM", "--filter", dump_filter]),
                    process_seconds(["sqlite3", "-csv", "-separator", ";", db,
                                     "SELECT * FROM ikt WHERE TIP = 'Levél' AND CIM LIKE 'Kér%' ORDER BY CIM, rowid;"])),
}

def engine_seconds(name):
    b = results.get(name)
    if b is None or b.get("error_occurred"):
        return float("nan")
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    return b["real_time"] * scale

def ms(seconds):
    if seconds != seconds:
        return "%13s" % "n/a"
    if seconds == 0:
        return "%13s" % "< 0.5 ms" # the sqlite3 shell times in whole milliseconds
    return "%10.3f ms" % (seconds * 1000)

rows = [
    ("open book, first record in ISZ order", engine_seconds("BM_OpenFirstInIszOrder"), None, "<= 300 ms"),
    ("switch to tag CIM  vs ORDER BY CIM LIMIT 1", engine_seconds("BM_SwitchToTagCim"), sqlite["order_first"], "<= SQLite"),
    ("switch to tag CIM  vs ORDER BY CIM (all rows)", engine_seconds("BM_SwitchToTagCim"), sqlite["order_all"], "<= SQLite"),
    ("1,000 nearest-key seeks (ISZ)", engine_seconds("BM_Seek1000Nearest"), sqlite["seek1000"], "<= 50 us each"),
    ("filter TIP='Levél' and CIM='Kér*'  vs LIKE", engine_seconds("BM_FilterTypeAndTitlePrefix"), sqlite["like"], ""),
    ("grouped count by TIP  vs GROUP BY", engine_seconds("BM_GroupedCount"), sqlite["group"], "<= SQLite"),
    ("1,000 durable appends  vs inserts (sync FULL)", engine_seconds("BM_Append1000Durable"), sqlite["insert1000"], ""),
    ("pack (10% deleted)", engine_seconds("BM_Pack"), None, ""),
    ("dump in CIM order  vs sqlite3 ORDER BY CIM", dumps["dump_all"][0], dumps["dump_all"][1], "<= sqlite3"),
    ("dump filtered, CIM order  vs sqlite3 WHERE", dumps["dump_filter"][0], dumps["dump_filter"][1], "<= sqlite3"),
]
print()
print("%-48s %13s %13s %8s  %s" % ("measure (100,000 registrations)", "engine", "SQLite", "ratio", "target"))
for label, ours, theirs, target in rows:
    ratio = "%8.2f" % (ours / theirs) if theirs and ours == ours and theirs == theirs and theirs > 0 else "%8s" % ""
    print("%-48s %13s %13s %s  %s" % (label, ms(ours), ms(theirs) if theirs is not None else "", ratio, target))
mem = results.get("BM_PeakMemory", {})
if "peak_rss_MB" in mem:
    print("%-48s %10.1f MB %10.1f MB %8.2f  <= 2.00" % ("peak RSS  vs .dbf size", mem["peak_rss_MB"], mem["dbf_MB"],
                                                       mem["rss_per_dbf"]))
seek = engine_seconds("BM_Seek1000Nearest")
if seek == seek:
    print("%-48s %10.2f us %10.2f us %8s  <= 50 us" % ("one seek", seek * 1000, sqlite["seek1000"] * 1000, ""))
if generated:
    print("%-48s %10.1f s" % ("generating the book (parvela-tables generate)", float(generated)))
print("(ratio = engine / SQLite; below 1 the engine is faster)")
PY
