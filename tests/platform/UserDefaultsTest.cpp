/*
 * Checks the file-backed preference store. A writer child process is killed with SIGKILL in the
 * middle of its writes, and afterwards every value must still be whole and values written as one
 * change must still agree. A key's revision must change when that key is written or removed, and
 * also across reopening. Replaced or removed values must leave no bytes in the store file or its
 * -wal file. Each crash test runs three rounds on the same file, and each round kills the writer
 * later than the one before.
 */
#include <platform/UserDefaults.h>

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>

#include <csignal>

#include <gtest/gtest.h>

namespace {
// Starts the writer child on the store and kills it without warning once it has written at
// least that many values.
void killWriterAfter(const QStringList &arguments, qint64 atLeast)
{
    QProcess writer;
    writer.start(QStringLiteral(TEST_CHILDREN_DIR "/prefs_writer"), arguments);
    ASSERT_TRUE(writer.waitForStarted());
    qint64 written = 0;
    // The last number in each chunk of output is taken as the count written so far; ten seconds
    // without output ends the loop early.
    while (written < atLeast && writer.waitForReadyRead(10000)) {
        const QList<QByteArray> lines = writer.readAll().trimmed().split('\n');
        written = lines.last().toLongLong();
    }
    // 300 is the least any round waits for, so a child that printed fewer before stopping or going
    // silent fails here.
    ASSERT_GE(written, 300) << "the writer did not get going";
    ::kill(pid_t(writer.processId()), SIGKILL);
    writer.waitForFinished();
}
} // namespace

TEST(UserDefaults, EveryKeyHoldsAWholeValueAfterTheWriterIsKilledMidWrite)
{
    const QString path = QDir(testsupport::testDataDir()).filePath("killed.sqlite");
    for (int round = 0; round < 3; ++round) {
        // Let it get well into its writes, then kill it.
        killWriterAfter({path}, 300 * (round + 1));
        // An ASSERT in the helper returns only from the helper, so its fatal failure is checked
        // here to end the test.
        if (::testing::Test::HasFatalFailure())
            return;

        platform::UserDefaults store(path);
        ASSERT_TRUE(store.isOpen());
        int present = 0;
        for (int k = 0; k < 50; ++k) {
            const QJsonValue v = store.value(QStringLiteral("key-%1").arg(k));
            if (v.isUndefined())
                continue;
            ++present;
            ASSERT_TRUE(v.isObject()) << "key-" << k;
            const qint64 n = v.toObject().value("n").toInteger();
            // Each value must belong to its key and carry an intact check string of n % 997 + 1
            // 'x' characters. For example, n = 1003 is stored under key-3 and carries 7 x's.
            EXPECT_EQ(n % 50, k);
            EXPECT_EQ(v.toObject().value("check").toString(), QString(int(n % 997) + 1, u'x'));
        }
        // All 50 keys must be present and whole after every round.
        EXPECT_EQ(present, 50);
    }
}

TEST(UserDefaults, KeysWrittenAsOneChangeAreNeverFoundHalfWritten)
{
    const QString path = QDir(testsupport::testDataDir()).filePath("together.sqlite");
    for (int round = 0; round < 3; ++round) {
        killWriterAfter({path, QStringLiteral("together")}, 300 * (round + 1));
        if (::testing::Test::HasFatalFailure())
            return;
        platform::UserDefaults store(path);
        ASSERT_TRUE(store.isOpen());
        // The address holds the step of the last change. The basket must hold the same step, and
        // login exists only on even steps: step 301 has no login, step 302 has login 302. Any mix
        // of two changes would break one of these checks.
        const qint64 step = store.value("address").toInteger();
        ASSERT_GE(step, 300);
        EXPECT_EQ(store.value("basket").toObject().value("n").toInteger(), step);
        if (step % 2)
            EXPECT_FALSE(store.contains("login"));
        else
            EXPECT_EQ(store.value("login").toInteger(), step);
    }
}

TEST(UserDefaults, RevisionChangesOnEveryWriteAndOnReopening)
{
    const QString path = QDir(testsupport::testDataDir()).filePath("rev.sqlite");
    quint64 first = 0;
    {
        platform::UserDefaults store(path);
        // Read before any write, so this is the revision of a key that was never set.
        first = store.revision("a");
        store.setValue("a", 1);
        EXPECT_NE(store.revision("a"), first);
        const quint64 afterWrite = store.revision("a");
        store.setValue("b", 2);
        // Writing b leaves a's revision as it was: revisions are kept per key.
        EXPECT_EQ(store.revision("a"), afterWrite);
        store.remove("a");
        EXPECT_NE(store.revision("a"), afterWrite);
        EXPECT_FALSE(store.contains("a"));
    }
    platform::UserDefaults reopened(path);
    // After reopening, b's revision differs from the one a had before any write, and b's value
    // survives the close.
    EXPECT_NE(reopened.revision("b"), first);
    EXPECT_EQ(reopened.value("b"), QJsonValue(2));
}

TEST(UserDefaults, AReplacedOrRemovedValueLeavesNoTraceInTheFile)
{
    const QString path = QDir(testsupport::testDataDir()).filePath("traces.sqlite");
    {
        platform::UserDefaults store(path);
        store.setValue("secret.pass", QStringLiteral("OLD-SECRET-7f3a"));
        store.setValue("other", QStringLiteral("stays"));
        store.setValue("secret.pass", QStringLiteral("new"));
        store.setValue("secret.token", QStringLiteral("GONE-TOKEN-91c2"));
        store.remove("secret.token");
    } // closed: the log is written back into the file
    QByteArray bytes;
    // The main file and any -wal file left over are both searched; a file that fails to open adds
    // nothing.
    for (const QString &file : {path, path + "-wal"}) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll();
    }
    // The kept value must be found, which shows the search reads the real content, while the
    // overwritten and removed values must not be found.
    ASSERT_TRUE(bytes.contains("stays"));
    EXPECT_FALSE(bytes.contains("OLD-SECRET-7f3a"));
    EXPECT_FALSE(bytes.contains("GONE-TOKEN-91c2"));
}
