#!/bin/sh
# Installs the build into a scratch prefix and checks what arrives there.
#   check_install.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "check_install: $*" >&2; exit 1; }
[ -x "$prefix/bin/quorva" ] || fail "bin/quorva missing"
[ -f "$prefix/share/man/man1/quorva.1" ] || fail "man page missing"
for sample in ADDRESS.QVR ADDRESS.qvn quorva.dfl; do
    [ -s "$prefix/share/doc/quorva/examples/$sample" ] || fail "sample $sample missing"
done
[ $(( $(wc -c < "$prefix/share/doc/quorva/examples/ADDRESS.QVR") % 256 )) -eq 0 ] || fail "sample cards not whole"
"$prefix/bin/quorva" --version | grep -q '^quorva ' || fail "installed program does not run"
# PDFs are drawn by a module the program loads from its installed place.
[ -n "$(find "$prefix" -path '*/quorva/quorva-pdf.so')" ] || fail "PDF module missing"
printf 'Hello\r\n\f' >"$prefix/job.prn"
"$prefix/bin/quorva" --render "$prefix/job.prn" "$prefix/job.pdf" || fail "installed program makes no PDF"
[ "$(head -c 5 "$prefix/job.pdf")" = "%PDF-" ] || fail "installed program's PDF is no PDF"
# The manual page is found through the prefix as man finds it.
grep -q '^\.TH QUORVA 1' "$prefix/share/man/man1/quorva.1" || fail "man page header"
echo "installed into $prefix"
