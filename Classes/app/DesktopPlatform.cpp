#include "DesktopPlatform.h"

#include "GameConstants.h"
#include "eng/Log.h"
#include "eng/Platform.h"

void DesktopPlatform::install(eng::Platform& platform) {
    // A desktop has no share sheet; the clipboard lets the player paste the text anywhere.
    eng::Platform* target = &platform;
    platform.registerStaticMethod(GameConstants::kMainActivityClass,
                                  GameConstants::kShareMethodName,
                                  GameConstants::kShareMethodSignature,
                                  [target](const std::string& text) {
                                      target->setClipboardText(text);
                                      eng::log("Shared text : %s", text.c_str());
                                  });
}
