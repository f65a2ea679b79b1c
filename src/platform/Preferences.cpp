#include "platform/Preferences.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "platform/Log.h"

namespace sl {

namespace fs = std::filesystem;

namespace {

// A frame's commit (and Save) must never stall the frame on another process's lock: it fails
// at once and the changes stay pending for the next frame. Opening and Close, the last chance
// before the process goes away, may wait once, this long.
constexpr int kFrameBusyMs = 0;
constexpr int kFlushBusyMs = 1000;

// Smaller than any SQLite database (its header alone is 100 bytes): such a file is not an empty
// profile but a broken one, and is kept aside before SQLite would write over it.
constexpr std::uintmax_t kSmallestDatabase = 100;

// Beside the profile while it is being moved aside: the target's path.
constexpr const char* kMoveMarker = ".moving-aside";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

// Owns a statement used only while opening; the cached commit statements are members.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool Prepared() const { return rc_ == SQLITE_OK; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return rc_ = sqlite3_step(stmt_); }
    int Rc() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

std::string Column(sqlite3_stmt* s, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, col))) : "";
}

bool EqualsNoCase(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && sqlite3_stricmp(a.c_str(), b) == 0;
}

// Errors that say the bytes themselves are bad, as opposed to the file being busy or out of
// reach; only these justify moving the profile aside.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Floats compare by bits so that rewriting -0.0 over 0.0 (or a NaN) still reaches the file.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::memcmp(fa, &std::get<float>(b), sizeof(float)) == 0;
    }
    return a == b;
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

std::uintmax_t SizeOr0(const fs::path& p) {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// The text of a column as the player's notes would show it: numbers in decimal, blobs and text
// as their bytes, NULL as "NULL".
std::string RowText(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_NULL: return "NULL";
        case SQLITE_FLOAT: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", sqlite3_column_double(s, col));
            return buf;
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, col));
            return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(s, col))) : "";
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
            return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, col))) : "";
        }
    }
}

bool Taken(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "'" + s + "'".
std::string Quote(const fs::path& p) {
    std::string out;
    out.reserve(p.native().size() + 2);
    out += '\'';
    out += p.native();
    out += '\'';
    return out;
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(const fs::path& path, Log* log) : path_(path), log_(log) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        Report("cannot create the folder for " + Quote(path_) + " (" + ec.message() +
               "); the profile will not be saved this session");
        return;
    }

    FinishInterruptedMove();

    std::string problem;
    OpenOutcome outcome = OpenOutcome::Ok;
    std::error_code statEc;
    const auto status = fs::status(path_, statEc);
    if (fs::is_regular_file(status) && SizeOr0(path_) < kSmallestDatabase) {
        // SQLite would take such a file for a new database and write over it.
        outcome = OpenOutcome::Damaged;
        problem = "only " + std::to_string(SizeOr0(path_)) + " byte(s), too short for a profile";
    } else {
        // A journal with something in it means the last session did not close the file: the
        // quick check then is not enough to trust the key order.
        const bool unclean = SizeOr0(WithSuffix(path_, "-wal")) > 0 ||
                             SizeOr0(WithSuffix(path_, "-journal")) > 0;
        outcome = OpenFile(path_, unclean, problem);
    }
    if (outcome == OpenOutcome::Damaged) {
        if (!MoveAside(problem)) {
            notSaved_ = "the damaged profile could not be moved aside";
            return;
        }
        outcome = OpenFile(path_, false, problem);
    }
    if (outcome != OpenOutcome::Ok) {
        // The file may still be readable where it cannot be written: a read-only folder or
        // file, another program holding the lock.
        if (outcome == OpenOutcome::Failed && fs::is_regular_file(path_, statEc) &&
            LoadReadOnly(problem)) {
            return;
        }
        notSaved_ = problem;
        Report("cannot open " + Quote(path_) + " (" + problem +
               "); the profile will not be saved this session");
    }
}

Preferences::Transaction::Transaction(Preferences& prefs) : prefs_(prefs) {
    ++prefs_.openTransactions_;
}

