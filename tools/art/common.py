# Shared helpers of the art scripts: an empty scene, low-poly pieces in the game's coordinates,
# colours, and a deterministic .glb export. Run inside Blender (bpy), never by the build.
#
# The game's axes: X to the character's right, Y up, Z forward (the way it faces). Blender's: Z up,
# a character facing -Y. The glTF exporter turns Blender's axes into glTF's and the game mirrors X
# on loading, so a game point (x, y, z) is the Blender point (-x, -z, y).
import math
import os
import sys

import bmesh
import bpy
from mathutils import Quaternion, Vector


def game_to_blender(p):
    x, y, z = p
    return Vector((-x, -z, y))


def game_quaternion(axis, degrees):
    """A rotation about a game axis as a Blender pose-bone quaternion (bones stand upright, so
    their local axes are the glTF ones; the game mirrors X, which negates Y and Z)."""
    q = Quaternion(Vector(axis).normalized(), math.radians(degrees))
    return Quaternion((q.w, q.x, -q.y, -q.z))


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = 30
    return scene


def output_path(name):
    """assets/models/<name>.glb of the repository the script lives in (or the folder after --)."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    folder = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models")
    os.makedirs(folder, exist_ok=True)
    return os.path.join(os.path.abspath(folder), name + ".glb")


class MeshBuilder:
    """Collects faces in game coordinates with a colour each (a corner colour attribute)."""

    def __init__(self):
        self.bm = bmesh.new()
        self.layer = self.bm.faces.layers.int.new("face")
        self.colors = []  # one per face made, by the index kept in the face layer
        self.groups = []  # one vertex group name per face made (skinned meshes)
        self.piece = {}  # the corners of the piece being built, by position

    def _vert(self, p):
        # The corners of one piece are shared, so that the piece is one closed surface whose faces
        # can be turned outwards together; pieces never share corners.
        key = tuple(round(c, 5) for c in p)
        vert = self.piece.get(key)
        if vert is None:
            vert = self.piece[key] = self.bm.verts.new(game_to_blender(p))
        return vert

    def _face(self, points, color, group):
        verts = [self._vert(p) for p in points]
        face = self.bm.faces.new(verts)
        face[self.layer] = len(self.colors)
        self.colors.append(color)
        self.groups.append(group)
        return face

    def _next_piece(self):
        self.piece = {}

    def box(self, centre, size, color, group=None, taper=1.0):
        """A box, optionally narrower at the top (taper)."""
        self._next_piece()
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        def ring(y, scale):
            return [(cx + sx * hx * scale, y, cz + sz * hz * scale) for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
        self.prism(ring(cy - hy, 1.0), ring(cy + hy, taper), color, group)

    def prism(self, bottom, top, color, group=None, caps=True):
        n = len(bottom)
        for i in range(n):
            j = (i + 1) % n
            self._face([bottom[i], bottom[j], top[j], top[i]], color, group)
        if caps:
            self._face(list(reversed(bottom)), color, group)
            self._face(top, color, group)

    def cylinder(self, a, b, radius_a, radius_b, color, group=None, sides=8):
        """A tube from point a to point b (nearly vertical tubes only: limbs, posts, trunks)."""
        self._next_piece()
        def ring(c, r):
            return [(c[0] + r * math.cos(2 * math.pi * k / sides), c[1], c[2] + r * math.sin(2 * math.pi * k / sides))
                    for k in range(sides)]
        low, high = (a, b) if a[1] <= b[1] else (b, a)
        rl, rh = (radius_a, radius_b) if a[1] <= b[1] else (radius_b, radius_a)
        bottom, top = ring(low, rl), ring(high, rh)
        self.prism(bottom, top, color, group)

    def sphere(self, centre, radius, color, group=None, rings=4, segments=8, squash=(1.0, 1.0, 1.0), top_only=False):
        self._next_piece()
        cx, cy, cz = centre
        sx, sy, sz = squash
        def point(i, k):
            theta = math.pi * i / rings
            phi = 2 * math.pi * k / segments
            return (cx + radius * sx * math.sin(theta) * math.cos(phi), cy + radius * sy * math.cos(theta),
                    cz + radius * sz * math.sin(theta) * math.sin(phi))
        last = rings // 2 if top_only else rings
        for i in range(last):
            for k in range(segments):
                k2 = (k + 1) % segments
                if i == 0:
                    self._face([point(0, 0), point(1, k2), point(1, k)], color, group)
                elif i == rings - 1:
                    self._face([point(i, k), point(i, k2), point(rings, 0)], color, group)
                else:
                    self._face([point(i, k), point(i, k2), point(i + 1, k2), point(i + 1, k)], color, group)
        if top_only:
            ring = [point(last, k) for k in range(segments)]
            self._face(ring, color, group)

    def cone(self, base, height, radius, color, group=None, sides=8):
        self._next_piece()
        cx, cy, cz = base
        ring = [(cx + radius * math.cos(2 * math.pi * k / sides), cy, cz + radius * math.sin(2 * math.pi * k / sides))
                for k in range(sides)]
        tip = (cx, cy + height, cz)
        for k in range(sides):
            self._face([ring[k], ring[(k + 1) % sides], tip], color, group)
        self._face(list(reversed(ring)), color, group)

    def finish(self, name, palette=None):
        """The mesh object. With a palette (a list of colours), faces are mapped to its texels by
        UV instead of coloured per corner."""
        mesh = bpy.data.meshes.new(name)
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        kept = [face[self.layer] for face in self.bm.faces]
        self.bm.to_mesh(mesh)
        self.bm.free()
        self.colors = [self.colors[k] for k in kept]
        self.groups = [self.groups[k] for k in kept]
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        if palette is None:
            # Per vertex: a piece has one colour, and Blender 3.4's exporter reads per-corner
            # colours by vertex index.
            attribute = mesh.color_attributes.new("Color", 'BYTE_COLOR', 'POINT')
            for poly in mesh.polygons:
                for vertex in poly.vertices:
                    attribute.data[vertex].color = tuple(self.colors[poly.index]) + (1.0,)
            material = bpy.data.materials.new(name + "Material")
            obj.data.materials.append(material)
        else:
            uv = mesh.uv_layers.new(name="UVMap")
            side = palette_side(palette)
            for poly in mesh.polygons:
                index = palette.index(self.colors[poly.index])
                u = (index % side + 0.5) / side
                v = 1.0 - (index // side + 0.5) / side
                for loop in poly.loop_indices:
                    uv.data[loop].uv = (u, v)
            obj.data.materials.append(palette_material(name, palette))
        for poly in mesh.polygons:
            poly.use_smooth = False
        return obj


def palette_side(palette):
    return max(2, math.ceil(math.sqrt(len(palette))))


def palette_material(name, palette):
    """A material whose base colour is a small image of the palette's colours, one texel each."""
    side = palette_side(palette)
    image = bpy.data.images.new(name + "Palette", side, side, alpha=False)
    pixels = []
    for row in range(side):
        for col in range(side):
            # Blender's image rows run bottom to top.
            index = (side - 1 - row) * side + col
            c = palette[index] if index < len(palette) else (1.0, 1.0, 1.0)
            pixels.extend([c[0], c[1], c[2], 1.0])
    image.pixels = pixels
    image.filepath_raw = "//" + name + "Palette.png"
    image.file_format = 'PNG'
    image.pack()
    material = bpy.data.materials.new(name + "Material")
    material.use_nodes = True
    nodes = material.node_tree.nodes
    shader = nodes.get("Principled BSDF")
    texture = nodes.new("ShaderNodeTexImage")
    texture.image = image
    texture.interpolation = 'Closest'
    material.node_tree.links.new(texture.outputs["Color"], shader.inputs["Base Color"])
    shader.inputs["Roughness"].default_value = 1.0
    return material


def export(path, animations=False):
    bpy.ops.export_scene.gltf(
        filepath=path, export_format='GLB', export_yup=True, export_apply=True,
        export_texcoords=True, export_normals=True, export_colors=True, export_materials='EXPORT',
        export_animations=animations, export_skins=True, export_morph=False,
        export_extras=False, export_cameras=False, export_lights=False,
        export_force_sampling=False, export_optimize_animation_size=False)
    print("art: wrote", path, os.path.getsize(path), "bytes")
