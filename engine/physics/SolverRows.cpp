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

inline btScalar RowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  btScalar impulse = Unclamped(row, Along(row.m_contactNormal1, row.m_relpos1CrossNormal, a),
                               Along(row.m_contactNormal2, row.m_relpos2CrossNormal, b));
  const btScalar total = row.m_appliedImpulse + impulse;
  if (total < row.m_lowerLimit) {
    impulse = row.m_lowerLimit - row.m_appliedImpulse;
    row.m_appliedImpulse = row.m_lowerLimit;
  } else if (total > row.m_upperLimit) {
    impulse = row.m_upperLimit - row.m_appliedImpulse;
    row.m_appliedImpulse = row.m_upperLimit;
  } else {
    row.m_appliedImpulse = total;
  }
  Apply(a, row.m_contactNormal1, row.m_angularComponentA, impulse);
  Apply(b, row.m_contactNormal2, row.m_angularComponentB, impulse);
  return Residual(row, impulse);
}

inline btScalar RowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  btScalar impulse = Unclamped(row, Along(row.m_contactNormal1, row.m_relpos1CrossNormal, a),
                               Along(row.m_contactNormal2, row.m_relpos2CrossNormal, b));
  const btScalar total = row.m_appliedImpulse + impulse;
  if (total < row.m_lowerLimit) {
    impulse = row.m_lowerLimit - row.m_appliedImpulse;
    row.m_appliedImpulse = row.m_lowerLimit;
  } else {
    row.m_appliedImpulse = total;
  }
  Apply(a, row.m_contactNormal1, row.m_angularComponentA, impulse);
  Apply(b, row.m_contactNormal2, row.m_angularComponentB, impulse);
  return Residual(row, impulse);
}

}  // namespace

btScalar SolveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return RowGeneric(a, b, row);
}

btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return RowLowerLimit(a, b, row);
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
    track(RowLowerLimit(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
  }
  // ...then friction, as strong as its contact now pushes...
  const int frictionCount = m_tmpSolverContactFrictionConstraintPool.size();
  for (int j = 0; j < frictionCount; ++j) {
    btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
    const btScalar pushed = contacts[row.m_frictionIndex].m_appliedImpulse;
    if (!(pushed > 0.0f)) continue;
    row.m_lowerLimit = -(row.m_friction * pushed);
    row.m_upperLimit = row.m_friction * pushed;
    track(RowGeneric(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
  }
  // ...and rolling friction, at most its own coefficient.
  const int rollingCount = m_tmpSolverContactRollingFrictionConstraintPool.size();
  for (int j = 0; j < rollingCount; ++j) {
    btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[j];
    const btScalar pushed = contacts[row.m_frictionIndex].m_appliedImpulse;
    if (!(pushed > 0.0f)) continue;
    btScalar limit = row.m_friction * pushed;
    if (limit > row.m_friction) limit = row.m_friction;
    row.m_lowerLimit = -limit;
    row.m_upperLimit = limit;
    track(RowGeneric(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
  }
  return residual2;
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

}  // namespace engine::physics_detail
