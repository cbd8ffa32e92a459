#!/bin/bash
# Two machines, A and B, keep their card files in step through a CardDAV
# server, as the manual page tells a user to: Radicale on the loopback,
# vdirsyncer between each machine's folder of .vcf files and the server,
# khard on B's folder, and `quorva --sync-vdir` between each folder and its
# card file. Everything lives in a scratch directory (HOME and XDG folders
# included) that is removed afterwards, with the server, even on failure.
#   sync_engines.sh QUORVA KEYS_DRIVER SCENARIO
set -euo pipefail

quorva=$(realpath "$1") keys_driver=$(realpath "$2") scenario=$3

# Exit 77 (skipped) only where a tool is missing; CI installs them all.
python=/usr/bin/python3
for tool in vdirsyncer khard curl tmux; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
"$python" -c 'import radicale' 2>/dev/null || { echo "python3-radicale is not installed"; exit 77; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorva-sync-XXXXXX")
server_pid=
cleanup() {
    status=$?
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    tmux -L "quorva-sync-$$" kill-server 2>/dev/null || true
    if [ $status -ne 0 ] && [ -f "$scratch/server.log" ]; then echo "--- server log"; tail -20 "$scratch/server.log"; fi
    rm -rf "$scratch"
    exit $status
}
trap cleanup EXIT
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
export XDG_CACHE_HOME=$scratch/home/.cache XDG_STATE_HOME=$scratch/home/.local/state
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

fail() { echo "FAILED: $*" >&2; exit 1; }

# --- the server: a free port on 127.0.0.1, read from its log ---------------
mkdir -p "$scratch/collections"
cat > "$scratch/radicale.conf" <<CONF
[server]
hosts = 127.0.0.1:0
[auth]
type = none
[storage]
filesystem_folder = $scratch/collections
[logging]
level = info
CONF
"$python" -m radicale --config "$scratch/radicale.conf" >"$scratch/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 300); do  # up to 30 s for a slow start
    port=$(sed -n "s/.*Listening on '\[\{0,1\}127\.0\.0\.1\]\{0,1\}:\([0-9][0-9]*\)'.*/\1/p" "$scratch/server.log" | head -1)
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || fail "the server did not start"
    sleep 0.1
done
[ -n "$port" ] || fail "the server named no port"
book=http://127.0.0.1:$port/user/contacts/
code=$(curl -s -o /dev/null -w '%{http_code}' -u user:secret -X MKCOL "$book" -H 'Content-Type: application/xml' \
    --data '<?xml version="1.0" encoding="utf-8"?><mkcol xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav"><set><prop><resourcetype><collection/><CR:addressbook/></resourcetype></prop></set></mkcol>')
[ "$code" = 201 ] || fail "MKCOL answered $code"

# --- the machines ------------------------------------------------------------
for m in A B; do
    mkdir -p "$scratch/$m/contacts" "$scratch/$m/status" "$scratch/$m/cards"
    cat > "$scratch/$m/vdirsyncer.conf" <<CONF
[general]
status_path = "$scratch/$m/status/"

[pair contacts]
a = "contacts_local"
b = "contacts_remote"
collections = null

[storage contacts_local]
type = "filesystem"
path = "$scratch/$m/contacts/"
fileext = ".vcf"

[storage contacts_remote]
type = "carddav"
url = "$book"
username = "user"
password = "secret"
CONF
    vdirsyncer -c "$scratch/$m/vdirsyncer.conf" discover </dev/null >/dev/null 2>&1 || fail "vdirsyncer discover on $m"
done
cat > "$scratch/B/khard.conf" <<CONF
[addressbooks]
[[contacts]]
path = $scratch/B/contacts/
[general]
editor = /bin/false
merge_editor = /bin/false
CONF

# quorva on machine M, in its card folder.
q() { local m=$1; shift; (cd "$scratch/$m/cards" && "$quorva" "$@"); }
# The full-screen program on machine M with a key script (F7 saves).
keys() { local m=$1; shift; (cd "$scratch/$m/cards" && "$keys_driver" "$@") || fail "keys on $m"; }
vsync() { vdirsyncer -c "$scratch/$1/vdirsyncer.conf" sync </dev/null >"$scratch/vdirsyncer.out" 2>&1 ||
              { cat "$scratch/vdirsyncer.out"; fail "vdirsyncer sync on $1"; }; }
# The documented order, under one lock: vdirsyncer, quorva, vdirsyncer.
sync() {
    local m=$1
    flock "$scratch/$m/sync.lock" sh -c '
        vdirsyncer -c "$1/vdirsyncer.conf" sync </dev/null >"$1/v1.out" 2>&1 || { cat "$1/v1.out"; exit 1; }
        (cd "$1/cards" && "$2" --sync-vdir ../contacts) 2>"$1/quorva.err" || { cat "$1/quorva.err"; exit 1; }
        vdirsyncer -c "$1/vdirsyncer.conf" sync </dev/null >"$1/v2.out" 2>&1 || { cat "$1/v2.out"; exit 1; }
    ' sync "$scratch/$m" "$quorva" || fail "sync on $m"
}
said() { cat "$scratch/$1/quorva.err"; }
# The cards of machine M, one line each (CSV without the header).
cards() { q "$1" --export csv | tail -n +2 | tr -d '\r' | sort; }
expect_cards() {
    local m=$1 expected=$2 got
    got=$(cards "$m")
    [ "$got" = "$expected" ] || fail "cards on $m:
--- expected
$expected
--- got
$got"
}
# The server's cards as files: name and bytes' hash, one line each.
server_items() { (cd "$scratch/collections/collection-root/user/contacts" && find . -maxdepth 1 -name '*.vcf' -type f -exec sha1sum {} + | sort); }
# Cards put into machine M's card file by --import: NAME NUMBER, ...
import() {
    local m=$1; shift
    : > "$scratch/$m/in.vcf"
    while [ $# -gt 0 ]; do
        printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:%s\r\nTEL:%s\r\nEND:VCARD\r\n' "$1" "$2" >> "$scratch/$m/in.vcf"
        shift 2
    done
    q "$m" --import ../in.vcf 2>/dev/null
}

case $scenario in
add_edit_delete)
    import A 'Ann Able' '555-0101' 'Bob Best' '555-0102' 'Cyd Cole' '555-0103'
    sync A; sync B
    expect_cards B $'Ann Able,555-0101,,,,,,,,\nBob Best,555-0102,,,,,,,,\nCyd Cole,555-0103,,,,,,,,'
    khard -c "$scratch/B/khard.conf" list 2>/dev/null | grep -q 'Cyd Cole' || fail "khard on B does not list the cards"

    # A -> B: an edit (Ann's number), a deletion (record 2: Bob) and a new card.
    keys A Esc Down End Backspace type:9 Esc F7
    keys A Esc PgDn Esc F9 F7
    keys A Down Down Enter type:'Dan Dove' Enter type:555-0104 Esc F7
    sync A; sync B
    expect_cards B $'Ann Able,555-0109,,,,,,,,\nCyd Cole,555-0103,,,,,,,,\nDan Dove,555-0104,,,,,,,,'
    [ "$(server_items | wc -l)" = 3 ] || fail "the server holds $(server_items | wc -l) cards, not 3"

    # B -> A: the same three the other way, on B's cards sorted on line 1
    # (they came from the folder in no particular order).
    keys B Down Down Down Down Down Enter type:1 Enter Esc PgDn PgDn Down End Backspace type:8 Esc F7
    keys B Esc PgDn Esc F9 F7
    keys B Down Down Enter type:'Eve East' Enter type:555-0105 Esc F7
    sync B; sync A
    expect_cards A $'Ann Able,555-0109,,,,,,,,\nDan Dove,555-0108,,,,,,,,\nEve East,555-0105,,,,,,,,'
    [ "$(cards A)" = "$(cards B)" ] || fail "A and B differ"
    # And nothing more to do on either side.
    sync A; said A | grep -q 'already in step' || fail "A: $(said A)"
    sync B; said B | grep -q 'already in step' || fail "B: $(said B)"
    ;;
sort_and_delete_with_note)
    import A 'Cyd Cole' '555-0103' 'Ann Able' '555-0101' 'Bob Best' '555-0102'
    keys A Esc PgDn F5 type:'a note of Ann' Esc Esc F7   # Ann (record 2) gets a note
    sync A
    before=$(server_items)
    # Sorted on line 1, then Bob (now record 2, after Ann) deleted: ... and Ann's note's card deleted.
    keys A Down Down Down Down Down Enter type:1 Enter F7
    keys A F9 F7  # the first card after the sort: Ann, the card with the note
    sync A
    after=$(server_items)
    gone=$(comm -23 <(echo "$before") <(echo "$after"))
    new=$(comm -13 <(echo "$before") <(echo "$after"))
    [ "$(echo "$gone" | grep -c .)" = 1 ] && [ -z "$new" ] || fail "the server changed more than one card:
