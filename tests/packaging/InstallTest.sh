#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR with prefix /usr and checks the installed program as
# a user gets it: every file in its place and nothing else, both programs run from there
# (offscreen), the desktop entry and the AppStream metadata pass their validators, the manual page
# of lumetra-cli names every command and option of the tool.
# Usage: InstallTest.sh BUILD_DIR APP_ID MAN_PAGES(ON|OFF)
# Exit status 77 (a skip) when a checking tool is missing; the checks it does not need still run.
set -euo pipefail
build=$1 app_id=$2 man_pages=$3

skipped=()
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
have() {
    command -v "$1" >/dev/null && return 0
    echo "SKIP: $1 is missing (scripts/setup installs it): $2" >&2
    skipped+=("$1")
    return 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log" || {
    cat "$tmp/install.log" >&2
    fail "cmake --install"
}
root=$tmp/root/usr

# 1. The layout: what must be there, and nothing more.
sizes=(16 22 24 32 48 64 128 256)
required=(bin/lumetra bin/lumetra-cli share/lumetra/Splash.Opn
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$app_id.svg")
for s in "${sizes[@]}"; do required+=("share/icons/hicolor/${s}x$s/apps/$app_id.png"); done
[ "$man_pages" = ON ] && required+=(share/man/man1/lumetra.1.gz share/man/man1/lumetra-cli.1.gz)
for f in "${required[@]}"; do [ -f "$root/$f" ] || fail "not installed: /usr/$f"; done
[ -x "$root/bin/lumetra" ] && [ -x "$root/bin/lumetra-cli" ] || fail "the programs are not executable"
others=$(cd "$tmp/root" && find . ! -type d | sed 's|^\./usr/||' | sort |
    grep -vxF -f <(printf '%s\n' "${required[@]}") | grep -vE '^share/lumetra/LumetraRes[A-Za-z]+\.res$' || true)
[ -z "$others" ] || fail "installed but not part of the program:"$'\n'"$others"

# Each icon has the size of its folder (width and height of the PNG header).
for s in "${sizes[@]}"; do
    png=$root/share/icons/hicolor/${s}x$s/apps/$app_id.png
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$s" ] && [ "$h" = "$s" ] || fail "$png is ${w}x$h"
done

# 2. The installed programs run: they need nothing from the build tree (no resource folder set).
unset LUMETRA_RESOURCE_DIR
mkdir -p "$tmp/registry" "$tmp/start" "$tmp/home"
export LUMETRA_REGISTRY_DIR=$tmp/registry HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config QT_QPA_PLATFORM=offscreen
"$root/bin/lumetra-cli" --help >"$tmp/cli-help.txt" || fail "lumetra-cli --help"
grep -q '^Usage: lumetra-cli' "$tmp/cli-help.txt" || fail "lumetra-cli --help prints no usage"
(cd "$tmp/start" && "$root/bin/lumetra" --nosplash --screenshot "$tmp/menu.png") || fail "lumetra --nosplash --screenshot"
[ "$(head -c 8 "$tmp/menu.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no picture of the main menu"

# The desktop entry starts an installed program and names an installed icon.
exec_line=$(sed -n 's/^Exec=//p' "$root/share/applications/$app_id.desktop")
[ -x "$root/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is no installed program"
grep -qx "Icon=$app_id" "$root/share/applications/$app_id.desktop" || fail "the desktop entry's icon is not $app_id"

# 3. The validators.
if have desktop-file-validate "the desktop entry is not validated"; then
    desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop-file-validate"
fi
if have appstreamcli "the AppStream metadata is not validated"; then
    appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >"$tmp/appstream.txt" 2>&1 || {
        cat "$tmp/appstream.txt" >&2
        fail "appstreamcli validate"
    }
fi

# 4. The manual page of lumetra-cli names every command and every option of each.
if [ "$man_pages" = ON ]; then
    gzip -dc "$root/share/man/man1/lumetra-cli.1.gz" >"$tmp/lumetra-cli.1" || fail "lumetra-cli.1.gz is damaged"
    gzip -dc "$root/share/man/man1/lumetra.1.gz" >"$tmp/lumetra.1" || fail "lumetra.1.gz is damaged"
    grep -q 'nosplash' "$tmp/lumetra.1" || fail "lumetra(1) does not name --nosplash"
    commands=$(sed -n '/^Subcommands:/,/^$/p' "$tmp/cli-help.txt" | sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p')
    [ -n "$commands" ] || fail "lumetra-cli --help lists no commands"
    for c in $commands; do
        # The command's own section: from its heading to the next heading.
        awk -v h=".SS lumetra\\\\-cli $c" '$0 == h {on = 1; next} /^\.S[SH] / {on = 0} on' \
            "$tmp/lumetra-cli.1" >"$tmp/section.txt"
        [ -s "$tmp/section.txt" ] || fail "lumetra-cli(1) has no section for $c"
        for o in $("$root/bin/lumetra-cli" "$c" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
            grep -qF -- "${o//-/\\-}\\fR" "$tmp/section.txt" || fail "lumetra-cli(1) does not name $o in $c"
        done
    done
else
    echo "SKIP: the manual pages were not built (help2man was not found)" >&2
    skipped+=(help2man)
fi

if [ ${#skipped[@]} -gt 0 ]; then exit 77; fi
echo "installed tree checked"
