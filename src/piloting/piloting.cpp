// The piloting library: player controls, flight model, engine effects, cameras.
