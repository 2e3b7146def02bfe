"""The pieces every room generator writes: transforms, meshes and the surfaces the hero stands
against (a tagged box with its ReferenceENV and standing line)."""


def t(position, scale=None, rotation=None):
    out = {"position": [round(v, 3) for v in position]}
    if scale is not None:
        out["scale"] = [round(v, 3) for v in scale]
    if rotation is not None:
        out["rotation"] = rotation
    return out


def mesh(kind, material, **extra):
    c = {"type": "MeshRenderer", "mesh": kind, "material": "Material/World/" + material}
    c.update(extra)
    return c


def surface(name, tag, env, center, scale, line, material, rounded=False):
    """A box the hero stands against: tagged, typed, with its standing line posCheck."""
    return {
        "name": name, "tag": tag,
        "transform": t(center, scale),
        "components": [
            {"type": "BoxCollider"},
            {"type": "ReferenceENV", "envType": env, "posCheck": "./Line"},
            mesh("ROUNDED_BOX" if rounded else "BOX", material, **({"cornerRadius": 0.12} if rounded else {})),
        ],
        "children": [{"name": "Line", "transform": t(line)}],
    }
