#!/usr/bin/env python3
"""make web's server: velmo's page and the two files it loads, from the web build, on 127.0.0.1.

    serve_web.py WEB_BUILD_DIR PORT

Nothing else of the build folder is served. When PORT is taken the next free one of the few
after it is taken instead, and one line says so; when all are, one line says so and the status is 1.
"""
import errno
import http.server
import os
import sys

PORTS_TRIED = 10

PAGE_FILES = {
    "/velmo.html": "text/html; charset=utf-8",
    "/velmo.js": "text/javascript",
    "/velmo.wasm": "application/wasm",
}


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        sys.stderr.write("usage: serve_web.py WEB_BUILD_DIR PORT\n")
        return 2
    folder, port = sys.argv[1], int(sys.argv[2])

    class PageFiles(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            if path == "/":
                self.send_response(302)
                self.send_header("Location", "/velmo.html")
                self.end_headers()
                return
            if path not in PAGE_FILES:
                self.send_error(404)
                return
            try:
                with open(os.path.join(folder, path[1:]), "rb") as page_file:
                    data = page_file.read()
            except OSError:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", PAGE_FILES[path])
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

    # A taken port: the next free one of the few after it, said in one line.
    server = None
    for candidate in range(port, port + PORTS_TRIED):
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", candidate), PageFiles)
            break
        except OSError as error:
            if error.errno != errno.EADDRINUSE:
                sys.stderr.write(f"make web: cannot serve on port {candidate}: {error.strerror}\n")
                return 1
    if server is None:
        sys.stderr.write(f"make web: ports {port} to {port + PORTS_TRIED - 1} are taken; choose another with WEB_PORT\n")
        return 1
    if candidate != port:
        sys.stderr.write(f"make web: port {port} is taken, so the page is on port {candidate} (WEB_PORT chooses one)\n")
    port = candidate
    print(f"velmo's page: http://127.0.0.1:{port}/velmo.html (arguments after ?, split on &: "
          "velmo.html?--stats&300); Ctrl+C stops the server", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
