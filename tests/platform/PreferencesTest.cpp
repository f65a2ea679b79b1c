/*
 * Exercises the Preferences key-value store in memory and on an SQLite file: typed reads, exact
 * persistence, commits by frame and by transaction, a killed process, and damaged, stray or locked
 * files. Persistence is checked by opening another Preferences on the same path, so that the
 * values come from disk and not from the first one's memory. The fixture gives each test its own
 * folder, and the helpers write raw bytes or run SQL to bring a file into a state that the typed
 * setters cannot produce. A Log collects what the store reports, and its line counts are part of
 * the checks.
 */
#include "platform/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>

#include "platform/Log.h"
#include "platform/World.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class PreferencesFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Separates the tests within one process, while the process id in the name separates
        // processes.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("streetline-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "profile.db";
    }
    void TearDown() override {
        // With an error code the removal reports a failure instead of throwing, so a leftover
        // folder does not fail a test that passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path file_;
};

// Returns the whole file unchanged, NUL bytes included. A file that cannot be opened gives an
// empty string, so callers check for existence or size where the difference matters.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes at the end of the statement, so the bytes are in
// place before a store opens the file.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Binary dumps make useless failure messages; the sizes and the path say enough.
void ExpectSameBytes(const fs::path& p, const std::string& expected) {
    const std::string actual = ReadBytes(p);
    EXPECT_TRUE(actual == expected)
        << p << " holds " << actual.size() << " bytes that differ from the " << expected.size()
        << " expected";
}

// Runs statements over a connection of its own, past the store's rules. A failed open ends only
// this helper and not the calling test, so a caller that must stop has to look at HasFatalFailure.
void Sql(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // The message belongs to SQLite and must be freed by it. It is null after a success, which
    // sqlite3_free accepts.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Floats compare by bits, so -0.0 must come back exactly.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // The int 7 and the float 7.0 are different values here. Equal alternatives also guarantee
    // that b holds a float when a does, so the std::get below cannot throw.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::memcmp(fa, &std::get<float>(b), sizeof(float)) == 0;
    }
    return a == b;
}

// For failure messages only: floats are printed with six decimals, so the smallest denormal
// appears as 0.000000.
std::string Describe(const PrefValue& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    return "string '" + std::get<std::string>(v) + "'";
}

// ---------------------------------------------------------------- typed access

struct Reads {
    int32_t i;
    float f;
    std::string s;
    bool operator==(const Reads&) const = default;
};

// None of these equals a value that the cases store, so a read that fell back can be told from one
// that found something.
constexpr Reads kDefaults{-7, -1.5f, "default"};

// Reads one key as all three types. Only the read of the stored type may return the value: after
// SetInt(key, 42) the result is 42, -1.5 and "default", with no conversion between numbers.
Reads ReadWithDefaults(const Preferences& p, const std::string& key) {
    return {p.GetInt(key, kDefaults.i), p.GetFloat(key, kDefaults.f),
            p.GetString(key, kDefaults.s)};
}

struct TypeCase {
    const char* name;
    PrefType type;
    std::function<void(Preferences&, const std::string&)> set;
    Reads expected;  // what the three typed reads return once this value is stored
};

const std::vector<TypeCase>& TypeCases() {
    // One static list, so a case keeps the same address across calls, and the test below relies on
    // that to recognise a case paired with itself.
    static const std::vector<TypeCase> cases = {
        {"int",
         PrefType::Int,
         [](Preferences& p, const std::string& k) { p.SetInt(k, 42); },
         {42, kDefaults.f, kDefaults.s}},
        {"float",
         PrefType::Float,
         [](Preferences& p, const std::string& k) { p.SetFloat(k, 3.25f); },
         {kDefaults.i, 3.25f, kDefaults.s}},
        {"string",
         PrefType::String,
         [](Preferences& p, const std::string& k) { p.SetString(k, "fast"); },
         {kDefaults.i, kDefaults.f, "fast"}},
    };
    return cases;
}

// Every type, then every other type written over it, then a delete; in memory and on file
// (where the retyped value must also survive a reopen).
TEST_F(PreferencesFile, TypedReadsPresenceAndDeleteOverEveryType) {
    for (bool onFile : {false, true}) {
        for (const TypeCase& first : TypeCases()) {
            for (const TypeCase& second : TypeCases()) {
                if (&first == &second) continue;
                SCOPED_TRACE(std::string(onFile ? "file: " : "memory: ") + first.name + " then " +
                             second.name);
                // In the file runs all pairs share one database, so each needs its own key to
                // start out absent.
                const std::string key = std::string("k.") + first.name + "." + second.name;
                Log log;
                auto p = onFile ? std::make_unique<Preferences>(file_, &log)
                                : std::make_unique<Preferences>();

                EXPECT_EQ(ReadWithDefaults(*p, key), kDefaults);
                EXPECT_FALSE(p->HasKey(key));
                EXPECT_FALSE(p->TypeOf(key).has_value());

                first.set(*p, key);
                EXPECT_TRUE(p->HasKey(key));
                EXPECT_EQ(p->TypeOf(key), first.type);
                EXPECT_EQ(ReadWithDefaults(*p, key), first.expected);

                second.set(*p, key);
                EXPECT_EQ(p->TypeOf(key), second.type);
                EXPECT_EQ(ReadWithDefaults(*p, key), second.expected);

                if (onFile) {
                    p->Commit();
                    // The old store must be gone before the new one opens, so that the reads after
                    // it can only be answered from the file.
                    p.reset();
                    p = std::make_unique<Preferences>(file_, &log);
                    EXPECT_EQ(p->TypeOf(key), second.type);
                    EXPECT_EQ(ReadWithDefaults(*p, key), second.expected);
                }

                p->DeleteKey(key);
                EXPECT_FALSE(p->HasKey(key));
                EXPECT_EQ(ReadWithDefaults(*p, key), kDefaults);
                p->DeleteKey(key);  // deleting a missing key is harmless
                // The message is evaluated only on failure, when there is a first line to show. On
                // success front() is never called on the empty list.
                EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
            }
        }
    }
}

