#!/usr/bin/env python3
"""Synthesizes the game's sound cues into data/sounds/ and lists them, with their true lengths,
in data/sounds.json. (The music tracks are made at build time by make-music.py.)

    python3 scripts/make-sounds.py [--out DATA_DIR]

Standard library only, and deterministic: the same script always writes the same bytes, so the
generated files can stay in the repository and be rebuilt at will. The police radio lines are
the one exception: they are spoken by espeak-ng where it is installed (the checked-in files
were, with espeak-ng 1.51). Without it a line already in the folder is kept as it is, and a
missing one becomes a burble of formant syllables, one a word, so the table always has it.

Files are mono WAV in one of two codecs that SDL decodes natively (wavcodec.py):
  - IMA ADPCM (4 bits a sample) for noises and loops. Every such clip is a whole number of
    ADPCM blocks long, so a decoder yields exactly the length in the table and a looping cue
    wraps without a gap.
  - mu-law (8 bits a sample) for short bright tones (bells, chimes, clicks): ADPCM's slope
    limit leaves audible grain on loud high notes, mu-law keeps about 38 dB at any level.

Index:
  [Format]       WAV writer
  [Synthesis]    oscillators, envelopes, filters, drums
  [Cues]         one function per cue
  [Main]
"""

import argparse
import json
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

from wavcodec import ADPCM, MULAW, SAMPLES_PER_BLOCK, read_header, wav_bytes

# ============================================================================================
# [Format]
# ============================================================================================

def blocks_for(seconds, rate):
    return max(1, math.ceil(seconds * rate / SAMPLES_PER_BLOCK))


def write_wav(path, samples, rate, codec):
    """samples: floats in -1..1; for ADPCM a whole number of blocks long."""
    pcm = [max(-32768, min(32767, int(round(s * 32767.0)))) for s in samples]
    with open(path, 'wb') as f:
        f.write(wav_bytes(pcm, rate, codec))


# ============================================================================================
# [Synthesis]
# ============================================================================================

TAU = 2.0 * math.pi


def note_hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


class Buffer:
    def __init__(self, seconds, rate):
        self.rate = rate
        self.data = [0.0] * int(round(seconds * rate))

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * self.rate))
        d = self.data
        n = len(d)
        for k, s in enumerate(samples):
            i = i0 + k
            if i >= n:
                break
            if i >= 0:
                d[i] += s * gain


def envelope(n, rate, attack, decay, sustain, release, hold):
    """ADSR over n samples; hold is the note-on time in seconds, the release follows it."""
    out = []
    for i in range(n):
        t = i / rate
        if t < attack:
            e = t / attack if attack > 0 else 1.0
        elif t < attack + decay:
            e = 1.0 - (1.0 - sustain) * (t - attack) / decay
        else:
            e = sustain
        if t > hold:
            r = (t - hold) / release if release > 0 else 1.0
            e *= max(0.0, 1.0 - r)
        out.append(e)
    return out


def tone(freq, seconds, rate, harmonics, attack=0.005, decay=0.1, sustain=0.7, release=0.05,
         hold=None, vibrato=0.0):
    """Additive tone: harmonics is a list of (multiple, amplitude); partials above the Nyquist
    limit are left out so nothing aliases."""
    hold = seconds - release if hold is None else hold
    n = int(seconds * rate)
    env = envelope(n, rate, attack, decay, sustain, release, hold)
    parts = [(m, a) for m, a in harmonics if freq * m < rate * 0.45]
    out = []
    phase = 0.0
    for i in range(n):
        t = i / rate
        f = freq * (1.0 + vibrato * math.sin(TAU * 5.5 * t))
        phase += f / rate
        v = 0.0
        for m, a in parts:
            v += a * math.sin(TAU * phase * m)
        out.append(v * env[i])
    return out


SAW = [(k, 1.0 / k) for k in range(1, 12)]
SQUARE = [(k, 1.0 / k) for k in range(1, 12, 2)]


def lowpass(samples, rate, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / rate)
    y = 0.0
    out = []
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def highpass(samples, rate, cutoff):
    low = lowpass(samples, rate, cutoff)
    return [s - l for s, l in zip(samples, low)]


def bandpass(samples, rate, centre, q):
    """A two-pole resonator (biquad band-pass, constant peak gain)."""
    w = TAU * centre / rate
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in samples:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def decay_env(n, rate, tau):
    return [math.exp(-(i / rate) / tau) for i in range(n)]


