#!/usr/bin/env bash
# The browser test: installs Debian's chromium (and npm when the machine has none), the driver from
# the lock file (npm ci, cached in .cache/npm), then plays the page in build/web/ (or --dir/--url)
# in headless Chromium. Options go to browser_test.js: --shots DIR, --native BIN, --dir, --url.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
need=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
if ((${#need[@]})); then
  echo "browser test: installing ${need[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
# The driver comes from the lock file only; the browser is Debian's, never a download.
if [ ! -d "$here/node_modules/puppeteer-core" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline --cache "$root/.cache/npm" >&2)
fi
exec node "$here/browser_test.js" "$@"
