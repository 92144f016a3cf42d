// How the managers tell the scene controller that a change of the player's progress or switches
// did not reach the disk: a notification, which the controller answers as it sees fit.
#pragma once

// Posts NotificationNames::kProgressNotSaved, with the settings store's reason
// (eng::Settings::SaveProblem as an integer), when its last save failed.
void reportFailedSave();
