#!/usr/bin/env python3
"""Composes and renders the open world's music tracks listed in data/audio.json.

    python3 scripts/make-music.py [--data DATA_DIR] [--jobs N]
    python3 scripts/make-music.py --check [--data DATA_DIR]
    python3 scripts/make-music.py --excerpt SECONDS --out FOLDER [--data DATA_DIR]

Every entry of the "music" table names a clip and its length in whole seconds; the score of
that clip below is a song in sections (intro, verses, choruses, a breakdown, an outro), each
with its chord progression, bass line, drums and fills, pads, arpeggios or chord stabs, and a
lead melody that develops from one section to the next, in its own key and character. The
tempo is fitted so that the form and a short ring-out last exactly the table's length: the
table is the one source of the length, which the game reads even before this script ran.

Output: <folder>/<clip>.wav, mono IMA ADPCM at 16160 Hz. That rate is 32 ADPCM blocks a
second, so a track of whole seconds is a whole number of blocks and decodes to exactly its
length. The files are build output (CMake runs this on every build) and not in the
repository; the script returns at once when the tracks and this script (with wavcodec.py) are
what made them.

Deterministic: every choice comes from a generator seeded per track and the mix has a fixed
gain (nothing is normalised over the whole track), so the first seconds of a track depend on
nothing after them. --check renders the first seconds of every track again, in a fresh
process, and compares them with the files the build wrote; --excerpt writes such openings to
a folder for listening. Standard library only, and quick for it: a steady tone is one stretch
of whole cycles tiled, mixing runs map() over arrays, the recursive effects go a block at a
time, the pads and the reverb run at half the rate, and only the ADPCM encoder and the
short noises (drums, risers, the sea) take their samples one at a time in Python.

Index:
  [Scores]       the four songs
  [Theory]       scales, chords, voicings
  [Synthesis]    periodic tones, envelopes, instruments, the lead
  [Drums]        one kit per song
  [Effects]      echo, reverb, ducking
  [Composition]  a score into timed events
  [Render]       events into buses, the mix, the file
  [Main]
"""

import argparse
import copy
import hashlib
import json
import math
import multiprocessing
import os
import random
import sys
import time
from array import array
from itertools import accumulate, chain, repeat
from operator import add, mod, mul

import wavcodec

VERSION = 1  # bump when the sound changes for the same scores
RATE = 16160  # 32 ADPCM blocks a second
NYQUIST_USE = 0.45 * RATE  # partials above this are left out, so nothing aliases
RING = 3.0  # seconds after the last bar: the final chord rings out
MANIFEST = '.manifest'
BUS = 'f'  # mixing buses are float32: half the memory, and still far finer than the codec

# ============================================================================================
# [Scores]
# ============================================================================================
#
# Notation:
#   chords     one token a bar; two chords in a bar split it in halves ('Am7 D7'); a slash
#              names the bass ('C/E').
#   motifs     'degree/length' tokens, degrees of the section's scale from the lead's tonic
#              (0 the tonic, 7 its octave, negative below), lengths in sixteenths; 'r' rests.
#   lead       per section, phrases in order: a motif name, then transforms: 'orn' (passing
#              and neighbour notes), 'sync' (anticipations), 'aug' (twice as slow), 'frag'
#              (only the first bar of every two), 'harm' (a third below as a second voice),
#              '+N' (N scale steps up); 'rest N' is N bars of silence.
#   patterns   one character a sixteenth. Bass: r root (or the slash bass), o octave, f fifth,
#              t third, a a step below the next bar's root, '-' holds, '.' rests. Drums:
#              X accent, x hit, g ghost, '.' nothing; k kick, s snare, c clap, h hat, o open
#              hat, r ride, t rim, z shaker, 1 2 3 toms, C crash. Arpeggios: digits index the
#              chord's tones upwards (past the top they go on an octave higher). Stabs: x.
#   sections   drums and bass take a name or [(bar, name), ...] to change within the section;
#              pad, arp and stab are levels, pad_b, arp_b and stab_b their brightness (0..1;
#              pad_to sweeps the pad's over the section); lead_level; fill names the last
#              bar's fill; riser the bars of rising noise before the next section; crash a
#              cymbal on the first beat; drum_ramp the drums' crescendo; sea the waves; mode
#              and transpose change the key; end closes the song on its last chord.

