#!/bin/sh
# Without cairo the program is built all the same, and a PDF job says that PDF
# printing needs cairo. pkg-config is pointed at a directory holding every
# package description but cairo's and fontconfig's, so that cairo (and only
# cairo) seems missing.
#   check_without_cairo.sh SOURCE_DIR
set -eu
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_without_cairo: $*" >&2; exit 1; }

mkdir "$work/no-cairo"
for dir in $(pkg-config --variable pc_path pkg-config | tr ':' ' '); do
    for description in "$dir"/*.pc; do
        case ${description##*/} in
            cairo*.pc | fontconfig.pc) ;;
            *) [ -e "$description" ] && [ ! -e "$work/no-cairo/${description##*/}" ] && ln -s "$description" "$work/no-cairo/" ;;
        esac
    done
done
PKG_CONFIG_LIBDIR="$work/no-cairo" PKG_CONFIG_PATH="" \
    cmake -S "$source" -B "$work/build" -G Ninja -DQUORVA_TESTS=OFF >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; fail "configuring without cairo failed"; }
grep -q "built without PDF printing" "$work/configure.log" || fail "no word that PDF printing is left out"
cmake --build "$work/build" --target quorva -j 2 >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log" >&2; fail "building without cairo failed"; }
[ ! -e "$work/build/quorva-pdf.so" ] || fail "a PDF module was built"

printf 'Hello\r\n\f' >"$work/job.prn"
if "$work/build/quorva" --render "$work/job.prn" "$work/job.pdf" 2>"$work/render.log"; then
    fail "a PDF was made without cairo"
fi
grep -q "PDF printing needs cairo" "$work/render.log" || fail "the PDF job said: $(cat "$work/render.log")"
[ ! -e "$work/job.pdf" ] || fail "a file was left behind"
echo "built and ran without cairo"
