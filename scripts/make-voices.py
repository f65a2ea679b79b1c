#!/usr/bin/env python3
"""Makes the voices of the mission calls listed in data/missions.json.

    python3 scripts/make-voices.py [--data DATA_DIR] [--tones]

Each call (every mission and the closing call) gets <voiceFolder>/<voice>.wav: its subtitle
lines spoken one after another, each starting with its subtitle and fitted into that line's
duration, so the file lasts exactly as long as the subtitles together, which is the clip length
the game times the call by. Lines are spoken by espeak-ng where it is installed (each caller
with the voice, pitch and speed of its "callers" entry); without it, or with --tones, each line
is a burbling tone of the caller's "tone" frequency over the line's speaking time.

The files are build output (CMake runs this on every build; it rewrites nothing when the calls
and the speaker are unchanged) and are not kept in the repository. Standard library only.
Output: mono 16-bit PCM WAV at 22050 Hz.
"""

import argparse
import hashlib
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
VERSION = 1  # bump when the sound changes for the same input
FILL = 0.92  # a spoken line keeps this share of its slot at most
MAX_SPEED = 320
DEFAULT_CALLER = {"espeak": "en-us", "pitch": 45, "speed": 170, "tone": 160}
MANIFEST = ".manifest"


def calls(doc):
    """(voice name, caller entry, [(text, seconds)]) for every call with a voice."""
    callers = doc.get("callers", {})
    out = []
    entries = list(doc.get("missions", []))
    if "endCall" in doc:
        entries.append(doc["endCall"])
    for call in entries:
        voice = call.get("voice")
        if not voice:
            continue
        caller = dict(DEFAULT_CALLER)
        caller.update(callers.get(call.get("PlayerPic", ""), {}))
        lines = [(line.get("text", ""), float(line.get("delay", 0.0))) for line in call.get("subtitles", [])]
        out.append((voice, caller, lines))
    return out


# ---- Speaking -------------------------------------------------------------------------------

def read_pcm(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise ValueError("espeak-ng wrote an unexpected format")
        frames = w.readframes(w.getnframes())
        rate = w.getframerate()
    samples = list(struct.unpack("<%dh" % (len(frames) // 2), frames))
    if rate != RATE:  # nearest-sample resampling is enough for a phone voice
        n = int(len(samples) * RATE / rate)
        samples = [samples[min(len(samples) - 1, int(i * rate / RATE))] for i in range(n)]
    return samples


def trim_silence(samples, threshold=200):
    start, end = 0, len(samples)
    while start < end and abs(samples[start]) < threshold:
        start += 1
    while end > start and abs(samples[end - 1]) < threshold:
        end -= 1
    return samples[start:end]


def speak(espeak, text, caller, seconds, workdir):
    """The line spoken to fit within seconds * FILL."""
    room = max(1, int(seconds * FILL * RATE))
    speed = int(caller["speed"])
    samples = []
    for _ in range(3):
        path = os.path.join(workdir, "line.wav")
        subprocess.run([espeak, "-v", caller["espeak"], "-p", str(caller["pitch"]), "-s", str(speed),
                        "-w", path, text], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        samples = trim_silence(read_pcm(path))
        if len(samples) <= room or speed >= MAX_SPEED:
            break
        speed = min(MAX_SPEED, int(math.ceil(speed * len(samples) / room)) + 5)
    return fade_out(samples[:room])


# ---- Tones ----------------------------------------------------------------------------------

def tone(text, caller, seconds):
    """A voice-like burble: syllables of a gliding tone, as many as the line has words."""
    words = max(1, len(text.split()))
    length = int(min(seconds * FILL, 0.34 * words + 0.3) * RATE)
    base = float(caller["tone"])
    out = []
    phase = 0.0
    for i in range(length):
        t = i / RATE
        syllable = (t * words / (length / RATE)) % 1.0
        envelope = math.sin(math.pi * syllable) ** 2
        freq = base * (1.0 + 0.12 * math.sin(2 * math.pi * 1.7 * t) + 0.05 * (syllable - 0.5))
        phase += 2 * math.pi * freq / RATE
        value = math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase)
        out.append(int(9000 * envelope * value / 1.5))
    return fade_out(out)


def fade_out(samples, seconds=0.02):
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[len(samples) - n + i] = int(samples[len(samples) - n + i] * (n - i) / n)
    return samples


# ---- Writing --------------------------------------------------------------------------------

def render(espeak, caller, lines, workdir):
    total = int(round(sum(seconds for _, seconds in lines) * RATE))
    out = [0] * total
    at = 0.0
    for text, seconds in lines:
        start = int(round(at * RATE))
        slot = int(round((at + seconds) * RATE)) - start
        line = speak(espeak, text, caller, seconds, workdir) if espeak else tone(text, caller, seconds)
        line = line[:max(0, min(slot, total - start))]
        out[start:start + len(line)] = line
        at += seconds
    return out


def write_wav(path, samples):
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))
    os.replace(tmp, path)  # atomic: two builds at once never leave half a file


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--data", default=os.path.join(here, "..", "data"))
    parser.add_argument("--tones", action="store_true", help="tones even where espeak-ng is installed")
    args = parser.parse_args()

    with open(os.path.join(args.data, "missions.json"), encoding="utf-8") as f:
        doc = json.load(f)
    folder = os.path.join(args.data, doc.get("voiceFolder", "sounds/voice"))
    os.makedirs(folder, exist_ok=True)
    espeak = None if args.tones else shutil.which("espeak-ng")
    todo = calls(doc)

    # Nothing to do when the calls, the speaker and this script are what made the files.
    key = hashlib.sha256(json.dumps([VERSION, bool(espeak), todo], sort_keys=True).encode()).hexdigest()
    manifest = os.path.join(folder, MANIFEST)
    names = [voice + ".wav" for voice, _, _ in todo]
    try:
        with open(manifest, encoding="utf-8") as f:
            if f.read().strip() == key and all(os.path.exists(os.path.join(folder, n)) for n in names):
                return 0
    except OSError:
        pass

    with tempfile.TemporaryDirectory() as workdir:
        for voice, caller, lines in todo:
            write_wav(os.path.join(folder, voice + ".wav"), render(espeak, caller, lines, workdir))
    with open(manifest + ".tmp", "w", encoding="utf-8") as f:
        f.write(key + "\n")
    os.replace(manifest + ".tmp", manifest)
    print("make-voices: %d calls %s" % (len(todo), "spoken by espeak-ng" if espeak else "as tones"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