SCORES = {
    # A minor, unhurried: a warm detuned pad, a pulsing bass in eighths, a gated snare, a
    # sixteenth-note arpeggio and a singing square lead, both with long echoes.
    'MusicNightDrive': {
        'seed': 11, 'bpm': 93, 'tonic': 'A', 'mode': 'minor', 'lead_tonic': 69, 'swing': 0.0,
        'pad_range': (52, 71), 'bass_low': 33,
        'progressions': {
            'verse': ['Am', 'F', 'C', 'G'],
            'chorus': ['F', 'G', 'Am', 'Am', 'F', 'G', 'Em', 'Am'],
            'break': ['Dm', 'Am', 'F', 'E', 'Dm', 'Am', 'F', 'Esus4 E'],
            'outro': ['Am', 'F', 'C', 'G', 'F', 'G', 'Am', 'Am'],
        },
        'motifs': {
            'A': '4/6 3/2 2/4 4/4  5/6 4/2 2/8  4/6 3/2 2/4 0/4  1/8 r/8',
            'B': '7/4 5/4 7/4 9/4  8/6 7/2 6/8  7/4 4/4 7/4 8/4  9/12 r/4 '
                 '7/4 5/4 7/4 9/4  8/6 7/2 6/8  6/4 4/4 6/4 7/4  7/12 r/4',
            'Z': '4/8 2/4 1/4  0/16',
        },
        'bass_patterns': {'pulse': 'r-r-r-r-r-r-r-o-', 'drive': 'r-r-o-r-r-r-o-ra', 'long': 'r---------------'},
        'arp_pattern': '0123210301232103',
        'grooves': {
            'kick': {'k': 'X.......X.......', 'h': '..x...x...x...x.'},
            'main': {'k': 'X.......X.....x.', 's': '....X.......X...', 'h': 'x.g.x.g.x.g.x.g.'},
            'chorus': {'k': 'X.......X.x.....', 's': '....X.......X...', 'h': 'xgxgxgxgxgxgxgxg',
                       'o': '..............x.'},
            'soft': {'h': 'x.g.x.g.x.g.x.g.'},
        },
        'form': [
            dict(bars=8, chords='verse', pad=0.8, pad_b=0.2, pad_to=0.55, arp=0.7, arp_b=0.25,
                 drums=[(4, 'kick')], bass=[(4, 'pulse')], fill='snare', riser=2),
            dict(bars=16, chords='verse', pad=0.7, pad_b=0.45, arp=0.45, arp_b=0.5, drums='main',
                 bass='pulse', crash=True, fill='toms', lead=['A', 'A', 'A orn', 'A orn sync']),
            dict(bars=8, chords='chorus', pad=0.85, pad_b=0.8, arp=0.55, arp_b=0.7, drums='chorus',
                 bass='drive', crash=True, fill='snare', lead=['B']),
            dict(bars=8, chords='verse', pad=0.7, pad_b=0.5, arp=0.5, arp_b=0.55, drums='main',
                 bass='pulse', fill='break', lead=['A sync', 'A orn sync +7']),
            dict(bars=8, chords='break', pad=0.9, pad_b=0.2, pad_to=0.9, arp=0.8, arp_b=0.3,
                 drums=[(4, 'soft')], bass=[(4, 'long')], riser=4, fill='roll', lead=['A aug'],
                 lead_level=0.75),
            dict(bars=8, chords='chorus', pad=0.9, pad_b=1.0, arp=0.6, arp_b=0.8, drums='chorus',
                 bass='drive', crash=True, fill='snare', lead=['B harm orn']),
            dict(bars=8, chords='outro', pad=0.8, pad_b=0.6, pad_to=0.3, arp=0.5, arp_b=0.5,
                 drums=[(0, 'main'), (4, 'kick')], bass=[(0, 'pulse'), (6, 'long')], end=True,
                 lead=['A frag', 'rest 2', 'Z']),
        ],
        'sound': {
            'pad': dict(parts=[('saw', -9, 1.0), ('saw', 9, 1.0), ('triangle', -1200, 0.5)],
                        cutoff=(350, 3000), env=('adsr', 0.45, 0.6, 0.8, 0.9)),
            'bass': dict(parts=[('saw', 0, 1.0, 380, ('adsr', 0.004, 0.12, 0.75, 0.04)),
                                ('saw', 0, 0.6, 1800, ('exp', 0.06, 0.04))], gate=0.8),
            'arp': dict(parts=[('square', 0, 0.8, 'b', ('exp', 0.09, 0.05)),
                               ('saw', 5, 0.4, 900, ('exp', 0.25, 0.05))], cutoff=(700, 4200), gate=1.0,
                        octave=12),
            'lead': dict(table=[('square', 1, 0.7), ('saw', 1, 0.45)], detune=7, cutoff=2600,
                         env=('adsr', 0.012, 0.25, 0.75, 0.18), vibrato=(5.2, 16, 0.28), glide=0.045),
        },
        'kit': dict(kick=(140, 47, 0.035, 0.24, 0.25), snare=(190, 0.05, 0.09, 0.2), hat=0.03,
                    open=0.16, toms=(170, 130, 98)),
        'mix': dict(drums=0.55, bass=0.42, pad=0.06, arp=0.34, lead=0.38, fx=0.16, duck=0.35, master=0.52,
                    echo=('lead', 0.75, 0.38, 0.33), arp_echo=(0.75, 0.42, 0.45),
                    sends=dict(pad=0.35, arp=0.5, lead=0.35, snare=0.45), reverb=0.35),
    },

    # E dorian in the verses and E minor in the choruses, a city at night: four-on-the-floor
    # with claps and open hats, a syncopated octave bass, electric-piano stabs on the
    # off-beats and a bright saw lead that slides between its notes.
    'MusicNeonAvenue': {
        'seed': 23, 'bpm': 113, 'tonic': 'E', 'mode': 'dorian', 'lead_tonic': 64, 'swing': 0.08,
        'pad_range': (55, 74), 'bass_low': 28,
        'progressions': {
            'verse': ['Em7', 'A7', 'Em7', 'A7'],
            'chorus': ['Cmaj7', 'D', 'Bm7', 'Em7'],
            'bridge': ['Am7', 'D7', 'Gmaj7', 'Cmaj7', 'F#m7b5', 'B7', 'Em7', 'Em7'],
            'outro': ['Em7', 'A7', 'Em7', 'A7', 'Cmaj7', 'D', 'Em7', 'Em7'],
        },
        'motifs': {
            'A': 'r/2 4/2 r/2 4/1 3/1 4/2 6/2 7/2 r/2  6/2 4/2 3/2 r/2 4/4 r/4 '
                 'r/2 4/2 r/2 4/1 3/1 4/2 6/2 9/2 r/2  7/4 6/2 5/2 4/8',
            'B': '7/3 6/3 4/2 7/4 9/4  8/3 7/3 6/2 8/8  6/3 4/3 6/2 8/4 10/4  9/6 7/2 7/8',
            'Z': '4/4 3/4 2/4 1/4  0/16',
        },
        'bass_patterns': {'funk': 'r-.r..o.r-.r.ofa', 'octave': 'r-o-r-o-r-o-r-o-', 'long': 'r-------f-------'},
        'arp_pattern': '0.2.1.3.2.4.3.1.',
        'stab_pattern': '..x...x...x...x.',
        'grooves': {
            'hats': {'h': 'xg.gxg.gxg.gxg.g', 'o': '..x...x...x...x.'},
            'main': {'k': 'X...X...X...X...', 'c': '....X.......X...', 'h': 'xg.gxg.gxg.gxg.g',
                     'o': '..x...x...x...x.'},
            'chorus': {'k': 'X...X...X...X...', 'c': '....X.......X...', 's': '.......g....x..g',
                       'h': 'xgxgxgxgxgxgxgxg', 'o': '..x...x...x...x.'},
            'half': {'k': 'X.........X.....', 's': '........X.......', 'h': 'x.x.x.x.x.x.x.x.'},
        },
        'form': [
            dict(bars=8, chords='verse', pad=0.5, pad_b=0.2, stab=0.6, stab_b=0.3,
                 drums=[(0, 'hats'), (4, 'main')], bass=[(4, 'funk')], fill='snare'),
            dict(bars=16, chords='verse', pad=0.45, pad_b=0.35, stab=0.8, stab_b=0.6, drums='main',
                 bass='funk', crash=True, fill='toms', lead=['A', 'A sync', 'A orn', 'A orn sync']),
            dict(bars=16, chords='chorus', mode='minor', pad=0.7, pad_b=0.75, stab=0.5, stab_b=0.8,
                 arp=0.5, arp_b=0.7, drums='chorus', bass='octave', crash=True, fill='snare',
                 lead=['B', 'B orn', 'B sync', 'B orn harm']),
            dict(bars=8, chords='bridge', mode='minor', pad=0.85, pad_b=0.3, pad_to=0.9, arp=0.6,
                 arp_b=0.4, drums='half', bass='long', riser=2, fill='roll', lead=['A aug'],
                 lead_level=0.8),
            dict(bars=16, chords='chorus', mode='minor', pad=0.75, pad_b=0.9, stab=0.55, stab_b=0.9,
                 arp=0.55, arp_b=0.8, drums='chorus', bass='octave', crash=True, fill='snare',
                 lead=['B harm', 'B orn harm', 'B sync harm', 'B orn sync harm']),
            dict(bars=8, chords='outro', pad=0.6, pad_b=0.5, pad_to=0.25, stab=0.6, stab_b=0.5,
                 drums=[(0, 'main'), (4, 'hats'), (6, None)], bass=[(0, 'funk'), (6, 'long')], end=True,
                 lead=['A frag', 'rest 2', 'Z']),
        ],
        'sound': {
            'pad': dict(parts=[('saw', -6, 1.0), ('saw', 6, 1.0)], cutoff=(500, 2600),
                        env=('adsr', 0.25, 0.4, 0.8, 0.5)),
            'bass': dict(parts=[('square', 0, 1.0, 520, ('adsr', 0.003, 0.08, 0.7, 0.03)),
                                ('saw', 0, 0.5, 2400, ('exp', 0.04, 0.03))], gate=0.7),
            'stab': dict(parts=[('sine', 0, 1.0, None, ('exp', 0.5, 0.08)),
                                ('sine', 1200, 0.3, None, ('exp', 0.2, 0.06)),
                                ('triangle', 2786, 0.1, 'b', ('exp', 0.03, 0.04))], cutoff=(1200, 6000),
                         gate=1.4, octave=0),
            'arp': dict(parts=[('saw', 0, 0.8, 'b', ('exp', 0.08, 0.04))], cutoff=(900, 4500), gate=1.0,
                        octave=12),
            'lead': dict(table=[('saw', 1, 0.7), ('square', 0.5, 0.35)], cutoff=3800,
                         env=('adsr', 0.006, 0.15, 0.65, 0.09), vibrato=(5.8, 12, 0.22), glide=0.035),
        },
        'kit': dict(kick=(160, 52, 0.03, 0.17, 0.3), snare=(210, 0.04, 0.08, 0.0), clap=0.1, hat=0.025,
                    open=0.13, toms=(190, 150, 115)),
        'mix': dict(drums=0.52, bass=0.45, pad=0.07, arp=0.45, stab=0.2, lead=0.37, fx=0.14, duck=0.3, master=0.54,
                    echo=('lead', 0.5, 0.3, 0.28), arp_echo=(0.75, 0.35, 0.35),
                    sends=dict(pad=0.3, arp=0.4, lead=0.3, snare=0.35), reverb=0.55),
    },

    # D minor, fast and hard: a rolling off-beat bass between four-on-the-floor kicks, power
    # pads, a sixteenth arpeggio, risers and snare rolls into every chorus, and the last
    # chorus a tone higher.
    'MusicRedlineRun': {
        'seed': 37, 'bpm': 139, 'tonic': 'D', 'mode': 'minor', 'lead_tonic': 62, 'swing': 0.0,
        'pad_range': (50, 69), 'bass_low': 26,
        'progressions': {
            'verse': ['Dm', 'Dm', 'Bb', 'C'],
            'pre': ['Gm', 'Bb', 'C', 'A'],
            'chorus': ['Dm', 'Bb', 'F', 'C'],
            'break': ['Bb', 'C', 'Dm', 'Dm'],
            'build': ['Bb', 'C', 'A', 'A'],
            'outro': ['Dm', 'Bb', 'F', 'C', 'Bb', 'C', 'Dm', 'Dm'],
        },
        'motifs': {
            'A': '0/2 0/2 2/2 0/2 4/2 0/2 3/2 2/2  0/2 0/2 2/2 0/2 4/4 2/4 '
                 '5/2 5/2 7/2 5/2 9/2 5/2 8/2 7/2  6/2 6/2 8/2 6/2 10/4 8/4',
            'B': '7/6 9/6 11/4  12/8 9/4 7/4  11/6 9/6 13/4  13/8 12/4 11/4',
            'Z': '7/2 4/2 2/2 4/2 7/8  7/16',
        },
        'bass_patterns': {'roll': '.rrr.rrr.rrr.rrr', 'pulse': 'r.r.r.r.r.r.r.ra', 'long': 'r---------------'},
        'arp_pattern': '0241024102410242',
        'grooves': {
            'kick': {'k': 'X...X...X...X...', 'h': '..x...x...x...x.'},
            'main': {'k': 'X...X...X...X...', 's': '....X.......X...', 'c': '....x.......x...',
                     'h': 'xgxgxgxgxgxgxgxg'},
            'pre': {'k': 'X...X...X...X...', 's': '....X...X...X..g', 'h': 'xgxgxgxgxgxgxgxg',
                    'o': '..x...x...x...x.'},
            'chorus': {'k': 'X...X...X...X...', 's': '....X.......X...', 'c': '....x.......x...',
                       'h': 'xgxgxgxgxgxgxgxg', 'o': '..x...x...x...x.'},
            'half': {'k': 'X.........X.....', 's': '........X.......', 'h': 'x.x.x.x.x.x.x.x.'},
            'build1': {'k': 'X...X...X...X...', 's': 'x...x...x...x...'},
            'build2': {'k': 'X...X...X...X...', 's': 'x.x.x.x.x.x.x.x.'},
            'build3': {'k': 'X...X...X...X...', 's': 'xxxxxxxxxxxxxxxx'},
        },
        'form': [
            dict(bars=8, chords='verse', pad=0.6, pad_b=0.3, arp=0.7, arp_b=0.3, drums=[(4, 'kick')],
                 bass=[(4, 'roll')], riser=4, fill='roll'),
            dict(bars=16, chords='verse', pad=0.55, pad_b=0.45, arp=0.45, arp_b=0.5, drums='main',
                 bass='roll', crash=True, fill='snare', lead=['A', 'A', 'A orn', 'A sync']),
            dict(bars=8, chords='pre', pad=0.75, pad_b=0.5, pad_to=0.9, arp=0.55, arp_b=0.6, drums='pre',
                 bass='pulse', riser=4, fill='roll', lead=['A frag +7', 'A frag +7 orn']),
            dict(bars=16, chords='chorus', pad=0.85, pad_b=0.95, arp=0.5, arp_b=0.8, drums='chorus',
                 bass='roll', crash=True, fill='toms', lead=['B', 'B orn', 'B', 'B orn sync']),
            dict(bars=8, chords='break', pad=0.9, pad_b=0.25, pad_to=0.8, arp=0.8, arp_b=0.35,
                 drums=[(4, 'half')], bass='long', fill='snare', lead=['A aug'], lead_level=0.75),
            dict(bars=4, chords='build', pad=0.9, pad_b=0.8, pad_to=1.0, arp=0.6, arp_b=0.7,
                 drums=[(0, 'build1'), (2, 'build2'), (3, 'build3')], drum_ramp=(0.45, 1.0),
                 bass='pulse', riser=4),
            dict(bars=16, chords='chorus', transpose=2, pad=0.9, pad_b=1.0, arp=0.55, arp_b=0.9,
                 drums='chorus', bass='roll', crash=True, fill='snare',
                 lead=['B harm', 'B orn harm', 'B sync harm', 'B orn sync harm']),
            dict(bars=8, chords='outro', transpose=2, pad=0.8, pad_b=0.7, pad_to=0.35, arp=0.5,
                 arp_b=0.6, drums=[(0, 'main'), (4, 'kick'), (6, None)], bass=[(0, 'roll'), (6, 'long')],
                 end=True, lead=['A frag', 'rest 2', 'Z']),
        ],
        'sound': {
            'pad': dict(parts=[('saw', -12, 1.0), ('saw', 12, 1.0), ('square', -1200, 0.4)],
                        cutoff=(600, 3800), env=('adsr', 0.06, 0.3, 0.85, 0.35)),
            'bass': dict(parts=[('saw', 0, 1.0, 480, ('adsr', 0.002, 0.06, 0.7, 0.02)),
                                ('saw', 0, 0.6, 2600, ('exp', 0.03, 0.02))], gate=0.75),
            'arp': dict(parts=[('saw', 0, 0.7, 'b', ('exp', 0.07, 0.03)),
                               ('square', 8, 0.4, 'b', ('exp', 0.05, 0.03))], cutoff=(900, 5000), gate=1.0,
                        octave=12),
            'lead': dict(table=[('saw', 1, 1.1)], detune=20, cutoff=3400,
                         env=('adsr', 0.004, 0.12, 0.8, 0.06), vibrato=(6.0, 14, 0.2), glide=0.025),
        },
        'kit': dict(kick=(200, 52, 0.028, 0.15, 0.35), snare=(200, 0.05, 0.11, 0.0), clap=0.09, hat=0.022,
                    open=0.12, toms=(200, 160, 120)),
        'mix': dict(drums=0.55, bass=0.4, pad=0.055, arp=0.32, lead=0.34, fx=0.17, duck=0.5, master=0.55,
                    echo=('lead', 0.75, 0.25, 0.22), arp_echo=(0.5, 0.3, 0.3),
                    sends=dict(pad=0.3, arp=0.35, lead=0.25, snare=0.3), reverb=0.4),
    },

    # F major, slow and swung, late on the quay: electric-piano chords, a round bass, brushes,
    # rim and shaker in half time, a breathy lead with a wide vibrato, a bell like a distant
    # light, and the sea at both ends.
    'MusicHarbourLights': {
        'seed': 41, 'bpm': 78, 'tonic': 'F', 'mode': 'major', 'lead_tonic': 65, 'swing': 0.28,
        'pad_range': (53, 72), 'bass_low': 29,
        'progressions': {
            'verse': ['Fmaj7', 'Am7', 'Dm7', 'Bbmaj7'],
            'chorus': ['Bbmaj7', 'C', 'Am7 Dm7', 'Gm7 C7'],
            'bridge': ['Dm7', 'Am7', 'Bbmaj7', 'C', 'Dm7', 'Am7', 'Bbmaj7', 'Csus4 C'],
            'outro': ['Fmaj7', 'Am7', 'Dm7', 'Bbmaj7', 'Gm7', 'C7', 'Fmaj7', 'Fmaj7'],
        },
        'motifs': {
            'A': '2/4 4/4 6/6 5/2  4/12 r/4  5/4 7/4 9/6 7/2  5/8 2/4 r/4',
            'B': '7/4 9/4 10/8  8/6 7/2 6/8  6/4 4/4 5/4 7/4  8/8 6/4 4/4',
            'Z': '6/4 4/4 2/8  0/16',
        },
        'bass_patterns': {'soft': 'r-------f-----a-', 'walk': 'r---t---f---a---', 'long': 'r---------------'},
        'arp_pattern': '4.........2.....',
        'stab_pattern': 'x.......x..x....',
        'grooves': {
            'brush': {'t': '........x.......', 'z': 'x.gxx.gxx.gxx.gx'},
            'main': {'k': 'X.........x.....', 's': '........X.......', 'h': 'x.x.x.x.x.x.x.x.',
                     'z': 'g.g.g.g.g.g.g.g.'},
            'chorus': {'k': 'X.........x..g..', 's': '........X.......', 'r': 'x.x.x.x.x.x.x.x.',
                       'z': 'g.g.g.g.g.g.g.g.'},
        },
        'form': [
            dict(bars=8, chords='verse', stab=0.6, stab_b=0.3, arp=0.6, drums=[(4, 'brush')],
                 bass=[(4, 'soft')], sea=True, fill='snare'),
            dict(bars=16, chords='verse', stab=0.8, stab_b=0.5, arp=0.35, drums='main', bass='soft',
                 fill='toms', lead=['A', 'A orn', 'A sync', 'A orn sync']),
            dict(bars=8, chords='chorus', pad=0.55, pad_b=0.5, stab=0.7, stab_b=0.6, drums='chorus',
                 bass='walk', crash=True, fill='snare', lead=['B', 'B orn']),
            dict(bars=8, chords='bridge', pad=0.8, pad_b=0.3, pad_to=0.7, stab=0.5, stab_b=0.4, arp=0.7,
                 drums='brush', bass='long', fill='snare', lead=['A aug'], lead_level=0.8),
            dict(bars=8, chords='chorus', pad=0.7, pad_b=0.7, stab=0.75, stab_b=0.7, drums='chorus',
                 bass='walk', crash=True, fill='toms', lead=['B harm', 'B orn harm']),
            dict(bars=8, chords='outro', pad=0.5, pad_b=0.4, pad_to=0.2, stab=0.7, stab_b=0.5, arp=0.5,
                 drums=[(0, 'brush'), (4, None)], bass=[(0, 'soft'), (6, 'long')], sea=True, end=True,
                 lead=['A frag', 'rest 2', 'Z']),
        ],
        'sound': {
            'pad': dict(parts=[('saw', -5, 0.6), ('triangle', 5, 1.0), ('triangle', 1195, 0.3)],
                        cutoff=(450, 1800), env=('adsr', 0.9, 0.6, 0.85, 1.3)),
            'bass': dict(parts=[('triangle', 0, 1.0, 700, ('adsr', 0.012, 0.3, 0.8, 0.08)),
                                ('sine', 0, 0.6, None, ('adsr', 0.012, 0.3, 0.8, 0.08))], gate=0.9),
            'stab': dict(parts=[('sine', 0, 1.0, None, ('exp', 1.1, 0.2)),
                                ('sine', 1200, 0.35, None, ('exp', 0.35, 0.15)),
                                ('sine', 1902, 0.12, None, ('exp', 0.12, 0.1)),
                                ('triangle', 0, 0.25, 'b', ('exp', 0.5, 0.2))], cutoff=(900, 2400),
                         gate=0.95, octave=0),
            'arp': dict(parts=[('sine', 0, 1.0, None, ('exp', 1.4, 0.3)),
                               ('sine', 1757, 0.4, None, ('exp', 0.4, 0.2)),
                               ('sine', 2920, 0.2, None, ('exp', 0.15, 0.1))], cutoff=(0, 0), gate=6.0,
                        octave=24),
            'lead': dict(table=[('triangle', 1, 0.9), ('sine', 2, 0.2)], cutoff=1800,
                         env=('adsr', 0.07, 0.4, 0.8, 0.32), vibrato=(4.8, 22, 0.32), glide=0.06),
        },
        'kit': dict(kick=(110, 48, 0.04, 0.26, 0.0), snare=(180, 0.03, 0.16, 0.0), hat=0.03, open=0.15,
                    toms=(150, 120, 92), brushed=True),
        'mix': dict(drums=0.5, bass=0.32, pad=0.09, arp=0.28, stab=0.19, lead=0.3, fx=0.12, duck=0.0, master=0.5,
                    echo=('lead', 1.0, 0.3, 0.3), arp_echo=(1.5, 0.45, 0.5),
                    sends=dict(pad=0.4, arp=0.6, lead=0.45, snare=0.4), reverb=0.48),
    },
}