$before
---
$after"
    expect_cards A $'Bob Best,555-0102,,,,,,,,\nCyd Cole,555-0103,,,,,,,,'
    ;;
khard_edit)
    import A 'Ann Able' '555-0101'
    sync A; sync B
    khard -c "$scratch/B/khard.conf" show --format yaml 'Ann Able' > "$scratch/ann.yaml" 2>/dev/null
    sed -i 's/555-0101/555-0777/' "$scratch/ann.yaml"
    echo y | khard -c "$scratch/B/khard.conf" edit -i "$scratch/ann.yaml" 'Ann Able' >/dev/null 2>&1 || fail "khard edit"
    sync B
    cards B | grep -q '555-0777' || fail "the number edited in khard did not reach B's card: $(cards B)"
    sync A
    cards A | grep -q '555-0777' || fail "the number edited in khard did not reach A's card: $(cards A)"
    ! cards A | grep -q '555-0101' || fail "A keeps the old number: $(cards A)"
    ;;
both_sides)
    import A 'Ann Able' '555-0101'
    sync A; sync B
    keys A Esc Down End Backspace type:2 Esc F7
    keys B Esc Down End Backspace type:3 Esc F7
    sync A; sync B
    said B | grep -q 'changed on both sides' || fail "B did not tell of the conflict: $(said B)"
    expect_cards B $'Ann Able,555-0102,,,,,,,,\nAnn Able,555-0103,,,,,,,,'
    sync A
    expect_cards A $'Ann Able,555-0102,,,,,,,,\nAnn Able,555-0103,,,,,,,,'
    ;;
