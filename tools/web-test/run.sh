#!/usr/bin/env bash
# The browser test: builds the web page, installs the test's one npm package (playwright-core,
# at the version package-lock.json pins; it never downloads a browser) and plays the page in
# the machine's chromium, headless.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web.sh --build-only
if ! command -v npm >/dev/null; then
  # Debian's own nodejs comes without npm (its package "npm"); NodeSource's brings it along.
  echo "web test: npm is missing; install it (Debian: apt-get install npm)" >&2
  exit 1
fi
if [[ ! -d tools/web-test/node_modules/playwright-core ]]; then
  echo "web test: installing playwright-core"
  npm ci --prefix tools/web-test --no-audit --no-fund --loglevel=error >/dev/null
fi
node --test --test-reporter=spec tools/web-test/
