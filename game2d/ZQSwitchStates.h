#pragma once

class ZQModel;

// The last state of each switch button, by its model, so that a switch built again for the
// same model (a screen opened again) goes on from where it was. Not saved; emptied when a
// game field restarts (its restart button, a restart request, a lost life), when its game
// is over and when the navigator builds a new scene. Main thread only.
namespace ZQSwitchStates {

// Whether the table holds the model; `on` takes its state when it does.
bool find(const ZQModel* model, bool& on);
void store(const ZQModel* model, bool on);
// Every remembered state turns over (a move behaviour's "Forced Switch Button").
void invertAll();
void clear();

}  // namespace ZQSwitchStates
