// The names of the notifications through which screens, the board and the managers ask the
// scene controller for a change. A misspelt string would compile and silently do nothing; a
// misspelt constant does not compile. The strings themselves are fixed: tests and dumps read them.
#pragma once

namespace NotificationNames {

inline constexpr const char* kRemoveMainmenu = "REMOVE_MAINMENU";
inline constexpr const char* kRemovePlay = "REMOVE_PLAY";
inline constexpr const char* kRemoveHud = "REMOVE_HUD";
inline constexpr const char* kRemoveMessagebox = "REMOVE_MESSAGEBOX";
inline constexpr const char* kRemoveGamemenu = "REMOVE_GAMEMENU";
inline constexpr const char* kRemoveLevel = "REMOVE_LEVEL";
inline constexpr const char* kRemoveClearlevel = "REMOVE_CLEARLEVEL";
inline constexpr const char* kShowLevellist = "SHOW_LEVELLIST";
inline constexpr const char* kShowMenu = "SHOW_MENU";
inline constexpr const char* kHideMenu = "HIDE_MENU";
inline constexpr const char* kShowResetconfirm = "SHOW_RESETCONFIRM";
inline constexpr const char* kResetProcessDone = "RESET_PROCESS_DONE";
inline constexpr const char* kShowTutorial = "SHOW_TUTORIAL";
inline constexpr const char* kHideTutorial = "HIDE_TUTORIAL";
inline constexpr const char* kStartGame = "START_GAME";
inline constexpr const char* kClearLevel = "CLEAR_LEVEL";
inline constexpr const char* kClearLevelDone = "CLEAR_LEVEL_DONE";
inline constexpr const char* kRetryLevel = "RETRY_LEVEL";
inline constexpr const char* kNextLevel = "NEXT_LEVEL";
inline constexpr const char* kNextLevelDone = "NEXT_LEVEL_DONE";
inline constexpr const char* kExitGame = "EXIT_GAME";
inline constexpr const char* kShowExitconfirm = "SHOW_EXITCONFIRM";
inline constexpr const char* kShowAllclearmessage = "SHOW_ALLCLEARMESSAGE";
inline constexpr const char* kShowPrevlevelmessage = "SHOW_PREVLEVELMESSAGE";
inline constexpr const char* kShowCustommessage = "SHOW_CUSTOMMESSAGE";
// The HUD's undo control was tapped.
inline constexpr const char* kUndoDrop = "UNDO_DROP";
// The HUD's hint control was tapped.
inline constexpr const char* kShowHint = "SHOW_HINT";
// The application's own: the frame changed size (a window resized, a phone turned).
inline constexpr const char* kFrameResized = "FRAME_RESIZED";
// A manager's change did not reach the disk; integer object: eng::Settings::SaveProblem.
inline constexpr const char* kProgressNotSaved = "PROGRESS_NOT_SAVED";

}  // namespace NotificationNames
