/*
 * Checks the primitive meshes and the ids that name them. One shared list of mesh keys drives the
 * tests for geometry, winding and ids, so a key added there goes through those three without
 * further code. The geometry tests build each mesh on the CPU and read its vertices and indices
 * back, while the last test goes through a live renderer to see its bounds follow a change of
 * mesh, scale and rotation.
 */
#include <set>
#include <string>
#include <vector>

#include "RenderTestWorld.h"
#include "engine/content/Reflect.h"

using namespace engine;
using render_test::RenderTestWorld;

namespace {

class MeshTest : public RenderTestWorld {};

// Entries must differ in id, because the id test inserts them all into one set. The rounded box
// appears at radius 0, 0.1 and 0.5 to cover both ends of its range.
const std::vector<MeshKey> kAllMeshes = {
    {PrimitiveMesh::BOX, 0},      {PrimitiveMesh::SPHERE, 0},      {PrimitiveMesh::CAPSULE, 0},
    {PrimitiveMesh::CYLINDER, 0}, {PrimitiveMesh::CONE, 0},        {PrimitiveMesh::PLANE, 0},
    {PrimitiveMesh::QUAD, 0},     {PrimitiveMesh::ROUNDED_BOX, 0.1f}, {PrimitiveMesh::ROUNDED_BOX, 0.5f},
    {PrimitiveMesh::ROUNDED_BOX, 0.0f},
};

std::string NameOf(const MeshKey& key) { return EnumName(key.primitive) + " r=" + std::to_string(key.cornerRadius); }

TEST_F(MeshTest, EveryPrimitiveFillsExactlyItsDocumentedBox) {
  for (const MeshKey& key : kAllMeshes) {
    SCOPED_TRACE(NameOf(key));
    const MeshData mesh = BuildMesh(key);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Starts at a real vertex rather than at an empty box, which would pull the origin into the
    // measured extent.
    Bounds reach{mesh.vertices[0].position, mesh.vertices[0].position};
    for (const MeshVertex& v : mesh.vertices) {
      reach.Encapsulate(v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    const Bounds expected = PrimitiveBounds(key.primitive);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(reach.min[axis], expected.min[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(reach.max[axis], expected.max[axis], 1e-4f) << "axis " << axis;
    }
  }
}

// Seen from outside, every face turned towards the camera must wind counter-clockwise on
// screen, the front-face rule the GL renderer culls with.
TEST_F(MeshTest, FacesTowardsACameraWindCounterClockwiseOnScreen) {
  const glm::vec3 origin(0.0f);
  const std::vector<glm::vec3> viewpoints = {{0, 0, -6}, {6, 0.5f, 0}, {0.3f, 6, 0.2f}, {-4, -3, 4}};
  for (const MeshKey& key : kAllMeshes) {
    const MeshData mesh = BuildMesh(key);
    int seen = 0;  // flat primitives show from one side only
    for (const glm::vec3& eye : viewpoints) {
      SCOPED_TRACE(NameOf(key) + " from (" + std::to_string(eye.x) + ", " + std::to_string(eye.y) + ", " +
                   std::to_string(eye.z) + ")");
      Camera* cam = MakeCamera(eye, 60.0f, &origin);
      int facing = 0, clockwise = 0;
      for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
        const glm::vec3 normal = glm::normalize(a.normal + b.normal + c.normal);
        // A cosine of 0.3 is about 72 degrees. Beyond it, the averaged vertex normals of a curved
        // surface may face the eye while the flat triangle does not.
        if (glm::dot(normal, glm::normalize(eye - centre)) < 0.3f) continue;  // edge-on or away
        const glm::vec2 sa(cam->WorldToScreenPoint(a.position)), sb(cam->WorldToScreenPoint(b.position)),
            sc(cam->WorldToScreenPoint(c.position));
        // Twice the signed area: (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1, counter-clockwise
        // with y up. A triangle that collapses to zero area counts as a failure too.
        const float area = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
        ++facing;
        if (area <= 0.0f) ++clockwise;
      }
      seen += facing;
      EXPECT_EQ(clockwise, 0);
      DestroyImmediate(cam->gameObject());
    }
    EXPECT_GT(seen, 0) << NameOf(key);
  }
}

TEST_F(MeshTest, IdsAreStableAndTellParametersApart) {
  std::set<MeshId> ids;
  for (const MeshKey& key : kAllMeshes) {
    const MeshId id = MeshIdOf(key);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(ids.insert(id).second) << NameOf(key) << " shares an id";
    const MeshKey back = MeshKeyOf(id);
    EXPECT_EQ(back.primitive, key.primitive);
    // The radius is not part of the id for other shapes, so it is compared for rounded boxes
    // alone, within the rounding that the id applies.
    if (key.primitive == PrimitiveMesh::ROUNDED_BOX) {
      EXPECT_NEAR(back.cornerRadius, key.cornerRadius, 1e-3f);
    }
  }
  EXPECT_EQ(MeshIdOf(PrimitiveMesh::SPHERE, 0.3f), MeshIdOf(PrimitiveMesh::SPHERE)) << "radius only matters when rounded";
  EXPECT_EQ(MeshIdOf(PrimitiveMesh::ROUNDED_BOX, 0.1001f), MeshIdOf(PrimitiveMesh::ROUNDED_BOX, 0.1f));
  EXPECT_EQ(MeshIdOf(PrimitiveMesh::ROUNDED_BOX, 9.0f), MeshIdOf(PrimitiveMesh::ROUNDED_BOX, 0.5f)) << "clamped";
}

TEST_F(MeshTest, RendererBoundsFollowTheTransform) {
  MeshRenderer* r = MakeBox("Pillar", {2, 1, 0});
  r->mesh = PrimitiveMesh::CYLINDER;
  // The centre is (2, 1, 0). Scaled, the cylinder is 2 wide and 2 tall, so min x is 2 - 1 = 1 and
  // max y is 1 + 1 = 2.
  r->transform()->SetLocalScale({2, 1, 2});
  Bounds b = r->bounds();
  EXPECT_NEAR(b.min.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.max.y, 2.0f, 1e-5f);
  r->transform()->SetEulerAngles({0, 0, 90});  // lying on its side: 2 m long along x
  b = r->bounds();
  EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
}

}  // namespace
