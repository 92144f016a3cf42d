// The settings store: typed values under text keys, kept in one file in the player's data folder.
//
// Every read passes a default. A value stored as text, or an integral float read as an int, is
// converted when it converts cleanly ("12", " 12 " and 12.0 read as the integer 12); any other
// value of another type reads as the default, and the key is logged once.
//
// Every write is saved at once and crash-safe, and merged with what is on disk: the file is read
// again, the keys this run changed are put into it, and it is written back (a temporary file
// synced and renamed over it, then the folder synced), all under the folder's lock. Any number
// of instances of the game may share the folder: each keeps what the others saved, a key takes
// the latest write to it, and a raised value (raiseInt) never goes down. A save that fails is
// tried again, with every change since, at the next write.
//
// Nothing that was read is lost. Whenever a file holds anything that the store would not write
// back as it was (it does not parse, an entry does not read, an entry stands where no entry
// belongs, a key comes twice), the file is kept under "settings.xml.corrupt-<time>" before it is
// written over: moved aside when it cannot be parsed, copied otherwise; every entry that still
// reads is recovered, and the log says what happened. A file that exists but cannot be opened
// (no permission, an I/O error, a folder) is left where it is and never saved over while it
// cannot be read. Before a value that did not read as its type is overwritten, a copy of the file
// is kept.
#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>

#include "eng/FileAccess.h"

namespace eng {

struct FileError;

class Settings {
public:
    using Value = std::variant<bool, int, float, std::string>;

    // Why the last save did not reach the disk.
    enum class SaveProblem {
        None,            // saved, or nothing to save
        DiskFull,        // no room left for the file
        FolderReadOnly,  // the folder (or the file system) does not take writes
        FileUnreadable,  // the file on disk cannot be read, so it is not written over
        Other,           // any other failure (the log has the system's words)
    };

    // Opens the store in `folder`, file name "settings.xml". With ReadWrite the folder is created
    // when missing and temporary files that killed writes left behind are removed. True when
    // changes will be saved; false when they cannot be now (the log says why): a store opened
    // ReadWrite keeps trying at every write, one opened ReadOnly or without a folder keeps them
    // for this run only.
    bool open(const std::string& folder, FileAccess access = FileAccess::ReadWrite);
    // The file's path once opened (also when it is not saved), else empty.
    const std::string& filePath() const { return path_; }
    bool isSaving() const { return saving_; }
    // SaveProblem::None unless the last save (at a write) failed.
    SaveProblem lastSaveProblem() const { return lastSaveProblem_; }

    bool getBool(const std::string& key, bool def) const;
    int getInt(const std::string& key, int def) const;
    float getFloat(const std::string& key, float def) const;
    std::string getString(const std::string& key, const std::string& def) const;
    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    // Sets the integer to `v` unless it (in this run or on disk) is already higher: a high mark
    // that two instances may raise at once.
    void raiseInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    bool has(const std::string& key) const { return values_.count(key) != 0; }

    const std::map<std::string, Value>& all() const { return values_; }

private:
    struct Change {
        Value value;
        bool raise = false;  // keeps the higher of this and what is there
    };
    using Values = std::map<std::string, Value>;

    void load(const std::string& text, FileAccess access);
    void reportLoss(const std::string& what, FileAccess access);
    void recoverDamagedFile(const std::string& reason, FileAccess access);
    bool keepCopy(std::string& kept, std::string& error);
    void reportOddValue(const std::string& key, const Value& value, const char* wanted) const;
    void change(const std::string& key, Change c);
    void keepCopyBeforeOverwriting(const std::string& key);
    bool mergeWithDisk(const std::string* onDisk, std::string& merged, Values& result, FileError& error);
    bool save();

    std::string path_;
    Values values_;
    // Changes of this run not yet on disk; a save puts them into what it finds there.
    std::map<std::string, Change> pending_;
    // The file's text as this store last read or wrote it: a save that finds it unchanged has
    // nothing of another's to take in.
    std::string knownText_;
    bool knownFile_ = false;
    bool saving_ = false;
    SaveProblem lastSaveProblem_ = SaveProblem::None;
    // The file as it was read is kept somewhere (moved aside or copied), so it may be rewritten.
    bool copyKept_ = false;
    // The file as it was read holds something a save would drop: it is copied before the next
    // save, and nothing is saved over it while that fails.
    bool copyNeeded_ = false;
    // Keys whose value did not read as the type asked for: logged once, and a copy of the file is
    // kept before they are overwritten.
    mutable std::set<std::string> oddKeys_;
};

}  // namespace eng
