#!/usr/bin/env python3
"""Seeds every fuzz harness from the shipped files, and writes the level-data
dictionary from the keys and kinds those files use.

  make_corpora.py REPO OUT HARNESS=MAX_LEN...

OUT/<harness>/ gets one seed per shipped file (JSON written compactly, so a
seed fits the harness's size limit), OUT/level.dict the dictionary. A seed
larger than its harness's limit is left out. Existing files in OUT are kept:
they are what earlier runs found.
"""
import json
import pathlib
import struct
import sys


def compact(value):
    return json.dumps(value, separators=(",", ":")).encode()


def wav(channels=1, rate=44100, bits=16, frames=8, code=1, extra=b""):
    """A tiny WAV file; `extra` chunks come between the format and the data."""
    data = bytes(frames * channels * bits // 8)
    if code == 0xFFFE:
        fmt = struct.pack("<HHIIHHHHIH14s", code, channels, rate, rate * channels * bits // 8,
                          channels * bits // 8, bits, 22, bits, 0, 1, b"\x00" * 14)
    else:
        fmt = struct.pack("<HHIIHH", code, channels, rate, rate * channels * bits // 8,
                          channels * bits // 8, bits)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra +
            b"data" + struct.pack("<I", len(data)) + data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


SILENT_WAV = wav()
WAVS = {
    "mono.wav": SILENT_WAV,
    "stereo.wav": wav(channels=2, rate=22050),
    "extensible.wav": wav(code=0xFFFE),
    "odd_chunk.wav": wav(extra=b"LIST" + struct.pack("<I", 3) + b"abc\x00"),
    "eight_bit.wav": wav(bits=8),
    "float.wav": wav(code=3, bits=32),
    "truncated.wav": SILENT_WAV[:30],
}


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings_in(v)
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings_in(v)


def keys_in(value):
    if isinstance(value, list):
        for v in value:
            yield from keys_in(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from keys_in(v)


def folder_packs(assets):
    """One small asset folder per shipped scene and template: the file and
    every template and clip it names, directly or through those, with each
    sound it names as a silent WAV."""
    files = {}
    for folder in ("templates", "clips", "scenes"):
        for p in sorted((assets / folder).glob("*.json")):
            files[(folder, p.stem)] = json.loads(p.read_text())
    sounds = {p.stem for p in (assets / "sounds").iterdir() if p.suffix in (".json", ".wav")}
    for start in [k for k in files if k[0] in ("scenes", "templates")]:
        wanted, todo, named = set(), [start], set()
        while todo:
            key = todo.pop()
            if key in wanted:
                continue
            wanted.add(key)
            for s in strings_in(files[key]):
                named.add(s)
                todo += [k for k in (("templates", s), ("clips", s)) if k in files]
        pack = b""
        for folder, name in sorted(wanted):
            text = compact(files[(folder, name)])
            pack += f"== {folder}/{name}.json\n".encode() + text + b"\n"
        for name in sorted(named & sounds):
            pack += f"== sounds/{name}.wav\n".encode() + SILENT_WAV + b"\n"
        yield f"{start[0]}_{start[1]}", pack


def seeds(repo):
    assets = repo / "assets"
    for folder, harness in (("scenes", "scene"), ("templates", "template"), ("clips", "clip"),
                            ("sounds", "sound_recipe")):
        for p in sorted((assets / folder).glob("*.json")):
            yield harness, p.name, compact(json.loads(p.read_text()))
    for name, data in folder_packs(assets):
        yield "asset_folder", name, data
    for name, data in WAVS.items():
        yield "wav", name, data
    for p in sorted((repo / "tests" / "scripts").glob("*.txt")) + [repo / "tools" / "demo.txt"]:
        yield "script", p.name, p.read_bytes()


def dictionary(repo):
    words = {"{", "}", "[", "]", ":", ",", "true", "false", "null", "0", "-1", "1e308", "\"\"",
             "== scenes/", "== templates/", "== clips/", "== sounds/", ".json", ".wav"}
    for p in sorted((repo / "assets").glob("*/*.json")):
        data = json.loads(p.read_text())
        words.update(f"\"{k}\"" for k in keys_in(data))
        words.update(f"\"{s}\"" for s in strings_in(data) if s.isidentifier())
    escaped = (w.replace("\\", "\\\\").replace("\"", "\\\"") for w in sorted(words))
    return "".join(f"\"{w}\"\n" for w in escaped)


def main():
    repo, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    max_len = {name: int(n) for name, n in (a.split("=") for a in sys.argv[3:])}
    for harness in max_len:
        (out / harness).mkdir(parents=True, exist_ok=True)
    for harness, name, data in seeds(repo):
        if harness in max_len and len(data) <= max_len[harness]:
            (out / harness / f"seed_{name}").write_bytes(data)
    (out / "level.dict").write_text(dictionary(repo))


if __name__ == "__main__":
    main()
