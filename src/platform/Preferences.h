#pragma once
// The preferences store: the player's whole profile as typed key-value pairs.
//
// Reads and writes work on an in-memory table at once. The keys changed since the last commit
// are written to SQLite together, in one transaction, by Commit(), which the world calls at the
// end of every frame; Save() commits at once; Close() (quit, going to the background) commits
// and checkpoints the journal. A crash therefore loses at most the frame in progress.
//
// The file: table kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID,
// WAL journal, synchronous=NORMAL. A file that cannot be read as such a profile (not a
// database, the wrong shape, objects of its own such as triggers or views, a failed integrity
// check) is moved aside under a dated name, one clear error line is logged, and the store
// starts empty. One row that does not hold its type's value costs only that row: it reads as
// absent, one line names it, and its text is kept under "<key>_Unreadable".
// A profile that can be read but not written (a read-only folder, another program's lock) is
// loaded from a copy and the session's changes stay in memory.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sl {

class Log;

enum class PrefType : int { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<int32_t, float, std::string>;

class Preferences {
public:
    // An in-memory store that never touches a file (tests, tools).
    Preferences();
    // Opens (or creates) the profile file at path. Problems are written to log.
    Preferences(const std::filesystem::path& path, Log* log);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Typed reads; a missing key or a key of another type yields the default.
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Flush: commit every pending change now. Like the frame's commit it never waits for a
    // lock; a change it could not write is written by the next frame's commit.
    void Save();

    // Writes that must reach the file together or not at all (a claim that unlocks a car and
    // moves the claim on, a purchase): while a transaction is open, Save() and the frame's
    // commit wait for the outermost one to end, which saves once.
    class Transaction {
    public:
        explicit Transaction(Preferences& prefs);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Preferences& prefs_;
    };

    // The end-of-frame commit of the keys changed in this frame. No-op when nothing changed.
    // Never waits for another process's lock: what could not be written stays pending.
    void Commit();
    // Commit and checkpoint the journal into the main file (quit, background).
    void Close();

    // For tools and the script runner's dump; game code never enumerates keys.
    const std::map<std::string, PrefValue>& All() const { return values_; }
    std::optional<PrefType> TypeOf(const std::string& key) const;
    size_t PendingCount() const { return dirty_.size(); }
    // How many commits have written changes (for the in-memory store: would have): what went to
    // the file together, for tests and tools.
    uint64_t CommitCount() const { return commits_; }
    bool IsPersistent() const { return db_ != nullptr; }
    // The profile's values were read, but the file cannot be written this session.
    bool IsReadOnly() const { return readOnly_; }
    // Why changes are not saved to the file this session, in a few words; empty while they are
    // (and for the in-memory store, which never has a file).
    const std::string& NotSavedReason() const { return notSaved_; }
    const std::filesystem::path& Path() const { return path_; }
    // Where a damaged file was moved, when that happened at open.
    const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }
    // The keys whose stored rows could not be read at open (each kept under KeptKey).
    const std::vector<std::string>& DamagedKeys() const { return damagedKeys_; }
    // Where the text of an unreadable row is kept: "<key>_Unreadable".
    static std::string KeptKey(const std::string& key) { return key + "_Unreadable"; }

    // The default profile location: $XDG_DATA_HOME/streetline/profile.db when that is an
    // absolute path, else ~/.local/share/streetline/profile.db.
    static std::filesystem::path DefaultPath();

private:
    // implementation detail: see Preferences.cpp
    enum class OpenOutcome { Ok, Damaged, Failed };
    OpenOutcome OpenFile(const std::filesystem::path& file, bool checkFully, std::string& problem);
    OpenOutcome CheckSchema(std::string& problem);
    OpenOutcome LoadAll(std::string& problem);
    bool LoadReadOnly(const std::string& why);
    bool MoveAside(const std::string& reason);
    void FinishInterruptedMove();
    void CloseDb();
    void Report(const std::string& line) const;
    void Put(const std::string& key, PrefValue value);
    void KeepDamagedRow(const std::string& key, std::string text, const std::string& why);
    void MarkDirty(const std::string& key);
    bool WriteDirty(std::string& error);

    std::filesystem::path path_;
    Log* log_ = nullptr;
    sqlite3* db_ = nullptr;
    // Prepared once per connection and reused by every commit.
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::map<std::string, PrefValue> values_;
    std::map<std::string, bool> dirty_;  // key -> present (false: delete on commit)
    std::optional<std::filesystem::path> movedAside_;
    std::vector<std::string> damagedKeys_;
    bool readOnly_ = false;
    std::string notSaved_;
    int openTransactions_ = 0;
    uint64_t commits_ = 0;
    // Close() after Close() with nothing new to write does nothing (and logs nothing again).
    bool closed_ = false;
    // The last commit failure, so a failure repeating every frame is logged once, not per frame.
    std::string lastCommitError_;
};

}  // namespace sl
