// engine/render: what there is to see — cameras, lights, renderers, materials, lines,
// particle effects and render textures — as plain data. Nothing here draws: the platform
// renderer (platform/sdl) reads this data after each frame, and headless runs skip it.
//
//   GameObject* cam = GameObject::Create("Main Camera");
//   cam->SetTag("MainCamera");
//   cam->AddComponent<Camera>()->fieldOfView = 40.0f;
//
//   GameObject* wall = GameObject::Create("Wall");
//   auto* mr = wall->AddComponent<MeshRenderer>();
//   mr->mesh = PrimitiveMesh::BOX;
//   if (auto m = Materials::Load("Material/Wall")) mr->SetSharedMaterial(*m);
//
//   auto* fx = GameObject::Create("Hit")->AddComponent<ParticleSystem>();
//   fx->loop = false; fx->burstCount = 12; fx->rateOverTime = 0;   // plays on the next step
//
// In scene files: {"type": "MeshRenderer", "mesh": "BOX", "material": "Material/Wall"},
// {"type": "Camera", "fieldOfView": 40, "targetTexture": "RenderTexture/Tutorial"}, ...
// Other components declare material fields through engine/render/RenderFields.h.
//
// Drawing, per frame: RenderWorld::Cameras(), then for each camera RenderWorld::Collect()
// (meshes, culled and sorted for batching), CollectLines() and CollectParticles();
// meshes come from BuildMesh(MeshId) once per id.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SystemInfo.h"
