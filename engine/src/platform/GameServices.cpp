// The game-services stand-in: sign-in and a leaderboard in a local file, answered a frame later.
//
// The file, "leaderboard.json" in the player's data folder, holds the best score per board:
//   {"scores": {"leaderboard.basic": 12}}
// It is rewritten crash-safely on every improvement, merged with what is on disk under the
// folder's lock, so instances of the game sharing the folder each keep the best of all. A damaged
// file is moved aside (never overwritten), logged, and the boards start empty; a file that is
// there but cannot be read is left as it is, and no score is stored over it in that run.
#include "eng/GameServices.h"

#include <climits>
#include <optional>
#include <nlohmann/json.hpp>

#include "eng/Log.h"
#include "platform/AtomicFile.h"

namespace eng {

namespace {

constexpr const char* kLeaderboardFile = "leaderboard.json";
// Rounds of answers flush() delivers before it gives up on a listener that always asks again.
constexpr int kMaxFlushRounds = 100;

constexpr int kStatusConnected = 1000;
constexpr int kStatusConnectionError = 1002;

using ScoreTable = std::map<std::string, int32_t>;

// The stored scores, or nothing when the text is not a leaderboard.
std::optional<ScoreTable> parseScores(const std::string& text, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("scores") || !doc["scores"].is_object()) {
        error = "no \"scores\" object";
        return std::nullopt;
    }
    ScoreTable table;
    for (const auto& [name, value] : doc["scores"].items()) {
        if (!value.is_number_integer()) {
            error = "score of \"" + name + "\" is not an integer";
            return std::nullopt;
        }
        long long score = value.get<long long>();
        if (score < INT32_MIN || score > INT32_MAX) {
            error = "score of \"" + name + "\" is out of range";
            return std::nullopt;
        }
        table[name] = static_cast<int32_t>(score);
    }
    return table;
}

// Members besides the scores are not written back, so the file is kept before it is replaced.
bool holdsMoreThanScores(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    return doc.is_object() && doc.size() > 1;
}

std::string formatScores(const ScoreTable& table) {
    nlohmann::json scores = nlohmann::json::object();
    for (const auto& [name, score] : table) scores[name] = score;
    nlohmann::json doc = {{"scores", scores}};
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The table as stored; a missing file is an empty table. A damaged file is moved aside (with
// ReadWrite) and logged, and the table starts empty. Nothing, with `why` set, when the file must
// not be written over: it is there but cannot be read, or it is damaged and could not be moved.
std::optional<ScoreTable> loadScores(const std::string& file, FileAccess access, std::string& why) {
    std::string error;
    std::optional<std::string> text = readWholeFile(file, error);
    if (!text) {
        if (error.empty()) return ScoreTable{};
        log("Leaderboard file %s could not be opened (%s); it is left as it is and scores are not "
            "stored in this run", file.c_str(), error.c_str());
        why = "the leaderboard file could not be opened (" + error + ")";
        return std::nullopt;
    }
    std::optional<ScoreTable> table = parseScores(*text, error);
    if (table) return table;
    if (access == FileAccess::ReadOnly) {
        log("Leaderboard file %s could not be read (%s); it is left as it is", file.c_str(), error.c_str());
        why = "the leaderboard file could not be read (" + error + ")";
        return std::nullopt;
    }
    std::string moveError;
    std::string aside = keepFileAside(file, KeepAside::Move, moveError);
    if (aside.empty()) {
        log("Leaderboard file %s could not be read (%s) nor moved aside (%s); scores are not stored "
            "in this run", file.c_str(), error.c_str(), moveError.c_str());
        why = "the leaderboard file could not be read nor moved aside";
        return std::nullopt;
    }
    log("Leaderboard file %s could not be read (%s); moved to %s, starting empty", file.c_str(),
        error.c_str(), aside.c_str());
    return ScoreTable{};
}

}  // namespace

void GameServices::initialize(const std::string& dataFolder, FileAccess access) {
    file_ = dataFolder.empty() ? std::string() : dataFolder + "/" + kLeaderboardFile;
    notStoredReason_.clear();
    signedIn_ = false;
    answers_.clear();
    onSignIn_.clear();
    if (file_.empty()) return;
    if (access == FileAccess::ReadOnly) {
        notStoredReason_ = "the leaderboard was opened for reading only";
    } else if (int removed = removeStaleTemporaryFiles(file_)) {
        log("Leaderboard: removed %d temporary file%s of writes to %s that were cut short", removed,
            removed == 1 ? "" : "s", file_.c_str());
    }
    // Checked now, so a damaged file is set aside at start-up rather than at the first score.
    std::string why;
    if (!loadScores(file_, access, why) && notStoredReason_.empty()) notStoredReason_ = why;
}

void GameServices::signIn() {
    const bool succeeds = !signInDisabled_;
    answers_.push_back([this, succeeds] { answerSignIn(succeeds); });
}

void GameServices::answerSignIn(bool succeeded) {
    signedIn_ = succeeded;
    if (listener_) listener_->onConnectionStatusChanged(succeeded ? kStatusConnected : kStatusConnectionError);
    if (!succeeded) return;
    std::map<std::string, int32_t> waiting;
    waiting.swap(onSignIn_);
    for (const auto& [leaderboard, score] : waiting) submitScoreOnSignIn(leaderboard, score);
}

void GameServices::submitScore(const std::string& leaderboard, int32_t score) {
    if (!signedIn_) return;
    bool improved = false;
    if (!storeScore(leaderboard, score, improved)) return;
    // The flags tell whether this is a new best; the stand-in keeps one all-time board.
    answers_.push_back([this, leaderboard, score, improved] {
        if (listener_) listener_->onScoreSubmitted(leaderboard, score, improved, improved, improved);
    });
}

void GameServices::submitScoreOnSignIn(const std::string& leaderboard, int32_t score) {
    if (!signedIn_) {
        auto [waiting, added] = onSignIn_.emplace(leaderboard, score);
        if (!added && waiting->second < score) waiting->second = score;
        return;
    }
    for (const auto& [name, best] : storedScores()) {
        if (name == leaderboard && best >= score) return;
    }
    submitScore(leaderboard, score);
}

bool GameServices::storeScore(const std::string& leaderboard, int32_t score, bool& improved) {
    if (file_.empty()) {
        log("Score %d for %s not stored: game services are not initialised", score, leaderboard.c_str());
        return false;
    }
    if (notStoredReason_.empty()) {
        // Read again under the folder's lock: the file is the board, and a score is only ever
        // raised on it, whoever else writes it.
        FileError error;
        const bool stored = updateFileAtomically(
            file_,
            [&](const std::optional<std::string>& onDisk, std::string& merged, FileError& why) {
                std::optional<ScoreTable> table = onDisk ? parseScores(*onDisk, why.message) : ScoreTable{};
                if (!table) {
                    // Damaged since start-up: moved aside as it would have been then.
                    table = loadScores(file_, FileAccess::ReadWrite, notStoredReason_);
                    if (!table) return false;
                }
                auto best = table->find(leaderboard);
                improved = best == table->end() || score > best->second;
                if (!improved && onDisk) {
                    merged = *onDisk;
                    return true;
                }
                (*table)[leaderboard] = score;
                if (onDisk && holdsMoreThanScores(*onDisk)) {
                    std::string copyError;
                    const std::string kept = keepFileAside(file_, KeepAside::Copy, copyError);
                    if (kept.empty()) {
                        why = {"it holds more than scores, and no copy of it could be kept (" + copyError + ")"};
                        return false;
                    }
                    log("Leaderboard file %s holds more than scores; a copy is kept at %s", file_.c_str(), kept.c_str());
                }
                merged = formatScores(*table);
                return true;
            },
            error);
        if (stored) return true;
        if (notStoredReason_.empty()) {
            log("Score %d for %s not stored: %s", score, leaderboard.c_str(), error.message.c_str());
            return false;
        }
    }
    log("Score %d for %s not stored: %s", score, leaderboard.c_str(), notStoredReason_.c_str());
    return false;
}

void GameServices::deliverAnswers() {
    std::vector<std::function<void()>> due;
    due.swap(answers_);
    for (std::function<void()>& answer : due) answer();
}

void GameServices::flush() {
    for (int round = 0; round < kMaxFlushRounds && !answers_.empty(); ++round) deliverAnswers();
}

std::vector<std::pair<std::string, int32_t>> GameServices::storedScores() const {
    if (file_.empty()) return {};
    std::string error;
    std::optional<std::string> text = readWholeFile(file_, error);
    if (!text) return {};
    std::optional<ScoreTable> table = parseScores(*text, error);
    if (!table) return {};
    return {table->begin(), table->end()};
}

}  // namespace eng
