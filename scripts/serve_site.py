#!/usr/bin/env python3
"""Serves a folder (the browser build's site) on 127.0.0.1 with the two headers that make its
page cross-origin isolated, which the game's threads need:
    Cross-Origin-Opener-Policy: same-origin
    Cross-Origin-Embedder-Policy: require-corp
--no-isolation leaves them out (for the test of the page's message about them, and for a plain
host's); --rate BYTES sends at most that many bytes a second (a slow line, for the loading bar)."""
import argparse
import functools
import http.server
import sys
import time

ISOLATION_HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}
    isolated = True
    rate = 0  # bytes a second; 0 for as fast as it goes

    def copyfile(self, source, outputfile):
        if not self.rate:
            return super().copyfile(source, outputfile)
        chunk = max(1, self.rate // 20)
        while block := source.read(chunk):
            outputfile.write(block)
            time.sleep(len(block) / self.rate)

    def end_headers(self):
        if self.isolated:
            for name, value in ISOLATION_HEADERS.items():
                self.send_header(name, value)
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # a request line per file would bury the URL


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8640)
    parser.add_argument("--no-isolation", action="store_true")
    parser.add_argument("--rate", type=int, default=0)
    args = parser.parse_args()
    handler = type("Handler", (SiteHandler,),
                   {"isolated": not args.no_isolation, "rate": args.rate})
    try:
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", args.port), functools.partial(handler, directory=args.folder))
    except OSError as error:
        sys.exit(f"cannot serve on port {args.port}: {error.strerror}")
    print(f"Serving the game on http://127.0.0.1:{server.server_port}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
