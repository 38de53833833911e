#pragma once

// Gives the 2D objects their behaviours: installs the calls through which the objects of a
// game field build, run and delete the runtime components of their asset's component
// models. Called once by the application before any game field is built.
void zqInstallBehaviourHooks();
