#!/usr/bin/env bash
# Builds Vandrel in Release and installs it: `vandrel` and `vandrel-gui` into
# PREFIX/bin, the desktop entry and icon into the desktop menu, the manual
# pages and the documentation.
#   scripts/install.sh [PREFIX]      (default: ~/.local)
# Installs the Debian packages the build needs first, as scripts/run-app.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=${1:-$HOME/.local}
mkdir -p "$prefix" 2> /dev/null || true
prefix=$(cd "$prefix" 2> /dev/null && pwd || echo "$prefix")

bash scripts/install-deps.sh
bash scripts/build.sh release

as_root=()
if [ ! -w "$prefix" ] && [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
"${as_root[@]}" cmake --install build-release --prefix "$prefix"

# Let the desktop menu see the new entry now rather than at the next login.
if command -v update-desktop-database > /dev/null; then
  "${as_root[@]}" update-desktop-database -q "$prefix/share/applications" 2> /dev/null || true
fi

echo
echo "Installed into $prefix."
case ":$PATH:" in
  *":$prefix/bin:"*) ;;
  *)
    echo "$prefix/bin is not on your PATH yet."
    if [ "$prefix" = "$HOME/.local" ]; then
      echo "Debian adds it at login once it exists: log in again, or for this shell run"
    else
      echo "Add this line to ~/.profile, and for this shell run it:"
    fi
    echo "    export PATH=\"$prefix/bin:\$PATH\""
    ;;
esac
