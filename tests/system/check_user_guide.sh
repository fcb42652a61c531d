#!/usr/bin/env bash
# The user guide as a reader gets it: a real A4 PDF whose text (Hungarian letters included) reads
# back with poppler, and the launcher that puts it into the program directory.
set -euo pipefail
guide="$1"
launcher="$2"

[ -f "$guide" ] || { echo "no user guide at $guide"; exit 1; }
info="$(pdfinfo "$guide")"
pages="$(sed -n 's/^Pages: *//p' <<<"$info")"
[ "$pages" -ge 3 ] || { echo "the guide has only $pages pages"; exit 1; }
grep -q 'Page size:.*(A4)' <<<"$info" || { echo "not A4: $info"; exit 1; }

text="$(pdftotext -enc UTF-8 "$guide" -)"
for heading in "Első indítás" "Iktató könyvek" "Iktatás" "Keresés" "Nyomtatás" "Határidő napló" \
               "Selejtezés" "Mentés és visszaállítás" "Export" "Szkennelés"; do
  grep -qF "$heading" <<<"$text" || { echo "missing: $heading"; exit 1; }
done
# Every double-acute letter must come back as itself, not as a blank box or a question mark.
for letter in ő ű; do
  grep -qF "$letter" <<<"$text" || { echo "letter $letter lost in the PDF"; exit 1; }
done
for word in "megőrzési" "Első" "Törlés véglegesítés" "Felhasználói leírás"; do
  grep -qF "$word" <<<"$text" || { echo "word lost: $word"; exit 1; }
done

# The launcher copies the guide that came with the program into the program directory.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/data"
cp "$guide" "$work/bin/Leírás.pdf"
printf '#!/bin/sh\npwd > "%s/started-in"\n' "$work" > "$work/bin/parvela-bin"
chmod +x "$work/bin/parvela-bin"
PARVELA_DATA_DIR="$work/data" PARVELA_BIN="$work/bin/parvela-bin" "$launcher"
cmp "$guide" "$work/data/Leírás.pdf" || { echo "the launcher did not bring the guide"; exit 1; }
[ "$(cat "$work/started-in")" = "$work/data" ] || { echo "not started in the program directory"; exit 1; }
echo "user guide: $pages pages"
