#!/usr/bin/env bash
# The browser tests (game.test.mjs, page.test.mjs), run by CTest. They need the web build
# (./dev web) and skip (status 77) without it; Debian's chromium comes with the web build's
# set-up, playwright-core from npm on first use.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -f "${ISOPATH_WEB_BUILD:-../../build/web}/sw.js" ]; then
  echo "No web build (./dev web makes it): the browser tests are skipped."
  exit 77
fi
if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/pngjs ]; then
  npm ci --no-audit --no-fund --silent
fi
# One file at a time: the games play in real time.
exec node --test --test-concurrency=1 game.test.mjs page.test.mjs
