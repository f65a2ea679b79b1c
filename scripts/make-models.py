#!/usr/bin/env python3
"""Builds the game's 3D models into data/models/ as glTF 2.0 files, from the cars' sizes and the
body styles and palette in data/cars.json.

    python3 scripts/make-models.py [--data DATA_DIR] [--out MODELS_DIR]

Standard library only, and deterministic: the same data always gives the same bytes, so the
files stay in the repository (a test builds them again and compares).

Every model is one .gltf file with its buffer inside (a data URI); pictures are PNG files next
to it. Materials are named by what the game does with them:
  Paint        takes the renderer's own colour (the car's paint, a rim's colour, a marker's)
  HeadLight    lit, always on
  TailLight    lit, dim
  BrakeLight   lit, bright while the car brakes
  Lamp         lit while its renderer's tint is bright (the police light bar)
  anything else: its base colour (and picture)
Named nodes are what the game animates or draws on its own objects: Body, Cabin, the lights, the
light bar's LightBar.Red / LightBar.Blue, Wheel, Rim, the helicopter's Body, Rotor, TailRotor.

Index:
  [Geometry]  meshes: lofts, boxes, cylinders, rings
  [Writer]    glTF and PNG
  [Cars]      bodies per style, tyres, rims, vinyl pictures
  [Props]     helicopter, markers, race gate, garage
  [Main]
"""

import argparse
import base64
import json
import math
import os
import struct
import zlib

# ============================================================================================
# [Geometry]
# ============================================================================================


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    l = math.sqrt(dot(a, a))
    return (a[0] / l, a[1] / l, a[2] / l) if l > 1e-12 else (0.0, 1.0, 0.0)


