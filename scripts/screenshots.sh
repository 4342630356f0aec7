#!/usr/bin/env bash
# Takes the pictures of the window for the README and the manual: the Home page
# with the answer to a sample satisfaction request, the "Automata Format" help
# page, the tallest set of panels on a 1366 by 768 laptop screen, and the
# diagram window of the sample answer. The window runs under a virtual X server
# (xvfb-run) and saves its own picture through the hidden "--grab PAGE FILE"
# option of vandrel-gui.
set -euo pipefail
cd "$(dirname "$0")/.."

gui=build/app/vandrel-gui
if [ ! -x "$gui" ]; then
  bash scripts/build.sh normal
fi
mkdir -p docs/images

grab() {
  # -a picks a free display; stdin closed so the loop's input is left alone.
  xvfb-run -a -s "-screen 0 ${3:-1280x1024}x24" "$gui" --grab "$1" "$2" < /dev/null
  echo "saved $2"
}

grab home docs/images/home.png
grab 2 docs/images/help-automata-format.png
grab theta docs/images/theta-on-a-laptop.png 1366x768
grab diagram docs/images/diagram.png
