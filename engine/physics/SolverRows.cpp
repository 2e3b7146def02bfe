#include "engine/physics/SolverRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {
namespace {

/// The impulse a row adds this iteration, before its limits: what removes the bodies'
/// remaining velocity along the row (both sides' parts subtracted in turn).
inline btScalar Unclamped(const btSolverConstraint& row, btScalar alongA, btScalar alongB) {
  btScalar impulse = row.m_rhs - row.m_appliedImpulse * row.m_cfm;
  impulse -= alongA * row.m_jacDiagABInv;
  impulse -= alongB * row.m_jacDiagABInv;
  return impulse;
}

/// The change of velocity along the row that `impulse` made, as the iteration's residual
/// (worked out in double, as Bullet does).
inline btScalar Residual(const btSolverConstraint& row, btScalar impulse) {
  return static_cast<btScalar>(static_cast<double>(impulse) * (1.0 / static_cast<double>(row.m_jacDiagABInv)));
}

#if defined(__SSE2__)

inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

/// x·y + z·w, each dot product summed in btVector3::dot's order ((0 + 1) + 2).
inline btScalar DotPlusDot(__m128 x, __m128 y, __m128 z, __m128 w) {
  const __m128 p = _mm_mul_ps(x, y);
  const __m128 q = _mm_mul_ps(z, w);
  const __m128 low = _mm_unpacklo_ps(p, q);   // p0 q0 p1 q1
  const __m128 high = _mm_unpackhi_ps(p, q);  // p2 q2 p3 q3
  const __m128 sums = _mm_add_ps(_mm_add_ps(low, _mm_movehl_ps(low, low)), high);  // x·y, z·w, ...
  return _mm_cvtss_f32(_mm_add_ss(sums, _mm_shuffle_ps(sums, sums, _MM_SHUFFLE(1, 1, 1, 1))));
}

/// How fast one side moves along the row: normal · its linear change + arm · its angular change.
inline btScalar Along(const btVector3& normal, const btVector3& arm, const btSolverBody& body) {
  return DotPlusDot(Load(normal), Load(body.m_deltaLinearVelocity), Load(arm), Load(body.m_deltaAngularVelocity));
}

/// btSolverBody::internalApplyImpulse(normal * invMass, angular, impulse), lane by lane;
/// nothing is added to the fourth lane of the velocities.
inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
  if (!body.m_originalBody) return;
  const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
  const __m128 amount = _mm_set1_ps(impulse);
  const __m128 linear =
      _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), amount), Load(body.m_linearFactor));
  const __m128 turn = _mm_mul_ps(Load(angular), _mm_mul_ps(Load(body.m_angularFactor), amount));
  _mm_storeu_ps(body.m_deltaLinearVelocity.m_floats,
                _mm_add_ps(Load(body.m_deltaLinearVelocity), _mm_and_ps(linear, xyz)));
  _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats,
                _mm_add_ps(Load(body.m_deltaAngularVelocity), _mm_and_ps(turn, xyz)));
}

#else

inline btScalar Along(const btVector3& normal, const btVector3& arm, const btSolverBody& body) {
  return normal.dot(body.m_deltaLinearVelocity) + arm.dot(body.m_deltaAngularVelocity);
}

inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
  body.internalApplyImpulse(normal * body.internalGetInvMass(), angular, impulse);
}

#endif

/// How fast one side moves along the row. With `kFixedIsZero`, the solver's fixed body gives
/// exactly +0 without the dot products: it never moves, and its side of every row the solver
/// sets up is zero.
template <bool kFixedIsZero>
inline btScalar SideAlong(const btVector3& normal, const btVector3& arm, const btSolverBody& body) {
  if (kFixedIsZero && !body.m_originalBody) return 0.0f;
  return Along(normal, arm, body);
}