class Mesh:
    """Flat-shaded triangles grouped by material; every face winds counter-clockwise seen from
    outside (the right-hand rule), so a renderer can cull back faces."""

    def __init__(self):
        self.parts = {}  # material -> (positions, normals, uvs, indices)

    def _part(self, material):
        return self.parts.setdefault(material, ([], [], [], []))

    def poly(self, material, pts, outward=None, uv=None):
        """A flat convex polygon; turned to face `outward` (a point it must face away from
        is given as ('from', p), a direction as a tuple) when given."""
        n = norm(cross(sub(pts[1], pts[0]), sub(pts[2], pts[0])))
        if len(pts) > 3:
            # The largest corner decides: a degenerate first triangle must not.
            best = (0.0, n)
            for i in range(len(pts)):
                c = cross(sub(pts[(i + 1) % len(pts)], pts[i]), sub(pts[(i + 2) % len(pts)], pts[i]))
                l = math.sqrt(dot(c, c))
                if l > best[0]:
                    best = (l, norm(c))
            n = best[1]
        if outward is not None:
            if outward[0] == "from":
                c = tuple(sum(p[k] for p in pts) / len(pts) for k in range(3))
                d = sub(c, outward[1])
            else:
                d = outward
            if dot(n, d) < 0:
                pts = list(reversed(pts))
                if uv:
                    uv = list(reversed(uv))
                n = (-n[0], -n[1], -n[2])
        pos, nrm, uvs, idx = self._part(material)
        base = len(pos)
        for i, p in enumerate(pts):
            pos.append(p)
            nrm.append(n)
            uvs.append(uv[i] if uv else (0.0, 0.0))
        for i in range(1, len(pts) - 1):
            idx += [base, base + i, base + i + 1]

    def box(self, material, centre, size, bevel=0.0):
        """A box, its edges chamfered by `bevel` metres."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        b = min(bevel, hx * 0.45, hy * 0.45, hz * 0.45)
        if b <= 0:
            corners = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
            faces = [(0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4), (1, 3, 7, 5)]
            for f in faces:
                self.poly(material, [corners[i] for i in f], ("from", centre))
            return
        # A chamfered box is a loft of chamfered rectangles along z.
        def section(z, shrink):
            x, y = hx - shrink, hy - shrink
            return [(cx + px, cy + py, z) for px, py in
                    ((-x + b, -y), (x - b, -y), (x, -y + b), (x, y - b), (x - b, y), (-x + b, y), (-x, y - b), (-x, -y + b))]
        rings = [section(cz - hz, b), section(cz - hz + b, 0), section(cz + hz - b, 0), section(cz + hz, b)]
        self.loft(material, rings, centre_of=lambda r: (cx, cy, r[0][2]))

    def loft(self, material, rings, centre_of, cap=True, materials=None):
        """Quads between consecutive rings of equal length (convex sections), and end caps.
        materials(i, j) may name another material for the quad from ring i, side j."""
        for i in range(len(rings) - 1):
            a, b = rings[i], rings[i + 1]
            m = len(a)
            for j in range(m):
                quad = [a[j], a[(j + 1) % m], b[(j + 1) % m], b[j]]
                mid_z = (a[0][2] + b[0][2]) / 2
                ca, cb = centre_of(a), centre_of(b)
                axis = ((ca[0] + cb[0]) / 2, (ca[1] + cb[1]) / 2, mid_z)
                mat = materials(i, j) if materials else material
                if _area(quad) > 1e-9:
                    q = _dedupe(quad)
                    if len(q) == 4 and not _planar(q):
                        # A twisted quad: two flat triangles, each facing its own way.
                        self.poly(mat, [q[0], q[1], q[2]], ("from", axis))
                        self.poly(mat, [q[0], q[2], q[3]], ("from", axis))
                    else:
                        self.poly(mat, q, ("from", axis))
        if cap:
            first, last = rings[0], rings[-1]
            self.poly(materials(-1, -1) if materials else material, first, (0, 0, -1) if first[0][2] < last[0][2] else (0, 0, 1))
            self.poly(materials(-1, -1) if materials else material, last, (0, 0, 1) if first[0][2] < last[0][2] else (0, 0, -1))

    def cylinder(self, material, centre, radius, length, axis="x", segs=16, cap_material=None, radius2=None):
        """A cylinder (a cone's frustum when radius2 differs) along the x or y axis."""
        r2 = radius if radius2 is None else radius2
        def p(a, r, t):
            u, v = math.cos(a) * r, math.sin(a) * r
            if axis == "x":
                return (centre[0] + t, centre[1] + u, centre[2] + v)
            if axis == "y":
                return (centre[0] + u, centre[1] + t, centre[2] + v)
            return (centre[0] + u, centre[1] + v, centre[2] + t)
        h = length / 2
        angles = [2 * math.pi * (s + 0.5) / segs for s in range(segs)]
        lo = [p(a, radius, -h) for a in angles]
        hi = [p(a, r2, h) for a in angles]
        for s in range(segs):
            q = [lo[s], lo[(s + 1) % segs], hi[(s + 1) % segs], hi[s]]
            self.poly(material, _dedupe(q), ("from", centre))
        cm = cap_material or material
        d = {"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}[axis]
        self.poly(cm, lo, (-d[0], -d[1], -d[2]))
        if r2 > 1e-6:
            self.poly(cm, hi, d)

    def ring(self, material, centre, r_in, r_out, height, segs=24):
        """A flat ring lying on the ground plane, `height` thick."""
        for s in range(segs):
            a0, a1 = 2 * math.pi * s / segs, 2 * math.pi * (s + 1) / segs
            c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
            x, y, z = centre
            ib = [(x + c0 * r_in, y, z + s0 * r_in), (x + c1 * r_in, y, z + s1 * r_in)]
            ob = [(x + c0 * r_out, y, z + s0 * r_out), (x + c1 * r_out, y, z + s1 * r_out)]
            up = lambda q: (q[0], q[1] + height, q[2])
            self.poly(material, [ib[0], ob[0], ob[1], ib[1]], (0, -1, 0))
            self.poly(material, [up(ib[0]), up(ob[0]), up(ob[1]), up(ib[1])], (0, 1, 0))
            mo = (x + math.cos((a0 + a1) / 2) * r_out, y, z + math.sin((a0 + a1) / 2) * r_out)
            self.poly(material, [ob[0], ob[1], up(ob[1]), up(ob[0])], sub(mo, centre))
            self.poly(material, [ib[0], ib[1], up(ib[1]), up(ib[0])], sub(centre, mo))


def _area(q):
    c = cross(sub(q[1], q[0]), sub(q[2], q[0]))
    d = cross(sub(q[2], q[0]), sub(q[3], q[0]))
    return math.sqrt(dot(c, c)) + math.sqrt(dot(d, d))


def _planar(q):
    n = norm(cross(sub(q[1], q[0]), sub(q[2], q[0])))
    return abs(dot(n, sub(q[3], q[0]))) < 1e-4


def _dedupe(q):
    out = []
    for p in q:
        if not out or dot(sub(p, out[-1]), sub(p, out[-1])) > 1e-12:
            out.append(p)
    if len(out) > 1 and dot(sub(out[0], out[-1]), sub(out[0], out[-1])) < 1e-12:
        out.pop()
    return out


# ============================================================================================
# [Writer]
# ============================================================================================


def colour(hex_text, alpha=1.0):
    h = hex_text.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4)] + [alpha]


def r4(v):
    return float("%.5f" % v)