photo)
    import A 'Ann Able' '555-0101'
    sync A; sync B
    # A phone adds a photo and a birthday to the card (here: in B's folder, sent on by vdirsyncer).
    file=$(ls "$scratch/B/contacts/"*.vcf)
    sed -i 's|^END:VCARD|PHOTO:data:image/jpeg;base64,/9j/4AAQSkZJRgABAQAAAQABAAD\r\nBDAY:19800101\r\nEND:VCARD|' "$file"
    vsync B
    sync A
    expect_cards A 'Ann Able,555-0101,,,,,,,,'
    keys A Esc Down End Backspace type:5 Esc F7
    sync A
    item=$(find "$scratch/collections/collection-root/user/contacts" -maxdepth 1 -name '*.vcf' -type f)
    grep -q '555-0105' "$item" || fail "the edit did not reach the server: $(cat "$item")"
    grep -q '^PHOTO' "$item" && grep -q '^BDAY' "$item" || fail "the photo or birthday was lost: $(cat "$item")"
    ;;
crash_mended)
    import A 'Ann Able' '555-0101' 'Bob Best' '555-0102'
    sync A
    keys A Esc Down End Backspace type:9 Esc F7
    keys A Down Down Enter type:'Cyd Cole' Enter type:555-0103 Esc F7
    vsync A
    # Cut off after the folder was written, before the cards were saved: the
    # card file and its sidecar as they were before.
    mkdir "$scratch/before"
    cp -p "$scratch/A/cards/"* "$scratch/before/"
    q A --sync-vdir ../contacts 2>/dev/null
    rm -f "$scratch/A/cards/"*
    cp -p "$scratch/before/"* "$scratch/A/cards/"
    sync A
    expect_cards A $'Ann Able,555-0109,,,,,,,,\nBob Best,555-0102,,,,,,,,\nCyd Cole,555-0103,,,,,,,,'
    [ "$(server_items | wc -l)" = 3 ] || fail "the server holds $(server_items | wc -l) cards, not 3"
    sync A; said A | grep -q 'already in step' || fail "A: $(said A)"
    sync B
    expect_cards B "$(cards A)"
    ;;
program_running)
    import A 'Ann Able' '555-0101'
    sync A
    # A card new in the folder, which a sync would take into the card file.
    printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:new-card\r\nFN:Bob Best\r\nEND:VCARD\r\n' > "$scratch/A/contacts/new-card.vcf"
    # What a sync would change (opening the card file refreshes its backups).
    before=$(cd "$scratch/A" && sha1sum contacts/* cards/ADDRESS.QVR cards/ADDRESS.qvs)
    tmux -L "quorva-sync-$$" new-session -d -x 80 -y 25 "cd '$scratch/A/cards' && TERM=xterm '$quorva'"
    for _ in $(seq 300); do [ -e "$scratch/A/cards/ADDRESS.\$\$K" ] && break; sleep 0.1; done
    sleep 0.5
    status=0
    (cd "$scratch/A/cards" && "$quorva" --sync-vdir ../contacts) 2>"$scratch/locked.err" || status=$?
    [ $status = 75 ] || fail "the sync beside a running quorva ended with $status: $(cat "$scratch/locked.err")"
    grep -q 'open in a running quorva' "$scratch/locked.err" || fail "$(cat "$scratch/locked.err")"
    after=$(cd "$scratch/A" && sha1sum contacts/* cards/ADDRESS.QVR cards/ADDRESS.qvs)
    [ "$before" = "$after" ] || fail "files changed beside a running quorva"
    ;;
*) fail "unknown scenario $scenario" ;;
esac
echo "$scenario: passed"
