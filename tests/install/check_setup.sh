#!/bin/sh
# scripts/setup, and README's two commands that start with it, on a machine
# where nothing is installed yet: apt-get, dpkg-query, sudo, id, cmake and
# ctest are fakes on the PATH that record what they are asked for; the PATH
# holds nothing else but a few basic tools. Nothing is installed or built.
#   check_setup.sh SOURCE_DIR
set -eu
export LC_ALL=C
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check_setup: $*" >&2
    [ ! -s "$work/state/log" ] || { echo "what was asked for:" >&2; cat "$work/state/log" >&2; }
    exit 1
}

# The basic tools, alone on the PATH with the fakes.
tools=$work/tools
mkdir -p "$tools"
for tool in sh bash env grep touch mkdir rm cat sort tr sed chmod; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done

fakes=$work/fakes
mkdir -p "$fakes"
cat >"$fakes/dpkg-query" <<'EOF'
#!/bin/sh
for package; do :; done
grep -qx "$package" "$FAKE_STATE/installed" 2>/dev/null || { echo "no packages found matching $package" >&2; exit 1; }
printf 'install ok installed'
EOF
# A machine that never read its package lists installs nothing until it has.
cat >"$fakes/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $* (uid $FAKE_UID, ${DEBIAN_FRONTEND:-questions})" >>"$FAKE_STATE/log"
case $1 in
    update) touch "$FAKE_STATE/lists" ;;
    install)
        [ -e "$FAKE_STATE/lists" ] || exit 100
        shift
        for package; do [ "$package" = -y ] || echo "$package" >>"$FAKE_STATE/installed"; done ;;
esac
EOF
cat >"$fakes/sudo" <<'EOF'
#!/bin/sh
echo "sudo $1" >>"$FAKE_STATE/log"
FAKE_UID=0 exec "$@"
EOF
cat >"$fakes/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
# The build leaves a program that tells where it was started and with what.
cat >"$fakes/cmake" <<'EOF'
#!/bin/sh
echo "cmake $*" >>"$FAKE_STATE/log"
if [ "$1" = --build ]; then
    mkdir -p "$2"
    printf '#!/bin/sh\nset -- *\necho "quorva started in ${PWD##*/} on $*" >>"$FAKE_STATE/log"\n' >"$2/quorva"
    chmod +x "$2/quorva"
fi
EOF
cat >"$fakes/ctest" <<'EOF'
#!/bin/sh
echo "ctest $*" >>"$FAKE_STATE/log"
EOF
for fake in dpkg-query apt-get sudo id cmake ctest; do chmod +x "$fakes/$fake"; done

export FAKE_STATE="$work/state"
fresh_machine() {
    rm -rf "$FAKE_STATE"
    mkdir -p "$FAKE_STATE"
    : >"$FAKE_STATE/log"
}
logged() { grep -qxF -- "$1" "$FAKE_STATE/log" || fail "not asked: $1"; }
installed() { sort "$FAKE_STATE/installed" | tr '\n' ' '; }
sorted() { printf '%s\n' "$@" | sort | tr '\n' ' '; }

# The script's own lists: what is checked is that they are asked for, in the right way.
build=$(sed -n 's/^build_packages="\(.*\)"$/\1/p' "$source/scripts/setup")
tests=$(sed -n 's/^test_packages="\(.*\)"$/\1/p' "$source/scripts/setup")
[ -n "$build" ] && [ -n "$tests" ] || fail "no package lists in scripts/setup"
setup() { uid=$1; shift; PATH="$fakes:$tools" FAKE_UID=$uid "$source/scripts/setup" "$@"; }

# A user's fresh machine: through sudo, the package lists read first, without questions.
fresh_machine
setup 1000 >/dev/null || fail "setup failed"
logged "sudo env"
logged "apt-get update (uid 0, noninteractive)"
logged "apt-get install -y $build (uid 0, noninteractive)"
[ "$(installed)" = "$(sorted $build)" ] || fail "installed: $(installed)"
# Then nothing more is asked for; the test tools come on their own, as root without sudo.
: >"$FAKE_STATE/log"
setup 1000 | grep -q "everything needed is installed" || fail "setup again did not find everything"
[ ! -s "$FAKE_STATE/log" ] || fail "setup again asked for something"
setup 0 --tests >/dev/null || fail "setup --tests failed"
logged "apt-get install -y $tests (uid 0, noninteractive)"
grep -q '^sudo' "$FAKE_STATE/log" && fail "root used sudo"
grep -q 'update' "$FAKE_STATE/log" && fail "read the package lists again"

# CI installs the packages the same script lists, so the two lists cannot part.
: >"$FAKE_STATE/log"
[ "$(setup 1000 --tests --list)" = "$build $tests" ] || fail "--list: $(setup 1000 --tests --list)"
[ "$(setup 1000 --list)" = "$build" ] || fail "--list without --tests: $(setup 1000 --list)"
[ ! -s "$FAKE_STATE/log" ] || fail "--list asked for something"
grep -qx 'packages=$(scripts/setup --tests --list)' "$source/.ci/run" || fail ".ci/run does not take its packages from scripts/setup"
grep -qx 'apt-get install -y $packages' "$source/.ci/run" || fail ".ci/run does not install them"

# Without root and without sudo: nothing is tried, the packages are named.
fresh_machine
mv "$fakes/sudo" "$work/sudo"
message=$(setup 1000 2>&1) && fail "setup without sudo succeeded"
echo "$message" | grep -q "takes root" || fail "without sudo: $message"
echo "$message" | grep -q "libcairo2-dev" || fail "without sudo, no package named: $message"
[ ! -s "$FAKE_STATE/log" ] || fail "without sudo something was asked for"
mv "$work/sudo" "$fakes/sudo"

# Not Debian: the Debian names are listed, and the setup fails until the build tools are there.
fresh_machine
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
ln -s "$fakes/id" "$elsewhere/id"
message=$(PATH="$elsewhere:$tools" FAKE_UID=1000 "$source/scripts/setup" 2>&1) && fail "setup elsewhere succeeded"
echo "$message" | grep -qF "$build" || fail "elsewhere: $message"
for tool in cmake ninja c++ pkg-config; do ln -s "$fakes/ctest" "$elsewhere/$tool"; done
PATH="$elsewhere:$tools" FAKE_UID=1000 "$source/scripts/setup" >/dev/null || fail "setup elsewhere with the build tools failed"

# README's two commands, in a copy of the sources that has only what they run.
# Runs the README command under HEADING that starts with scripts/setup.
run_readme_command() {
    command=$(sed -n "/^## $1/,/^## /p" "$source/README.md" | grep '^    scripts/setup' | head -n 1 | sed 's/^    //')
    [ -n "$command" ] || fail "README's command under \"$1\" does not start with scripts/setup"
    (cd "$tree" && PATH="$fakes:$tools" FAKE_UID=1000 sh -c "$command") >/dev/null || fail "README's \"$1\" failed"
}
tree=$work/tree
mkdir -p "$tree/scripts"
cp "$source/scripts/setup" "$source/scripts/make-demo" "$tree/scripts/"

fresh_machine
run_readme_command "Build and start"
logged "apt-get install -y $build (uid 0, noninteractive)"
logged "cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVA_TESTS=OFF"
logged "cmake --build build --target quorva"
logged "quorva started in demo on ADDRESS.QVR ADDRESS.qvn quorva.dfl"

run_readme_command "Build and run all tests"
logged "apt-get install -y $tests (uid 0, noninteractive)"
logged "cmake --build build"
logged "ctest --test-dir build --output-on-failure"
echo "setup checked"