# ============================================================================================
# [Theory]
# ============================================================================================

PITCH_CLASS = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}
MODES = {
    'major': (0, 2, 4, 5, 7, 9, 11),
    'minor': (0, 2, 3, 5, 7, 8, 10),
    'dorian': (0, 2, 3, 5, 7, 9, 10),
}
QUALITIES = {
    '': (0, 4, 7), 'm': (0, 3, 7), '7': (0, 4, 7, 10), 'm7': (0, 3, 7, 10), 'maj7': (0, 4, 7, 11),
    'sus4': (0, 5, 7), 'sus2': (0, 2, 7), 'm7b5': (0, 3, 6, 10), 'dim': (0, 3, 6),
}


def pitch_class(name):
    pc = PITCH_CLASS[name[0]]
    for ch in name[1:]:
        pc += {'#': 1, 'b': -1}[ch]
    return pc % 12


class Chord:
    def __init__(self, symbol, transpose=0):
        head, _, bass = symbol.partition('/')
        n = 2 if len(head) > 1 and head[1] in '#b' else 1
        self.symbol = symbol
        self.root = (pitch_class(head[:n]) + transpose) % 12
        self.intervals = QUALITIES[head[n:]]
        self.tones = [(self.root + i) % 12 for i in self.intervals]
        self.bass = (pitch_class(bass) + transpose) % 12 if bass else self.root

    def third(self):
        return self.tones[1]

    def fifth(self):
        return (self.root + 7) % 12 if 7 in self.intervals else self.tones[-1]