def finish(samples, rate, peak, fade_in=0.002, fade_out=0.01, loop=False, codec=ADPCM):
    """Normalises to peak, softens the ends of a one-shot, and pads an ADPCM clip to whole
    blocks."""
    m = max((abs(s) for s in samples), default=0.0)
    g = peak / m if m > 0 else 0.0
    out = [s * g for s in samples]
    if not loop:
        fi = int(fade_in * rate)
        fo = int(fade_out * rate)
        for i in range(min(fi, len(out))):
            out[i] *= i / fi
        for i in range(min(fo, len(out))):
            out[len(out) - 1 - i] *= i / fo
    if codec != ADPCM:
        return out
    total = blocks_for(len(out) / rate, rate) * SAMPLES_PER_BLOCK
    if loop:
        assert len(out) == total, 'a loop must be synthesised at its block length'
    return out + [0.0] * (total - len(out))


def loop_length(seconds, rate):
    """The nearest whole-block length to seconds, as (samples, seconds)."""
    n = max(1, round(seconds * rate / SAMPLES_PER_BLOCK)) * SAMPLES_PER_BLOCK
    return n, n / rate


# ============================================================================================
# [Cues]
# ============================================================================================

CUE_RATE = 16000


def cue_click(rate, rng):
    n = int(0.04 * rate)
    tick = [math.sin(TAU * 2200.0 * i / rate) * math.exp(-(i / rate) / 0.004) for i in range(n)]
    body = [math.sin(TAU * 700.0 * i / rate) * math.exp(-(i / rate) / 0.008) * 0.5 for i in range(n)]
    return [a + b for a, b in zip(tick, body)]


def bell(freq, seconds, rate, tau):
    # Inharmonic partials: a struck metal bar rather than a string.
    partials = [(1.0, 1.0), (2.76, 0.45), (5.4, 0.25), (8.93, 0.12)]
    n = int(seconds * rate)
    out = []
    for i in range(n):
        t = i / rate
        v = 0.0
        for m, a in partials:
            if freq * m < rate * 0.3:
                v += a * math.sin(TAU * freq * m * t) * math.exp(-t * m / tau)
        out.append(v * min(1.0, t / 0.002))
    return out


def cue_buy(rate, rng):
    b = Buffer(0.75, rate)
    clack = highpass(noise(int(0.03 * rate), rng), rate, 2000.0)
    b.add(0.0, [s * math.exp(-(i / rate) / 0.008) for i, s in enumerate(clack)], 0.5)
    b.add(0.0, bell(note_hz(88), 0.7, rate, 0.5), 0.6)   # E6
    b.add(0.09, bell(note_hz(93), 0.65, rate, 0.6), 0.7)  # A6
    return b.data


def cue_bounce(rate, rng):
    n = int(0.42 * rate)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / rate
        f = 160.0 * (3.2 ** min(1.0, t / 0.12)) * (1.0 + 0.12 * math.sin(TAU * 18.0 * t) * math.exp(-t / 0.2))
        phase += f / rate
        v = math.sin(TAU * phase) + 0.3 * math.sin(TAU * phase * 2)
        out.append(v * math.exp(-t / 0.14))
    return out


def cue_notification(rate, rng):
    b = Buffer(0.55, rate)
    b.add(0.0, bell(note_hz(84), 0.45, rate, 0.35), 0.6)  # C6
    b.add(0.11, bell(note_hz(91), 0.44, rate, 0.4), 0.7)  # G6
    return b.data


def cue_play(rate, rng):
    # A timer card is ready: a quick rising arpeggio.
    b = Buffer(0.75, rate)
    for k, m in enumerate([72, 76, 79, 84]):
        b.add(0.07 * k, tone(note_hz(m), 0.5 - 0.05 * k, rate, SQUARE[:3], 0.003, 0.08, 0.3, 0.2, hold=0.1), 0.5)
    return b.data


def cue_fanfare(rate, rng):
    # A timer card is claimed: two brassy chords.
    b = Buffer(0.95, rate)
    for m in (67, 71, 74):
        b.add(0.0, tone(note_hz(m), 0.22, rate, SAW[:6], 0.01, 0.05, 0.8, 0.05), 0.3)
    for m in (72, 76, 79, 84):
        b.add(0.2, tone(note_hz(m), 0.75, rate, SAW[:6], 0.015, 0.15, 0.6, 0.35, hold=0.4, vibrato=0.004), 0.28)
    return b.data


