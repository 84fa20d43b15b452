/*
 * Tests a queue that runs write jobs on one SQLite connection and commits waiting jobs together as
 * a group. Jobs insert numbers into a one-column table and may then throw; the tests compare each
 * job's outcome, the number of commits and the rows left in the table. The rows are read over a
 * second connection, so they show what was really committed.
 */
#include <atomic>
#include <filesystem>
#include <latch>
#include <thread>

#include <gtest/gtest.h>

#include "DbPool.h"
#include "RankError.h"
#include "WriteQueue.h"

using nlohmann::json;
using rankd::WriteQueue;

class WriteQueueTest : public ::testing::Test {
protected:
    // The table is created before the queue takes ownership of the connection. `reader` is opened
    // separately on the same file.
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "rankd-wq-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        auto db = rankd::DbPool::open((dir / "t.db").string());
        db->exec("CREATE TABLE t(v INTEGER PRIMARY KEY)");
        queue = std::make_unique<WriteQueue>(std::move(db));
        reader = rankd::DbPool::open((dir / "t.db").string());
    }
    // The queue and the reader let go of the database before its folder is deleted.
    void TearDown() override {
        queue.reset();
        reader.reset();
        std::filesystem::remove_all(dir);
    }
    // Makes a job that inserts `v` and, when `failWith` is not 0, throws only after the insert.
    // There is then a row to undo, which a job failing earlier would not test.
    static WriteQueue::Job insert(int v, int failWith = 0) {
        return [v, failWith](rankd::SqliteDb& db, WriteQueue::AfterCommit&) {
            db.query("INSERT INTO t(v) VALUES(?1)")->bind(1, v).run();
            if (failWith) throw rankd::RankError(failWith);
            return json{{"v", v}};
        };
    }
    std::vector<std::int64_t> rows() {
        std::vector<std::int64_t> out;
        auto q = reader->query("SELECT v FROM t ORDER BY v");
        while (q->step()) out.push_back(q->int64(0));
        return out;
    }

    std::filesystem::path dir;
    std::unique_ptr<WriteQueue> queue;
    std::unique_ptr<rankd::SqliteDb> reader;
};

TEST_F(WriteQueueTest, AFailingJobLeavesNothingBehindAndTheRestOfItsGroupCommits) {
    // Hold the writer inside a first job until five more are queued, so those five form one group.
    std::latch started(1), release(1);
    std::thread first([&] {
        queue->run([&](rankd::SqliteDb&, WriteQueue::AfterCommit&) {
            started.count_down();
            release.wait();
            return json::object();
        });
    });
    started.wait();
    // Sized before the threads start, so each thread writes to its own element and needs no lock.
    std::vector<WriteQueue::Outcome> outcomes(5);
    std::vector<std::thread> threads;
    for (int i = 0; i < 5; ++i) {
        // The third job inserts 3 and then fails with 10003, in the middle of its group.
        threads.emplace_back([&, i] { outcomes[i] = queue->run(insert(i + 1, i == 2 ? 10003 : 0)); });
    }
    while (queue->waiting() < 5) std::this_thread::yield();
    // Read while the first job is still held, so that job's own commit is not counted yet and
    // belongs to the two expected below.
    auto before = queue->commits();
    release.count_down();
    first.join();
    for (auto& t : threads) t.join();

    EXPECT_EQ(queue->commits(), before + 2);  // the held job's group, then the five together
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(outcomes[i].error, i == 2 ? 10003 : 0) << i;
        if (i != 2) {
            EXPECT_EQ(outcomes[i].answer["v"], i + 1);
        }
    }
    EXPECT_EQ(rows(), (std::vector<std::int64_t>{1, 2, 4, 5}));
}

TEST_F(WriteQueueTest, AfterCommitCompletesTheAnswerOnlyForCommittedJobs) {
    std::atomic<int> hooks{0};
    auto withHook = [&](int v, int failWith) {
        return [&, v, failWith](rankd::SqliteDb& db, WriteQueue::AfterCommit& after) {
            // The hook is set before the insert that may throw. The failing job has therefore
            // registered one as well, and the count of 1 at the end proves it was dropped.
            after = [&, v](rankd::SqliteDb& hookDb, json& answer) {
                ++hooks;
                auto q = hookDb.query("SELECT count(*) FROM t");  // the commit is visible here
                q->step();
                // Added to the answer after the commit, so the caller sees what the hook wrote:
                // one row after the first job.
                answer["rows"] = q->int64(0);
                answer["v"] = v;
            };
            return insert(v, failWith)(db, after);
        };
    };
    auto ok = queue->run(withHook(7, 0));
    EXPECT_EQ(ok.error, 0);
    EXPECT_EQ(ok.answer["rows"], 1);
    auto failed = queue->run(withHook(8, 10005));
    EXPECT_EQ(failed.error, 10005);
    EXPECT_EQ(hooks.load(), 1);
    // A unique-key clash is a storage failure of that job alone.
    EXPECT_EQ(queue->run(insert(7)).error, rankd::code::StorageFailed);
    EXPECT_EQ(rows(), (std::vector<std::int64_t>{7}));
}
