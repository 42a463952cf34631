#include <platform/UserDefaults.h>

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>

#include <csignal>

#include <gtest/gtest.h>

TEST(UserDefaults, EveryKeyHoldsAWholeValueAfterTheWriterIsKilledMidWrite)
{
    const QString path = QDir(testsupport::testDataDir()).filePath("killed.sqlite");
    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(TEST_CHILDREN_DIR "/prefs_writer"), {path});
        ASSERT_TRUE(writer.waitForStarted());
        // Let it get well into its writes, then kill it without warning.
        qint64 written = 0;
        while (written < 300 * (round + 1) && writer.waitForReadyRead(10000)) {
            const QList<QByteArray> lines = writer.readAll().trimmed().split('\n');
            written = lines.last().toLongLong();
        }
        ASSERT_GE(written, 300) << "the writer did not get going";
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();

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
            EXPECT_EQ(n % 50, k);
            EXPECT_EQ(v.toObject().value("check").toString(), QString(int(n % 997) + 1, u'x'));
        }
        EXPECT_EQ(present, 50);
    }
}

TEST(UserDefaults, RevisionChangesOnEveryWriteAndOnReopening)
{
    const QString path = QDir(testsupport::testDataDir()).filePath("rev.sqlite");
    quint64 first = 0;
    {
        platform::UserDefaults store(path);
        first = store.revision("a");
        store.setValue("a", 1);
        EXPECT_NE(store.revision("a"), first);
        const quint64 afterWrite = store.revision("a");
        store.setValue("b", 2);
        EXPECT_EQ(store.revision("a"), afterWrite);
        store.remove("a");
        EXPECT_NE(store.revision("a"), afterWrite);
        EXPECT_FALSE(store.contains("a"));
    }
    platform::UserDefaults reopened(path);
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
    for (const QString &file : {path, path + "-wal"}) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll();
    }
    ASSERT_TRUE(bytes.contains("stays"));
    EXPECT_FALSE(bytes.contains("OLD-SECRET-7f3a"));
    EXPECT_FALSE(bytes.contains("GONE-TOKEN-91c2"));
}