/// One row's update: the impulse that cancels the motion along the row, kept at or above the
/// lower limit and, for friction (`kUpperLimit`), at or below the upper one.
template <bool kFixedIsZero, bool kUpperLimit>
inline btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  btScalar impulse = Unclamped(row, SideAlong<kFixedIsZero>(row.m_contactNormal1, row.m_relpos1CrossNormal, a),
                               SideAlong<kFixedIsZero>(row.m_contactNormal2, row.m_relpos2CrossNormal, b));
  const btScalar total = row.m_appliedImpulse + impulse;
  if (total < row.m_lowerLimit) {
    impulse = row.m_lowerLimit - row.m_appliedImpulse;
    row.m_appliedImpulse = row.m_lowerLimit;
  } else if (kUpperLimit && total > row.m_upperLimit) {
    impulse = row.m_upperLimit - row.m_appliedImpulse;
    row.m_appliedImpulse = row.m_upperLimit;
  } else {
    row.m_appliedImpulse = total;
  }
  Apply(a, row.m_contactNormal1, row.m_angularComponentA, impulse);
  Apply(b, row.m_contactNormal2, row.m_angularComponentB, impulse);
  return Residual(row, impulse);
}

template <bool kFixedIsZero>
inline btScalar RowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return Row<kFixedIsZero, true>(a, b, row);
}

template <bool kFixedIsZero>
inline btScalar RowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return Row<kFixedIsZero, false>(a, b, row);
}

}  // namespace

btScalar SolveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return RowGeneric<false>(a, b, row);
}

btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return RowLowerLimit<false>(a, b, row);
}

btScalar StepSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  // Joints, shuffled or interleaved rows take Bullet's own loop; the world has none of them.
  constexpr int kOwnLoopExcludes = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
  if (numConstraints > 0 || m_tmpSolverNonContactConstraintPool.size() > 0 || (info.m_solverMode & kOwnLoopExcludes))
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  if (iteration >= info.m_numIterations) return 0.0f;

  btScalar residual2 = 0.0f;  // the largest squared change of velocity along any row
  auto track = [&residual2](btScalar change) { residual2 = btMax(residual2, change * change); };
  btSolverBody* solverBodies = m_tmpSolverBodyPool.size() > 0 ? &m_tmpSolverBodyPool[0] : nullptr;

  // The contacts first, in Bullet's order...
  btSolverConstraint* contacts =
      m_tmpSolverContactConstraintPool.size() > 0 ? &m_tmpSolverContactConstraintPool[0] : nullptr;
  const int contactCount = m_tmpSolverContactConstraintPool.size();
  for (int j = 0; j < contactCount; ++j) {
    const btSolverConstraint& row = contacts[m_orderTmpConstraintPool[j]];
    track(RowLowerLimit<true>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
  }
  // ...then friction, as strong as its contact now pushes...
  const int frictionCount = m_tmpSolverContactFrictionConstraintPool.size();
  for (int j = 0; j < frictionCount; ++j) {
    btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
    const btScalar pushed = contacts[row.m_frictionIndex].m_appliedImpulse;
    if (!(pushed > 0.0f)) continue;
    row.m_lowerLimit = -(row.m_friction * pushed);
    row.m_upperLimit = row.m_friction * pushed;
    track(RowGeneric<true>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
  }
  // ...and rolling friction, at most its own coefficient (its rows keep an axis on a fixed
  // side, so that side is worked out as Bullet does).
  const int rollingCount = m_tmpSolverContactRollingFrictionConstraintPool.size();
  for (int j = 0; j < rollingCount; ++j) {
    btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[j];
    const btScalar pushed = contacts[row.m_frictionIndex].m_appliedImpulse;
    if (!(pushed > 0.0f)) continue;
    btScalar limit = row.m_friction * pushed;
    if (limit > row.m_friction) limit = row.m_friction;
    row.m_lowerLimit = -limit;
    row.m_upperLimit = limit;
    track(RowGeneric<false>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
  }
  return residual2;
}

void StepSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                                btPersistentManifold** manifolds, int numManifolds,
                                                                btTypedConstraint** constraints, int numConstraints,
                                                                const btContactSolverInfo& info,
                                                                btIDebugDraw* debugDrawer) {
  // Only a row set up to push out of a deep penetration takes part; without one, Bullet's pass
  // visits every contact once to find that out and changes nothing.
  if (!info.m_splitImpulse) return;
  const int contactCount = m_tmpSolverContactConstraintPool.size();
  for (int j = 0; j < contactCount; ++j) {
    if (m_tmpSolverContactConstraintPool[j].m_rhsPenetration != 0.0f) {
      btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
          bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
      return;
    }
  }
}

btScalar StepSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                  btPersistentManifold** manifolds, int numManifolds,
                                                  btTypedConstraint** constraints, int numConstraints,
                                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  m_resolveSingleConstraintRowGeneric = &SolveRowGeneric;
  m_resolveSingleConstraintRowLowerLimit = &SolveRowLowerLimit;
  return result;
}


