#!/usr/bin/env bash
# `make package-check`: checks the Debian package that `make package` built
# in BUILD_DIR (default build/release): the files it holds, the desktop
# entry, the AppStream metainfo, the MIME types, the completion and the
# manual page as installed, and lintian (errors fail; warnings are listed).
set -euo pipefail
build="${1:-build/release}"
shopt -s nullglob
debs=("$build"/sonarklink_*.deb)
shopt -u nullglob
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "package-check: expected one sonarklink_*.deb in $build, found ${#debs[@]}" >&2
    exit 1
fi
deb="${debs[0]}"
root="$(mktemp -d "${TMPDIR:-/tmp}/sonarklink-deb.XXXXXX")"
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "package-check: $*" >&2; failed=1; }

echo "== $deb"
dpkg-deb --field "$deb"

echo "== the files"
listing="$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')"
expected=(
    /usr/bin/sonarklink
    /usr/bin/sonarklink-cli
    /usr/bin/sonark-sim
    /usr/share/applications/com.zelvar.Sonarklink.desktop
    /usr/share/metainfo/com.zelvar.Sonarklink.metainfo.xml
    /usr/share/mime/packages/sonarklink.xml
    /usr/share/icons/hicolor/scalable/apps/com.zelvar.Sonarklink.svg
    /usr/share/man/man1/sonarklink-cli.1.gz
    /usr/share/man/man1/sonarklink.1.gz
    /usr/share/man/man1/sonark-sim.1.gz
    /usr/share/bash-completion/completions/sonarklink-cli
    /usr/share/sonarklink/sounds/Beep1.wav
    /usr/share/sonarklink/sounds/Beep2.wav
    /usr/share/doc/sonarklink/copyright
    /usr/share/doc/sonarklink/changelog.Debian.gz
)
for f in "${expected[@]}"; do
    grep -qxF "$f" <<<"$listing" || fail "missing $f"
done
# Every language pack the build made is in the package.
for qm in "$build"/share/sonarklink/Sonarklink_*.qm; do
    [[ -e "$qm" ]] || continue
    grep -qxF "/usr/share/sonarklink/$(basename "$qm")" <<<"$listing" || fail "missing language pack $(basename "$qm")"
done
grep -E '^/usr/(bin|share/sonarklink)/' <<<"$listing" | grep -v '/$' || true

echo "== the installed files"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/com.zelvar.Sonarklink.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/com.zelvar.Sonarklink.metainfo.xml" ||
    fail "appstreamcli validate"
xmllint --noout "$root/usr/share/mime/packages/sonarklink.xml" || fail "xmllint"
bash -n "$root/usr/share/bash-completion/completions/sonarklink-cli" || fail "bash -n on the completion"
for page in "$root"/usr/share/man/man1/*.1.gz; do
    man_warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
    [[ -z "$man_warnings" ]] || fail "$(basename "$page"): $man_warnings"
done

echo "== lintian"
lintian_out="$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)"
echo "${lintian_out:-no findings}"
grep -q '^E: ' <<<"$lintian_out" && fail "lintian reports errors"

if [[ $failed -ne 0 ]]; then
    echo "package-check: FAILED" >&2
    exit 1
fi
echo "package-check: $deb is fine"
