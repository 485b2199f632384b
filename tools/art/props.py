# The level objects and the themes' props, one mesh each in models/Props.glb, coloured per vertex.
# The level objects are built in the unit space of the primitive they replace (the templates keep
# their placement and scale): a cylinder of radius 0.5 from y -1 to 1, a box or a sphere of side 1.
#
#   blender --background --factory-startup --python tools/art/props.py -- [OUTPUT_FOLDER]
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

WOOD = (0.55, 0.36, 0.2)
WOOD_DARK = (0.38, 0.24, 0.13)
METAL = (0.3, 0.32, 0.36)
ORANGE = (0.95, 0.6, 0.15)
ORANGE_DARK = (0.75, 0.38, 0.08)
GREEN = (0.2, 0.85, 0.35)
GREEN_LIGHT = (0.55, 0.95, 0.6)
WHITE = (0.95, 0.95, 0.95)
BLACK = (0.1, 0.1, 0.12)


def post(b):
    b.cylinder((0, -1, 0), (0, 0.75, 0), 0.5, 0.46, WOOD, sides=10)
    b.cylinder((0, 0.75, 0), (0, 1.0, 0), 0.58, 0.52, METAL, sides=10)
    b.cylinder((0, -0.2, 0), (0, 0.0, 0), 0.53, 0.53, WOOD_DARK, sides=10)


def knob(b):
    b.sphere((0, 0, 0), 0.5, ORANGE, rings=6, segments=12)
    b.cylinder((0, -0.08, 0), (0, 0.08, 0), 0.52, 0.52, ORANGE_DARK, sides=12)


def crate(b):
    b.box((0, 0, 0), (0.92, 0.92, 0.92), WOOD)
    # The frame: edge beams a little proud of the faces.
    for x in (-0.45, 0.45):
        for z in (-0.45, 0.45):
            b.box((x, 0, z), (0.12, 1.0, 0.12), WOOD_DARK)
    for y in (-0.45, 0.45):
        for x in (-0.45, 0.45):
            b.box((x, y, 0), (0.12, 0.12, 1.0), WOOD_DARK)
        for z in (-0.45, 0.45):
            b.box((0, y, z), (1.0, 0.12, 0.12), WOOD_DARK)


def pad(b):
    b.box((0, 0, 0), (1.0, 1.0, 1.0), GREEN, taper=0.96)
    b.box((0, 0.25, 0), (0.7, 1.0, 0.7), GREEN_LIGHT)


def finish(b):
    columns, rows = 20, 2
    for c in range(columns):
        for r in range(rows):
            color = WHITE if (c + r) % 2 == 0 else BLACK
            x = -0.5 + (c + 0.5) / columns
            z = -0.5 + (r + 0.5) / rows
            b.box((x, 0, z), (1.0 / columns, 1.0, 1.0 / rows), color)


# Theme props, in metres, standing on y = 0.
def tree(b):
    b.cylinder((0, 0, 0), (0, 0.8, 0), 0.12, 0.09, (0.45, 0.3, 0.18), sides=6)
    greens = [(0.2, 0.6, 0.25), (0.25, 0.68, 0.28), (0.3, 0.75, 0.3)]
    for i, (y, r, h) in enumerate(((0.6, 0.75, 0.9), (1.1, 0.6, 0.8), (1.55, 0.42, 0.7))):
        b.cone((0, y, 0), h, r, greens[i], sides=7)


def rock(b):
    b.sphere((0, 0.25, 0), 0.45, (0.55, 0.55, 0.58), rings=3, segments=6, squash=(1.2, 0.6, 0.9))
    b.sphere((0.35, 0.15, 0.2), 0.25, (0.48, 0.48, 0.52), rings=3, segments=5, squash=(1.0, 0.7, 1.0))


def fence(b):
    for x in (-0.9, 0.0, 0.9):
        b.box((x, 0.45, 0), (0.12, 0.9, 0.12), (0.85, 0.82, 0.75))
    for y in (0.35, 0.7):
        b.box((0, y, 0), (2.0, 0.1, 0.05), (0.9, 0.88, 0.8))


def dune(b):
    b.sphere((0, 0, 0), 1.2, (0.93, 0.8, 0.52), rings=6, segments=10, squash=(1.4, 0.35, 1.0), top_only=True)


def snow(b):
    b.sphere((0, 0, 0), 0.9, (0.95, 0.97, 1.0), rings=6, segments=10, squash=(1.3, 0.5, 1.0), top_only=True)
    b.sphere((0.5, 0.0, 0.3), 0.45, (0.9, 0.94, 1.0), rings=4, segments=8, squash=(1.0, 0.6, 1.0), top_only=True)


def cactus(b):
    green = (0.35, 0.6, 0.3)
    b.cylinder((0, 0, 0), (0, 1.2, 0), 0.16, 0.14, green, sides=8)
    b.sphere((0, 1.2, 0), 0.14, green, rings=3, segments=8, top_only=True)
    b.cylinder((0.3, 0.5, 0), (0.3, 0.95, 0), 0.09, 0.08, green, sides=6)
    b.box((0.2, 0.5, 0), (0.22, 0.12, 0.12), green)


def lantern(b):
    b.cylinder((0, 0, 0), (0, 1.5, 0), 0.05, 0.04, (0.2, 0.2, 0.22), sides=6)
    b.box((0, 1.62, 0), (0.26, 0.3, 0.26), (1.0, 0.82, 0.35))
    b.box((0, 1.8, 0), (0.34, 0.06, 0.34), (0.2, 0.2, 0.22), taper=0.4)


def pine(b):
    b.cylinder((0, 0, 0), (0, 0.5, 0), 0.1, 0.08, (0.4, 0.28, 0.18), sides=6)
    for i, (y, r) in enumerate(((0.4, 0.6), (0.85, 0.48), (1.25, 0.34))):
        b.cone((0, y, 0), 0.6, r, (0.85, 0.9, 0.95) if i == 2 else (0.2, 0.45, 0.35), sides=7)


PIECES = {
    "Post": post, "Knob": knob, "Crate": crate, "Pad": pad, "Finish": finish,
    "Tree": tree, "Rock": rock, "Fence": fence, "Dune": dune, "Snow": snow, "Cactus": cactus,
    "Lantern": lantern, "Pine": pine,
}


def build():
    common.reset_scene()
    for index, (name, make) in enumerate(PIECES.items()):
        builder = common.MeshBuilder()
        make(builder)
        obj = builder.finish(name)
        # Side by side, so that nothing overlaps in Blender; the game places each mesh itself.
        obj.location = (3.0 * index, 0, 0)
    common.export(common.output_path("Props"))



build()