bool StepSolver::PlainManifold(const btPersistentManifold& manifold) {
  constexpr int kAnisotropic = btCollisionObject::CF_ANISOTROPIC_FRICTION | btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION;
  if (manifold.getBody0()->hasAnisotropicFriction(kAnisotropic) ||
      manifold.getBody1()->hasAnisotropicFriction(kAnisotropic))
    return false;
  constexpr int kOwnPointSettings = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                                    BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING | BT_CONTACT_FLAG_FRICTION_ANCHOR;
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    const btManifoldPoint& cp = manifold.getContactPoint(j);
    if ((cp.m_contactPointFlags & kOwnPointSettings) || cp.m_combinedRollingFriction > 0.0f) return false;
  }
  return true;
}

void StepSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) {
  constexpr int kOtherFriction = SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                 SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
  const bool ownFriction = !(info.m_solverMode & kOtherFriction);
  for (int i = 0; i < numManifolds; ++i) {
    if (ownFriction && PlainManifold(*manifolds[i]))
      ConvertPlainManifold(*manifolds[i], info);
    else
      convertContact(manifolds[i], info);
  }
}

namespace {

// The set-up's vector arithmetic on 4-wide registers: every lane does the single-float
// operation Bullet's btVector3 does for that component, in the same order, so the rows come
// out the same to the bit. A computed vector's fourth lane is stored as 0, as btVector3's
// constructor leaves it; copies keep theirs.
#if defined(__SSE2__)

using Lanes = __m128;
struct Basis {
  Lanes x, y, z;  // the matrix's columns
};

inline Lanes Ld(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }
inline void Copy(btVector3& out, Lanes v) { _mm_storeu_ps(out.m_floats, v); }
inline void Put(btVector3& out, Lanes v) {
  _mm_storeu_ps(out.m_floats, _mm_and_ps(v, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1))));
}
inline Lanes Zero() { return _mm_setzero_ps(); }
inline Lanes Add(Lanes a, Lanes b) { return _mm_add_ps(a, b); }
inline Lanes Sub(Lanes a, Lanes b) { return _mm_sub_ps(a, b); }
inline Lanes Mul(Lanes a, Lanes b) { return _mm_mul_ps(a, b); }
inline Lanes Scale(Lanes a, btScalar s) { return _mm_mul_ps(a, _mm_set1_ps(s)); }
inline Lanes Neg(Lanes a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0f)); }
/// btVector3::cross: (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
inline Lanes Cross(Lanes a, Lanes b) {
  const Lanes aYzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
  const Lanes aZxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
  const Lanes bYzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
  const Lanes bZxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
  return _mm_sub_ps(_mm_mul_ps(aYzx, bZxy), _mm_mul_ps(aZxy, bYzx));
}
/// btVector3::dot: (x + y) + z.
inline btScalar Dot(Lanes a, Lanes b) {
  const Lanes p = _mm_mul_ps(a, b);
  const Lanes xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
  return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}
inline Basis Columns(const btMatrix3x3& m) {
  Lanes r0 = Ld(m[0]), r1 = Ld(m[1]), r2 = Ld(m[2]), r3 = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  return {r0, r1, r2};
}
/// btMatrix3x3 * btVector3: each row's dot product with v.
inline Lanes Times(const Basis& m, Lanes v) {
  const Lanes x = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
  const Lanes y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
  const Lanes z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(m.x, x), _mm_mul_ps(m.y, y)), _mm_mul_ps(m.z, z));
}
inline btScalar DotPlusDot(const btVector3& x, Lanes y, const btVector3& z, Lanes w) {
  return DotPlusDot(Ld(x), y, Ld(z), w);
}

#else

using Lanes = btVector3;
using Basis = btMatrix3x3;