def cue_emp(rate, rng):
    n = int(1.0 * rate)
    out = []
    phase = 0.0
    crackle = noise(n, rng)
    for i in range(n):
        t = i / rate
        f = 80.0 + 1900.0 * math.exp(-t / 0.12)
        phase += f / rate
        carrier = math.sin(TAU * phase + 2.5 * math.sin(TAU * phase * 1.41))
        buzz = 1.0 if math.sin(TAU * 60.0 * t) > 0 else -1.0
        v = carrier * math.exp(-t / 0.35) + 0.25 * buzz * crackle[i] * math.exp(-t / 0.5)
        out.append(v)
    thump = [math.sin(TAU * 55.0 * i / rate) * math.exp(-(i / rate) / 0.1) for i in range(int(0.4 * rate))]
    b = Buffer(1.0, rate)
    b.add(0.0, out, 0.7)
    b.add(0.0, thump, 0.6)
    return b.data


def cue_impound_hit(rate, rng):
    b = Buffer(0.55, rate)
    b.add(0.0, [math.sin(TAU * (60.0 + 60.0 * math.exp(-(i / rate) / 0.02)) * i / rate) * math.exp(-(i / rate) / 0.12)
                for i in range(int(0.5 * rate))], 0.8)
    burst = lowpass(noise(int(0.15 * rate), rng), rate, 1500.0)
    b.add(0.0, [s * math.exp(-(i / rate) / 0.03) for i, s in enumerate(burst)], 1.2)
    b.add(0.005, bell(410.0, 0.5, rate, 0.25), 0.35)
    return b.data


def cue_siren(rate, rng):
    # A police wail: one rise and fall per loop, every partial a whole number of cycles long.
    n, seconds = loop_length(2.0, rate)
    centre = round(950.0 * seconds) / seconds
    swing = 350.0
    out = []
    for i in range(n):
        t = i / rate
        # Phase = integral of centre + swing * sin(2 pi t / T): whole cycles over the loop.
        cycles = centre * t + swing * seconds / TAU * (1.0 - math.cos(TAU * t / seconds))
        v = math.sin(TAU * cycles) + 0.35 * math.sin(TAU * 2 * cycles) + 0.15 * math.sin(TAU * 3 * cycles)
        out.append(v)
    return out


def cue_impound_pulse(rate, rng):
    # A sonar ping over a steady hum; the ping dies away before the loop wraps.
    n, seconds = loop_length(1.0, rate)
    hum = round(110.0 * seconds) / seconds
    ping = round(880.0 * seconds) / seconds
    out = []
    for i in range(n):
        t = i / rate
        v = 0.35 * math.sin(TAU * hum * t) + 0.15 * math.sin(TAU * 2 * hum * t)
        v += math.sin(TAU * ping * t) * math.exp(-t / 0.12) * min(1.0, t / 0.003)
        out.append(v)
    return out


VOWELS = {'a': (730, 1090), 'e': (530, 1840), 'i': (270, 2290), 'o': (570, 840), 'u': (300, 870), 'ai': (660, 1700)}


def cue_radio_voice(syllables):
    """Radio chatter: a buzzing voice through two formant resonators for each syllable, band
    limited like a police radio, between two squelch clicks."""
    def make(rate, rng):
        b = Buffer(0.12 + sum(d + 0.05 for _, d, _ in syllables) + 0.12, rate)
        squelch = highpass(noise(int(0.05 * rate), rng), rate, 900.0)
        squelch = [s * math.exp(-(i / rate) / 0.015) for i, s in enumerate(squelch)]
        b.add(0.0, squelch, 0.5)
        t0 = 0.08
        for vowel, dur, pitch in syllables:
            n = int(dur * rate)
            src = []
            phase = 0.0
            for i in range(n):
                t = i / rate
                f = pitch * (1.0 + 0.08 * math.sin(TAU * t / dur / 2))
                phase += f / rate
                src.append(2.0 * (phase % 1.0) - 1.0 + 0.15 * rng.uniform(-1, 1))
            f1, f2 = VOWELS[vowel]
            v = [a + 0.7 * c for a, c in zip(bandpass(src, rate, f1, 6.0), bandpass(src, rate, f2, 8.0))]
            env = [math.sin(math.pi * min(1.0, i / n)) ** 0.6 for i in range(n)]
            b.add(t0, [s * e for s, e in zip(v, env)])
            t0 += dur + 0.05
        b.add(t0 + 0.02, squelch, 0.4)
        radio = bandpass(highpass(b.data, rate, 300.0), rate, 1400.0, 0.7)
        return [math.tanh(2.5 * s) for s in radio]
    return make