// ---------------------------------------------------------------- persistence

TEST_F(PreferencesFile, ValuesSurviveReopenExactly) {
    // The length is given because a plain literal would end at the NUL: three characters, the NUL
    // and three more make 7.
    const std::string nulKey("nul\0key", 7);
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"int.zero", int32_t{0}},
        {"float.tenth", 0.1f},
        {"float.negzero", -0.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.integral", 7.0f},
        {"str.empty", std::string()},
        {"str.nul", std::string("a\0b", 3)},
        {"str.utf8", std::string("Z\xC3\xBCrich \xF0\x9F\x8F\x81")},
        {"str.long", std::string(100000, 'x')},
        {"'; DROP TABLE kv; --", std::string("quotes ' and \" kept")},
        {"", int32_t{5}},
        {nulKey, 1.5f},
        // Keys are case-sensitive, in memory and in the file.
        {"OWMissioIndex", int32_t{3}},
        {"owmissioindex", std::string("another key")},
    };

    // What the file must hold at the end. The changes after the commit are repeated here by hand,
    // and "doomed" is never entered, so the size check below would catch it if it came back.
    std::map<std::string, PrefValue> expected(values.begin(), values.end());
    {
        Log log;
        Preferences p(file_, &log);
        ASSERT_TRUE(p.IsPersistent());
        for (const auto& [key, value] : values) {
            // Picks the setter from the type the variant holds, so each value goes through the
            // same public call a game would use.
            std::visit(
                [&, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int32_t>) p.SetInt(key, v);
                    if constexpr (std::is_same_v<T, float>) p.SetFloat(key, v);
                    if constexpr (std::is_same_v<T, std::string>) p.SetString(key, v);
                },
                value);
        }
        // Committed before they are changed, so the delete, the change of type and the change of
        // sign below act on rows already in the file and not on writes still waiting.
        p.SetInt("doomed", 1);
        p.SetInt("retyped", 1);
        p.SetFloat("signflip", 0.0f);
        p.Commit();
        EXPECT_EQ(p.PendingCount(), 0u);

        // Changes after a commit: a delete and a type change, flushed by Save.
        p.DeleteKey("doomed");
        p.SetString("retyped", "now text");
        expected["retyped"] = std::string("now text");
        p.SetFloat("signflip", -0.0f);  // equal to 0.0f, yet a different value to keep
        expected["signflip"] = -0.0f;
        p.Save();
        EXPECT_EQ(p.PendingCount(), 0u);
        EXPECT_TRUE(log.Lines().empty());
    }

    Log log;
    Preferences p(file_, &log);
    EXPECT_TRUE(log.Lines().empty());
    // Equal sizes rule out extra keys. Together with the lookup of every expected key below, that
    // makes the two maps the same.
    ASSERT_EQ(p.All().size(), expected.size());
    for (const auto& [key, value] : expected) {
        auto it = p.All().find(key);
        ASSERT_NE(it, p.All().end()) << "missing key '" << key << "'";
        EXPECT_TRUE(SameValue(it->second, value))
            << key << ": got " << Describe(it->second) << ", want " << Describe(value);
    }
    EXPECT_FALSE(p.HasKey("doomed"));
}

TEST_F(PreferencesFile, DestructorCommitsWhatTheLastFrameLeftPending) {
    {
        Preferences p(file_, nullptr);
        p.SetInt("committed", 1);
        p.Commit();
        p.SetInt("committed", 2);
        p.SetString("pending", "yes");
        // Deleting a key that is not there queues nothing, so the count below is 2, one for each
        // of the two keys written since the commit.
        p.DeleteKey("never.existed");
        EXPECT_EQ(p.PendingCount(), 2u);
    }
    Preferences p(file_, nullptr);
    EXPECT_EQ(p.GetInt("committed"), 2);
    EXPECT_EQ(p.GetString("pending"), "yes");
}

TEST_F(PreferencesFile, CloseEmptiesTheJournalAndTheStoreKeepsWorking) {
    Preferences p(file_, nullptr);
    for (int i = 0; i < 200; ++i) p.SetString("key." + std::to_string(i), std::string(200, 'v'));
    p.Commit();
    const fs::path wal = fs::path(file_.string() + "-wal");
    // Shows that there was something to empty. Without it, the zero size after Close would prove
    // nothing.
    ASSERT_GT(fs::file_size(wal), 0u);

    p.Close();
    // The journal must still exist with no content: this form of file_size throws for a missing
    // file.
    EXPECT_EQ(fs::file_size(wal), 0u);

    // Close is also "going to the background": the game may come back and keep writing.
    p.SetInt("after.close", 9);
    p.Commit();
    EXPECT_EQ(p.PendingCount(), 0u);
    // Opened while the first store is still alive, so it sees what Commit wrote and not what a
    // destructor might add. The 200 keys and the one written after Close make 201.
    Preferences other(file_, nullptr);
    EXPECT_EQ(other.GetInt("after.close"), 9);
    EXPECT_EQ(other.All().size(), 201u);
}

