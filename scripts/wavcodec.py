"""The WAV files the sound scripts write, in two codecs that SDL decodes natively.

  - IMA ADPCM (4 bits a sample, mono, 256-byte blocks of 505 samples) for music, noises and
    loops. A clip that is a whole number of blocks long decodes to exactly that many samples.
  - G.711 mu-law (8 bits a sample) for short bright tones: ADPCM's slope limit leaves audible
    grain on loud high notes, mu-law keeps about 38 dB at any level.

Standard library only; used by make-sounds.py and make-music.py.
"""

import bisect
import struct

ADPCM, MULAW = 'adpcm', 'mulaw'

BLOCK_ALIGN = 256  # bytes per mono ADPCM block
SAMPLES_PER_BLOCK = (BLOCK_ALIGN - 4) * 2 + 1  # 505: the header sample plus two per byte

STEP_TABLE = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60,
    66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707,
    1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132,
    7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623,
    27086, 29794, 32767,
]
INDEX_TABLE = [-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8]


def _quantiser_tables():
    """Per step index: the thresholds the reference encoder's three comparisons amount to, the
    predictor change for each code, and the next index. The reference compares the difference
    with step, step/2 and step/4 in turn (integer halvings); those comparisons pick the largest
    code whose summed weights do not exceed the difference, which a bisection over the seven
    sums finds in one call, with the same result bit for bit."""
    thresholds, deltas, following = [], [], []
    for index, step in enumerate(STEP_TABLE):
        weights = [(step if m & 4 else 0) + (step >> 1 if m & 2 else 0) + (step >> 2 if m & 1 else 0)
                   for m in range(8)]
        thresholds.append(weights[1:])
        deltas.append([(step >> 3) + w for w in weights])
        following.append([max(0, min(88, index + INDEX_TABLE[m])) for m in range(8)])
    return thresholds, deltas, following


_THRESHOLDS, _DELTAS, _FOLLOWING = _quantiser_tables()
_HIGH_NIBBLE = bytes((b << 4) & 0xFF for b in range(256))


def encode_ima_adpcm(pcm):
    """pcm: ints in -32768..32767, a whole number of blocks long. Returns the data chunk."""
    assert len(pcm) % SAMPLES_PER_BLOCK == 0
    headers = []
    codes = bytearray()
    put = codes.append
    find = bisect.bisect_right
    thresholds, deltas, following = _THRESHOLDS, _DELTAS, _FOLLOWING
    index = 0
    for start in range(0, len(pcm), SAMPLES_PER_BLOCK):
        predictor = pcm[start]
        headers.append(struct.pack('<hBB', predictor, index, 0))
        for sample in pcm[start + 1:start + SAMPLES_PER_BLOCK]:
            diff = sample - predictor
            if diff < 0:
                m = find(thresholds[index], -diff)
                predictor -= deltas[index][m]
                if predictor < -32768:
                    predictor = -32768
                put(m | 8)
            else:
                m = find(thresholds[index], diff)
                predictor += deltas[index][m]
                if predictor > 32767:
                    predictor = 32767
                put(m)
            index = following[index][m]
    # Two codes a byte, the first in the low nibble; the halves never overlap, so an OR of the
    # two byte strings read as big integers packs them all at once.
    low, high = codes[0::2], codes[1::2].translate(_HIGH_NIBBLE)
    packed = (int.from_bytes(low, 'little') | int.from_bytes(high, 'little')).to_bytes(len(low), 'little')
    body = BLOCK_ALIGN - 4
    return b''.join(h + packed[k * body:(k + 1) * body] for k, h in enumerate(headers))


MULAW_EXPONENT = [max(0, i.bit_length() - 1) for i in range(256)]


def encode_mulaw(pcm):
    """G.711 mu-law, one byte a sample."""
    out = bytearray()
    for s in pcm:
        sign = 0x80 if s < 0 else 0
        s = min(32635, -s if sign else s) + 0x84
        exponent = MULAW_EXPONENT[(s >> 7) & 0xFF]
        mantissa = (s >> (exponent + 3)) & 0x0F
        out.append(~(sign | (exponent << 4) | mantissa) & 0xFF)
    return bytes(out)


def wav_bytes(pcm, rate, codec):
    """A whole WAV file of mono ints; for ADPCM a whole number of blocks long."""
    if codec == ADPCM:
        data = encode_ima_adpcm(pcm)
        avg_bytes = (rate * BLOCK_ALIGN + SAMPLES_PER_BLOCK // 2) // SAMPLES_PER_BLOCK
        fmt = struct.pack('<HHIIHHHH', 0x0011, 1, rate, avg_bytes, BLOCK_ALIGN, 4, 2, SAMPLES_PER_BLOCK)
    else:
        data = encode_mulaw(pcm)
        fmt = struct.pack('<HHIIHHH', 0x0007, 1, rate, rate, 1, 8, 0)
    fact = struct.pack('<I', len(pcm))
    body = (b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'fact' + struct.pack('<I', 4) + fact
            + b'data' + struct.pack('<I', len(data)) + data)
    return b'RIFF' + struct.pack('<I', len(body)) + body


def read_header(blob):
    """(format tag, channels, rate, frames, offset of the data chunk's bytes) of a WAV file's
    bytes, the frames counted from the data size as a decoder would; None when it is not one."""
    if len(blob) < 12 or blob[0:4] != b'RIFF' or blob[8:12] != b'WAVE':
        return None
    fmt = None
    at = 12
    while at + 8 <= len(blob):
        chunk, size = blob[at:at + 4], struct.unpack_from('<I', blob, at + 4)[0]
        if chunk == b'fmt ' and size >= 16:
            fmt = struct.unpack_from('<HHIIHH', blob, at + 8)
            per_block = struct.unpack_from('<H', blob, at + 26)[0] if size >= 20 else 0
        elif chunk == b'data' and fmt:
            tag, channels, rate, _, align, _ = fmt
            if tag == 0x11:
                frames = size // align * per_block
            else:
                frames = size // align
            return tag, channels, rate, frames, at + 8
        at += 8 + size + (size & 1)
    return None