def radio(samples, rate, rng, crackle=0.04):
    """A police radio: squelch clicks at both ends, a narrow band, a little hiss and crackle and
    the clipping of an overdriven handset."""
    squelch = highpass(noise(int(0.05 * rate), rng), rate, 900.0)
    squelch = [s * math.exp(-(i / rate) / 0.015) for i, s in enumerate(squelch)]
    m = max((abs(s) for s in samples), default=0.0) or 1.0
    b = Buffer(0.08 + len(samples) / rate + 0.14, rate)
    b.add(0.0, squelch, 0.5)
    b.add(0.08, [s / m for s in samples], 0.8)
    b.add(0.08 + len(samples) / rate + 0.02, squelch, 0.4)
    hiss = noise(len(b.data), rng)
    for i in range(len(b.data)):
        pop = 0.6 * rng.uniform(-1, 1) if rng.random() < 0.002 else 0.0
        b.data[i] += crackle * hiss[i] + pop
    band = bandpass(highpass(b.data, rate, 300.0), rate, 1500.0, 0.8)
    return [math.tanh(3.0 * s) for s in band]


def espeak_samples(espeak, text, rate, pitch, speed):
    """The line as espeak-ng says it, trimmed of silence, at rate."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, 'line.wav')
        subprocess.run([espeak, '-v', 'en-us', '-p', str(pitch), '-s', str(speed), '-w', path, text],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with wave.open(path, 'rb') as w:
            src_rate = w.getframerate()
            frames = w.readframes(w.getnframes())
    pcm = [v / 32768.0 for v in struct.unpack('<%dh' % (len(frames) // 2), frames)]
    start, end = 0, len(pcm)
    while start < end and abs(pcm[start]) < 0.006:
        start += 1
    while end > start and abs(pcm[end - 1]) < 0.006:
        end -= 1
    pcm = lowpass(lowpass(pcm[start:end], src_rate, rate * 0.4), src_rate, rate * 0.4)  # no aliasing
    n = int(len(pcm) * rate / src_rate)
    out = []
    for i in range(n):  # linear resampling
        x = i * src_rate / rate
        k = int(x)
        f = x - k
        out.append(pcm[k] * (1.0 - f) + pcm[min(k + 1, len(pcm) - 1)] * f)
    return out


def burble(text, rate, rng, pitch):
    """A formant syllable a word, for a machine without espeak-ng."""
    out = []
    order = list(VOWELS)
    for k, word in enumerate(text.split()):
        dur = 0.1 + 0.03 * min(len(word), 6)
        n = int(dur * rate)
        src = []
        phase = 0.0
        for i in range(n):
            phase += pitch * (1.0 + 0.08 * math.sin(math.pi * i / n)) / rate
            src.append(2.0 * (phase % 1.0) - 1.0 + 0.15 * rng.uniform(-1, 1))
        f1, f2 = VOWELS[order[sum(map(ord, word)) % len(order)]]
        v = [a + 0.7 * c for a, c in zip(bandpass(src, rate, f1, 6.0), bandpass(src, rate, f2, 8.0))]
        out += [s * math.sin(math.pi * i / n) ** 0.6 for i, s in enumerate(v)] + [0.0] * int(0.04 * rate)
    return out


class RadioLine:
    """A cop's radio line: spoken, or a burble, then through the radio. A radio's band ends near
    3 kHz, so a lower rate than the cues' loses nothing and keeps the files small."""
    rate = 11025

    def __init__(self, text, pitch=40, speed=175):
        self.text, self.pitch, self.speed = text, pitch, speed

    def __call__(self, rate, rng):
        espeak = shutil.which('espeak-ng')
        if espeak:
            voice = espeak_samples(espeak, self.text, rate, self.pitch, self.speed)
        else:
            voice = burble(self.text, rate, rng, 100 + self.pitch)
        return radio(voice, rate, rng)