Preferences::Transaction::~Transaction() {
    if (--prefs_.openTransactions_ == 0) prefs_.Save();
}

Preferences::~Preferences() {
    Close();
    CloseDb();
}

Preferences::OpenOutcome Preferences::OpenFile(const fs::path& file, bool checkFully,
                                               std::string& problem) {
    values_.clear();
    damagedKeys_.clear();
    dirty_.clear();
    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, std::string what) {
        problem = std::move(what);
        CloseDb();
        values_.clear();
        damagedKeys_.clear();
        dirty_.clear();
        return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // SQLite quietly opens a file it may not write read-only; every commit would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

    // Until the file has been checked, closing must not fold its journal into it: a damaged
    // profile is moved aside exactly as it was found. The file is outside input: what its
    // schema declares (triggers, views) never runs with the game's trust.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db_, kFlushBusyMs);

    {
        Stmt check(db_, checkFully ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
        if (!check.Prepared() || check.Step() != SQLITE_ROW) {
            return fail(check.Rc(), sqlite3_errmsg(db_));
        }
        std::string verdict = Column(check.Get(), 0);
        if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);
    }

    OpenOutcome loaded = CheckSchema(problem);
    if (loaded == OpenOutcome::Ok) loaded = LoadAll(problem);
    if (loaded != OpenOutcome::Ok) {
        CloseDb();
        values_.clear();
        return loaded;
    }

    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    }

    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } cached[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)"},
        {&erase_, "DELETE FROM kv WHERE key = ?1"},
    };
    for (const auto& c : cached) {
        if (sqlite3_prepare_v3(db_, c.sql, -1, SQLITE_PREPARE_PERSISTENT, c.stmt, nullptr) !=
            SQLITE_OK) {
            return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
        }
    }

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, kFrameBusyMs);
    return OpenOutcome::Ok;
}

// A profile holds the kv table and nothing else: a trigger, a view, an index or another table
// is not ours (a trigger on kv could empty it at the next write).
Preferences::OpenOutcome Preferences::CheckSchema(std::string& problem) {
    Stmt objects(db_,
                 "SELECT type, name FROM sqlite_schema WHERE NOT (type = 'table' AND "
                 "(name = 'kv' COLLATE NOCASE OR name LIKE 'sqlite\\_%' ESCAPE '\\'))");
    if (!objects.Prepared()) {
        problem = sqlite3_errmsg(db_);
        return IsDamage(objects.Rc()) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    }
    const int rc = objects.Step();
    if (rc == SQLITE_ROW) {
        problem = "it holds a " + Column(objects.Get(), 0) + " " + Quote(Column(objects.Get(), 1)) +
                  " that a profile never has";
        return OpenOutcome::Damaged;
    }
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(db_);
        return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    }
    return OpenOutcome::Ok;
}

