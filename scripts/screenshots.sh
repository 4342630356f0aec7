#!/usr/bin/env bash
# Takes the README's pictures of the window: the Home page with the answer to a
# sample satisfaction request, and the "Automata Format" help page. The window
# runs under a virtual X server (xvfb-run) and saves its own picture through
# the hidden "--grab PAGE FILE" option of vandrel-gui.
set -euo pipefail
cd "$(dirname "$0")/.."

gui=build/app/vandrel-gui
if [ ! -x "$gui" ]; then
  bash scripts/build.sh normal
fi
mkdir -p docs/images

grab() {
  # -a picks a free display; stdin closed so the loop's input is left alone.
  xvfb-run -a -s "-screen 0 1280x1024x24" "$gui" --grab "$1" "$2" < /dev/null
  echo "saved $2"
}

grab home docs/images/home.png
grab 2 docs/images/help-automata-format.png
grab diagram docs/images/diagram.png
