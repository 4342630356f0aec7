#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and packs it into a Debian
# package, then runs what was installed: the programs answer, the manual pages
# cover every option of --help, the desktop entry validates, and the package
# declares its libraries, works when unpacked into a temporary root and, where
# lintian is installed, passes it with no error or warning.
#   install_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-install-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

gui_built=no
[ -x "$build/app/vandrel-gui" ] && gui_built=yes
python_built=no
compgen -G "$build/python/vandrel/_core*.so" > /dev/null && python_built=yes

# The programs of an installation (or an unpacked package) under $1 answer.
check_programs() {
  local root=$1 vandrel=$1/bin/vandrel
  "$vandrel" --version | grep -qx 'vandrel [0-9][0-9.]*' || fail "$vandrel --version"
  "$vandrel" --help | head -n 1 | grep -q '^Usage: vandrel' || fail "$vandrel --help"
  local answer
  answer=$(echo '{"question": 2}' | "$vandrel" - || true)
  [ "$answer" = '{"error_message":"Please select a property type."}' ] || fail "$vandrel answered '$answer'"
  if [ $gui_built = yes ]; then
    [ -x "$root/bin/vandrel-gui" ] || fail "no vandrel-gui in $root/bin"
    if ldd "$root/bin/vandrel-gui" | grep -q 'not found'; then fail "vandrel-gui misses a library"; fi
    # Both print and exit without a display.
    env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/vandrel-gui" --version | grep -qx 'vandrel-gui [0-9][0-9.]*' \
      || fail "vandrel-gui --version"
    env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/vandrel-gui" --help | head -n 1 | grep -q '^Usage: vandrel-gui' \
      || fail "vandrel-gui --help"
  fi
  local program
  for program in "$root"/bin/*; do
    if command -v readelf > /dev/null && readelf -S "$program" | grep -q ' \.comment'; then
      fail "$program keeps its .comment section"
    fi
  done
}

# The Python package installed under the prefix $1 imports and answers, and
# is stripped of the compiler's stamp like the programs.
check_python() {
  [ $python_built = yes ] || return 0
  local site=$1/lib/python3/dist-packages answer
  answer=$(cd "$work" && PYTHONPATH="$site" /usr/bin/python3 -c \
    "import vandrel; print(vandrel.prefix.satisfied_by(vandrel.Language('0+10+110')))") || fail "import vandrel from $site"
  [ "$answer" = True ] || fail "the Python package under $site answered '$answer'"
  for file in __init__.py _core.pyi py.typed; do
    [ -e "$site/vandrel/$file" ] || fail "$site/vandrel/$file is missing"
  done
  if command -v readelf > /dev/null && readelf -S "$site"/vandrel/_core*.so | grep -q ' \.comment'; then
    fail "the Python module keeps its .comment section"
  fi
}

# The files besides the programs, under the data folder $1.
check_data() {
  local share=$1
  for file in man/man1/vandrel.1.gz doc/vandrel/README.md doc/vandrel/copyright \
              doc/vandrel/docs/manual.md doc/vandrel/docs/orvex-format.md; do
    [ -s "$share/$file" ] || fail "$share/$file is missing"
  done
  [ $gui_built = yes ] || return 0
  for file in applications/vandrel.desktop icons/hicolor/scalable/apps/vandrel.svg man/man1/vandrel-gui.1.gz; do
    [ -s "$share/$file" ] || fail "$share/$file is missing"
  done
  command -v desktop-file-validate > /dev/null || fail "desktop-file-validate is not installed (desktop-file-utils)"
  desktop-file-validate "$share/applications/vandrel.desktop" || fail "the desktop entry does not validate"
  grep -qx 'Name=Vandrel Local Version' "$share/applications/vandrel.desktop" || fail "the desktop entry's name"
  grep -qx 'StartupWMClass=vandrel-gui' "$share/applications/vandrel.desktop" || fail "the desktop entry's window class"
  grep -q '<svg' "$share/icons/hicolor/scalable/apps/vandrel.svg" || fail "the icon is not SVG"
}

# The compressed manual page renders without warnings and names every
# option of --help.
check_manual() {
  local page=$1 vandrel=$2 text
  if command -v groff > /dev/null; then
    local warnings
    warnings=$(gzip -dc "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
    text=$(gzip -dc "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 2> /dev/null | sed 's/.\x08//g')
  else
    text=$(gzip -dc "$page" | sed 's/\\-/-/g')
  fi
  local option
  for option in $("$vandrel" --help | grep -oE '(^|[ ,])--?[A-Za-z][a-z-]*' | tr -d ' ,' | sort -u); do
    grep -qe "$option" <<< "$text" || fail "the manual page does not describe $option"
  done
}

echo "== install into a temporary prefix"
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
check_programs "$work/prefix"
check_python "$work/prefix"
check_data "$work/prefix/share"
check_manual "$work/prefix/share/man/man1/vandrel.1.gz" "$work/prefix/bin/vandrel"
if [ $gui_built = yes ]; then
  check_manual "$work/prefix/share/man/man1/vandrel-gui.1.gz" "$work/prefix/bin/vandrel-gui"
fi

echo "== Debian package"
(cd "$build" && cpack -G DEB -B "$work/package" > "$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
package=$(ls "$work"/package/vandrel_*.deb)
depends=$(dpkg-deb -f "$package" Depends)
expected="libstdc++6"
[ $gui_built = yes ] && expected="$expected libqt6widgets6 libpcre2-16-0"
[ $python_built = yes ] && expected="$expected python3"
for library in $expected; do
  grep -q "$library" <<< "$depends" || fail "the package does not depend on $library (Depends: $depends)"
done
dpkg-deb -x "$package" "$work/root"
check_programs "$work/root/usr"
check_python "$work/root/usr"
check_data "$work/root/usr/share"
[ -s "$work/root/usr/share/doc/vandrel/changelog.gz" ] || fail "the package has no changelog"
if command -v lintian > /dev/null; then
  echo "== lintian --pedantic"
  lintian --pedantic --fail-on error,warning "$package" || fail "lintian finds fault with the package"
else
  echo "lintian is not installed (scripts/install-deps.sh installs it): not run"
fi
echo "installed and packaged: $package"