// Checks that the file holds a profile of the expected shape and reads every row into memory.
Preferences::OpenOutcome Preferences::LoadAll(std::string& problem) {
    auto sqlFail = [&](int rc) {
        problem = sqlite3_errmsg(db_);
        return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    };
    auto damaged = [&](std::string what) {
        problem = std::move(what);
        return OpenOutcome::Damaged;
    };

    {
        Stmt table(db_,
                   "SELECT type, ncol, wr FROM pragma_table_list "
                   "WHERE schema = 'main' AND name = 'kv' COLLATE NOCASE");
        if (!table.Prepared()) return sqlFail(table.Rc());
        int rc = table.Step();
        if (rc == SQLITE_DONE) {
            // No kv table: a brand-new file is fine, anything else belongs to someone else.
            Stmt objects(db_, "SELECT count(*) FROM sqlite_schema");
            if (!objects.Prepared()) return sqlFail(objects.Rc());
            if (objects.Step() != SQLITE_ROW) return sqlFail(objects.Rc());
            if (sqlite3_column_int64(objects.Get(), 0) != 0) {
                return damaged("the database has no kv table");
            }
            return OpenOutcome::Ok;
        }
        if (rc != SQLITE_ROW) return sqlFail(rc);
        if (Column(table.Get(), 0) != "table" || sqlite3_column_int(table.Get(), 1) != 3 ||
            sqlite3_column_int(table.Get(), 2) != 1) {
            return damaged("the kv table has the wrong shape");
        }
    }

    {
        struct Expected {
            const char* name;
            const char* type;
            bool notNull;
            int pk;
        };
        // notnull on key is implied by WITHOUT ROWID, so it is not required to be declared.
        const Expected expected[] = {
            {"key", "TEXT", false, 1}, {"type", "INTEGER", true, 0}, {"value", "", false, 0}};
        Stmt columns(db_, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv')");
        if (!columns.Prepared()) return sqlFail(columns.Rc());
        for (const Expected& e : expected) {
            int rc = columns.Step();
            if (rc != SQLITE_ROW) {
                return rc == SQLITE_DONE ? damaged("the kv table has the wrong shape")
                                         : sqlFail(rc);
            }
            sqlite3_stmt* s = columns.Get();
            if (!EqualsNoCase(Column(s, 0), e.name) || !EqualsNoCase(Column(s, 1), e.type) ||
                (e.notNull && sqlite3_column_int(s, 2) == 0) || sqlite3_column_int(s, 3) != e.pk) {
                return damaged("the kv table has the wrong shape");
            }
        }
    }

    // One bad row costs only itself: it reads as absent and its text is kept under KeptKey.
    struct BadRow {
        std::string key, text, why;
    };
    std::vector<BadRow> bad;
    Stmt rows(db_, "SELECT key, type, value FROM kv");
    if (!rows.Prepared()) return sqlFail(rows.Rc());
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        sqlite3_stmt* s = rows.Get();
        std::string key = RowText(s, 0);
        const int valueType = sqlite3_column_type(s, 2);
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            // Not a key the game can ever ask for; it stays in the file as it is.
            Report("a row of " + Quote(path_) + " has no text key; it is ignored");
            continue;
        }
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
            bad.push_back({key, RowText(s, 2), "has no integer type code"});
            continue;
        }
        const int64_t type = sqlite3_column_int64(s, 1);
        switch (type) {
            case static_cast<int>(PrefType::Int): {
                const int64_t v = sqlite3_column_int64(s, 2);
                if (valueType != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
                    v > std::numeric_limits<int32_t>::max()) {
                    bad.push_back({key, RowText(s, 2), "does not hold a 32-bit integer"});
                } else {
                    values_.emplace(std::move(key), static_cast<int32_t>(v));
                }
                break;
            }
            case static_cast<int>(PrefType::Float): {
                // SQLite stores a NaN as NULL; a stored number beyond a float reads as infinite.
                // Neither is a value a game can use.
                const float v = static_cast<float>(sqlite3_column_double(s, 2));
                if ((valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) || !std::isfinite(v)) {
                    bad.push_back({key, RowText(s, 2), "does not hold a finite number"});
                } else {
                    values_.emplace(std::move(key), v);
                }
                break;
            }
            case static_cast<int>(PrefType::String):
                if (valueType != SQLITE_TEXT) {
                    bad.push_back({key, RowText(s, 2), "does not hold text"});
                } else {
                    values_.emplace(std::move(key), Column(s, 2));
                }
                break;
            default:
                bad.push_back({key, RowText(s, 2), "has unknown type " + std::to_string(type)});
        }
    }
    if (rc != SQLITE_DONE) return sqlFail(rc);
    for (BadRow& b : bad) KeepDamagedRow(b.key, std::move(b.text), b.why);
    return OpenOutcome::Ok;
}

void Preferences::KeepDamagedRow(const std::string& key, std::string text, const std::string& why) {
    // An earlier copy under the kept name is never written over.
    std::string kept = KeptKey(key);
    for (int n = 2; values_.count(kept) != 0; ++n) kept = KeptKey(key) + std::to_string(n);
    values_.emplace(kept, std::move(text));
    dirty_[kept] = true;
    // The unreadable row goes; its text lives on under the kept name. (A kept name can itself
    // be a bad row, replaced by the text of the row it keeps.)
    if (values_.count(key) == 0) dirty_[key] = false;
    damagedKeys_.push_back(key);
    Report("row " + Quote(key) + " of " + Quote(path_) + " " + why +
           "; it reads as absent and its text is kept in " + Quote(kept));
}

