#!/usr/bin/env python3
"""Serves the web build (build/web) over HTTP, by default on 127.0.0.1 only. Only the page's own
files are served, not the rest of the build folder (its build files name the machine's paths).
Files are sent with the types browsers insist on (application/wasm for streaming compilation, the
manifest's own) and marked for revalidation, so a new build is seen on the next load. A file's
brotli or gzip copy written by the build (name.br, name.gz) is sent in its place to a browser that
takes it."""
import argparse
import email.utils
import functools
import http.server
import re
import sys
from pathlib import Path

# The page's files: the page, its worker, manifest and icons, the game's code and data packages.
PAGE_FILES = re.compile(r"(index\.html|page\.js|sw\.js|manifest\.webmanifest|icon-\d+\.png"
                        r"|isopath(-[A-Za-z]+)*\.(js|wasm|data))")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    # The copies the build writes, best first: (suffix, Content-Encoding).
    ENCODINGS = [(".br", "br"), (".gz", "gzip")]

    def send_head(self):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if name == "/" else name[1:]
        if not PAGE_FILES.fullmatch(name):
            self.send_error(404, "Not a file of the page")
            return None
        plain = Path(self.directory) / name
        if not plain.is_file():
            self.send_error(404, "File not found")
            return None
        if self.not_modified(plain):
            self.send_response(304)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        encoding, path = self.encoded_copy(plain)
        try:
            body = open(path, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(plain)))
        self.send_header("Content-Length", str(path.stat().st_size))
        self.send_header("Last-Modified", self.date_time_string(int(plain.stat().st_mtime)))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        return body

    # True when the browser's copy is as new as the file (a revalidation answered without a body).
    def not_modified(self, plain):
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        if when.tzinfo is None:
            return False
        return int(plain.stat().st_mtime) <= when.timestamp()

    # The best copy the browser takes, and its encoding; the plain file otherwise.
    def encoded_copy(self, plain):
        accepted = {part.split(";", 1)[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        for suffix, encoding in self.ENCODINGS:
            copy = plain.with_name(plain.name + suffix)
            if encoding in accepted and copy.is_file():
                return encoding, copy
        return None, plain

    # A browser that leaves (a closed tab) drops the rest of a file; nothing went wrong here.
    def copyfile(self, source, outputfile):
        try:
            super().copyfile(source, outputfile)
        except (BrokenPipeError, ConnectionResetError):
            pass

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
