// The combat library: weapons, projectiles, hit points, death reactions and explosions.