def place(pc, low):
    """The pitch of class pc in the octave from low up."""
    return low + (pc - low) % 12


def voicing(chord, low, high, previous):
    """Four voices within low..high (a triad doubles its lowest note an octave up), moving as
    little as possible from the previous voicing."""
    tones = list(chord.tones)
    best = None
    for inversion in range(len(tones)):
        order = tones[inversion:] + tones[:inversion]
        start = place(order[0], low)
        notes = [start]
        for pc in order[1:]:
            notes.append(notes[-1] + 1 + (pc - notes[-1] - 1) % 12)
        if len(notes) == 3:
            notes.append(notes[0] + 12)
        if notes[-1] > high:
            continue
        if previous:
            score = sum(abs(a - b) for a, b in zip(notes, previous))
        else:
            score = abs(sum(notes) / len(notes) - (low + high) / 2)
        if best is None or score < best[0]:
            best = (score, notes)
    assert best, 'no voicing of %s within %d..%d' % (chord.symbol, low, high)
    return best[1]


def degree_pitch(degree, tonic, mode):
    scale = MODES[mode]
    return tonic + 12 * (degree // 7) + scale[degree % 7]


def fit_to_chord(pitch, onset, length, chord):
    """A melody note sounding against a chord: a long or strong note that rubs (a semitone
    from a chord tone, or on beat one or three without being a chord tone or the ninth)
    moves to the nearest chord tone, the lower on a tie."""
    pc = pitch % 12
    if pc in chord.tones:
        return pitch
    near = [d for d in (-1, 1) if (pc + d) % 12 in chord.tones]
    strong = onset % 8 == 0 and length >= 3
    if near and length >= 4:
        return pitch + near[0]
    if strong and pc != (chord.root + 2) % 12:
        for d in (-1, 1, -2, 2, -3, 3):
            if (pc + d) % 12 in chord.tones:
                return pitch + d
    return pitch


# ============================================================================================
# [Synthesis]
# ============================================================================================

TAU = 2.0 * math.pi


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def zeros(n, code=BUS):
    return array(code, bytes(array(code).itemsize * n))


def seconds(s, rate=RATE):
    return max(1, int(round(s * rate)))


def mix(buf, at, src, gain=1.0):
    """Adds src * gain into buf from sample at; what falls outside buf is dropped."""
    if at < 0:
        src, at = src[-at:], 0
    end = min(len(buf), at + len(src))
    if end <= at:
        return
    if end - at < len(src):
        src = src[:end - at]
    if gain == 1.0:
        buf[at:end] = array(BUS, map(add, buf[at:end], src))
    else:
        buf[at:end] = array(BUS, map(add, buf[at:end], map(mul, src, repeat(gain))))


def scaled(src, gain):
    return array(BUS, map(mul, src, repeat(gain)))


def partials(wave, freq, cutoff, rate=RATE):
    """(harmonic, amplitude) of a band-limited waveform through a gentle two-pole low-pass,
    down to about -60 dB, which is below what the codec keeps."""
    out = []
    for h in range(1, min(48, int(NYQUIST_USE * rate / RATE / freq)) + 1):
        if wave == 'saw':
            a = 1.0 / h
        elif wave == 'square':
            a = 1.0 / h if h % 2 else 0.0
        elif wave == 'triangle':
            a = (1.0 if (h // 2) % 2 == 0 else -1.0) / (h * h) if h % 2 else 0.0
        else:  # sine
            a = 1.0 if h == 1 else 0.0
        if a and cutoff:
            a /= math.sqrt(1.0 + (h * freq / cutoff) ** 4)
        if abs(a) > 1e-3:
            out.append((h, a))
    return tuple(out)


def harmonic_sum(n, cycles, harmonics):
    """n samples of sum(a * sin(2 pi h cycles i / n)) over (h, a) in harmonics."""
    table = sine_table(n)
    acc = None
    for h, a in harmonics:
        step = h * cycles
        wave_h = map(mul, map(table.__getitem__, map(mod, range(0, step * n, step), repeat(n))), repeat(a))
        acc = wave_h if acc is None else map(add, acc, wave_h)
    return array(BUS, acc) if acc is not None else zeros(n)


_SINES = {}
_PERIODS = {}


def sine_table(n):
    t = _SINES.get(n)
    if t is None:
        t = _SINES[n] = [math.sin(TAU * j / n) for j in range(n)]
    return t


def cycles_for(freq, rate=RATE):
    """(samples, cycles) of a stretch that holds a whole number of cycles of freq, chosen
    together so the pitch is within a cent."""
    best = None
    for n in range(700, 1500):
        k = round(freq * n / rate)
        err = abs(k * rate / (n * freq) - 1.0) if k else 1.0
        if best is None or err < best[0]:
            best = (err, n, k)
    return best[1], best[2]


def period(wave, freq, cutoff, rate=RATE):
    """A whole number of cycles of the waveform, tiled to make a steady tone."""
    key = (wave, round(freq, 5), cutoff, rate)
    chunk = _PERIODS.get(key)
    if chunk is None:
        n, k = cycles_for(freq, rate)
        chunk = _PERIODS[key] = harmonic_sum(n, k, partials(wave, freq, cutoff, rate))
    return chunk


def tiled(chunk, n):
    return (chunk * (n // len(chunk) + 1))[:n]


_ENVELOPES = {}


def envelope(spec, hold, rate=RATE):
    """The gain over a note held for hold samples, and its release after."""
    key = (spec, hold, rate)
    env = _ENVELOPES.get(key)
    if env is not None:
        return env
    if spec[0] == 'adsr':
        _, a, d, s, r = spec
        na, nd, nr = seconds(a, rate), seconds(d, rate), seconds(r, rate)
        body = [i / na for i in range(na)] + [1.0 - (1.0 - s) * i / nd for i in range(nd)]
        body = body[:hold] if hold <= len(body) else body + [s] * (hold - len(body))
    else:  # ('exp', time constant, release): struck, dying away while held
        _, tau, r = spec
        nr = seconds(r, rate)
        na = min(hold, seconds(0.002, rate))
        body = list(accumulate(chain([1.0], repeat(math.exp(-1.0 / (tau * rate)), hold - 1)), mul))
        body[:na] = [v * i / na for i, v in enumerate(body[:na])]
    level = body[-1] if body else 0.0
    env = _ENVELOPES[key] = array(BUS, body + [level * (1.0 - i / nr) for i in range(nr)])
    return env


class Instrument:
    """Layers of steady tones, each with its own envelope: pads, basses, plucks, pianos and
    bells are all made this way. A layer is (wave, cents, gain[, cutoff, envelope]); a cutoff
    of 'b' follows the brightness the part is played with. An instrument whose sound stays
    below a quarter of the sample rate (the pads) plays at half the rate."""

    def __init__(self, name, parts, env=None, cutoff=(0, 0), gate=1.0, octave=0, rate=RATE):
        self.name = name
        self.rate = rate
        self.layers = []
        for p in parts:
            wave, cents, gain = p[:3]
            layer_cut = p[3] if len(p) > 3 else 'b'
            layer_env = p[4] if len(p) > 4 else env
            self.layers.append((wave, cents, gain, layer_cut, layer_env))
        self.cutoff = cutoff
        self.gate = gate
        self.octave = octave
        self.cache = {}

    def brightness_cutoff(self, b):
        lo, hi = self.cutoff
        return int(round(lo + (hi - lo) * b, -1)) if hi else None

    def note(self, pitches, hold, brightness=0.5):
        """pitches (a tuple) sounding together for hold samples."""
        key = (pitches, hold, brightness)
        out = self.cache.get(key)
        if out is not None:
            return out
        envs = [envelope(layer[4], hold, self.rate) for layer in self.layers]
        n = max(len(e) for e in envs)
        acc = None
        for (wave, cents, gain, layer_cut, _), env in zip(self.layers, envs):
            cut = self.brightness_cutoff(brightness) if layer_cut == 'b' else layer_cut
            tone = None
            for p in pitches:
                t = tiled(period(wave, hz(p) * 2.0 ** (cents / 1200.0), cut, self.rate), len(env))
                tone = t if tone is None else map(add, tone, t)
            layer = map(mul, tone, map(mul, env, repeat(gain)))
            if len(env) < n:
                layer = chain(layer, repeat(0.0, n - len(env)))
            acc = layer if acc is None else map(add, acc, layer)
        out = self.cache[key] = array(BUS, acc)
        return out


_TABLES = {}


class Lead:
    """The melody voice: one band-limited table of its mixed waveforms, read at a varying
    speed so that a note can slide in from the one before and a held note gains vibrato; a
    detuned voice reads the same table a little apart."""

    SIZE = 2048

    def __init__(self, table, cutoff, env, vibrato, glide, detune=0):
        self.table = table  # (wave, multiple of the note's frequency, gain)
        self.base = min(m for _, m, _ in table)
        self.cutoff = cutoff
        self.env = env
        self.detune = detune
        rate, cents, delay = vibrato
        depth = 2.0 ** (cents / 1200.0) - 1.0
        n = seconds(8.0)
        self.vibrato = [1.0 + depth * min(1.0, max(0.0, (i / RATE - delay) / 0.35)) * math.sin(TAU * rate * i / RATE)
                        for i in range(n)]
        self.glide = seconds(glide)
        self.steady = seconds(delay)
        self.cache = {}

    def harmonics(self, freq):
        key = round(12 * math.log2(freq))  # one set a semitone
        found = _TABLES.get((id(self), key))
        if found is None:
            mixed = {}
            for wave, multiple, gain in self.table:
                ratio = int(round(multiple / self.base))
                for h, a in partials(wave, freq * multiple * 1.12, self.cutoff):
                    mixed[h * ratio] = mixed.get(h * ratio, 0.0) + a * gain
            harmonics = sorted(mixed.items())
            found = _TABLES[(id(self), key)] = (harmonics, list(harmonic_sum(self.SIZE, 1, harmonics)))
        return found

    def reads(self, f):
        if not self.detune:
            return [(f, 1.0)]
        return [(f * 2.0 ** (-self.detune / 2400.0), 0.5), (f * 2.0 ** (self.detune / 2400.0), 0.5)]

    def note(self, pitch, hold, slide_from=None):
        env = envelope(self.env, hold)
        n = len(env)
        f = hz(pitch) * self.base
        harmonics, table = self.harmonics(f)
        if (slide_from is None or slide_from == pitch) and n <= self.steady:
            # Over before the vibrato sets in: a tiled period sounds the same and is reused.
            key = (pitch, hold)
            out = self.cache.get(key)
            if out is None:
                acc = None
                for freq, gain in self.reads(f):
                    chunk = _PERIODS.get(('lead', id(self), freq))
                    if chunk is None:
                        chunk = _PERIODS[('lead', id(self), freq)] = harmonic_sum(*cycles_for(freq), harmonics)
                    tone = map(mul, tiled(chunk, n), repeat(gain))
                    acc = tone if acc is None else map(add, acc, tone)
                out = self.cache[key] = array(BUS, map(mul, acc, env))
            return out
        speed = self.vibrato[:n] if n <= len(self.vibrato) else self.vibrato + [1.0] * (n - len(self.vibrato))
        if slide_from is not None and slide_from != pitch:
            g = min(self.glide, n)
            start = 2.0 ** ((slide_from - pitch) / 12.0)
            speed = [v * start ** ((1.0 - i / g) ** 2) for i, v in enumerate(speed[:g])] + speed[g:]
        size = self.SIZE
        acc = None
        for freq, gain in self.reads(f):
            phase = accumulate(map(mul, speed, repeat(freq * size / RATE)))
            tone = map(table.__getitem__, map(mod, map(int, phase), repeat(size)))
            tone = map(mul, tone, repeat(gain)) if gain != 1.0 else tone
            acc = tone if acc is None else map(add, acc, tone)
        return array(BUS, map(mul, acc, env))


# ============================================================================================
# [Drums]
# ============================================================================================

def noise(n, rng):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


def one_pole(samples, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = []
    put = out.append
    for s in samples:
        y += a * (s - y)
        put(y)
    return out


def high_pass(samples, cutoff):
    return list(map(lambda s, l: s - l, samples, one_pole(samples, cutoff)))


def band_pass(samples, centre, q):
    w = TAU * centre / RATE
    alpha = math.sin(w) / (2.0 * q)
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in samples:
        y = (alpha * x - alpha * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def decaying(samples, tau, hold=0.0):
    h = int(hold * RATE)
    return [s * (1.0 if i < h else math.exp(-(i - h) / (tau * RATE))) for i, s in enumerate(samples)]


def drum_kick(p, rng):
    f0, f1, pitch_tau, amp_tau, click = p
    n = seconds(amp_tau * 4.5)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += (f1 + (f0 - f1) * math.exp(-t / pitch_tau)) / RATE
        out.append(math.tanh(1.6 * math.sin(TAU * phase)) * math.exp(-t / amp_tau))
    if click:
        tick = decaying(high_pass(noise(seconds(0.01), rng), 1500.0), 0.002)
        out[:len(tick)] = [a + click * b for a, b in zip(out, tick)]
    return out


def drum_snare(p, rng, brushed=False):
    tone, tone_tau, noise_tau, gate = p
    n = seconds(max(noise_tau * 5, gate + 0.06))
    body = [(math.sin(TAU * tone * i / RATE) + 0.5 * math.sin(TAU * tone * 1.6 * i / RATE))
            * math.exp(-i / (tone_tau * RATE)) for i in range(n)]
    rattle = high_pass(noise(n, rng), 1800.0 if not brushed else 900.0)
    if brushed:
        rattle = one_pole(rattle, 4000.0)
    if gate:  # the gated room: a burst of steady noise cut short
        rattle = [s * (0.55 if i < gate * RATE else 0.55 * math.exp(-(i - gate * RATE) / (0.012 * RATE)))
                  * (1.0 if i > 0.004 * RATE else i / (0.004 * RATE)) for i, s in enumerate(rattle)]
        rattle = [a + b for a, b in zip(rattle, decaying(high_pass(noise(n, rng), 1500.0), noise_tau))]
    else:
        rattle = decaying(rattle, noise_tau)
    gain = 0.25 if brushed else 0.6
    return [gain * a + b for a, b in zip(body, rattle)]


def drum_clap(tau, rng):
    n = seconds(0.03 + tau * 5)
    src = band_pass(noise(n, rng), 1300.0, 1.2)
    out = []
    for i, s in enumerate(src):
        t = i / RATE
        bursts = sum(math.exp(-(t - b) / 0.004) for b in (0.0, 0.01, 0.021) if t >= b)
        tail = math.exp(-(t - 0.021) / tau) if t > 0.021 else 0.0
        out.append(s * (bursts + tail) * 2.2)
    return out


def drum_hat(tau, rng, length):
    n = seconds(length)
    src = high_pass(high_pass(noise(n, rng), 5000.0), 5000.0)
    return [s * math.exp(-i / (tau * RATE)) * 1.6 for i, s in enumerate(src)]


def drum_metal(rng, tau, length, brightness):
    """Cymbals: six square waves at clashing pitches over noise, through a high-pass."""
    n = seconds(length)
    metal = None
    for f in (205.3, 304.4, 369.6, 522.7, 540.0, 800.0):
        sq = tiled(period('square', f * brightness, None), n)
        metal = sq if metal is None else map(add, metal, sq)
    mixed = high_pass(list(map(add, map(mul, noise(n, rng), repeat(0.6)), map(mul, metal, repeat(0.08)))), 3000.0)
    return [s * math.exp(-i / (tau * RATE)) * min(1.0, i / (0.002 * RATE) + 0.01) for i, s in enumerate(mixed)]


def drum_tom(freq, rng):
    n = seconds(0.45)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += freq * (1.0 + 0.6 * math.exp(-t / 0.05)) / RATE
        out.append(math.sin(TAU * phase) * math.exp(-t / 0.16))
    hit = decaying(high_pass(noise(seconds(0.02), rng), 1200.0), 0.004)
    out[:len(hit)] = [a + 0.3 * b for a, b in zip(out, hit)]
    return out


def drum_rim(rng):
    n = seconds(0.06)
    src = band_pass(noise(n, rng), 1700.0, 4.0)
    tone = [math.sin(TAU * 820.0 * i / RATE) for i in range(n)]
    return [(a * 3.0 + b * 0.6) * math.exp(-i / (0.008 * RATE)) for i, (a, b) in enumerate(zip(src, tone))]


def drum_shaker(rng):
    n = seconds(0.12)
    src = band_pass(high_pass(noise(n, rng), 4000.0), 6000.0, 1.0)
    return [s * math.sin(math.pi * min(1.0, i / n)) ** 2 * 2.0 for i, s in enumerate(src)]


# Each drum's peak, before its velocity.
KIT_LEVELS = {'k': 1.0, 's': 0.75, 'c': 0.6, 'h': 0.26, 'o': 0.24, 'C': 0.34, 'r': 0.2, 't': 0.4, 'z': 0.2,
              '1': 0.7, '2': 0.7, '3': 0.75}


def make_kit(spec, rng):
    brushed = spec.get('brushed', False)
    kit = {
        'k': drum_kick(spec['kick'], rng),
        's': drum_snare(spec['snare'], rng, brushed),
        'h': drum_hat(spec['hat'], rng, spec['hat'] * 5),
        'o': drum_hat(spec['open'], rng, spec['open'] * 5),
        'C': drum_metal(rng, 0.55, 2.2, 1.6),
        'r': [s * 0.5 for s in drum_metal(rng, 0.3, 0.9, 2.4)],
        't': drum_rim(rng),
        'z': drum_shaker(rng),
        'c': drum_clap(spec.get('clap', 0.1), rng),
    }
    for key, freq in zip('123', spec['toms']):
        kit[key] = drum_tom(freq, rng)
    out = {}
    for k, hit in kit.items():
        peak = max(abs(v) for v in hit)
        # Cut, with a short fade, where the hit has died away to -40 dB: under the rest of
        # the mix it is gone by then, and a shorter sample costs less to mix.
        end = len(hit)
        while end > 1 and abs(hit[end - 1]) < 0.01 * peak:
            end -= 1
        fade = min(end, seconds(0.005))
        gain = KIT_LEVELS[k] / peak
        out[k] = array(BUS, (v * gain * min(1.0, (end - i) / fade) for i, v in enumerate(hit[:end])))
    return out


def riser(n, rng):
    """Noise opening up and swelling over n samples, cut at its top."""
    src = noise(n, rng)
    out, y, a = [], 0.0, 0.0
    for i, s in enumerate(src):
        if i % 32 == 0:
            x = i / n
            a = 1.0 - math.exp(-TAU * (300.0 + 6000.0 * x * x) / RATE)
            gain = x * x * 1.8
        y += a * (s - y)
        out.append(y * gain)
    return array(BUS, out)


def sea(n, rng):
    """Waves on the quay: low noise swelling and ebbing three times, faded in and out."""
    src = one_pole(noise(n, rng), 700.0)
    cycle = n // 3 + 1
    swell = array(BUS, (2.5 * (0.25 + 0.75 * math.sin(math.pi * i / cycle) ** 2) for i in range(cycle)))
    out = array(BUS, map(mul, src, tiled(swell, n)))
    edge = min(n // 2, seconds(1.5))
    out[:edge] = array(BUS, (v * i / edge for i, v in enumerate(out[:edge])))
    out[n - edge:] = array(BUS, (v * (edge - i) / edge for i, v in enumerate(out[n - edge:])))
    return out


# ============================================================================================
# [Effects]
# ============================================================================================

def delay_tail(x, d, feedback):
    """What a feedback delay adds to x: its repeats every d samples, each feedback times the
    one before. A block of d samples depends only on the block before, so the recursion runs
    a block at a time."""
    n = len(x)
    out = zeros(n)
    for s in range(d, n, d):
        e = min(n, s + d)
        out[s:e] = array(BUS, map(mul, map(add, x[s - d:e - d], out[s - d:e - d]), repeat(feedback)))
    return out


def comb(x, d, g):
    y = array(BUS, x)
    n = len(x)
    for s in range(d, n, d):
        e = min(n, s + d)
        y[s:e] = array(BUS, map(add, x[s:e], map(mul, y[s - d:e - d], repeat(g))))
    return y


def all_pass(x, d, g):
    n = len(x)
    y = scaled(x, -g)
    for s in range(d, n, d):
        e = min(n, s + d)
        y[s:e] = array(BUS, map(add, y[s:e], map(add, x[s - d:e - d], map(mul, y[s - d:e - d], repeat(g)))))
    return y


def halved(x):
    """Pairs of samples summed: the signal at half the rate, for the reverb."""
    return map(add, x[0::2], chain(x[1::2], [0.0]))


def doubled(x, n):
    """Back to the full rate, each new sample between two old ones; causal, so the opening
    of a track stays the same however much of it is made."""
    out = zeros(n)
    m = (n + 1) // 2
    out[0::2] = array(BUS, map(mul, map(add, chain([0.0], x[:m - 1]), x[:m]), repeat(0.5)))
    out[1::2] = x[:n // 2]
    return out


def reverb(x):
    """A small hall at half the sample rate (the tail is dark anyway): four combs in
    parallel, two all-passes in series."""
    combs = [comb(x, d, g) for d, g in ((279, 0.83), (309, 0.82), (342, 0.81), (372, 0.8))]
    wet = array(BUS, map(mul, map(add, map(add, combs[0], combs[1]), map(add, combs[2], combs[3])), repeat(0.25)))
    return all_pass(all_pass(wet, 89, 0.6), 31, 0.6)


def duck_curve(n, kicks, depth):
    """The pads' and arpeggios' gain, dipping under each kick and coming back within a beat."""
    curve = array(BUS, [1.0]) * n
    if not depth:
        return curve
    shape = array(BUS, (1.0 - depth * min(1.0, i / seconds(0.004)) * math.exp(-i / (0.09 * RATE))
                        for i in range(seconds(0.35))))
    for at in kicks:
        if at < n:
            e = min(n, at + len(shape))
            curve[at:e] = shape[:e - at]
    return curve


# ============================================================================================
# [Composition]
# ============================================================================================

class Motif:
    """A phrase: (onset, length, degree or None) in sixteenths from its start."""

    def __init__(self, notes, steps):
        self.notes = notes
        self.steps = steps

    @staticmethod
    def parse(text):
        notes, at = [], 0
        for token in text.split():
            degree, length = token.split('/')
            notes.append((at, int(length), None if degree == 'r' else int(degree)))
            at += int(length)
        assert at % 16 == 0, 'a motif fills whole bars: ' + text
        return Motif(notes, at)

    def shifted(self, steps):
        return Motif([(o, l, None if d is None else d + steps) for o, l, d in self.notes], self.steps)

    def augmented(self):
        return Motif([(o * 2, l * 2, d) for o, l, d in self.notes], self.steps * 2)

    def fragment(self):
        return Motif([(o, min(l, 16 - o % 32), d) for o, l, d in self.notes if o % 32 < 16], self.steps)

    def ornamented(self, rng):
        """Passing notes into leaps, and a turn on some long notes."""
        out = []
        notes = self.notes
        for i, note in enumerate(notes):
            o, length, d = note
            nxt = next((n for n in notes[i + 1:] if n[2] is not None), None)
            if d is not None and nxt and length >= 4 and abs(nxt[2] - d) >= 2 and rng.random() < 0.6:
                step = 1 if nxt[2] > d else -1
                out.append((o, length - 2, d))
                out.append((o + length - 2, 2, nxt[2] - step))
            elif d is not None and length >= 8 and rng.random() < 0.4:
                out += [(o, length - 4, d), (o + length - 4, 2, d + 1), (o + length - 2, 2, d)]
            else:
                out.append(note)
        return Motif(out, self.steps)

    def syncopated(self, rng):
        """Some notes on the beat come a sixteenth early, pushing the line forward."""
        out = list(self.notes)
        for i in range(1, len(out)):
            o, length, d = out[i]
            po, pl, pd = out[i - 1]
            if d is not None and o % 4 == 0 and o > 0 and po + pl == o and pl >= 3 and rng.random() < 0.5:
                out[i - 1] = (po, pl - 1, pd)
                out[i] = (o - 1, length + 1, d)
        return Motif(out, self.steps)


class Song:
    """A score laid out in time: every part's events, in samples."""

    def __init__(self, clip, score, length):
        self.clip = clip
        self.score = copy.deepcopy(score)  # the sections learn where they start
        self.length = length
        self.total = seconds(length)
        self.bars = sum(s['bars'] for s in score['form'])
        self.bpm = self.bars * 4 * 60.0 / (length - RING)
        if abs(self.bpm / score['bpm'] - 1.0) > 0.06:
            raise SystemExit('make-music: %s: %d s does not fit its %d bars at about %d bpm (that would be '
                             '%.1f bpm); change the form or the length' % (clip, length, self.bars, score['bpm'],
                                                                          self.bpm))
        self.step = RATE * 15.0 / self.bpm  # samples a sixteenth
        self.rng = random.Random(score['seed'])
        self.pad, self.bass, self.arp, self.stab, self.lead = [], [], [], [], []
        self.drums, self.kicks, self.fx = [], [], []
        self.compose()

    def at(self, step):
        """The sample a sixteenth starts on, swung."""
        swing = self.score['swing'] * self.step if step % 2 else 0.0
        return int(round(step * self.step + swing))

    def span(self, steps):
        return int(round(steps * self.step))

    def compose(self):
        score = self.score
        form = score['form']
        chords = []  # (first step, steps, Chord) over the whole song
        bar = 0
        for section in form:
            section['start'] = bar
            prog = score['progressions'][section['chords']]
            for b in range(section['bars']):
                tokens = prog[b % len(prog)].split()
                for k, symbol in enumerate(tokens):
                    chords.append(((bar + b) * 16 + k * 16 // len(tokens), 16 // len(tokens),
                                   Chord(symbol, section.get('transpose', 0)), section))
            bar += section['bars']
        self.chords = chords
        self.by_step = [(chord, section) for first, steps, chord, section in chords for _ in range(steps)]
        self.compose_harmony()
        for i, section in enumerate(form):
            nxt = form[i + 1] if i + 1 < len(form) else None
            self.compose_drums(section, nxt)
            self.compose_bass(section)
            self.compose_lead(section)
            if section.get('riser'):
                n = section['riser'] * 16
                start = (section['start'] + section['bars']) * 16 - n
                self.fx.append((self.at(start), 'riser', self.span(n), 1.0))
            if section.get('sea'):
                self.fx.append((self.at(section['start'] * 16), 'sea', self.span(section['bars'] * 16), 1.0))

    def chord_at(self, step):
        return self.by_step[min(step, len(self.by_step) - 1)][0]

    def scale_at(self, step):
        section = self.by_step[min(step, len(self.by_step) - 1)][1]
        tonic = (pitch_class(self.score['tonic']) + section.get('transpose', 0)) % 12
        return {(tonic + i) % 12 for i in MODES[section.get('mode', self.score['mode'])]}

    def setting(self, section, key, bar):
        """A part's setting at a bar of its section: a plain value, or [(from bar, value), ...]."""
        value = section.get(key)
        if isinstance(value, list):
            current = None
            for first, v in value:
                if bar >= first:
                    current = v
            return current
        return value

    # ---- Pads, arpeggios, stabs ------------------------------------------------------------
    def compose_harmony(self):
        score = self.score
        low, high = score['pad_range']
        previous = None
        last = self.chords[-1]
        for first, steps, chord, section in self.chords:
            notes = voicing(chord, low, high, previous)
            previous = notes
            bar_in = first // 16 - section['start']
            progress = bar_in / max(1, section['bars'] - 1)
            ending = section.get('end') and (first, steps) == (last[0], last[1])
            hold = self.span(steps) + (seconds(RING * 0.6) if ending else 0)
            if section.get('pad'):
                b = section.get('pad_b', 0.5)
                b += (section.get('pad_to', b) - b) * progress
                self.pad.append((self.at(first), tuple(notes), hold, round(b, 1), section['pad']))
            if section.get('arp') and not ending:
                pattern = score['arp_pattern']
                tones = sorted(set(notes))
                for s in range(steps):
                    ch = pattern[(first + s) % len(pattern)]
                    if ch == '.':
                        continue
                    k = int(ch)
                    pitch = tones[k % len(tones)] + 12 * (k // len(tones))
                    vel = section['arp'] * (1.0 if (first + s) % 4 == 0 else 0.8) * self.rng.uniform(0.9, 1.0)
                    self.arp.append((self.at(first + s), pitch, self.span(1), section.get('arp_b', 0.5), vel))
            if section.get('stab'):
                pattern = score['stab_pattern']
                hits = [s for s in range(steps) if pattern[(first + s) % len(pattern)] == 'x']
                for j, s in enumerate(hits):
                    if ending and s > 0:
                        break
                    until = hits[j + 1] if j + 1 < len(hits) else steps
                    hold = self.span(until - s) if not ending else self.span(steps) + seconds(RING * 0.6)
                    vel = section['stab'] * self.rng.uniform(0.85, 1.0)
                    self.stab.append((self.at(first + s), tuple(notes), hold, section.get('stab_b', 0.5), vel))

    # ---- Drums ----------------------------------------------------------------------------
    FILLS = {
        'snare': (12, {'s': '............gxxX'}),
        'toms': (8, {'1': '........xx......', '2': '..........xx....', '3': '............xx..',
                     's': '..............gX', 'k': '............X...'}),
        'roll': (0, {'s': 'x...x...x.x.xxxx', 'k': 'X.......X.......'}),
        'break': (12, {}),
    }
    VELOCITY = {'X': 1.0, 'x': 0.72, 'g': 0.32}

    def compose_drums(self, section, nxt):
        grooves = self.score['grooves']
        rng = self.rng
        ramp = section.get('drum_ramp')
        last_bar = section['bars'] - 1
        for b in range(section['bars']):
            name = self.setting(section, 'drums', b)
            bar_step = (section['start'] + b) * 16
            ending = section.get('end') and b == last_bar
            if ending:
                self.hit(bar_step, 'C', 0.9)
                self.hit(bar_step, 'k', 1.0)
                continue
            if section.get('crash') and b == 0 and name:
                self.hit(bar_step, 'C', 0.85)
            if not name:
                continue
            pattern = dict(grooves[name])
            fill = section.get('fill') if b == last_bar and nxt else None
            if fill:
                start, parts = self.FILLS[fill]
                pattern = {k: v[:start] + '.' * (16 - start) for k, v in pattern.items()}
                for k, v in parts.items():
                    pattern[k] = pattern.get(k, '.' * 16)[:start] + v[start:]
            gain = 1.0
            if ramp:
                gain = ramp[0] + (ramp[1] - ramp[0]) * b / max(1, last_bar)
            for inst, steps in pattern.items():
                for s, ch in enumerate(steps):
                    if ch == '.':
                        continue
                    vel = self.VELOCITY[ch] * gain
                    if fill == 'roll' and inst == 's':
                        vel *= 0.4 + 0.6 * s / 15.0
                    if inst in 'hozr':
                        vel *= rng.uniform(0.85, 1.0)
                    self.hit(bar_step + s, inst, vel)

    def hit(self, step, inst, vel):
        at = self.at(step)
        self.drums.append((at, inst, vel))
        if inst == 'k':
            self.kicks.append(at)

    # ---- Bass -----------------------------------------------------------------------------
    def compose_bass(self, section):
        low = self.score['bass_low']
        patterns = self.score['bass_patterns']
        last_bar = section['bars'] - 1
        for b in range(section['bars']):
            name = self.setting(section, 'bass', b)
            if not name:
                continue
            bar_step = (section['start'] + b) * 16
            if section.get('end') and b == last_bar:
                chord = self.chord_at(bar_step)
                self.bass.append((self.at(bar_step), place(chord.bass, low), self.span(16) + seconds(RING * 0.5), 1.0))
                continue
            pattern = patterns[name]
            s = 0
            while s < 16:
                ch = pattern[s]
                length = 1
                while s + length < 16 and pattern[s + length] == '-':
                    length += 1
                if ch not in '.-':
                    chord = self.chord_at(bar_step + s)
                    if ch == 'r':
                        pitch = place(chord.bass, low)
                    elif ch == 'o':
                        pitch = place(chord.bass, low) + 12
                    elif ch == 'f':
                        pitch = place(chord.fifth(), low)
                    elif ch == 't':
                        pitch = place(chord.third(), low)
                    else:  # a step below where the next bar begins
                        target = place(self.chord_at(bar_step + 16).bass, low)
                        pitch = target - (2 if (target - 2) % 12 in self.scale_at(bar_step + 16) else 1)
                    vel = 1.0 if s == 0 else 0.85 if s % 4 == 0 else 0.72
                    self.bass.append((self.at(bar_step + s), pitch, self.span(length), vel))
                s += length

    # ---- Lead -----------------------------------------------------------------------------
    def compose_lead(self, section):
        plan = section.get('lead')
        if not plan:
            return
        motifs = {k: Motif.parse(v) for k, v in self.score['motifs'].items()}
        step = section['start'] * 16
        end = step + section['bars'] * 16
        mode = section.get('mode', self.score['mode'])
        tonic = self.score['lead_tonic'] + section.get('transpose', 0)
        level = section.get('lead_level', 1.0)
        for phrase in plan:
            words = phrase.split()
            if words[0] == 'rest':
                step += int(words[1]) * 16
                continue
            motif = motifs[words[0]]
            harmony = False
            for w in words[1:]:
                if w == 'orn':
                    motif = motif.ornamented(self.rng)
                elif w == 'sync':
                    motif = motif.syncopated(self.rng)
                elif w == 'aug':
                    motif = motif.augmented()
                elif w == 'frag':
                    motif = motif.fragment()
                elif w == 'harm':
                    harmony = True
                elif w[0] == '+':
                    motif = motif.shifted(int(w[1:]))
            voices = [(0, 1.0)] + ([(-2, 0.5)] if harmony else [])
            for shift, gain in voices:
                previous = None
                for onset, length, degree in motif.notes:
                    at = step + onset
                    if degree is None:
                        previous = None
                        continue
                    if at >= end:
                        break
                    length = min(length, end - at)
                    pitch = degree_pitch(degree + shift, tonic, mode)
                    pitch = fit_to_chord(pitch, at, length, self.chord_at(at))
                    accent = 1.0 if at % 4 == 0 else 0.88
                    vel = level * gain * accent * self.rng.uniform(0.92, 1.0)
                    # Some legato steps slide; a leap is always struck afresh.
                    glide = previous and previous[1] == at and abs(previous[0] - pitch) <= 4
                    slide = previous[0] if glide and self.rng.random() < 0.45 else None
                    hold = self.span(length) - seconds(0.02)
                    self.lead.append((self.at(at), pitch, hold, vel, slide))
                    previous = (pitch, at + length)
            step += motif.steps


# ============================================================================================
# [Render]
# ============================================================================================

def weighted(*terms):
    """The lazy sum of (signal, weight) terms, sample by sample."""
    acc = None
    for signal, w in terms:
        term = signal if w == 1.0 else map(mul, signal, repeat(w))
        acc = term if acc is None else map(add, acc, term)
    return acc


def level(name, x):
    """Peak, and loudness where the part plays: the RMS over the tenths of a second in which
    it is not silent."""
    peak = max(map(abs, x)) if len(x) else 0.0
    w = RATE // 10
    windows = [math.fsum(map(mul, x[i:i + w], x[i:i + w])) / w for i in range(0, len(x) - w + 1, w)]
    playing = [v for v in windows if v > 1e-6]
    rms = math.sqrt(sum(playing) / len(playing)) if playing else 0.0
    print('  %-8s peak %.3f  rms while playing %.4f (%d%% of the time)'
          % (name, peak, rms, 100 * len(playing) // max(1, len(windows))))


def render(clip, length, limit=None, levels=False):
    """The track as 16-bit samples; with limit, only its first limit samples, which are the
    same as the whole track's."""
    score = SCORES[clip]
    song = Song(clip, score, length)
    n = song.total if limit is None else min(limit, song.total)
    sound, gain = score['sound'], score['mix']
    sends = gain['sends']
    rng = random.Random(score['seed'] * 7919)
    kit = make_kit(score['kit'], rng)
    # Pads and stabs stay below a quarter of the rate: they play at half of it.
    instruments = {k: Instrument(k, rate=RATE // 2 if k in ('pad', 'stab') else RATE, **v)
                   for k, v in sound.items() if k != 'lead'}
    lead = Lead(**sound['lead'])

    # Buses, each part mixed in at its own level: dry (drums, bass, noises), the pads and
    # stabs that breathe with the kick, the arpeggio and the lead (each with an echo), and
    # the reverb's share of the drums.
    dry, arps, leads, room = (zeros(n) for _ in range(4))
    pads = zeros((n + 1) // 2)  # with the stabs, at half the rate
    for at, inst, vel in song.drums:
        if at < n:
            mix(dry, at, kit[inst], vel * gain['drums'])
            if inst in 'sc123':
                mix(room, at, kit[inst], vel * gain['drums'] * sends['snare'])
    bass = instruments['bass']
    for at, pitch, hold, vel in song.bass:
        if at < n:
            mix(dry, at, bass.note((pitch,), int(hold * bass.gate)), vel * gain['bass'])
    fx_rng = random.Random(score['seed'] * 104729)
    for at, kind, span, vel in song.fx:
        made = riser(span, fx_rng) if kind == 'riser' else sea(span, fx_rng)
        if at < n:
            mix(dry, at, made, vel * gain['fx'])
    for at, notes, hold, bright, vel in song.pad:
        if at < n:
            mix(pads, at // 2, instruments['pad'].note(notes, hold // 2, bright), vel * gain['pad'])
    stab = instruments.get('stab')
    for at, notes, hold, bright, vel in song.stab:
        if at < n:
            mix(pads, at // 2, stab.note(tuple(p + stab.octave for p in notes), int(hold * stab.gate) // 2, bright),
                vel * gain['stab'])
    arp = instruments.get('arp')
    for at, pitch, hold, bright, vel in song.arp:
        if at < n:
            mix(arps, at, arp.note((pitch + arp.octave,), int(hold * arp.gate), bright), vel * gain['arp'])
    for at, pitch, hold, vel, slide in song.lead:
        if at < n:
            mix(leads, at, lead.note(pitch, hold, slide), vel * gain['lead'])

    _, beats, feedback, lead_wet = gain['echo']
    lead_echo = delay_tail(leads, int(round(song.step * 4 * beats)), feedback)
    beats, feedback, arp_wet = gain['arp_echo']
    arp_echo = delay_tail(arps, int(round(song.step * 4 * beats)), feedback)
    send = array(BUS, weighted((halved(room), 1.0), (pads, 2.0 * sends['pad']), (halved(arps), sends['arp']),
                               (halved(arp_echo), sends['arp'] * arp_wet), (halved(leads), sends['lead']),
                               (halved(lead_echo), sends['lead'] * lead_wet)))
    wet = doubled(reverb(send), n)
    duck = duck_curve(n, song.kicks, gain['duck'])
    pads = doubled(pads, n)
    out = weighted((dry, 1.0), (map(mul, map(add, pads, arps), duck), 1.0), (arp_echo, arp_wet), (leads, 1.0),
                   (lead_echo, lead_wet), (wet, gain['reverb']))
    if levels:
        print(clip)
        out = array(BUS, out)
        for name, x in (('dry', dry), ('pads', pads), ('arps', arps), ('leads', leads),
                        ('reverb', scaled(wet, gain['reverb'])), ('mix', scaled(out, gain['master']))):
            level(name, x)
    # A soft limiter in place of normalising: a fixed curve, so a track's opening does not
    # depend on its loudest moment later on.
    pcm = array('h', map(int, map(mul, map(math.tanh, map(mul, out, repeat(1.1 * gain['master']))),
                                  repeat(0.93 * 32767.0))))
    # The last second fades to nothing.
    fade = seconds(1.0)
    first = song.total - fade
    if first < n:
        pcm[first:n] = array('h', (v * (song.total - i) // fade for i, v in zip(range(first, n), pcm[first:n])))
    return pcm, song


def track_bytes(clip, length, limit=None, levels=False):
    pcm, song = render(clip, length, limit, levels)
    whole = len(pcm) - len(pcm) % wavcodec.SAMPLES_PER_BLOCK
    return wavcodec.wav_bytes(pcm[:whole], RATE, wavcodec.ADPCM), song


def write_track(job):
    clip, length, path, levels = job
    started = time.monotonic()
    blob, song = track_bytes(clip, length, levels=levels)
    info = wavcodec.read_header(blob)
    if not info or info[3] != round(length * RATE):
        raise SystemExit('make-music: %s came out %s samples long, not %d' % (clip, info and info[3], length * RATE))
    with open(path + '.tmp', 'wb') as f:
        f.write(blob)
    os.replace(path + '.tmp', path)  # atomic: two builds at once never leave half a file
    return clip, song.bpm, time.monotonic() - started


# ============================================================================================
# [Main]
# ============================================================================================

def tracks(data):
    """(clip, length in seconds) of every track in the music table, and the folder."""
    with open(os.path.join(data, 'audio.json'), encoding='utf-8') as f:
        music = json.load(f).get('music', {})
    out = []
    for t in music.get('tracks', []):
        clip, length = t.get('clip'), t.get('length')
        if clip not in SCORES:
            raise SystemExit('make-music: no score for the track clip %r' % clip)
        if not isinstance(length, (int, float)) or length <= 0 or length * RATE % wavcodec.SAMPLES_PER_BLOCK:
            raise SystemExit('make-music: %s needs a length of whole seconds' % clip)
        out.append((clip, length))
    return out, os.path.join(data, music.get('folder', 'sounds/music'))


def fingerprint(todo):
    here = os.path.dirname(os.path.abspath(__file__))
    h = hashlib.sha256(json.dumps([VERSION, RATE, todo]).encode())
    for name in (os.path.basename(__file__), 'wavcodec.py'):
        with open(os.path.join(here, name), 'rb') as f:
            h.update(f.read())
    return h.hexdigest()


CHECK_SECONDS = 4


def check(todo, folder):
    """The first seconds of every track, made again here, against the file the build wrote."""
    n = CHECK_SECONDS * RATE
    failures = []
    for clip, length in todo:
        path = os.path.join(folder, clip + '.wav')
        try:
            with open(path, 'rb') as f:
                built = f.read()
        except OSError:
            failures.append('%s: not made (run the build)' % path)
            continue
        info = wavcodec.read_header(built)
        if not info or info[:3] != (0x11, 1, RATE):
            failures.append('%s: not a mono IMA ADPCM file at %d Hz' % (path, RATE))
            continue
        if info[3] != round(length * RATE) or not 120 <= length <= 180:
            failures.append('%s: %.3f s long; the table says %s s, and a track lasts two to three minutes'
                            % (path, info[3] / RATE, length))
        fresh, _ = track_bytes(clip, length, limit=n)
        start = wavcodec.read_header(fresh)[4]
        size = n // wavcodec.SAMPLES_PER_BLOCK * wavcodec.BLOCK_ALIGN
        if fresh[start:start + size] != built[info[4]:info[4] + size]:
            failures.append('%s: its first %d s differ from what this script makes' % (path, CHECK_SECONDS))
    for f in failures:
        print('make-music: ' + f, file=sys.stderr)
    if not failures:
        print('make-music: %d tracks as the scores make them' % len(todo))
    return 1 if failures else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--data', default=os.path.join(here, '..', 'data'))
    parser.add_argument('--jobs', type=int, default=min(4, os.cpu_count() or 1))
    parser.add_argument('--check', action='store_true', help='compare the built files with the scores')
    parser.add_argument('--excerpt', type=float, help='write the first SECONDS of every track to --out')
    parser.add_argument('--out', help='the folder for --excerpt')
    parser.add_argument('--levels', action='store_true', help='print each part\'s level')
    args = parser.parse_args()

    todo, folder = tracks(args.data)
    if args.check:
        return check(todo, folder)
    if args.excerpt:
        os.makedirs(args.out, exist_ok=True)
        for clip, length in todo:
            limit = int(args.excerpt * RATE) // wavcodec.SAMPLES_PER_BLOCK * wavcodec.SAMPLES_PER_BLOCK
            blob, _ = track_bytes(clip, length, limit=limit, levels=args.levels)
            with open(os.path.join(args.out, clip + '.wav'), 'wb') as f:
                f.write(blob)
        return 0

    os.makedirs(folder, exist_ok=True)
    key = fingerprint(todo)
    manifest = os.path.join(folder, MANIFEST)
    try:
        with open(manifest, encoding='utf-8') as f:
            if f.read().strip() == key and all(os.path.exists(os.path.join(folder, c + '.wav')) for c, _ in todo):
                return 0
    except OSError:
        pass

    started = time.monotonic()
    jobs = [(clip, length, os.path.join(folder, clip + '.wav'), args.levels) for clip, length in todo]
    if args.jobs > 1 and len(jobs) > 1:
        with multiprocessing.Pool(min(args.jobs, len(jobs))) as pool:
            done = pool.map(write_track, jobs, chunksize=1)
    else:
        done = [write_track(j) for j in jobs]
    with open(manifest + '.tmp', 'w', encoding='utf-8') as f:
        f.write(key + '\n')
    os.replace(manifest + '.tmp', manifest)
    print('make-music: %d tracks in %.1f s (%s)' % (len(done), time.monotonic() - started,
                                                  ', '.join('%s %.1f bpm %.1f s' % d for d in done)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
