// Bullet's product of two transforms on 4-wide registers: each lane does the single-float
// operations btTransform's operator* does for its component, in the same order, so the pose
// comes out the same to the bit for fewer instructions. Without SSE2 it is Bullet's product.
//
// Private to engine/physics (it includes Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

/// a * b, exactly as btTransform's operator* gives it.
inline btTransform Compose(const btTransform& a, const btTransform& b) {
#if defined(__SSE2__)
  const btMatrix3x3& m = a.getBasis();
  const btMatrix3x3& n = b.getBasis();
  const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
  const __m128 n0 = _mm_loadu_ps(n[0].m_floats);
  const __m128 n1 = _mm_loadu_ps(n[1].m_floats);
  const __m128 n2 = _mm_loadu_ps(n[2].m_floats);
  btTransform out;
  // Row i of the basis: n's rows weighted by row i of m, summed (0 + 1) + 2 as btMatrix3x3's
  // tdotx/tdoty/tdotz do.
  for (int i = 0; i < 3; ++i) {
    const btVector3& r = m[i];
    const __m128 row = _mm_add_ps(_mm_add_ps(_mm_mul_ps(n0, _mm_set1_ps(r.x())), _mm_mul_ps(n1, _mm_set1_ps(r.y()))),
                                  _mm_mul_ps(n2, _mm_set1_ps(r.z())));
    _mm_storeu_ps(out.getBasis()[i].m_floats, _mm_and_ps(row, xyz));
  }
  // The origin: each row of m dotted with b's origin ((0 + 1) + 2), then a's origin added.
  __m128 c0 = _mm_loadu_ps(m[0].m_floats);
  __m128 c1 = _mm_loadu_ps(m[1].m_floats);
  __m128 c2 = _mm_loadu_ps(m[2].m_floats);
  __m128 c3 = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
  const btVector3& o = b.getOrigin();
  const __m128 turned = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(o.x()), c0), _mm_mul_ps(_mm_set1_ps(o.y()), c1)),
                                   _mm_mul_ps(_mm_set1_ps(o.z()), c2));
  _mm_storeu_ps(out.getOrigin().m_floats, _mm_and_ps(_mm_add_ps(turned, _mm_loadu_ps(a.getOrigin().m_floats)), xyz));
  return out;
#else
  return a * b;
#endif
}

}  // namespace engine::physics_detail
