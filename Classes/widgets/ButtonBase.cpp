/*
 * Supplies the default feedback of a button, a click when pressed and nothing on release, and adds
 * the role to the dump only when one is set.
 */
#include "ButtonBase.h"

#include "eng/Describe.h"

#include "AudioManager.h"

eng::Handle<ButtonBase> ButtonBase::create() { return eng::createObject<ButtonBase>(); }

ButtonBase::~ButtonBase() = default;

bool ButtonBase::init() { return eng::Node::init(); }

void ButtonBase::select() { AudioManager::getInstance()->playAudio(AudioManager::SOUND_BUTTON); }

void ButtonBase::unselect() {}

void ButtonBase::describe(eng::Describer& out) const {
    eng::Node::describe(out);
    if (!role.empty()) out.field("role", role);
}