TEST_F(PreferencesFile, FailedCommitKeepsChangesPendingAndRetries) {
    Log log;
    Preferences p(file_, &log);
    p.SetInt("kept", 1);
    p.Commit();

    // Another connection holding the write lock makes our commits fail.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &blocker), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, although nothing is written through this connection.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    p.SetInt("kept", 2);
    p.SetString("new", "value");
    p.DeleteKey("kept");
    p.SetInt("kept", 3);
    p.Commit();
    // Pending changes are counted by key and not by call. "kept" was set, deleted and set again,
    // which leaves only its last value, 3, and "new" makes the second.
    EXPECT_EQ(p.PendingCount(), 2u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("'" + file_.string() + "'"), std::string::npos) << log.Lines()[0];
    p.Commit();  // the same failure next frame is not logged again
    EXPECT_EQ(p.PendingCount(), 2u);
    EXPECT_EQ(log.Lines().size(), 1u);
    // Reads answer from memory, so the game sees its latest value even while the file cannot take
    // it.
    EXPECT_EQ(p.GetInt("kept"), 3);

    ASSERT_EQ(sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(blocker);
    // No setter was called since the failure. The changes come from the pending set that the
    // failed commits left intact.
    p.Commit();
    EXPECT_EQ(p.PendingCount(), 0u);

    Preferences reopened(file_, nullptr);
    EXPECT_EQ(reopened.GetInt("kept"), 3);
    EXPECT_EQ(reopened.GetString("new"), "value");
}

TEST_F(PreferencesFile, CreatesMissingParentFolders) {
    const fs::path deep = dir_ / "a" / "b" / "c" / "profile.db";
    {
        // The destructor at the end of this scope writes the value, so the check after it reads a
        // finished file.
        Preferences p(deep, nullptr);
        EXPECT_TRUE(p.IsPersistent());
        p.SetInt("x", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(deep));
    EXPECT_EQ(Preferences(deep, nullptr).GetInt("x"), 1);
}

TEST_F(PreferencesFile, UnopenablePathFallsBackToMemory) {
    // A regular file where the folder should be: fails the same way for every user, root too.
    WriteBytes(dir_ / "blocker", "not a folder");
    const fs::path path = dir_ / "blocker" / "profile.db";
    Log log;
    Preferences p(path, &log);
    EXPECT_FALSE(p.IsPersistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(path.string()), std::string::npos) << log.Lines()[0];
    // The store must not clear the way by removing or replacing what stands where its folder
    // should be.
    EXPECT_EQ(ReadBytes(dir_ / "blocker"), "not a folder");

    p.SetFloat("volume", 0.5f);
    // In memory a commit has nowhere to write, yet it still clears the pending set and adds no
    // second line, so callers need not ask which kind of store they have.
    p.Commit();
    EXPECT_EQ(p.PendingCount(), 0u);
    EXPECT_EQ(p.GetFloat("volume"), 0.5f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(PreferencesDefaultPath, FollowsXdgDataHomeElseHome) {
    // Copies the value, because the pointer from getenv may not outlive the setenv calls below. No
    // value means that the variable was unset.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto savedXdg = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");

    struct Case {
        // No value removes the variable from the environment for the case, which is a different
        // state from setting it to an empty text.
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/streetline/profile.db"},
        {"", "/home/racer/.local/share/streetline/profile.db"},
        {std::nullopt, "/home/racer/.local/share/streetline/profile.db"},
        {"relative/xdg", "/home/racer/.local/share/streetline/profile.db"},
    };
    // HOME stays fixed for all cases, so only XDG_DATA_HOME decides. An absolute path there is
    // used, while a relative one is ignored and the path under HOME is taken.
    setenv("HOME", "/home/racer", 1);
    for (const Case& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(Preferences::DefaultPath(), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
    }

    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            setenv(name, v->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    // Both variables go back to how they were, since they belong to the whole process and other
    // tests may read them.
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

// The world's frame: what the frame's code wrote is on disk once the frame ends, not before.
class FrameWriter : public Component {
public:
    // Lets a test run its own code in the middle of a world's frame. While it is empty, Update
    // does nothing.
    std::function<void()> inUpdate;
    void Update() override {
        if (inUpdate) inUpdate();
    }
};

TEST_F(PreferencesFile, AFrameCommitsItsChangesAtItsEnd) {
    World world;
    world.SetPreferences(std::make_unique<Preferences>(file_, &world.GetLog()));
    world.Prefs().SetInt("old", 1);
    // "old" has to be in the file before the frame, so that its deletion can be watched from
    // outside.
    world.Prefs().Save();
    auto& writer = world.CreateObject("Writer").AddComponent<FrameWriter>();
    // Stays without a value if the update never ran, which is then not mistaken for an update that
    // saw nothing written.
    std::optional<bool> seenMidFrame;
    writer.inUpdate = [&] {
        world.Prefs().SetInt("Money", 500);
        world.Prefs().SetString("PlayerName", "Ann");
        world.Prefs().DeleteKey("old");
        // A second store sees only what has been committed to the file, not the first one's
        // pending changes.
        Preferences reader(file_, nullptr);
        // True if either the new key or the deletion has already reached the file.
        seenMidFrame = reader.HasKey("Money") || !reader.HasKey("old");
        // Makes the update run once. It comes last because the assignment destroys the running
        // closure together with its captures.
        writer.inUpdate = nullptr;
    };
    world.Step(1.0f / 64.0f);
    ASSERT_TRUE(seenMidFrame.has_value());
    EXPECT_FALSE(*seenMidFrame) << "written to the file before the frame ended";
    EXPECT_EQ(world.Prefs().PendingCount(), 0u);

    Preferences reader(file_, nullptr);  // while the game still has it open
    EXPECT_EQ(reader.GetInt("Money"), 500);
    EXPECT_EQ(reader.GetString("PlayerName"), "Ann");
    EXPECT_FALSE(reader.HasKey("old"));
    EXPECT_TRUE(world.GetLog().Lines().empty());
}

// ---------------------------------------------------------------- crash safety

int32_t Checksum(int32_t frame) {
    return static_cast<int32_t>(static_cast<uint32_t>(frame) * 2654435761u);
}
// Each frame leaves a key of its own behind, so a lost frame shows even after later ones have
// overwritten the counter.
std::string FrameKey(int32_t frame) {
    return "frame." + std::to_string(frame);
}

// The child: frames of writes, each committed and then reported on the pipe. Never returns.
[[noreturn]] void RunFrames(const fs::path& file, int reportFd) {
    Log log;
    Preferences p(file, &log);
    if (!p.IsPersistent()) _exit(2);
    for (int32_t frame = 0; frame < 1000000; ++frame) {
        p.SetInt("frame", frame);
        p.SetInt("frame.check", Checksum(frame));
        p.SetFloat("frame.time", static_cast<float>(frame) / 60.0f);
        p.SetString(FrameKey(frame), std::to_string(Checksum(frame)));
        p.Commit();
        // A failed commit keeps its changes pending. The frame must not be reported then, as the
        // parent takes every report as a promise that the data is in the file.
        if (p.PendingCount() != 0) _exit(3);
        // A write this small to a pipe is not split, so the parent receives whole frame numbers.
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
    _exit(0);
}

TEST_F(PreferencesFile, SigkillAfterACommitLosesNothingCommitted) {
    // The fixed seed repeats the same kill points in every run, though the exact moment of each
    // kill still depends on timing.
    std::mt19937 rng(20261222);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path file = dir_ / ("crash" + std::to_string(round) + ".db");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunFrames(file, fds[1]);
        }
        // The parent has to give up its own copy of the write end. While it stayed open, the loop
        // that drains the pipe would wait for ever instead of reaching the end of file.
        close(fds[1]);

        const int killAfter = std::uniform_int_distribution<int>(1, 40)(rng);
        int32_t lastReported = -1;
        int32_t frame = 0;
        // Waits for killAfter reports, so the kill comes while the child is busy with later
        // frames. The loop also ends if the child dies first, which the status check below then
        // reports.
        for (int n = 0; n < killAfter && read(fds[0], &frame, sizeof frame) == sizeof frame; ++n) {
            lastReported = frame;
        }
        kill(pid, SIGKILL);
        // Frames the child reported before the kill landed count as committed too.
        while (read(fds[0], &frame, sizeof frame) == sizeof frame) lastReported = frame;
        close(fds[0]);
        int status = 0;
        // Waits until the child is really gone, so no other process is using the file when it is
        // opened below.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended on its own, status " << status;
        // Frames count from 0, so five reports end with frame 4. Frames drained after the kill can
        // only raise the number.
        ASSERT_GE(lastReported, killAfter - 1);

        Log log;
        Preferences p(file, &log);
        ASSERT_FALSE(p.MovedAside().has_value()) << log.Lines().front();
        EXPECT_TRUE(log.Lines().empty());
        for (int32_t f = 0; f <= lastReported; ++f) {
            // Every reported frame has to be there, not just the last.
            ASSERT_EQ(p.GetString(FrameKey(f), "missing"), std::to_string(Checksum(f)))
                << "frame " << f << " of " << lastReported;
        }
        // The child may have committed one more frame before it could report it.
        const int32_t counter = p.GetInt("frame", -1);
        EXPECT_TRUE(counter == lastReported || counter == lastReported + 1)
            << counter << " vs " << lastReported;
        // The counter, its checksum and its time were written in one commit, so they have to
        // belong to the same frame, whichever of the two possible frames it is.
        EXPECT_EQ(p.GetInt("frame.check"), Checksum(counter));
        EXPECT_EQ(p.GetFloat("frame.time"), static_cast<float>(counter) / 60.0f);
        // Stops after the first bad round, because the following ones would only repeat the
        // failure.
        if (HasFailure()) return;
    }
}

// ---------------------------------------------------------------- damaged files

struct DamageCase {
    const char* name;
    // Builds the damaged file, and for one case its journal, at the path it is given.
    std::function<void(const fs::path&)> make;
};

// The same seed gives the same bytes, so a failure can be repeated. Each byte is the low part of
// one random number.
std::string Garbage(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"garbage with a garbage journal",
         [](const fs::path& p) {
             WriteBytes(p, Garbage(8192, 1));
             WriteBytes(p.string() + "-wal", Garbage(4096, 2));
         }},
        {"a few bytes of text", [](const fs::path& p) { WriteBytes(p, "hello, profile"); }},
        {"kv without the type column",
         [](const fs::path& p) {
             Sql(p,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                 "INSERT INTO kv VALUES('name', 'Ana');");
         }},
        {"kv as a rowid table",
         [](const fs::path& p) {
             // The columns and the row are the same as in a good profile and only WITHOUT ROWID is
             // absent, so the store has to compare the table's form and not just try to read it.
             Sql(p,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                 "INSERT INTO kv VALUES('name', 2, 'Ana');");
         }},
        {"kv as a view",
         [](const fs::path& p) {
             Sql(p, "CREATE VIEW kv AS SELECT 'name' AS key, 2 AS type, 'Ana' AS value;");
         }},
        {"a trigger that empties kv",
         [](const fs::path& p) {
             // The table itself is right, but each row written to it would be deleted again at
             // once. Reading alone would not reveal that.
             Sql(p,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) "
                 "WITHOUT ROWID;"
                 "INSERT INTO kv VALUES('name', 2, 'Ana');"
                 "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
         }},
        {"a view beside kv",
         [](const fs::path& p) {
             Sql(p,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) "
                 "WITHOUT ROWID;"
                 "CREATE VIEW names AS SELECT key FROM kv;");
         }},
        {"an extra table beside kv",
         [](const fs::path& p) {
             // The kv table is in order here. The extra table alone is enough for the file not to
             // count as a profile.
             Sql(p,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) "
                 "WITHOUT ROWID;"
                 "CREATE TABLE notes(text);");
         }},
        {"an empty file", [](const fs::path& p) { WriteBytes(p, ""); }},
        {"a one-byte file", [](const fs::path& p) { WriteBytes(p, "x"); }},
        {"another program's database",
         [](const fs::path& p) { Sql(p, "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
        {"a profile with a trashed page",
         [](const fs::path& p) {
             {
                 // The inner scope closes the store before its bytes are read, so the entries are
                 // in the database file itself and not in the journal.
                 Preferences prefs(p, nullptr);
                 for (int i = 0; i < 400; ++i) {
                     prefs.SetString("key." + std::to_string(i), std::string(100, 'a' + i % 26));
                 }
             }
             std::string bytes = ReadBytes(p);
             // Four hundred values of 100 characters need more than 40000 bytes, well over the
             // 16384 required, so the overwritten range from byte 8192 to 12287 lies inside the
             // file. A failure here leaves only the lambda, and the test looks for it after
             // calling make.
             ASSERT_GT(bytes.size(), 4u * 4096u);
             std::memset(bytes.data() + 2 * 4096, 0xAB, 4096);
             WriteBytes(p, bytes);
         }},
    };
    return cases;
}

TEST_F(PreferencesFile, DamagedFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
    // Escapes the dot of the file name, then expects a date, a time and, if that name was taken, a
    // number. profile.db.corrupt-20260101-000000 matches, and so does the same name ending in -1.
    const std::regex dated(std::regex_replace(file_.filename().string(), std::regex("\\."), "\\.") +
                           "\\.corrupt-\\d{8}-\\d{6}(-\\d+)?");
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so a copy or a journal from the case before
        // cannot be taken for its own.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file_);
        if (HasFatalFailure()) return;
        // Taken before the store opens the file, since afterwards the path belongs to the fresh
        // profile.
        const std::string original = ReadBytes(file_);
        const fs::path wal = file_.string() + "-wal";
        const bool hadWal = fs::exists(wal);
        const std::string originalWal = hadWal ? ReadBytes(wal) : "";

        Log log;
        {
            Preferences p(file_, &log);
            ASSERT_TRUE(p.MovedAside().has_value());
            const fs::path aside = *p.MovedAside();
            EXPECT_EQ(aside.parent_path(), file_.parent_path());
            EXPECT_TRUE(std::regex_match(aside.filename().string(), dated)) << aside;
            ExpectSameBytes(aside, original);
            if (hadWal) {
                // The journal moves along under the copy's name, so the two still belong together
                // for anyone who tries to recover the data.
                ExpectSameBytes(aside.string() + "-wal", originalWal);
            }

            ASSERT_EQ(log.Lines().size(), 1u);
            const std::string& line = log.Lines()[0];
            EXPECT_NE(line.find("'" + file_.string() + "'"), std::string::npos) << line;
            EXPECT_NE(line.find("'" + aside.string() + "'"), std::string::npos) << line;

            EXPECT_TRUE(p.IsPersistent());
            EXPECT_TRUE(p.All().empty());
            // Written by the destructor at the end of the scope, which shows that the replacement
            // file can really be used.
            p.SetString("name", "fresh");
        }
        Preferences reopened(file_, &log);
        // The fresh file must pass the checks that the damaged one failed, or each start would
        // move another file aside.
        EXPECT_FALSE(reopened.MovedAside().has_value());
        EXPECT_EQ(reopened.GetString("name"), "fresh");
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// One row that does not hold its type's value costs that row only: it reads as absent, one
// line names it, its text is kept under "<key>_Unreadable", the row is gone from the file, and
// every other key loads.
TEST_F(PreferencesFile, OneBadRowOfEachKindKeepsEveryOtherKey) {
    // Type 0 holds an int, 1 a float and 2 a text. The rows break this by range (5000000000 is
    // above the int limit of 2147483647, and 1e300 is too large for a float), by a value of the
    // wrong kind, or by a type that does not exist.
    const struct {
        const char* key;
        const char* row;   // the rest of the row: type, value
        std::string kept;  // the text kept for it
    } rows[] = {
        {"Money", "0, 5000000000", "5000000000"},
        {"Gold", "0, 'lots'", "lots"},
        {"Level", "0, 2.5", "2.5"},
        {"Rook_TractionValue", "1, NULL", "NULL"},
        {"Vol", "1, 'loud'", "loud"},
        {"Sensitivity", "1, 1e300", "1.0000000000000001e+300"},
        {"PlayerName", "2, 42", "42"},
        {"Controls", "2, x'00ff'", std::string("\0\xff", 2)},
        {"Quality", "7, 'High'", "High"},
        {"LangID", "'int', 1", "1"},
    };
    {
        Preferences p(file_, nullptr);
        p.SetInt("SelectedIndex", 3);
        p.SetFloat("Rook_MaxSpeed", 190.0f);
        p.SetString("FirstTime", "Yes");
        // Takes the name that the damaged Money row would get, so the store has to find another
        // one and may not overwrite the older text.
        p.SetString("Money_Unreadable", "kept from an earlier session");
    }
    for (const auto& r : rows) {
        const std::string sql = std::string("INSERT INTO kv VALUES('") + r.key + "', " + r.row + ")";
        Sql(file_, sql.c_str());
    }
    // A key that is not text is ignored and left alone.
    Sql(file_, "INSERT INTO kv VALUES(x'4b', 0, 1)");

    Log log;
    {
        Preferences p(file_, &log);
        // The table has the right form, so bad values inside it are no reason to give up the file.
        EXPECT_FALSE(p.MovedAside().has_value());
        EXPECT_EQ(p.GetInt("SelectedIndex"), 3);
        EXPECT_EQ(p.GetFloat("Rook_MaxSpeed"), 190.0f);
        EXPECT_EQ(p.GetString("FirstTime"), "Yes");
        EXPECT_EQ(p.GetString("Money_Unreadable"), "kept from an earlier session");
        EXPECT_EQ(p.DamagedKeys().size(), std::size(rows));
        for (const auto& r : rows) {
            SCOPED_TRACE(r.key);
            EXPECT_FALSE(p.HasKey(r.key));
            // Read as a float whatever the row claimed to be: a damaged key is absent for every
            // type and gives the caller's default.
            EXPECT_EQ(p.GetFloat(r.key, 0.5f), 0.5f);
            // Money_Unreadable is taken, so this text goes to the name with a 2 added. The other
            // rows get the plain name from KeptKey.
            const std::string kept = std::string(r.key) == "Money" ? "Money_Unreadable2"
                                                                   : Preferences::KeptKey(r.key);
            EXPECT_EQ(p.GetString(kept), r.kept);
            // The quotes are part of the search, so 'Money' does not also match inside
            // 'Money_Unreadable2'.
            EXPECT_EQ(log.Count("'" + std::string(r.key) + "'"), 1u);
            EXPECT_EQ(log.Count("'" + kept + "'"), 1u);
        }
        // Ten damaged rows and the key that is not text make eleven lines.
        EXPECT_EQ(log.Lines().size(), std::size(rows) + 1);  // and the key that is not text
    }
    // The next start finds a clean profile with the kept texts.
    log.Clear();
    Preferences again(file_, &log);
    EXPECT_EQ(log.Lines().size(), 1u) << log.Lines().front();  // the key that is not text
    EXPECT_TRUE(again.DamagedKeys().empty());
    EXPECT_EQ(again.GetString("Quality_Unreadable"), "High");
    EXPECT_EQ(again.GetInt("SelectedIndex"), 3);
}

TEST_F(PreferencesFile, FloatsAreFiniteOrNotStored) {
    Log log;
    Preferences p(file_, &log);
    p.SetFloat("speed", 2.0f);
    // The refused value leaves the earlier one in place: speed keeps 2.0 and is neither cleared
    // nor set to zero.
    p.SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    p.SetFloat("grip", -std::numeric_limits<float>::infinity());
    EXPECT_EQ(p.GetFloat("speed"), 2.0f);
    EXPECT_FALSE(p.HasKey("grip"));
    // One line for the NaN and one for the infinity.
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A kill between the renames of a damaged file and its journal: the next start finishes the
// move, so the fresh profile never meets the old journal and nothing vanishes unlogged.
TEST_F(PreferencesFile, AMoveAsideStoppedHalfWayIsFinishedAtTheNextStart) {
    // Made to look like the name an interrupted start had chosen. The test then builds the state
    // in between: the journal is already at the target, the damaged file is still in place, and a
    // marker file beside it holds the target's path.
    const fs::path target = file_.string() + ".corrupt-20260101-000000";
    WriteBytes(target.string() + "-wal", "the damaged file's journal");  // already moved
    WriteBytes(file_, Garbage(4096, 7));                                   // not yet
    const std::string damaged = ReadBytes(file_);
    WriteBytes(file_.string() + ".moving-aside", target.string());

    Log log;
    {
        Preferences p(file_, &log);
        ASSERT_TRUE(p.MovedAside().has_value());
        // The move has to finish under the name in the marker. A new dated name would separate the
        // file from the journal that went ahead.
        EXPECT_EQ(*p.MovedAside(), target);
        EXPECT_TRUE(p.IsPersistent());
        EXPECT_TRUE(p.All().empty());
        p.SetInt("fresh", 1);
    }
    ExpectSameBytes(target, damaged);
    EXPECT_EQ(ReadBytes(target.string() + "-wal"), "the damaged file's journal");
    // Once the move is complete the marker has to go, or the next start would take the fresh
    // profile for the unfinished half.
    EXPECT_FALSE(fs::exists(file_.string() + ".moving-aside"));
    EXPECT_EQ(log.Count("finished moving"), 1u);
    EXPECT_EQ(Preferences(file_, nullptr).GetInt("fresh"), 1);
}

// A file left by a killed session gets the full integrity check: keys out of order, which the
// quick check passes, are found and the file is kept aside. A cleanly closed one keeps the
// quick check.
TEST_F(PreferencesFile, AnUncleanlyClosedFileGetsTheFullCheck) {
    for (const bool unclean : {false, true}) {
        SCOPED_TRACE(unclean ? "left by a kill" : "closed cleanly");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The rows are stored in byte order: B, C, a, b. Editing the schema text to NOCASE leaves
        // them where they are, but under that rule a belongs before B, so the stored order no
        // longer fits the key. SQLite allows the edit only with writable_schema on.
        Sql(file_,
            "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO kv VALUES('B', 0, 1), ('a', 0, 2), ('C', 0, 3), ('b', 0, 4);"
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_schema SET sql = replace(sql, 'key TEXT PRIMARY KEY', "
            "'key TEXT COLLATE NOCASE PRIMARY KEY') WHERE name = 'kv';");
        if (unclean) {
            // The connection has to end without being closed, because the last one to close would
            // fold the journal into the file and remove it. A child process that simply exits
            // leaves the journal behind.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                sqlite3* db = nullptr;
                sqlite3_open(file_.c_str(), &db);
                sqlite3_exec(db, "PRAGMA journal_mode=WAL; INSERT INTO kv VALUES('zz', 0, 5);",
                             nullptr, nullptr, nullptr);
                _exit(0);  // no close: the journal stays full
            }
            int status = 0;
            waitpid(child, &status, 0);
            // Confirms that the child left a filled journal, the trace of an unclean end that this
            // half of the test depends on.
            ASSERT_GT(fs::file_size(file_.string() + "-wal"), 0u);
        }
        Log log;
        Preferences p(file_, &log);
        // Both rounds hold the same misordered keys. Only the one left with a journal gets the
        // slower check that notices them.
        EXPECT_EQ(p.MovedAside().has_value(), unclean);
        if (unclean) {
            EXPECT_EQ(log.Count("PRIMARY KEY order"), 1u);
        }
    }
}

// A journal left beside the profile by another database (a copied folder, a restored backup):
// what it would replay is not a profile, so the file and the journal go aside together and a
// fresh profile starts, instead of the journal growing and failing every checkpoint.
TEST_F(PreferencesFile, AStrayJournalIsKeptAsideWithTheFile) {
    {
        Preferences p(file_, nullptr);
        p.SetInt("Money", 10);
    }
    const fs::path other = dir_ / "other.db";
    // A real journal from another database, not random bytes, so its content is valid and could be
    // replayed. The child exits without closing, which keeps the journal full.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(other.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE scores(x); INSERT INTO scores VALUES(1);",
                     nullptr, nullptr, nullptr);
        _exit(0);  // the journal stays full
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string stray = ReadBytes(other.string() + "-wal");
    ASSERT_FALSE(stray.empty());
    // The profile was closed above, so this journal lies beside a healthy file that it has nothing
    // to do with.
    WriteBytes(file_.string() + "-wal", stray);

    Log log;
    {
        Preferences p(file_, &log);
        ASSERT_TRUE(p.MovedAside().has_value());
        ExpectSameBytes(p.MovedAside()->string() + "-wal", stray);
        // The 10 for Money went aside with the file. The new profile takes nothing over from it.
        EXPECT_TRUE(p.All().empty());
        p.SetInt("fresh", 1);
        p.Close();
    }
    EXPECT_EQ(log.Count("could not checkpoint"), 0u);
    // The journal may be gone or empty. The size is asked for only if the file exists, as
    // file_size would throw otherwise.
    EXPECT_FALSE(fs::exists(file_.string() + "-wal") && fs::file_size(file_.string() + "-wal") > 0);
    EXPECT_EQ(Preferences(file_, nullptr).GetInt("fresh"), 1);
}

// Another process holding the profile's lock for good: the profile is read from a copy, says
// it is read-only and why, and the file is left as it was.
TEST_F(PreferencesFile, ALockedProfileLoadsReadOnly) {
    {
        Preferences p(file_, nullptr);
        p.SetInt("Money", 1200);
        p.SetString("PlayerName", "Ana");
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
    // With a journal in use, BEGIN EXCLUSIVE alone would still let others read. The exclusive
    // locking mode keeps them out altogether, and the insert leaves a change that is never
    // committed.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT OR REPLACE INTO kv VALUES('Gold', 0, 5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Log log;
    {
        Preferences p(file_, &log);
        EXPECT_FALSE(p.IsPersistent());
        EXPECT_TRUE(p.IsReadOnly());
        EXPECT_FALSE(p.NotSavedReason().empty());
        // A locked file is not a damaged one, so it must stay where it is for the process that
        // holds it.
        EXPECT_FALSE(p.MovedAside().has_value());
        EXPECT_EQ(p.GetInt("Money"), 1200);
        EXPECT_EQ(p.GetString("PlayerName"), "Ana");
        EXPECT_FALSE(p.HasKey("Gold"));  // not committed by its writer
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("will not be saved"), std::string::npos) << log.Lines()[0];
        // Accepted by the store but never written: the check after the lock is gone still finds
        // 1200.
        p.SetInt("Money", 1);
    }
    // Undoes the insert and ends the transaction, so the last store can open the profile normally.
    ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    Preferences after(file_, nullptr);
    EXPECT_EQ(after.GetInt("Money"), 1200);
}

// Save() on a locked store returns at once; the next frame's commit writes what it could not.
TEST_F(PreferencesFile, SaveNeverWaitsForALock) {
    Log log;
    Preferences p(file_, &log);
    p.SetInt("kept", 1);
    p.Save();
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    p.SetInt("kept", 2);
    // The steady clock does not jump when the system time is set, so the difference is real
    // waiting time.
    const auto start = std::chrono::steady_clock::now();
    p.Save();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::milliseconds(500));  // it used to wait a whole second
    // The value was not lost when Save gave up at once. It stays pending until the commit after
    // the lock is released.
    EXPECT_EQ(p.PendingCount(), 1u);
    ASSERT_EQ(sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(blocker);
    p.Commit();
    EXPECT_EQ(p.PendingCount(), 0u);
    EXPECT_EQ(Preferences(file_, nullptr).GetInt("kept"), 2);
}

// Writes grouped in a transaction reach the file together: a Save() inside (a record's own
// flush) waits for the group's end.
TEST_F(PreferencesFile, ATransactionCommitsItsWritesTogether) {
    Preferences p(file_, nullptr);
    {
        // Holds back writing until it goes out of scope, so a reader of the file sees either none
        // of the group or all of it.
        Preferences::Transaction claim(p);
        p.SetInt("Rook_Locked", 0);
        p.Save();
        {
            // Transactions nest. The end of this inner one writes nothing, since the outer group
            // is still open.
            Preferences::Transaction inner(p);
            p.SetInt("ClaimID", 0);
        }
        p.Commit();
        // A second store looks at the file while the group is open. Neither the Save nor the
        // Commit above has let the first write through.
        EXPECT_EQ(Preferences(file_, nullptr).HasKey("Rook_Locked"), false);
        p.SetInt("LastClaimDay", 6);
    }
    // The outer transaction's end wrote the group, with no further call to Commit.
    EXPECT_EQ(p.PendingCount(), 0u);
    Preferences reopened(file_, nullptr);
    EXPECT_TRUE(reopened.HasKey("Rook_Locked"));
    EXPECT_TRUE(reopened.HasKey("ClaimID"));
    EXPECT_EQ(reopened.GetInt("LastClaimDay"), 6);
}

// Quitting closes the store more than once (the world, then the store's own end): one
// checkpoint failure is one line.
TEST_F(PreferencesFile, CloseTwiceWritesAndReportsOnce) {
    Log log;
    {
        Preferences p(file_, &log);
        p.SetInt("x", 1);
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &reader), SQLITE_OK);
        p.Commit();
        // A reader in the middle of a read keeps the journal from being emptied.
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM kv;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        p.Close();
        p.Close();
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        // The reader is gone before the scope ends, so the store's own end can close the file
        // undisturbed.
        sqlite3_close(reader);
    }
    // At most one, because the test is about repeated reports: two calls to Close and the
    // destructor may not each add a line.
    EXPECT_LE(log.Count("could not checkpoint"), 1u);
    EXPECT_EQ(Preferences(file_, nullptr).GetInt("x"), 1);
}

TEST_F(PreferencesFile, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    std::vector<std::pair<fs::path, std::string>> copies;
    // The rounds follow each other so quickly that the dates in the names can be the same, down to
    // the second. The number at the end then has to keep the copies apart.
    for (uint32_t i = 0; i < 3; ++i) {
        const std::string bytes = Garbage(4096, 100 + i);
        WriteBytes(file_, bytes);
        // Removes what the store of the round before may have left, so the new garbage is not
        // paired with an old journal. Removing a file that is not there does nothing.
        fs::remove(file_.string() + "-wal");
        fs::remove(file_.string() + "-shm");
        Log log;
        Preferences p(file_, &log);
        ASSERT_TRUE(p.MovedAside().has_value());
        copies.emplace_back(*p.MovedAside(), bytes);
    }
    // Compared only after all the rounds, so a later move that overwrote an earlier copy would
    // show up in that copy's bytes.
    for (size_t i = 0; i < copies.size(); ++i) {
        for (size_t j = 0; j < i; ++j) EXPECT_NE(copies[i].first, copies[j].first);
        ExpectSameBytes(copies[i].first, copies[i].second);
    }
}

}  // namespace
}  // namespace sl