bool Preferences::MoveAside(const std::string& reason) {
    CloseDb();

    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    const fs::path base = WithSuffix(path_, std::string(".corrupt-") + stamp);
    fs::path target = base;
    for (int n = 2;
         Taken(target) || Taken(WithSuffix(target, "-wal")) || Taken(WithSuffix(target, "-shm"));
         ++n) {
        std::string counter = "-";  // appended, not "-" + ..., for the same GCC 12 warning
        counter += std::to_string(n);
        target = WithSuffix(base, counter);
    }

    // The move takes three renames (the journal, its index, the file); a marker names the
    // target first, so a start after a kill half-way finishes the move instead of pairing a
    // fresh file with the damaged one's journal. The journal goes first: left behind, it would
    // be replayed into the fresh file.
    const fs::path marker = WithSuffix(path_, kMoveMarker);
    {
        std::FILE* f = std::fopen(marker.c_str(), "wb");
        const bool written = f && std::fputs(target.c_str(), f) >= 0 && std::fflush(f) == 0 &&
                             ::fsync(::fileno(f)) == 0;
        if (f) std::fclose(f);
        if (!written) {
            std::error_code ignored;
            fs::remove(marker, ignored);
            Report(Quote(path_) + " is damaged (" + reason + ") and could not be moved aside (" +
                   std::strerror(errno) +
                   "); it is left untouched and the profile will not be saved this session");
            return false;
        }
    }
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const fs::path from = WithSuffix(path_, suffix);
        if (!Taken(from)) continue;
        fs::rename(from, WithSuffix(target, suffix), ec);
        if (ec) {
            Report(Quote(path_) + " is damaged (" + reason + ") and could not be moved to " +
                   Quote(target) + " (" + Quote(from) + ": " + ec.message() +
                   "); the profile will not be saved this session");
            return false;  // the marker stays: the next start finishes or retries the move
        }
    }
    fs::remove(marker, ec);
    movedAside_ = target;

    Report(Quote(path_) + " is damaged (" + reason + "); moved it to " + Quote(target) +
           "; starting with an empty profile");
    return true;
}

// A move aside that a kill interrupted: what is still at the profile's name goes where the
// marker says, before anything opens the file.
void Preferences::FinishInterruptedMove() {
    const fs::path marker = WithSuffix(path_, kMoveMarker);
    if (!Taken(marker)) return;
    std::ifstream in(marker, std::ios::binary);
    std::string target((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::error_code ec;
    // Only a sibling of the profile is a target this store could have written.
    if (target.empty() || fs::path(target).parent_path() != path_.parent_path()) {
        Report("ignored the unreadable marker " + Quote(marker) + " of an interrupted move");
        fs::remove(marker, ec);
        return;
    }
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const fs::path from = WithSuffix(path_, suffix);
        const fs::path to = WithSuffix(fs::path(target), suffix);
        if (!Taken(from) || Taken(to)) continue;
        fs::rename(from, to, ec);
        if (ec) {
            Report("could not finish moving the damaged " + Quote(path_) + " to " + Quote(target) +
                   " (" + ec.message() + ")");
            return;
        }
    }
    fs::remove(marker, ec);
    movedAside_ = fs::path(target);
    Report("finished moving the damaged " + Quote(path_) + " to " + Quote(target) +
           " (the last session was stopped half-way)");
}

// Loads a profile that cannot be opened for writing from a private copy of the file and its
// journal; the session then runs in memory.
bool Preferences::LoadReadOnly(const std::string& why) {
    static int copies = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("streetline-profile-" + std::to_string(::getpid()) + "-" + std::to_string(copies++));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path copy = dir / "profile.db";
    bool ok = !ec;
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = WithSuffix(path_, suffix);
        if (!ok || !Taken(from)) continue;
        fs::copy_file(from, WithSuffix(copy, suffix), ec);
        ok = !ec;
    }
    std::string problem;
    const OpenOutcome outcome = ok ? OpenFile(copy, true, problem) : OpenOutcome::Failed;
    CloseDb();
    fs::remove_all(dir, ec);
    if (outcome != OpenOutcome::Ok) {
        values_.clear();
        damagedKeys_.clear();
        dirty_.clear();
        return false;
    }
    // The rows a copy healed are not written anywhere; the next session sees them again.
    dirty_.clear();
    readOnly_ = true;
    notSaved_ = why;
    Report("cannot write " + Quote(path_) + " (" + why + "); read its " +
           std::to_string(values_.size()) + " key(s), changes will not be saved this session");
    return true;
}