inline const btVector3& Ld(const btVector3& v) { return v; }
inline void Copy(btVector3& out, const btVector3& v) { out = v; }
inline void Put(btVector3& out, const btVector3& v) { out = v; }
inline btVector3 Zero() { return btVector3(0, 0, 0); }
inline btVector3 Add(const btVector3& a, const btVector3& b) { return a + b; }
inline btVector3 Sub(const btVector3& a, const btVector3& b) { return a - b; }
inline btVector3 Mul(const btVector3& a, const btVector3& b) { return a * b; }
inline btVector3 Scale(const btVector3& a, btScalar s) { return a * s; }
inline btVector3 Neg(const btVector3& a) { return -a; }
inline btVector3 Cross(const btVector3& a, const btVector3& b) { return a.cross(b); }
inline btScalar Dot(const btVector3& a, const btVector3& b) { return a.dot(b); }
inline const btMatrix3x3& Columns(const btMatrix3x3& m) { return m; }
inline btVector3 Times(const btMatrix3x3& m, const btVector3& v) { return m * v; }
inline btScalar DotPlusDot(const btVector3& x, const btVector3& y, const btVector3& z, const btVector3& w) {
  return x.dot(y) + z.dot(w);
}

#endif

/// What every row of a manifold reads of one side; `body` is null for the solver's fixed body
/// (the rows leave its side zero).
struct RowSide {
  const btRigidBody* body = nullptr;
  Basis inertia{};     // the world inverse inertia
  Lanes angularFactor{};
  btScalar invMass = 0.0f;
  Lanes linear{};           // velocity + this step's force impulse
  Lanes angular{};          // angular velocity
  Lanes angularAndTorque{};  // angular velocity + this step's torque impulse
};

RowSide SideOf(const btSolverBody& s) {
  RowSide side;
  side.body = s.m_originalBody;
  if (!side.body) return side;
  side.inertia = Columns(side.body->getInvInertiaTensorWorld());
  side.angularFactor = Ld(side.body->getAngularFactor());
  side.invMass = side.body->getInvMass();
  side.linear = Add(Ld(s.m_linearVelocity), Ld(s.m_externalForceImpulse));
  side.angular = Ld(s.m_angularVelocity);
  side.angularAndTorque = Add(Ld(s.m_angularVelocity), Ld(s.m_externalTorqueImpulse));
  return side;
}

/// Bullet's friction row along `axis` for a contact point (its setupFrictionConstraint without
/// a target velocity, slip or anchor), operation for operation.
void SetUpFrictionRow(btSolverConstraint& row, Lanes axis, const RowSide& s0, const RowSide& s1, Lanes relPos1,
                      Lanes relPos2, btScalar friction, btScalar relaxation) {
  row.m_friction = friction;
  row.m_originalContactPoint = nullptr;
  row.m_appliedImpulse = 0.0f;
  row.m_appliedPushImpulse = 0.0f;
  btScalar denom0 = 0.0f;
  btScalar denom1 = 0.0f;
  btScalar along0 = 0.0f;  // a fixed side's zero row and zero velocities add exactly +0
  btScalar along1 = 0.0f;
  if (s0.body) {
    const Lanes torque = Cross(relPos1, axis);
    const Lanes angular = Mul(Times(s0.inertia, torque), s0.angularFactor);
    Copy(row.m_contactNormal1, axis);
    Put(row.m_relpos1CrossNormal, torque);
    Put(row.m_angularComponentA, angular);
    denom0 = s0.invMass + Dot(axis, Cross(angular, relPos1));
    along0 = DotPlusDot(row.m_contactNormal1, s0.linear, row.m_relpos1CrossNormal, s0.angular);
  } else {
    row.m_contactNormal1.setZero();
    row.m_relpos1CrossNormal.setZero();
    row.m_angularComponentA.setZero();
  }
  if (s1.body) {
    const Lanes normal = Neg(axis);
    const Lanes torque = Cross(relPos2, normal);
    const Lanes angular = Mul(Times(s1.inertia, torque), s1.angularFactor);
    Put(row.m_contactNormal2, normal);
    Put(row.m_relpos2CrossNormal, torque);
    Put(row.m_angularComponentB, angular);
    denom1 = s1.invMass + Dot(axis, Cross(Neg(angular), relPos2));
    along1 = DotPlusDot(row.m_contactNormal2, s1.linear, row.m_relpos2CrossNormal, s1.angular);
  } else {
    row.m_contactNormal2.setZero();
    row.m_relpos2CrossNormal.setZero();
    row.m_angularComponentB.setZero();
  }
  row.m_jacDiagABInv = relaxation / (denom0 + denom1);
  const btScalar relativeVelocity = along0 + along1;
  // No target velocity and no anchor: Bullet still adds the zeros, which turns -0 into +0.
  const btScalar velocityError = btScalar(0) - relativeVelocity;
  const btScalar velocityImpulse = velocityError * row.m_jacDiagABInv;
  const btScalar penetrationImpulse = btScalar(0);
  row.m_rhs = penetrationImpulse + velocityImpulse;
  row.m_rhsPenetration = 0.0f;
  row.m_cfm = 0.0f;
  row.m_lowerLimit = -row.m_friction;
  row.m_upperLimit = row.m_friction;
}

}  // namespace