class Gltf:
    def __init__(self, name):
        self.name = name
        self.doc = {"asset": {"version": "2.0", "generator": "streetline make-models.py"},
                    "scene": 0, "scenes": [{"name": name, "nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "accessors": [], "bufferViews": [], "buffers": []}
        self.blob = bytearray()
        self.material_index = {}

    def material(self, name, base, emissive=None, texture=None, double_sided=False, alpha_mask=False):
        if name in self.material_index:
            return self.material_index[name]
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": base, "metallicFactor": 0.0, "roughnessFactor": 0.6}}
        if emissive:
            m["emissiveFactor"] = emissive
        if texture is not None:
            m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": self._texture(texture)}
        if double_sided:
            m["doubleSided"] = True
        if alpha_mask:
            m["alphaMode"] = "MASK"
        self.doc["materials"].append(m)
        self.material_index[name] = len(self.doc["materials"]) - 1
        return self.material_index[name]

    def _texture(self, uri):
        d = self.doc
        d.setdefault("images", []).append({"uri": uri})
        d.setdefault("samplers", [{"magFilter": 9729, "minFilter": 9729, "wrapS": 33071, "wrapT": 33071}])
        d.setdefault("textures", []).append({"source": len(d["images"]) - 1, "sampler": 0})
        return len(d["textures"]) - 1

    def _view(self, data, target):
        while len(self.blob) % 4:
            self.blob.append(0)
        off = len(self.blob)
        self.blob += data
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": off, "byteLength": len(data), "target": target})
        return len(self.doc["bufferViews"]) - 1

    def _accessor(self, values, kind):
        if kind == "SCALAR":
            data = struct.pack("<%dI" % len(values), *values)
            view = self._view(data, 34963)
            acc = {"bufferView": view, "componentType": 5125, "count": len(values), "type": "SCALAR"}
        else:
            width = {"VEC2": 2, "VEC3": 3}[kind]
            flat = [r4(c) for v in values for c in v[:width]]
            data = struct.pack("<%df" % len(flat), *flat)
            view = self._view(data, 34962)
            acc = {"bufferView": view, "componentType": 5126, "count": len(values), "type": kind}
            if kind == "VEC3":
                acc["min"] = [min(v[k] for v in values) for k in range(3)]
                acc["min"] = [r4(c) for c in acc["min"]]
                acc["max"] = [r4(max(v[k] for v in values)) for k in range(3)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def mesh(self, name, mesh, materials):
        prims = []
        for mat in sorted(mesh.parts):
            pos, nrm, uvs, idx = mesh.parts[mat]
            if not idx:
                continue
            attrs = {"POSITION": self._accessor(pos, "VEC3"), "NORMAL": self._accessor(nrm, "VEC3")}
            if any(u != (0.0, 0.0) for u in uvs):
                attrs["TEXCOORD_0"] = self._accessor(uvs, "VEC2")
            prims.append({"attributes": attrs, "indices": self._accessor(idx, "SCALAR"), "material": materials[mat], "mode": 4})
        self.doc["meshes"].append({"name": name, "primitives": prims})
        return len(self.doc["meshes"]) - 1

    def node(self, name, mesh=None, translation=None, parent=None, materials=None):
        n = {"name": name}
        if mesh is not None:
            n["mesh"] = self.mesh(name, mesh, materials)
        if translation:
            n["translation"] = [r4(c) for c in translation]
        self.doc["nodes"].append(n)
        index = len(self.doc["nodes"]) - 1
        if parent is None:
            self.doc["scenes"][0]["nodes"].append(index)
        else:
            self.doc["nodes"][parent].setdefault("children", []).append(index)
        return index

    def write(self, folder):
        self.doc["buffers"] = [{"byteLength": len(self.blob),
                                "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(self.blob)).decode()}]
        for key in ("images", "samplers", "textures"):
            if key in self.doc and not self.doc[key]:
                del self.doc[key]
        path = os.path.join(folder, self.name + ".gltf")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            json.dump(self.doc, f, indent=1, sort_keys=True)
            f.write("\n")
        return path


def write_png(path, width, height, pixel):
    """An RGBA picture; pixel(x, y) gives (r, g, b, a) in 0..255."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ============================================================================================
# [Cars]
# ============================================================================================

TUNING_DEFAULTS = {"chassisSize": [1.8, 0.55, 4.3], "chassisCenter": [0, 0.6, 0], "cabinSize": [1.5, 0.45, 2.1],
                   "cabinCenter": [0, 1.08, -0.2], "wheelRadius": 0.34, "wheelWidth": 0.24,
                   "wheelBaseFront": 1.3, "wheelBaseRear": -1.3, "trackHalfWidth": 0.78}


def tuning_of(car):
    t = dict(TUNING_DEFAULTS)
    t.update({k: v for k, v in car.get("tuning", {}).items() if k in TUNING_DEFAULTS})
    return t


def interp(points, u):
    for (u0, v0), (u1, v1) in zip(points, points[1:]):
        if u0 <= u <= u1:
            return v0 + (v1 - v0) * ((u - u0) / (u1 - u0) if u1 > u0 else 0)
    return points[-1][1] if u > points[-1][0] else points[0][1]


def body_mesh(t, style, pal):
    """The lower body, in the Body object's frame (centred on the chassis box): a loft of
    chamfered sections whose underside rises into an arch over each wheel."""
    m = Mesh()
    sx, sy, sz = t["chassisSize"]
    cy = t["chassisCenter"][1]
    cz = t["chassisCenter"][2]
    hw, hl, hh = sx / 2, sz / 2, sy / 2
    r = t["wheelRadius"]
    arch_r = r * 1.14
    wheel_y = r - cy  # the wheel's centre in this frame
    wheels_z = [t["wheelBaseFront"] - cz, t["wheelBaseRear"] - cz]
    zs = {-hl, -hl + 0.06, hl - 0.06, hl}
    for u, _ in style["topLine"]:
        zs.add(-hl + u * sz)
    for wz in wheels_z:
        for k in (-1.0, -0.92, -0.7, -0.38, 0.0, 0.38, 0.7, 0.92, 1.0):
            zs.add(wz + k * arch_r)
    zs = sorted(z for z in zs if -hl <= z <= hl)
    bevel = 0.05

    def bottom(z, top):
        y = -hh
        for wz in wheels_z:
            d = abs(z - wz)
            if d < arch_r:
                y = max(y, wheel_y + math.sqrt(arch_r * arch_r - d * d))
        # A low nose keeps some body over the arch.
        return min(y, top - 0.14)

    rings = []
    for z in zs:
        u = (z + hl) / sz
        top = -hh + sy * interp(style["topLine"], u)
        end = min(z + hl, hl - z)
        shrink = 0.0 if end >= 0.06 else (0.06 - end) / 0.06 * bevel
        x = hw - shrink * 0.6
        yb = bottom(z, top)
        b = min(bevel, (top - yb) * 0.3)
        shrink = min(shrink, (top - yb - 2 * b) * 0.5)
        rings.append([(px, py, z) for px, py in (
            (-x + b, yb), (x - b, yb), (x, yb + b), (x, top - b - shrink), (x - b * 2, top), (-x + b * 2, top),
            (-x, top - b - shrink), (-x, yb + b))])
    m.loft("Paint", rings, centre_of=lambda ring: (0, (ring[0][1] + ring[4][1]) / 2, ring[0][2]))

    # Bumpers, grille and the lights stand just proud of the ends: nothing shares a plane.
    front_top = -hh + sy * interp(style["topLine"], 1.0)
    rear_top = -hh + sy * interp(style["topLine"], 0.0)
    m.box("Trim", (0, -hh + 0.09, hl + 0.025), (sx * 0.94, 0.14, 0.07), 0.02)
    m.box("Trim", (0, -hh + 0.09, -hl - 0.025), (sx * 0.94, 0.14, 0.07), 0.02)
    gy = (-hh + 0.2 + front_top) / 2
    m.box("Grille", (0, gy, hl + 0.006), (sx * 0.42, max(0.06, (front_top - (-hh + 0.2)) * 0.6), 0.03))
    lights = []
    ly = front_top - 0.07
    for side in (-1, 1):
        lights.append(("HeadLight", (side * (hw - 0.24), ly, hl + 0.004), (0.3, 0.08, 0.03)))
        ty = rear_top - 0.08
        lights.append(("TailLight", (side * (hw - 0.2), ty, -hl - 0.004), (0.3, 0.07, 0.03)))
        lights.append(("BrakeLight", (side * (hw - 0.2), ty - 0.085, -hl - 0.004), (0.3, 0.06, 0.03)))
    if style.get("scoop"):
        m.box("Trim", (0, hh + 0.035, hl * 0.45), (sx * 0.26, 0.08, sz * 0.22), 0.025)
    # Side skirts under the doors, between the arches.
    front_arch, rear_arch = wheels_z[0] - arch_r, wheels_z[1] + arch_r
    if front_arch - rear_arch > 0.3:
        for side in (-1, 1):
            m.box("Trim", (side * (hw + 0.012), -hh + 0.05, (front_arch + rear_arch) / 2),
                  (0.03, 0.08, (front_arch - rear_arch) * 0.94))
    if style.get("wing"):
        wing_y = rear_top + 0.16
        m.box("Trim", (0, wing_y, -hl + 0.18), (sx * 0.92, 0.04, 0.3), 0.012)
        for side in (-1, 1):
            m.box("Trim", (side * sx * 0.3, (rear_top + wing_y) / 2, -hl + 0.2), (0.05, wing_y - rear_top, 0.14))
    return m, lights


def cabin_mesh(t, style, police):
    """The glass house, in the Cabin object's frame: glass on the sides and ends, a painted roof,
    a raked windscreen and rear window."""
    m = Mesh()
    sx, sy, sz = t["cabinSize"]
    hw, hh, hl = sx / 2, sy / 2, sz / 2
    stretch = style.get("cabinStretch", [0, 0])
    front, rear = hl + stretch[1] * sz, -hl - stretch[0] * sz
    length = front - rear
    # The glass house sinks into the body a little, so no seam shows at any camera.
    bottom = -hh - 0.05
    top_w = hw * (1 - style["tumblehome"])
    z_roof_front = front - style["frontRake"] * length
    z_roof_rear = rear + style["rearRake"] * length
    if z_roof_front - z_roof_rear < 0.2:
        mid = (z_roof_front + z_roof_rear) / 2
        z_roof_front, z_roof_rear = mid + 0.1, mid - 0.1
    def section(z, y_top, width, at):
        b = 0.04
        return [(px, py, z) for px, py in ((-hw, bottom), (hw, bottom), (width, y_top - b), (width - b, y_top),
                                           (-width + b, y_top), (-width, y_top - b))]
    foot = -hh + 0.08
    rings = [section(rear, foot, hw * 0.99, 0), section(z_roof_rear, hh, top_w, 1),
             section(z_roof_front, hh, top_w, 2), section(front, foot, hw * 0.99, 3)]
    def mat(i, j):
        if i == 1 and j == 3:
            return "Paint"  # the roof
        if j in (2, 4) and i == 1:
            return "Paint"  # the roof's bevels
        if j == 0:
            return "Paint"
        return "Glass"
    m.loft("Glass", rings, centre_of=lambda ring: (0, 0, ring[0][2]), materials=lambda i, j: "Paint" if i < 0 else mat(i, j))
    if police:
        m.box("LightBarBase", (0, hh + 0.025, (z_roof_front + z_roof_rear) / 2), (1.2, 0.05, 0.34), 0.01)
    return m, (z_roof_front + z_roof_rear) / 2, hh


def add_lights(g, parent, lights, mats):
    for name, centre, size in lights:
        m = Mesh()
        m.box(name, (0, 0, 0), size, 0.012)
        side = "L" if centre[0] < 0 else "R"
        g.node("%s.%s" % (name, side), m, centre, parent, mats)


def car_materials(g, pal):
    return {"Paint": g.material("Paint", [1, 1, 1, 1]),
            "Glass": g.material("Glass", colour(pal["glass"])),
            "Trim": g.material("Trim", colour(pal["trim"])),
            "Grille": g.material("Grille", colour(pal["grille"])),
            "HeadLight": g.material("HeadLight", colour(pal["headLight"]), emissive=colour(pal["headLight"])[:3]),
            "TailLight": g.material("TailLight", colour(pal["tailLight"]), emissive=colour(pal["tailLight"])[:3]),
            "BrakeLight": g.material("BrakeLight", colour(pal["brakeLight"]), emissive=colour(pal["brakeLight"])[:3]),
            "LightBarBase": g.material("LightBarBase", colour(pal["lightBarBase"])),
            "Lamp": g.material("Lamp", [1, 1, 1, 1], emissive=[1, 1, 1])}


def build_car(name, t, style, pal, police=False):
    g = Gltf(name)
    mats = car_materials(g, pal)
    body, lights = body_mesh(t, style, pal)
    b = g.node("Body", body, t["chassisCenter"], None, mats)
    add_lights(g, b, lights, mats)
    if police:
        # The livery: white doors, a band standing just proud of the sides, on an object of
        # its own in the game (centred on the chassis, as the body).
        sx, sy, sz = t["chassisSize"]
        livery = Mesh()
        for side in (-1, 1):
            livery.box("Livery", (side * (sx / 2 + 0.006), 0.02, 0.0), (0.01, sy * 0.36, sz * 0.42))
        mats["Livery"] = g.material("Livery", colour(pal["policeLivery"]))
        g.node("Livery", livery, t["chassisCenter"], None, mats)
    if t["cabinSize"][1] > 0:
        cabin, bar_z, roof = cabin_mesh(t, style, police)
        g.node("Cabin", cabin, t["cabinCenter"], None, mats)
        if police:
            # The lamps stand on the bar; the game flashes them on objects of their own.
            cy = t["cabinCenter"][1]
            cz = t["cabinCenter"][2]
            for lamp, x in (("LightBar.Red", -0.32), ("LightBar.Blue", 0.32)):
                lm = Mesh()
                lm.box("Lamp", (0, 0, 0), (0.55, 0.16, 0.32), 0.03)
                g.node(lamp, lm, (x, cy + roof + 0.08, cz + bar_z), None, mats)
    for i, wn in enumerate(("Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR")):
        x = (1 if i % 2 else -1) * t["trackHalfWidth"]
        z = t["wheelBaseFront"] if i < 2 else t["wheelBaseRear"]
        g.node(wn, None, (x, t["wheelRadius"], z))
    return g


def build_tyre(pal):
    """A unit wheel along x (1 wide, 1 across): tread, rounded shoulders, a dark hub face."""
    g = Gltf("tyre")
    m = Mesh()
    rings = []
    for x, r in ((-0.5, 0.4), (-0.4, 0.5), (0.4, 0.5), (0.5, 0.4)):
        pts = []
        for s in range(TYRE_SEGS):
            a = 2 * math.pi * (s + 0.5) / TYRE_SEGS
            pts.append((x, math.cos(a) * r, math.sin(a) * r))
        rings.append(pts)
    # Loft along x: the section rings are in the y-z plane, so build quads directly.
    for i in range(len(rings) - 1):
        for s in range(TYRE_SEGS):
            q = [rings[i][s], rings[i][(s + 1) % TYRE_SEGS], rings[i + 1][(s + 1) % TYRE_SEGS], rings[i + 1][s]]
            m.poly("Paint", q, ("from", ((q[0][0] + q[3][0]) / 2, 0, 0)))
    m.poly("Paint", rings[0], (-1, 0, 0))
    m.poly("Paint", rings[-1], (1, 0, 0))
    mats = {"Paint": g.material("Paint", colour(pal["tyre"]))}
    g.node("Wheel", m, None, None, mats)
    return g


# Wheels are small on screen: 16 sides read round at every camera of the game.
TYRE_SEGS = 16

RIM_STYLES = {
    # spokes, spoke width, face depth (how far the face sits in from the lip), twist, lip
    "rim_stock": (0, 0.0, 0.02, 0.0, 0.08),
    "rim_five_spoke": (5, 0.16, 0.03, 0.0, 0.07),
    "rim_mesh": (10, 0.06, 0.03, 0.35, 0.06),
    "rim_deep_dish": (5, 0.12, 0.14, 0.0, 0.12),
    "rim_turbine": (12, 0.07, 0.04, 0.6, 0.06),
    "rim_split_spoke": (10, 0.07, 0.03, 0.12, 0.07),
    "rim_forged": (7, 0.09, 0.05, 0.0, 0.05),
    "rim_carbon": (6, 0.13, 0.03, 0.2, 0.06),
}


def build_rim(name, pal):
    """A unit rim along x: the lip, a recessed dark barrel face and the spokes on both sides."""
    spokes, width, depth, twist, lip = RIM_STYLES[name]
    g = Gltf(name)
    m = Mesh()
    m.cylinder("Dark", (0, 0, 0), 0.5 - lip, 1.0 - 2 * depth - 0.02, "x", 10)
    for side in (-1, 1):
        x = side * (0.5 - lip / 2)
        # The lip: an annulus standing at the very side.
        for s in range(TYRE_SEGS):
            a0, a1 = 2 * math.pi * s / TYRE_SEGS, 2 * math.pi * (s + 1) / TYRE_SEGS
            pts = lambda r: [(side * 0.5, math.cos(a0) * r, math.sin(a0) * r), (side * 0.5, math.cos(a1) * r, math.sin(a1) * r)]
            o, i = pts(0.5), pts(0.5 - lip)
            m.poly("Paint", [o[0], o[1], i[1], i[0]], (side, 0, 0))
            inner = [(side * (0.5 - depth), p[1], p[2]) for p in i]
            m.poly("Paint", [i[0], i[1], inner[1], inner[0]], ("from", (side * 0.5, 0, 0)))
        face = side * (0.5 - depth)
        if spokes == 0:
            m.cylinder("Paint", (face - side * 0.01, 0, 0), 0.5 - lip, 0.02, "x", TYRE_SEGS)
        m.cylinder("Paint", (face, 0, 0), 0.13, 0.05, "x", 10)
        for k in range(spokes):
            a = 2 * math.pi * k / spokes
            a2 = a + twist
            w = width / 2
            def at(r, ang, off):
                return (face + side * 0.01, math.cos(ang) * r - math.sin(ang) * off, math.sin(ang) * r + math.cos(ang) * off)
            inner = [at(0.1, a, -w), at(0.1, a, w)]
            outer = [at(0.5 - lip + 0.01, a2, w * 0.8), at(0.5 - lip + 0.01, a2, -w * 0.8)]
            quad = inner + outer
            back = [(p[0] - side * 0.03, p[1], p[2]) for p in quad]
            m.poly("Paint", quad, (side, 0, 0))
            m.poly("Paint", back, (-side, 0, 0))
            for e in range(4):
                f = (e + 1) % 4
                m.poly("Paint", [quad[e], quad[f], back[f], back[e]], ("from", (face, 0, 0)))
    mats = {"Paint": g.material("Paint", [1, 1, 1, 1]), "Dark": g.material("RimDark", colour(pal["rimDark"]))}
    g.node("Rim", m, None, None, mats)
    return g


def vinyl_pattern(name):
    """The vinyl's mask over the body, seen from the side (u along the car, v up) and from above
    (u along, v across): 1 where the vinyl's colour shows."""
    if name == "vinyl_racing_stripes":
        return lambda u, v: abs(v - 0.5) > 0.06 and abs(v - 0.5) < 0.16
    if name == "vinyl_flames":
        return lambda u, v: v < 0.35 + 0.25 * math.sin(u * 40) * (1 - u) + 0.3 * (1 - u) and u < 0.75
    if name == "vinyl_tribal":
        return lambda u, v: abs(math.sin(u * 18 + math.sin(v * 9) * 2)) > 0.82
    if name == "vinyl_checker":
        return lambda u, v: (int(u * 16) + int(v * 8)) % 2 == 0 and v < 0.5
    if name == "vinyl_carbon":
        return lambda u, v: (int(u * 64) + int(v * 64)) % 2 == 0
    if name == "vinyl_camo":
        return lambda u, v: math.sin(u * 23) + math.sin(v * 17 + u * 5) + math.sin((u + v) * 11) > 0.6
    if name == "vinyl_lightning":
        return lambda u, v: abs(v - (0.5 + 0.22 * ((u * 10) % 2 - 1) * (1 if int(u * 5) % 2 else -1))) < 0.05
    return None


def build_vinyls(cosmetics, out):
    """The vinyl masks as pictures, one material each in vinyls.gltf, named by the vinyl."""
    g = Gltf("vinyls")
    m = Mesh()
    m.poly("vinyl_plate", [(-0.5, 0, -0.5), (0.5, 0, -0.5), (0.5, 0, 0.5), (-0.5, 0, 0.5)], (0, 1, 0),
           uv=[(0, 0), (1, 0), (1, 1), (0, 1)])
    names = [v for v in cosmetics["vinyls"] if vinyl_pattern(v)]
    mats = {}
    os.makedirs(os.path.join(out, "textures"), exist_ok=True)
    for v in names:
        f = vinyl_pattern(v)
        write_png(os.path.join(out, "textures", v + ".png"), 64, 64,
                  lambda x, y, f=f: (255, 255, 255, 255 if f((x + 0.5) / 64, (y + 0.5) / 64) else 0))
        mats[v] = g.material(v, [1, 1, 1, 1], texture="textures/%s.png" % v, alpha_mask=True, double_sided=True)
    # Each picture on a plate of its own, so the file is a whole model and each one can be seen.
    for i, v in enumerate(names):
        plate = Mesh()
        for k, pts in enumerate([m.parts["vinyl_plate"]]):
            pos, nrm, uvs, idx = pts
            plate.parts[v] = (list(pos), list(nrm), list(uvs), list(idx))
        g.node(v, plate, (i * 1.2, 0, 0), None, mats)
    return g


# ============================================================================================
# [Props]
# ============================================================================================


def build_helicopter(pal):
    g = Gltf("helicopter")
    mats = {"Paint": g.material("Paint", colour(pal["heliBody"])), "Glass": g.material("Glass", colour(pal["glass"])),
            "Trim": g.material("Trim", colour(pal["heliTrim"])), "Rotor": g.material("Rotor", colour(pal["rotor"]))}
    body = Mesh()
    rings = []
    for z, w, yb, yt in ((-1.6, 0.5, 0.3, 1.3), (-0.6, 0.8, 0.05, 1.5), (0.6, 0.8, 0.05, 1.5), (1.5, 0.6, 0.2, 1.1), (2.0, 0.25, 0.45, 1.0)):
        rings.append([(px, py, z) for px, py in ((-w * 0.7, yb), (w * 0.7, yb), (w, yb + 0.2), (w, yt - 0.2), (w * 0.6, yt), (-w * 0.6, yt), (-w, yt - 0.2), (-w, yb + 0.2))])
    body.loft("Paint", rings, centre_of=lambda r: (0, (r[0][1] + r[4][1]) / 2, r[0][2]),
              materials=lambda i, j: "Glass" if i == 2 and j in (2, 3, 4, 5, 6) else "Paint")
    body.box("Paint", (0, 0.95, -4.0), (0.3, 0.35, 4.8), 0.05)  # the tail boom
    body.box("Paint", (0, 1.5, -6.2), (0.1, 1.0, 0.5), 0.03)    # the fin
    for side in (-1, 1):
        body.box("Trim", (side * 0.9, -0.5, 0.1), (0.1, 0.08, 3.2), 0.02)  # skids
        for z in (-0.7, 0.9):
            body.box("Trim", (side * 0.75, -0.2, z), (0.06, 0.6, 0.06))
    body.cylinder("Trim", (0, 1.65, 0.0), 0.22, 0.3, "y", 10)
    b = g.node("Body", body, None, None, mats)
    rotor = Mesh()
    rotor.cylinder("Rotor", (0, 0, 0), 0.18, 0.16, "y", 10)
    for k in range(4):
        a = k * math.pi / 2
        c, s = math.cos(a), math.sin(a)
        pts = [(c * 0.15 - s * 0.13, 0.04, s * 0.15 + c * 0.13), (c * 4.6 - s * 0.13, 0.02, s * 4.6 + c * 0.13),
               (c * 4.6 + s * 0.13, 0.02, s * 4.6 - c * 0.13), (c * 0.15 + s * 0.13, 0.04, s * 0.15 - c * 0.13)]
        low = [(p[0], p[1] - 0.04, p[2]) for p in pts]
        rotor.poly("Rotor", pts, (0, 1, 0))
        rotor.poly("Rotor", low, (0, -1, 0))
        for e in range(4):
            f = (e + 1) % 4
            rotor.poly("Rotor", [pts[e], pts[f], low[f], low[e]], ("from", (0, 0.02, 0)))
    g.node("Rotor", rotor, (0, 1.85, 0.0), b, mats)
    tail = Mesh()
    tail.cylinder("Rotor", (0, 0, 0), 0.08, 0.1, "x", 8)
    for k in range(2):
        a = k * math.pi
        tail.box("Rotor", (0, math.cos(a) * 0.45, math.sin(a) * 0.45), (0.03, 0.9 if k == 0 else 0.9, 0.12))
    g.node("TailRotor", tail, (0.12, 1.5, -6.2), b, mats)
    return g


def build_marker(name, hex_colour):
    """A ground ring with an arrow standing over it, pointing down (pick-up) or a box (drop-off)."""
    g = Gltf(name)
    mats = {"Paint": g.material("Paint", colour(hex_colour)), "Trim": g.material("Trim", [0.95, 0.95, 0.95, 1])}
    m = Mesh()
    m.ring("Paint", (0, 0.02, 0), 1.7, 2.0, 0.05)
    m.ring("Trim", (0, 0.02, 0), 1.3, 1.42, 0.04)
    if name == "marker_pickup":
        m.cylinder("Paint", (0, 2.4, 0), 0.5, 0.9, "y", 4, radius2=0.5)
        m.cylinder("Paint", (0, 1.55, 0), 0.95, 0.8, "y", 4, radius2=0.0)
    else:
        m.box("Paint", (0, 2.0, 0), (1.1, 1.1, 1.1), 0.12)
        m.box("Trim", (0, 2.0, 0), (1.16, 0.18, 1.16))
    g.node("Marker", m, None, None, mats)
    return g


def build_gate(pal, out):
    """The race gate: two posts and a chequered banner across the road, 14 m wide."""
    g = Gltf("race_gate")
    write_png(os.path.join(out, "textures", "checker.png"), 32, 8,
              lambda x, y: (20, 20, 22, 255) if (x // 4 + y // 4) % 2 else (250, 250, 250, 255))
    mats = {"Paint": g.material("Paint", colour(pal["gatePost"])),
            "Banner": g.material("Banner", colour(pal["gateBanner"]), texture="textures/checker.png", double_sided=True)}
    m = Mesh()
    for side in (-1, 1):
        m.box("Paint", (side * 7.0, 2.5, 0), (0.5, 5.0, 0.5), 0.08)
        m.box("Paint", (side * 7.0, 0.1, 0), (1.0, 0.2, 1.0), 0.05)
    m.box("Paint", (0, 5.1, 0), (14.5, 0.3, 0.45), 0.06)
    for face in (-1, 1):
        z = face * 0.23
        m.poly("Banner", [(-6.75, 4.0, z), (6.75, 4.0, z), (6.75, 4.95, z), (-6.75, 4.95, z)], (0, 0, face),
               uv=[(0, 1), (4, 1), (4, 0), (0, 0)])
    g.node("Gate", m, None, None, mats)
    return g


def build_garage(pal):
    """The garage: a low workshop with a roller door, a lit sign and a forecourt kerb."""
    g = Gltf("garage")
    mats = {"Paint": g.material("Paint", colour(pal["garageWall"])),
            "Door": g.material("Door", colour(pal["garageDoor"])),
            "Trim": g.material("Trim", colour(pal["trim"])),
            "Sign": g.material("HeadLight", colour(pal["garageSign"]), emissive=colour(pal["garageSign"])[:3])}
    m = Mesh()
    m.box("Paint", (0, 3.0, 0), (14.0, 6.0, 10.0), 0.15)
    m.box("Trim", (0, 6.1, 0), (14.4, 0.25, 10.4), 0.05)
    m.box("Door", (0, 2.1, 5.03), (7.0, 4.2, 0.08))
    for k in range(7):
        m.box("Trim", (0, 0.5 + k * 0.55, 5.08), (7.0, 0.05, 0.03))
    m.box("Sign", (0, 4.9, 5.1), (5.0, 0.7, 0.12), 0.03)
    g.node("Garage", m, None, None, mats)
    return g


# ============================================================================================
# [Main]
# ============================================================================================


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--data", default=os.path.join(here, "..", "data"))
    ap.add_argument("--out", default=None)
    a = ap.parse_args()
    out = a.out or os.path.join(a.data, "models")
    os.makedirs(os.path.join(out, "textures"), exist_ok=True)
    with open(os.path.join(a.data, "cars.json"), encoding="utf-8") as f:
        cars = json.load(f)
    spec = cars["models"]
    pal = spec["palette"]
    written = []
    for car in cars["cars"]:
        style = spec["bodyStyles"][car.get("bodyStyle", "saloon")]
        written.append(build_car("car_" + car["key"].lower(), tuning_of(car), style, pal).write(out))
    # The police drive the car police.json names, in their own body.
    police_car = spec.get("policeBase", "Kestrel")
    police_file = os.path.join(a.data, "police.json")
    if os.path.exists(police_file):
        with open(police_file, encoding="utf-8") as f:
            police_car = json.load(f).get("car", police_car)
    base = next(c for c in cars["cars"] if c["key"] == police_car)
    written.append(build_car("car_police", tuning_of(base), spec["bodyStyles"]["police"], pal, police=True).write(out))
    written.append(build_tyre(pal).write(out))
    for rim in cars["cosmetics"]["rims"]:
        written.append(build_rim(rim, pal).write(out))
    written.append(build_vinyls(cars["cosmetics"], out).write(out))
    written.append(build_helicopter(pal).write(out))
    written.append(build_marker("marker_pickup", pal["pickup"]).write(out))
    written.append(build_marker("marker_dropoff", pal["dropoff"]).write(out))
    written.append(build_gate(pal, out).write(out))
    written.append(build_garage(pal).write(out))
    print("%d models in %s" % (len(written), out))


if __name__ == "__main__":
    main()
