/*
 * Turns the settings store's latest save result into a notification, so call it right after the
 * change it reports on.
 */
#include "SaveReport.h"

#include "NotificationNames.h"
#include "eng/Engine.h"

void reportFailedSave() {
    eng::Engine& engine = eng::Engine::get();
    const eng::Settings::SaveProblem problem = engine.settings().lastSaveProblem();
    if (problem == eng::Settings::SaveProblem::None) return;
    engine.notifications().post(NotificationNames::kProgressNotSaved, static_cast<int>(problem));
}