void StepSolver::ConvertPlainManifold(btPersistentManifold& manifold, const btContactSolverInfo& info) {
  btCollisionObject* object0 = const_cast<btCollisionObject*>(manifold.getBody0());
  btCollisionObject* object1 = const_cast<btCollisionObject*>(manifold.getBody1());
  const int idA = getOrInitSolverBody(*object0, info.m_timeStep);
  const int idB = getOrInitSolverBody(*object1, info.m_timeStep);
  btSolverBody& a = m_tmpSolverBodyPool[idA];
  btSolverBody& b = m_tmpSolverBodyPool[idB];
  // Two fixed or kinematic sides: nothing to solve.
  if (a.m_invMass.fuzzyZero() && b.m_invMass.fuzzyZero()) return;

  const RowSide s0 = SideOf(a);
  const RowSide s1 = SideOf(b);
  const btRigidBody* rb0 = s0.body;
  const btRigidBody* rb1 = s1.body;
  const Lanes origin0 = Ld(object0->getWorldTransform().getOrigin());
  const Lanes origin1 = Ld(object1->getWorldTransform().getOrigin());
  // What every point of the manifold shares (setupContactConstraint works these out per point).
  const btScalar relaxation = info.m_sor;
  const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
  const btScalar erp = info.m_erp2;
  const btScalar cfm = info.m_globalCfm * invTimeStep;
  const bool warmStart = (info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0;

  const int count = manifold.getNumContacts();
  for (int j = 0; j < count; ++j) {
    btManifoldPoint& cp = manifold.getContactPoint(j);
    if (!(cp.getDistance() <= manifold.getContactProcessingThreshold())) continue;
    const Lanes normal = Ld(cp.m_normalWorldOnB);

    const int contactIndex = m_tmpSolverContactConstraintPool.size();
    btSolverConstraint& row = m_tmpSolverContactConstraintPool.expandNonInitializing();
    row.m_solverBodyIdA = idA;
    row.m_solverBodyIdB = idB;
    row.m_originalContactPoint = &cp;
    const Lanes relPos1 = Sub(Ld(cp.m_positionWorldOnA), origin0);
    const Lanes relPos2 = Sub(Ld(cp.m_positionWorldOnB), origin1);
    // The sides' velocities at the point with this step's forces: they pick the friction
    // direction. The fixed side's is zero (and taking zero away changes nothing).
    Lanes velocity = Zero();
    if (rb0) velocity = Add(s0.linear, Cross(s0.angularAndTorque, relPos1));
    if (rb1) velocity = Sub(velocity, Add(s1.linear, Cross(s1.angularAndTorque, relPos2)));
    const btScalar normalVelocity = Dot(normal, velocity);

    // The contact row.
    btScalar denom0 = 0.0f;
    btScalar denom1 = 0.0f;
    if (rb0) {
      const Lanes torque = Cross(relPos1, normal);
      const Lanes angular = Mul(Times(s0.inertia, torque), s0.angularFactor);
      Put(row.m_angularComponentA, angular);
      Copy(row.m_contactNormal1, normal);
      Put(row.m_relpos1CrossNormal, torque);
      denom0 = s0.invMass + Dot(normal, Cross(angular, relPos1));
    } else {
      row.m_angularComponentA.setZero();
      row.m_contactNormal1.setZero();
      row.m_relpos1CrossNormal.setZero();
    }
    if (rb1) {
      const Lanes torque = Neg(Cross(relPos2, normal));
      const Lanes angular = Mul(Times(s1.inertia, torque), s1.angularFactor);
      Put(row.m_angularComponentB, angular);
      Put(row.m_contactNormal2, Neg(normal));
      Put(row.m_relpos2CrossNormal, torque);
      denom1 = s1.invMass + Dot(normal, Cross(Neg(angular), relPos2));
    } else {
      row.m_angularComponentB.setZero();
      row.m_contactNormal2.setZero();
      row.m_relpos2CrossNormal.setZero();
    }
    row.m_jacDiagABInv = relaxation / (denom0 + denom1 + cfm);

    const btScalar penetration = cp.getDistance() + info.m_linearSlop;
    row.m_friction = cp.m_combinedFriction;
    btScalar restitution = 0.0f;
    if (cp.m_combinedRestitution != 0.0f) {
      // The bounce, from the velocities before this step's forces (without restitution it is
      // zero at any finite velocity).
      btVector3 p1, p2;
      Put(p1, relPos1);
      Put(p2, relPos2);
      const btVector3 zero(0.0f, 0.0f, 0.0f);
      const btVector3 v1 = rb0 ? rb0->getVelocityInLocalPoint(p1) : zero;
      const btVector3 v2 = rb1 ? rb1->getVelocityInLocalPoint(p2) : zero;
      const btScalar approach = cp.m_normalWorldOnB.dot(v1 - v2);
      if (!(btFabs(approach) < info.m_restitutionVelocityThreshold)) restitution = cp.m_combinedRestitution * -approach;
      if (restitution <= btScalar(0)) restitution = 0.0f;
    }
    if (warmStart) {
      row.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
      if (rb0) Apply(a, row.m_contactNormal1, row.m_angularComponentA, row.m_appliedImpulse);
      if (rb1) Apply(b, -row.m_contactNormal2, -row.m_angularComponentB, -row.m_appliedImpulse);
    } else {
      row.m_appliedImpulse = 0.0f;
    }
    row.m_appliedPushImpulse = 0.0f;
    {
      // A fixed side's zero row and zero velocities add exactly +0.
      const btScalar along0 =
          rb0 ? DotPlusDot(row.m_contactNormal1, s0.linear, row.m_relpos1CrossNormal, s0.angularAndTorque) : 0.0f;
      const btScalar along1 =
          rb1 ? DotPlusDot(row.m_contactNormal2, s1.linear, row.m_relpos2CrossNormal, s1.angularAndTorque) : 0.0f;
      const btScalar relativeVelocity = along0 + along1;
      btScalar positionalError = 0.0f;
      btScalar velocityError = restitution - relativeVelocity;
      if (penetration > 0) {
        positionalError = 0;
        velocityError -= penetration * invTimeStep;
      } else {
        positionalError = -penetration * erp * invTimeStep;
      }
      const btScalar penetrationImpulse = positionalError * row.m_jacDiagABInv;
      const btScalar velocityImpulse = velocityError * row.m_jacDiagABInv;
      if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold) {
        row.m_rhs = penetrationImpulse + velocityImpulse;
        row.m_rhsPenetration = 0.0f;
      } else {
        row.m_rhs = velocityImpulse;
        row.m_rhsPenetration = penetrationImpulse;
      }
      row.m_cfm = cfm * row.m_jacDiagABInv;
      row.m_lowerLimit = 0;
      row.m_upperLimit = 1e10f;
    }

    // One friction row, along the sliding direction, or any direction across the normal when
    // the point does not slide. The direction stays on the point, as Bullet leaves it.
    row.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
    Lanes lateral = Sub(velocity, Scale(normal, normalVelocity));
    const btScalar sliding2 = Dot(lateral, lateral);
    if (sliding2 > SIMD_EPSILON) {
      lateral = Scale(lateral, 1.f / btSqrt(sliding2));
      Put(cp.m_lateralFrictionDir1, lateral);
    } else {
      Put(cp.m_lateralFrictionDir1, lateral);
      btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
      lateral = Ld(cp.m_lateralFrictionDir1);
    }
    btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
    friction.m_frictionIndex = contactIndex;
    friction.m_solverBodyIdA = idA;
    friction.m_solverBodyIdB = idB;
    SetUpFrictionRow(friction, lateral, s0, s1, relPos1, relPos2, cp.m_combinedFriction, relaxation);
  }
}

}  // namespace engine::physics_detail
