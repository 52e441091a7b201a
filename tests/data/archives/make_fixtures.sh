#!/usr/bin/env bash
# Remakes the archive fixtures of this folder with the Debian archivers
# (zip, tar, arj, gcab, arc, lha from jlha-utils), so that the directory
# readers are checked against bytes that other programs wrote. The tests use
# the committed files; run this only to renew them.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export TZ=UTC

mkdir -p docs/sub
printf 'hello\n' > a.txt
head -c 1000 /dev/zero | tr '\0' x > docs/b.txt
printf 'c\n' > docs/sub/c.txt
# Group-writable: a Unix host's file mode has bit $10 set then.
printf 'g\n' > g.txt && chmod 664 g.txt
(mkdir inner && cd inner && printf 'i\n' > i.txt && zip -q -X ../inner.zip i.txt) && rm -rf inner
find . -exec touch -d '2024-01-02 03:04:05' {} +

rm -f "$HERE"/set.* "$HERE"/set0.lzh "$HERE"/set1.lzh "$HERE"/set2.lzh
zip -q -X -r "$HERE/set.zip" a.txt docs inner.zip
tar --format=gnu --owner=0 --group=0 --numeric-owner -cf "$HERE/set.tar" a.txt docs
arj a -r -y "$HERE/set.arj" '*' >/dev/null
gcab -c "$HERE/set.cab" a.txt docs/b.txt docs/sub/c.txt
arc a "$HERE/set.arc" a.txt docs/b.txt >/dev/null
lha a0 "$HERE/set0.lzh" a.txt docs/b.txt >/dev/null
lha a1 "$HERE/set1.lzh" a.txt docs/b.txt >/dev/null
lha a2 "$HERE/set2.lzh" a.txt docs/b.txt >/dev/null
chmod 644 "$HERE"/set.*
