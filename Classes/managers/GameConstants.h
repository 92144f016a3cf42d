// Constants every screen and manager shares: the two fonts, the locale folder, the settings keys
// and the outside links.
#pragma once

namespace GameConstants {

// Every text label of the game.
inline constexpr const char* kFontMain = "res/fonts/GodoM.ttf";
// Level numbers only (the HUD's level label and the level buttons).
inline constexpr const char* kFontNumber = "res/fonts/GodoRound.ttf";

inline constexpr const char* kLocaleFolder = "res/locales/";

// Settings-store keys. Progress stored by earlier runs is found only under these exact keys, so
// the saved level stays under "VOLUME_MUSIC" and the actor type under "TILE_HEIGHT".
inline constexpr const char* kKeyEnableSfx = "ENABLE_SFX";     // bool, default true
inline constexpr const char* kKeyEnableBgm = "ENABLE_BGM";     // bool, default true
inline constexpr const char* kKeySavedLevel = "VOLUME_MUSIC";  // int, default 0
inline constexpr const char* kKeyActorType = "TILE_HEIGHT";    // int, default 1

inline constexpr bool kDefaultEnableSfx = true;
inline constexpr bool kDefaultEnableBgm = true;
inline constexpr int kDefaultSavedLevel = 0;
inline constexpr int kDefaultActorType = 1;

// Outside links. Placeholders on the reserved .example domain until the game has its own pages.
inline constexpr const char* kHomepageUrl = "https://isopath.example/";
inline constexpr const char* kStoreUrl = "https://isopath.example/store";
inline constexpr const char* kDeveloperPageUrl = "https://isopath.example/apps";

inline constexpr const char* kLeaderboardName = "leaderboard.basic";

// The share call of the app's platform side: a static method of its main activity class.
inline constexpr const char* kMainActivityClass = "org/isopath/app/AppActivity";
inline constexpr const char* kShareMethodName = "shareString";
inline constexpr const char* kShareMethodSignature = "(Ljava/lang/String;)V";

}  // namespace GameConstants