void Preferences::CloseDb() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // _v2: a statement still alive in the caller's scope is finalized just after.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Preferences::Report(const std::string& line) const {
    std::string full = "preferences: " + line;
    if (log_) {
        log_->Write(std::move(full));
    } else {
        std::fprintf(stderr, "%s\n", full.c_str());
    }
}

int32_t Preferences::GetInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float Preferences::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Preferences::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Preferences::SetInt(const std::string& key, int32_t value) {
    Put(key, value);
}
void Preferences::SetFloat(const std::string& key, float value) {
    // SQLite keeps a NaN as NULL and a reader cannot use an infinite one: the key keeps its value.
    if (!std::isfinite(value)) {
        Report("refused to store " + std::to_string(value) + " under " + Quote(key) +
               "; it keeps its value");
        return;
    }
    Put(key, value);
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

void Preferences::Put(const std::string& key, PrefValue value) {
    closed_ = false;
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    MarkDirty(key);
}

bool Preferences::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    closed_ = false;
    MarkDirty(key);
}

std::optional<PrefType> Preferences::TypeOf(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<PrefType>(it->second.index());
}

void Preferences::MarkDirty(const std::string& key) {
    dirty_[key] = values_.count(key) != 0;
}

bool Preferences::WriteDirty(std::string& error) {
    auto step = [&](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc == SQLITE_DONE) return true;
        error = sqlite3_errmsg(db_);
        return false;
    };

    if (!step(begin_)) return false;
    for (const auto& [key, present] : dirty_) {
        sqlite3_stmt* s = present ? upsert_ : erase_;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (present) {
            const PrefValue& value = values_.at(key);
            sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
            if (const int32_t* i = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(s, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        if (!step(s)) return false;
    }
    return step(commit_);
}

void Preferences::Commit() {
    if (dirty_.empty() || openTransactions_ > 0) return;
    if (!db_) {
        dirty_.clear();
        ++commits_;
        return;
    }
    std::string error;
    if (!WriteDirty(error)) {
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        if (error != lastCommitError_) {
            Report("could not save " + std::to_string(dirty_.size()) + " change(s) to " +
                   Quote(path_) + " (" + error + "); will retry");
            lastCommitError_ = error;
        }
        return;
    }
    dirty_.clear();
    lastCommitError_.clear();
    ++commits_;
}

void Preferences::Save() {
    Commit();
}

void Preferences::Close() {
    if (closed_) return;
    closed_ = true;
    if (!db_) {
        Commit();
        return;
    }
    // The one wait of the exit path, bounded: another process holding the lock longer costs
    // the changes still pending (and says so), never a hang.
    sqlite3_busy_timeout(db_, kFlushBusyMs);
    Commit();
    sqlite3_busy_timeout(db_, kFrameBusyMs);
    int rc = sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Report("could not checkpoint " + Quote(path_) + " (" + sqlite3_errmsg(db_) + ")");
    }
}

fs::path Preferences::DefaultPath() {
    // The base-directory rules: a relative XDG_DATA_HOME is invalid and is ignored, so the
    // profile never lands wherever the game happened to be started from.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "streetline" / "profile.db";
    }
    fs::path home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    return home / ".local" / "share" / "streetline" / "profile.db";
}

}  // namespace sl
