#!/usr/bin/env bash
# Builds Vandrel in Release and installs it: `vandrel` and `vandrel-gui` into
# PREFIX/bin, the desktop entry and icon into the desktop menu, the manual
# pages and the documentation, and the Python package `vandrel` where
# /usr/bin/python3 looks for it under that prefix.
#   scripts/install.sh [PREFIX]      (default: ~/.local)
# Installs the Debian packages the build needs first, as scripts/run-app.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=${1:-$HOME/.local}
mkdir -p "$prefix" 2> /dev/null || true
prefix=$(cd "$prefix" 2> /dev/null && pwd || echo "$prefix")

bash scripts/install-deps.sh
# Debian's python3 reads ~/.local/lib/pythonX.Y/site-packages (the user's
# site), /usr/local/lib/pythonX.Y/dist-packages and /usr/lib/python3/dist-packages.
python_version=$(/usr/bin/python3 -c 'import sys; print("python%d.%d" % sys.version_info[:2])')
case "$prefix" in
  "$HOME/.local") python_dir=lib/$python_version/site-packages ;;
  /usr) python_dir=lib/python3/dist-packages ;;
  *) python_dir=lib/$python_version/dist-packages ;;
esac
bash scripts/build.sh release -DVANDREL_PYTHON_DIR="$python_dir"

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
if ! (cd / && PYTHONPATH= /usr/bin/python3 -c 'import vandrel' 2> /dev/null); then
  echo "/usr/bin/python3 does not look in $prefix/$python_dir; to import vandrel, run"
  echo "    export PYTHONPATH=\"$prefix/$python_dir\""
fi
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
