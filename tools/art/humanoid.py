# The runner and the enemy: a stylised low-poly humanoid on the game's ragdoll skeleton (the bones
# sit where the character templates put their rigid bodies, so the ragdoll moves the skin), with a
# face, clothes coloured through a palette texture (the store's skins repaint its first texels) and
# the clips Idle, Run, Victory and Fall.
#
#   blender --background --factory-startup --python tools/art/humanoid.py -- [OUTPUT_FOLDER]
import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

# Bone: parent, head position in the game (the templates' bone positions, summed).
BONES = {
    "Hips": (None, (0.0, 1.0, 0.0)),
    "Torso": ("Hips", (0.0, 1.3, 0.0)),
    "Head": ("Torso", (0.0, 1.68, 0.0)),
    "UpperArm_L": ("Torso", (-0.24, 1.5, 0.0)),
    "LowerArm_L": ("UpperArm_L", (-0.24, 1.2, 0.0)),
    "UpperArm_R": ("Torso", (0.24, 1.5, 0.0)),
    "LowerArm_R": ("UpperArm_R", (0.24, 1.2, 0.0)),
    "UpperLeg_L": ("Hips", (-0.1, 0.92, 0.0)),
    "LowerLeg_L": ("UpperLeg_L", (-0.1, 0.5, 0.0)),
    "UpperLeg_R": ("Hips", (0.1, 0.92, 0.0)),
    "LowerLeg_R": ("UpperLeg_R", (0.1, 0.5, 0.0)),
}

# Palette texels: the first four are the skin look's head, body, arms and legs (in that order).
SKIN, SHIRT, SLEEVE, TROUSERS = 0, 1, 2, 3
SHOE, EYE, MOUTH, HAIR, BELT, EXTRA, WHITE = 4, 5, 6, 7, 8, 9, 10

LOOKS = {
    "Runner": [(0.96, 0.8, 0.66), (0.2, 0.45, 0.95), (0.2, 0.45, 0.95), (0.15, 0.2, 0.35),
               (0.95, 0.95, 0.97), (0.08, 0.08, 0.12), (0.75, 0.3, 0.3), (0.35, 0.2, 0.1), (0.1, 0.1, 0.12),
               (1.0, 0.85, 0.2), (1.0, 1.0, 1.0)],
    "Enemy": [(0.85, 0.65, 0.5), (0.9, 0.25, 0.2), (0.9, 0.25, 0.2), (0.25, 0.12, 0.12),
              (0.15, 0.1, 0.1), (0.08, 0.05, 0.05), (0.35, 0.1, 0.1), (0.12, 0.08, 0.08), (0.2, 0.2, 0.2),
              (0.1, 0.1, 0.1), (1.0, 1.0, 1.0)],
}


