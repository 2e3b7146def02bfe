// The contact solver's innermost update, one constraint row at a time, and the solver that
// uses it.
//
// Each velocity iteration visits every contact and friction row: it measures how fast the two
// bodies still move into each other along the row, turns that into an impulse within the
// row's limits and adds the impulse to both bodies. Bullet as shipped here runs that on
// single floats; the updates below do the very same operations in the same order on 4-wide
// registers (each lane rounds as the single-float code does), so the solver's results are the
// same to the bit for fewer instructions. Without SSE2 they are the single-float updates.
//
// The rows themselves are set up the same way: each contact point's row and friction row come
// from Bullet's operations in Bullet's order, lane by lane, in one pass over the manifolds.
//
// Private to engine/physics (it includes Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

/// A row with both limits (friction): the impulse after the update stays within
/// [lowerLimit, upperLimit]. Returns the change of velocity along the row it made.
btScalar SolveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);

/// A row with a lower limit only (a contact pushes, never pulls).
btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);

/// Bullet's sequential-impulse solver with the row updates above, and its iteration over the
/// rows of contacts and friction (the same rows in the same order) without a call per row.
class StepSolver final : public btSequentialImpulseConstraintSolver {
 protected:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  /// Bullet picks its row updates again here whenever the solver mode changes; ours go back
  /// in before the iterations that use them.
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  /// Bullet's pushes out of deep penetrations, skipped when no contact row has one.
  void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  /// Turns each manifold's points into contact and friction rows as Bullet does (the same
  /// rows, in the same order, from the same float operations), in one pass without a call per
  /// row. Manifolds with what the game never uses (rolling friction, anisotropic friction,
  /// per-point stiffness, friction anchors, other friction modes) take Bullet's own code.
  void convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) override;

 private:
  /// Whether convertContacts' own pass gives Bullet's rows for this manifold.
  static bool PlainManifold(const btPersistentManifold& manifold);
  void ConvertPlainManifold(btPersistentManifold& manifold, const btContactSolverInfo& info);
};

}  // namespace engine::physics_detail