CUES = [
    # name, synthesiser, loop, codec
    ('ClickAudio', cue_click, False, MULAW),
    ('BuyClip', cue_buy, False, MULAW),
    ('Bounce', cue_bounce, False, ADPCM),
    ('Notification', cue_notification, False, MULAW),
    ('Play', cue_play, False, MULAW),
    ('PursuitStarted', cue_fanfare, False, MULAW),
    ('EMP', cue_emp, False, ADPCM),
    ('ImpoundHit', cue_impound_hit, False, ADPCM),
    ('ImpoundPulse', cue_impound_pulse, True, ADPCM),
    ('CopChase', cue_siren, True, ADPCM),
    ('VoiceNiceStart', cue_radio_voice([('ai', 0.22, 125), ('a', 0.3, 110)]), False, ADPCM),
    ('VoiceKeepItUp', cue_radio_voice([('i', 0.16, 130), ('i', 0.12, 125), ('u', 0.28, 112)]), False, ADPCM),
    ('VoiceAlmostThere', cue_radio_voice([('o', 0.16, 120), ('o', 0.2, 128), ('e', 0.32, 108)]), False, ADPCM),
    # The cop cars' chatter (data/police.json names them): a sighting, a bust closing in, an EMP
    # hit, a lost trail.
    ('CopSeen1', RadioLine('Suspect vehicle in sight, starting pursuit.'), False, ADPCM),
    ('CopSeen2', RadioLine('Got eyes on him, moving in.', 30), False, ADPCM),
    ('CopSeen3', RadioLine('All units, suspect spotted. I am on him.', 50), False, ADPCM),
    ('CopBusting1', RadioLine('Closing in, box him in!', 45, 190), False, ADPCM),
    ('CopBusting2', RadioLine('Pull over, now!', 35, 185), False, ADPCM),
    ('CopBusting3', RadioLine('He is pinned, stay on him.', 50, 190), False, ADPCM),
    ('CopHit1', RadioLine('Unit hit, unit hit!', 60, 200), False, ADPCM),
    ('CopHit2', RadioLine('I am dead in the water, electrics are out.', 55, 195), False, ADPCM),
    ('CopHit3', RadioLine('Took a hit, I need backup.', 45, 190), False, ADPCM),
    ('CopLost1', RadioLine('We lost him. All units, break off.', 35, 165), False, ADPCM),
    ('CopLost2', RadioLine('No visual. Calling it off.', 40, 165), False, ADPCM),
    ('CopLost3', RadioLine('Suspect is gone, back to patrol.', 30, 160), False, ADPCM),
]


# ============================================================================================
# [Main]
# ============================================================================================

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=os.path.normpath(os.path.join(here, '..', 'data')), help='the data folder')
    args = parser.parse_args()
    folder = os.path.join(args.out, 'sounds')
    os.makedirs(folder, exist_ok=True)

    clips = []

    def emit(name, samples, rate, codec):
        path = os.path.join(folder, name + '.wav')
        write_wav(path, samples, rate, codec)
        clips.append({'name': name, 'length': round(len(samples) / rate, 6), 'file': 'sounds/' + name + '.wav'})

    espeak = shutil.which('espeak-ng')
    for i, (name, synth, loop, codec) in enumerate(CUES):
        rng = random.Random(1000 + i)
        path = os.path.join(folder, name + '.wav')
        if isinstance(synth, RadioLine) and not espeak and os.path.exists(path):
            with open(path, 'rb') as f:
                header = read_header(f.read())
            if header:  # a spoken line stays spoken
                clips.append({'name': name, 'length': round(header[3] / header[2], 6), 'file': 'sounds/' + name + '.wav'})
                continue
        # Loops are loud and steady; a little headroom keeps ADPCM's overshoot from clipping.
        peak = 0.8 if loop else 0.89
        rate = getattr(synth, 'rate', CUE_RATE)
        emit(name, finish(synth(rate, rng), rate, peak, loop=loop, codec=codec), rate, codec)

    table = {'clips': clips}
    with open(os.path.join(args.out, 'sounds.json'), 'w') as f:
        json.dump(table, f, indent=2)
        f.write('\n')
    total = sum(os.path.getsize(os.path.join(folder, c['name'] + '.wav')) for c in clips)
    print(f'{len(clips)} clips, {total // 1024} KB in {folder}')


if __name__ == '__main__':
    main()