def body(builder, palette, enemy):
    c = lambda i: palette[i]  # noqa: E731
    b = builder
    # Hips and belt.
    b.box((0, 0.98, 0), (0.34, 0.2, 0.22), c(TROUSERS), "Hips")
    b.box((0, 1.07, 0), (0.35, 0.05, 0.23), c(BELT), "Hips")
    # Torso: a shirt narrowing to the shoulders, a collar.
    b.box((0, 1.33, 0), (0.36, 0.44, 0.23), c(SHIRT), "Torso", taper=0.9)
    b.box((0, 1.57, 0), (0.16, 0.05, 0.14), c(SKIN), "Torso")
    if enemy:
        b.box((0, 1.34, 0.116), (0.08, 0.36, 0.01), c(EXTRA), "Torso")  # a dark stripe down the front
    # Head: a round face looking forward (+Z), eyes, mouth, hair or a bandana.
    b.sphere((0, 1.78, 0), 0.15, c(SKIN), "Head", rings=5, segments=10, squash=(1.0, 1.05, 0.95))
    for side in (-1, 1):
        b.sphere((side * 0.055, 1.8, 0.13), 0.028, c(WHITE), "Head", rings=3, segments=6, squash=(1, 1.2, 0.5))
        b.sphere((side * 0.055, 1.8, 0.145), 0.016, c(EYE), "Head", rings=3, segments=6, squash=(1, 1.2, 0.5))
        if enemy:  # angry brows
            b.box((side * 0.055, 1.845, 0.135), (0.06, 0.015, 0.01), c(EYE), "Head")
    b.box((0, 1.72, 0.138), (0.06, 0.014, 0.01), c(MOUTH), "Head")
    if enemy:
        b.sphere((0, 1.8, -0.005), 0.158, c(EXTRA), "Head", rings=5, segments=10, squash=(1.0, 0.75, 0.95), top_only=True)
    else:
        b.sphere((0, 1.81, -0.012), 0.16, c(HAIR), "Head", rings=5, segments=10, squash=(1.02, 0.8, 0.98), top_only=True)
    # Arms: sleeves, bare forearms, hands.
    for side, suffix in ((-1, "L"), (1, "R")):
        x = side * 0.24
        b.cylinder((x, 1.52, 0), (x, 1.22, 0), 0.065, 0.055, c(SLEEVE), "UpperArm_" + suffix)
        b.cylinder((x, 1.22, 0), (x, 0.96, 0), 0.048, 0.042, c(SKIN), "LowerArm_" + suffix)
        b.sphere((x, 0.93, 0), 0.05, c(SKIN), "LowerArm_" + suffix, rings=3, segments=6)
    # Legs: trousers and shoes pointing forward.
    for side, suffix in ((-1, "L"), (1, "R")):
        x = side * 0.1
        b.cylinder((x, 0.94, 0), (x, 0.5, 0), 0.08, 0.07, c(TROUSERS), "UpperLeg_" + suffix)
        b.cylinder((x, 0.5, 0), (x, 0.09, 0), 0.068, 0.058, c(TROUSERS), "LowerLeg_" + suffix)
        b.box((x, 0.045, 0.03), (0.11, 0.09, 0.22), c(SHOE), "LowerLeg_" + suffix)


def rig():
    armature = bpy.data.armatures.new("Rig")
    obj = bpy.data.objects.new("Armature", armature)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode='EDIT')
    # Every bone stands upright, so that its rest rotation is none: the game's bone objects have
    # none either, and the clips' rotations apply to them as they are.
    for name, (parent, head) in BONES.items():
        bone = armature.edit_bones.new(name)
        bone.head = common.game_to_blender(head)
        bone.tail = bone.head + common.game_to_blender((0, 0.1, 0))
        bone.roll = 0.0
        if parent:
            bone.parent = armature.edit_bones[parent]
    bpy.ops.object.mode_set(mode='OBJECT')
    return obj


def skin(mesh_obj, armature_obj, groups):
    for name in BONES:
        mesh_obj.vertex_groups.new(name=name)
    for poly in mesh_obj.data.polygons:
        group = mesh_obj.vertex_groups[groups[poly.index]]
        group.add(list(poly.vertices), 1.0, 'REPLACE')
    mesh_obj.parent = armature_obj
    modifier = mesh_obj.modifiers.new("Rig", 'ARMATURE')
    modifier.object = armature_obj


# Clips: per bone, keys of (time in seconds, rotation about a game axis in degrees); Hips may also
# carry positions. Rotations are about the game's X (a positive angle tips a limb backwards),
# Z (sideways) and Y (turning).
X, Y, Z = (1, 0, 0), (0, 1, 0), (0, 0, 1)

