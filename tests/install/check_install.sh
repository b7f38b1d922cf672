#!/usr/bin/env bash
# Installs the build into an empty prefix and looks at it as a desktop does:
# the launcher entry and the software-centre description must pass their
# validators, and a sign data file, by its name or by its first bytes, must
# be of the makuedit type, which the launcher entry opens.
#
#     check_install.sh CMAKE BUILD_DIR WORK_DIR SAMPLE_MADT
set -uo pipefail

cmake=$1 build=$2 work=$3 sample=$4
id=io.github.makuedit.makuedit
type=application/x-makuedit-madt
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

rm -rf "$work"
mkdir -p "$work/files" "$work/home"
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

for file in bin/makuedit share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
    share/mime/packages/$id.xml share/metainfo/$id.metainfo.xml share/man/man1/makuedit.1.gz \
    share/doc/makuedit/changelog.gz share/doc/makuedit/copyright; do
    [ -s "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/makuedit" ] || fail "bin/makuedit is not executable"
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "the icon is no well-formed SVG"

# Warnings and hints count too: the entry is small enough to be clean.
desktop=$prefix/share/applications/$id.desktop
report=$(desktop-file-validate "$desktop" 2>&1)
if [ $? -ne 0 ] || [ -n "$report" ]; then
    fail "desktop-file-validate:"
    echo "$report" >&2
fi
grep -qx 'Exec=makuedit %f' "$desktop" || fail "the entry does not open the file it is given"

appstreamcli validate --no-net --strict --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >&2 \
    || fail "appstreamcli validate"
# The whole tree: the description's launchable must name an installed entry.
appstreamcli validate-tree --no-net --strict "$prefix" >&2 || fail "appstreamcli validate-tree"

# What Debian's triggers do after installing a package, done in the prefix.
update-mime-database "$prefix/share/mime" || fail "update-mime-database"
update-desktop-database "$prefix/share/applications" || fail "update-desktop-database"

# Only the prefix is searched, so a makuedit installed on this machine
# cannot stand in for the one under test.
export XDG_DATA_DIRS=$prefix/share XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config \
    XDG_CONFIG_DIRS=$work/home/etc HOME=$work/home GIO_USE_VFS=local PATH=$prefix/bin:$PATH
type_of() {
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
expect_type() {
    local file=$1 expected=$2 found
    found=$(type_of "$work/files/$file")
    [ "$found" = "$expected" ] || fail "$file is '$found', not '$expected'"
}

cp "$sample" "$work/files/sample.madt"
cp "$sample" "$work/files/sample"
printf 'ma3,0,0,0,1,0,0,0,39,141,39,0\r\n' >"$work/files/older"
printf 'an older version\r\n' >"$work/files/older.madt"
expect_type sample.madt "$type"
expect_type sample "$type"     # by its first bytes alone
expect_type older.madt "$type" # by its name alone
expect_type older text/plain

handlers=$(gio mime "$type")
echo "$handlers"
grep -q "Default application for .*$type.*: $id.desktop$" <<<"$handlers" \
    || fail "the file manager would not open $type with makuedit"

# The Debian package, as scripts/package makes it, through Debian's own
# checker: errors and warnings fail, informational tags are only shown.
if command -v lintian >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
    "$(dirname "$cmake")/cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null \
        || fail "cpack"
    deb=$(ls "$work"/package/makuedit_*.deb 2>/dev/null)
    [ -n "$deb" ] || fail "cpack made no package"
    if [ -n "$deb" ]; then
        # lintian warns when run as root, which CI does; that line is no tag.
        lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v "root privileges" >&2) \
            || fail "lintian reports errors or warnings"
    fi
else
    echo "SKIP: lintian or dpkg-shlibdeps is not installed; the package is not checked"
fi

[ $status -eq 0 ] && echo "install checks passed"
exit $status
