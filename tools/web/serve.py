#!/usr/bin/env python3
"""Serves the web build (build/web) over HTTP, by default on 127.0.0.1 only. Only the page's own
files are served, not the rest of the build folder (its build files name the machine's paths).
Files are sent with the types browsers insist on (application/wasm for streaming compilation, the
manifest's own) and marked for revalidation, so a new build is seen on the next load."""
import argparse
import functools
import http.server
import re
import sys
from pathlib import Path

# The page's files: the page, its worker, manifest and icons, the game's code and data packages.
PAGE_FILES = re.compile(r"(index\.html|page\.js|sw\.js|manifest\.webmanifest|icon-\d+\.png"
                        r"|isopath(-[A-Za-z]+)?\.(js|wasm|data))")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if name == "/" else name[1:]
        if not PAGE_FILES.fullmatch(name):
            self.send_error(404, "Not a file of the page")
            return None
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path, help="the web build folder")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    if not (args.folder / "index.html").is_file():
        print(f"serve: no web build in {args.folder} (run ./dev web)", file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=str(args.folder))
    with http.server.ThreadingHTTPServer((args.host, args.port), handler) as server:
        server.verbose = not args.quiet
        host, port = server.server_address[:2]
        print(f"Serving {args.folder} on http://{host}:{port}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