CLIPS = {
    "Idle": (2.0, True, {
        "Torso": [(0, X, 0), (1, X, 3), (2, X, 0)],
        "Head": [(0, Y, 0), (1, Y, 5), (2, Y, 0)],
        "UpperArm_L": [(0, Z, 6), (1, Z, 9), (2, Z, 6)],
        "UpperArm_R": [(0, Z, -6), (1, Z, -9), (2, Z, -6)],
        "LowerArm_L": [(0, X, -10), (2, X, -10)],
        "LowerArm_R": [(0, X, -10), (2, X, -10)],
    }, {"Hips": [(0, (0, 1.0, 0)), (1, (0, 0.99, 0)), (2, (0, 1.0, 0))]}),
    "Run": (0.6, True, {
        "Torso": [(0, X, -10), (0.6, X, -10)],
        "Head": [(0, X, 6), (0.6, X, 6)],
        "UpperLeg_L": [(0, X, -35), (0.3, X, 35), (0.6, X, -35)],
        "UpperLeg_R": [(0, X, 35), (0.3, X, -35), (0.6, X, 35)],
        "LowerLeg_L": [(0, X, 15), (0.15, X, 60), (0.3, X, 20), (0.45, X, 45), (0.6, X, 15)],
        "LowerLeg_R": [(0, X, 20), (0.15, X, 45), (0.3, X, 15), (0.45, X, 60), (0.6, X, 20)],
        "UpperArm_L": [(0, X, 40), (0.3, X, -40), (0.6, X, 40)],
        "UpperArm_R": [(0, X, -40), (0.3, X, 40), (0.6, X, -40)],
        "LowerArm_L": [(0, X, -70), (0.6, X, -70)],
        "LowerArm_R": [(0, X, -70), (0.6, X, -70)],
    }, {"Hips": [(0, (0, 1.0, 0)), (0.15, (0, 1.05, 0)), (0.3, (0, 1.0, 0)), (0.45, (0, 1.05, 0)), (0.6, (0, 1.0, 0))]}),
    "Victory": (1.0, True, {
        "UpperArm_L": [(0, Z, 150), (0.5, Z, 165), (1, Z, 150)],
        "UpperArm_R": [(0, Z, -150), (0.5, Z, -165), (1, Z, -150)],
        "LowerArm_L": [(0, Z, 10), (1, Z, 10)],
        "LowerArm_R": [(0, Z, -10), (1, Z, -10)],
        "Head": [(0, X, -10), (0.5, X, -15), (1, X, -10)],
        "UpperLeg_L": [(0, X, 0), (0.25, X, -20), (0.5, X, 0), (1, X, 0)],
        "LowerLeg_L": [(0, X, 0), (0.25, X, 35), (0.5, X, 0), (1, X, 0)],
    }, {"Hips": [(0, (0, 1.0, 0)), (0.25, (0, 1.18, 0)), (0.5, (0, 1.0, 0)), (1, (0, 1.0, 0))]}),
    "Fall": (0.8, False, {
        "Torso": [(0, X, 0), (0.8, X, 25)],
        "Head": [(0, X, 0), (0.8, X, 20)],
        "UpperArm_L": [(0, Z, 0), (0.8, Z, 70)],
        "UpperArm_R": [(0, Z, 0), (0.8, Z, -70)],
        "UpperLeg_L": [(0, X, 0), (0.8, X, -30)],
        "LowerLeg_L": [(0, X, 0), (0.8, X, 50)],
    }, {"Hips": [(0, (0, 1.0, 0)), (0.8, (0, 0.45, 0))]}),
}


def clips(armature_obj, scene):
    armature_obj.animation_data_create()
    fps = scene.render.fps
    for name, (length, loop, rotations, positions) in CLIPS.items():
        action = bpy.data.actions.new(name)
        action.use_fake_user = True
        armature_obj.animation_data.action = action
        for bone in armature_obj.pose.bones:
            bone.rotation_mode = 'QUATERNION'
            bone.rotation_quaternion = (1, 0, 0, 0)
            bone.location = (0, 0, 0)
        for bone_name, keys in rotations.items():
            bone = armature_obj.pose.bones[bone_name]
            for time, axis, degrees in keys:
                bone.rotation_quaternion = common.game_quaternion(axis, degrees)
                bone.keyframe_insert("rotation_quaternion", frame=1 + time * fps)
        for bone_name, keys in positions.items():
            bone = armature_obj.pose.bones[bone_name]
            rest = BONES[bone_name][1]
            for time, at in keys:
                # Bone space is the glTF space of an upright bone; the game mirrors X.
                offset = (at[0] - rest[0], at[1] - rest[1], at[2] - rest[2])
                bone.location = (-offset[0], offset[1], offset[2])
                bone.keyframe_insert("location", frame=1 + time * fps)
        for curve in action.fcurves:
            for point in curve.keyframe_points:
                point.interpolation = 'LINEAR'
        track = armature_obj.animation_data.nla_tracks.new()
        track.name = name
        strip = track.strips.new(name, 1, action)
        strip.name = name
        track.mute = True
    armature_obj.animation_data.action = None


def build(name):
    scene = common.reset_scene()
    palette = LOOKS[name]
    builder = common.MeshBuilder()
    body(builder, palette, name == "Enemy")
    mesh_obj = builder.finish("Body", palette=palette)
    groups = builder.groups
    armature_obj = rig()
    skin(mesh_obj, armature_obj, groups)
    clips(armature_obj, scene)
    common.export(common.output_path(name), animations=True)


for model in ("Runner", "Enemy"):
    build(model)
