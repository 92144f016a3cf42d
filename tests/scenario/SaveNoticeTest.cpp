// Progress that cannot be saved is said on screen, once a run, in the player's language, and
// never over a question the player has not answered; the game keeps trying at every save.
#include <filesystem>

#include "FlowTestSupport.h"
#include "NotificationNames.h"

namespace {

using flow::Game;
namespace fs = std::filesystem;

// The settings file turns into something that cannot be read: it is then never saved over.
void makeSettingsUnreadable(Game& game) {
    const std::string file = game.engine().settings().filePath();
    fs::remove_all(file);
    fs::create_directory(file);
}

TEST(SaveNotice, AFailedSaveIsToldOnceInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* text;  // the start of the notice
    };
    const Case cases[] = {
        {"en", "Your progress could not be saved: the saved game cannot be read"},
        {"ko", "진행 상황을 저장하지 못했어요. 저장된 게임을 읽을 수 없어서"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Game game;
        game.engine().platform().setLanguageOverride(c.language);
        StringManager::getInstance()->initManager();
        makeSettingsUnreadable(game);

        game.clearLevel(1);
        ASSERT_TRUE(game.boxText().starts_with(c.text)) << game.boxText();
        EXPECT_EQ(game.boxText(), Game::text("message_save_unreadable"));
        game.expectConsistent();
        game.answer(1);
        game.wait(0.5f);
        EXPECT_EQ(game.scene().getMessageBoxLayer(), nullptr);

        // The next failure is not told again, but still tried and logged.
        game.post(NotificationNames::kExitGame);
        game.wait(0.5f);
        game.clearLevel(2);
        EXPECT_EQ(game.boxText(), "");
        EXPECT_EQ(game.engine().settings().lastSaveProblem(), eng::Settings::SaveProblem::FileUnreadable);
        game.expectConsistent();

        // Readable again: the next save brings the progress to the disk.
        fs::remove(game.engine().settings().filePath());
        AudioManager::getInstance()->enableAudio(false);
        EXPECT_EQ(game.engine().settings().lastSaveProblem(), eng::Settings::SaveProblem::None);
        eng::Settings onDisk;
        ASSERT_TRUE(onDisk.open(fs::path(game.engine().settings().filePath()).parent_path().string()));
        EXPECT_EQ(2, onDisk.getInt(GameConstants::kKeySavedLevel, 0));
        EXPECT_FALSE(onDisk.getBool(GameConstants::kKeyEnableSfx, true));
    }
}

// A reset that cannot be saved: the question's answer and the reset notice come first, the
// save notice after them.
TEST(SaveNotice, ANoticeWaitsForTheBoxUp) {
    Game game;
    game.toLevelList();
    makeSettingsUnreadable(game);
    game.post(NotificationNames::kShowMenu);
    game.wait(0.5f);
    game.post(NotificationNames::kShowResetconfirm);
    game.wait(0.5f);
    ASSERT_EQ(game.boxText(), Game::text("message_reset"));
    game.answer(1);
    game.wait(0.5f);
    EXPECT_EQ(game.boxText(), Game::text("message_reset_done"));
    game.answer(1);
    game.wait(0.5f);
    EXPECT_EQ(game.boxText(), Game::text("message_save_unreadable"));
    game.expectConsistent();
}

}  // namespace
