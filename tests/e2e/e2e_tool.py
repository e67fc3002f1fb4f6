#!/usr/bin/env python3
"""Helpers of the window end-to-end test: where things are on the screen,
and whether the dump and the screenshot say the run went as it should.

  e2e_tool.py control DUMP OPERATION      pixel of the active control that calls OPERATION
  e2e_tool.py tagged DUMP TAG             pixel of the active object tagged TAG
  e2e_tool.py field DUMP TAG KIND FIELD   a field of a component (KIND, or * for any) on the
                                          object above the active one tagged TAG
  e2e_tool.py pref DUMP KEY               a stored value (0 when absent)
  e2e_tool.py scene DUMP                  the running scene
  e2e_tool.py picture PNG                 fails unless the picture shows something
  e2e_tool.py pixel PNG X Y               the colour of a pixel, as "R G B"
"""
import json
import math
import struct
import sys
import zlib

LAYOUT_HEIGHT = 720.0


def load(path):
    with open(path) as f:
        return json.load(f)


def fields(obj, kind):
    """The fields of the first component of `kind` on `obj`, or None."""
    for c in obj["components"]:
        if c["kind"] == kind:
            return c["fields"]
    return None


def control(dump, operation, screen=(1280.0, 720.0)):
    for o in dump["objects"]:
        f = fields(o, "Control")
        if o["active"] and f and f["operation"] == operation:
            scale = screen[1] / LAYOUT_HEIGHT
            return (f["anchor"][0] * screen[0] + f["offset"][0] * scale,
                    f["anchor"][1] * screen[1] + f["offset"][1] * scale)
    sys.exit(f"no active control calls {operation}")


def tagged(dump, tag, screen=(1280.0, 720.0)):
    """Projects the object's position through the main camera, which looks
    down -z unturned, as the range's camera does."""
    camera = next((o for o in dump["objects"]
                   if o["active"] and (fields(o, "Camera") or {}).get("main")), None)
    target = next((o for o in dump["objects"] if o["active"] and o["tag"] == tag), None)
    if camera is None or target is None:
        sys.exit(f"no main camera or no active object tagged {tag}")
    fov = math.radians(fields(camera, "Camera")["fieldOfView"])
    d = [t - c for t, c in zip(target["position"], camera["position"])]
    if d[2] >= 0:
        sys.exit(f"{target['path']} is behind the camera")
    f = 1.0 / math.tan(fov / 2)
    aspect = screen[0] / screen[1]
    ndc = (f / aspect * d[0] / -d[2], f * d[1] / -d[2])
    return ((ndc[0] + 1) * 0.5 * screen[0], (1 - ndc[1]) * 0.5 * screen[1])


def field(dump, tag, kind, name):
    for o in dump["objects"]:
        if not o["active"]:
            continue
        # The tagged object is a touch collider on the gun; the gun is its parent.
        if any(c["path"].startswith(o["path"] + "/") and c["tag"] == tag and c["active"]
               for c in dump["objects"]):
            for c in o["components"]:
                if (kind == "*" or c["kind"] == kind) and name in c["fields"]:
                    return c["fields"][name]
    sys.exit(f"no active {kind} with {name} above an object tagged {tag}")


def decode(path):
    """The picture's rows of bytes, and how many bytes a pixel takes."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is no PNG")
    at, idat, width, height, kind = 8, b"", 0, 0, 0
    while at < len(data):
        length, chunk = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if chunk == b"IHDR":
            width, height, _, kind = struct.unpack(">IIBB", body[:10])
        elif chunk == b"IDAT":
            idat += body
        at += 12 + length
    channels = {2: 3, 6: 4}[kind]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind_of_filter = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind_of_filter == 1:
                line[x] = (line[x] + left) & 255
            elif kind_of_filter == 2:
                line[x] = (line[x] + up) & 255
            elif kind_of_filter == 3:
                line[x] = (line[x] + ((left + up) >> 1)) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return rows, channels


def picture_shows_something(path):
    rows, channels = decode(path)
    height, width = len(rows), len(rows[0]) // channels
    colours, lit = set(), 0
    for y in range(0, height, 7):
        for x in range(0, width, 7):
            px = tuple(rows[y][x * channels:x * channels + 3])
            colours.add(px)
            lit += sum(px) > 60
    samples = ((height + 6) // 7) * ((width + 6) // 7)
    if len(colours) < 50 or lit < samples // 10:
        sys.exit(f"{path} looks blank: {len(colours)} colours, {lit} of {samples} samples lit")
    print(f"{width}x{height}, {len(colours)} colours")


def main(args):
    what = args[0]
    if what == "picture":
        picture_shows_something(args[1])
        return
    if what == "pixel":
        rows, channels = decode(args[1])
        x, y = int(args[2]), int(args[3])
        print("%d %d %d" % tuple(rows[y][x * channels:x * channels + 3]))
        return
    dump = load(args[1])
    if what == "control":
        print("%d %d" % tuple(round(v) for v in control(dump, args[2])))
    elif what == "tagged":
        print("%d %d" % tuple(round(v) for v in tagged(dump, args[2])))
    elif what == "field":
        print(field(dump, args[2], args[3], args[4]))
    elif what == "pref":
        print(dump["prefs"].get(args[2], 0))
    elif what == "scene":
        print(dump["scene"])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
