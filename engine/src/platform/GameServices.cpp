// The game-services stand-in: sign-in on a worker thread and a leaderboard in a local file.
//
// The file, "leaderboard.json" in the player's data folder, holds the best score per board:
//   {"scores": {"leaderboard.basic": 12}}
// It is rewritten crash-safely on every improvement. A file that cannot be read is moved aside
// (never overwritten), logged, and the boards start empty.
#include "eng/GameServices.h"

#include <chrono>
#include <climits>
#include <map>
#include <system_error>
#include <nlohmann/json.hpp>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "platform/AtomicFile.h"
#include "platform/Target.h"

namespace eng {

namespace {

constexpr const char* kLeaderboardFile = "leaderboard.json";
// A real plug-in answers after a round trip; the stand-in waits a little to keep that shape.
constexpr auto kSignInDelay = std::chrono::milliseconds(100);
// Finished workers are joined before this many pile up.
constexpr size_t kMaxWorkers = 16;

constexpr int kStatusConnected = 1000;
constexpr int kStatusConnectionError = 1002;

using ScoreTable = std::map<std::string, int32_t>;

// The stored scores, or nothing when the file is unreadable. A missing file is an empty table.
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

std::string formatScores(const ScoreTable& table) {
    nlohmann::json scores = nlohmann::json::object();
    for (const auto& [name, score] : table) scores[name] = score;
    nlohmann::json doc = {{"scores", scores}};
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Reads the table; an unreadable file is moved aside and logged, and the table starts empty.
ScoreTable loadScores(const std::string& file) {
    std::string error;
    std::optional<std::string> text = readWholeFile(file, error);
    if (!text) {
        if (!error.empty()) log("Leaderboard file %s could not be read (%s)", file.c_str(), error.c_str());
        return {};
    }
    std::optional<ScoreTable> table = parseScores(*text, error);
    if (table) return *table;
    std::string aside = moveFileAside(file);
    if (aside.empty()) {
        log("Leaderboard file %s could not be read (%s) nor moved aside; scores are not stored",
            file.c_str(), error.c_str());
    } else {
        log("Leaderboard file %s could not be read (%s); moved to %s, starting empty", file.c_str(),
            error.c_str(), aside.c_str());
    }
    return {};
}

}  // namespace

GameServices::~GameServices() { flush(); }

void GameServices::initialize(const std::string& dataFolder) {
    flush();
    std::lock_guard<std::mutex> lock(mutex_);
    file_ = dataFolder.empty() ? std::string() : dataFolder + "/" + kLeaderboardFile;
    signedIn_ = false;
    // Checked now, so a damaged file is set aside at start-up rather than at the first score.
    if (!file_.empty()) loadScores(file_);
}

void GameServices::setListener(GameServicesListener* listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = listener;
}

void GameServices::signIn() {
    bool disabled = signInDisabled_;
    runOnWorker([this, disabled] {
        std::this_thread::sleep_for(kSignInDelay);
        signedIn_ = !disabled;
        GameServicesListener* listener;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            listener = listener_;
        }
        if (listener) listener->onConnectionStatusChanged(disabled ? kStatusConnectionError : kStatusConnected);
    });
}

void GameServices::submitScore(const std::string& leaderboard, int32_t score) {
    if (!signedIn_) return;
    runOnWorker([this, leaderboard, score] {
        GameServicesListener* listener;
        bool improved = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            listener = listener_;
            if (file_.empty()) {
                log("Score %d for %s not stored: game services are not initialised", score,
                    leaderboard.c_str());
                return;
            }
            ScoreTable table = loadScores(file_);
            auto best = table.find(leaderboard);
            improved = best == table.end() || score > best->second;
            if (improved) {
                table[leaderboard] = score;
                std::string error;
                if (!writeFileAtomically(file_, formatScores(table), error)) {
                    log("Score %d for %s not stored: %s", score, leaderboard.c_str(), error.c_str());
                    return;
                }
            }
        }
        // The flags tell whether this is a new best; the stand-in keeps one all-time board.
        if (listener) listener->onScoreSubmitted(leaderboard, score, improved, improved, improved);
    });
}

void GameServices::flush() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& t : workers) t.join();
}

std::vector<std::pair<std::string, int32_t>> GameServices::storedScores() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_.empty()) return {};
    ScoreTable table = loadScores(file_);
    return {table.begin(), table.end()};
}

void GameServices::runOnWorker(std::function<void()> job) {
    // Without threads the answer still comes later, from the main loop.
    if (!target::hasThreads()) {
        Engine::get().runOnMainThread(std::move(job));
        return;
    }
    std::vector<std::thread> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (workers_.size() >= kMaxWorkers) finished.swap(workers_);
        try {
            workers_.emplace_back(job);
            job = nullptr;
        } catch (const std::system_error& e) {
            log("Game services: no worker thread (%s); running the request here", e.what());
        }
    }
    if (job) job();
    // Jobs are short; joining the oldest batch keeps the list from growing over a long session.
    for (std::thread& t : finished) t.join();
}

}  // namespace eng
