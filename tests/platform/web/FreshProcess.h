#pragma once

// Runs the current test again, alone, in a fresh process of the same test program: for what
// happens once per process (the web engine's first start) or needs another platform (a virtual
// X server through xvfb-run). The test checks inFreshProcess() to know which run it is.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace webtest {

inline const QString FreshProcessVariable = QStringLiteral("STOREFRONT_TEST_FRESH_PROCESS");

inline bool inFreshProcess()
{
    return qEnvironmentVariableIsSet("STOREFRONT_TEST_FRESH_PROCESS");
}

// Runs the current test in a fresh process with the environment changed as given (an empty
// value removes the variable), through the wrapper program when one is given, and expects it
// to pass.
inline void runInFreshProcess(const QMap<QString, QString> &environment,
                              const QStringList &wrapper = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(FreshProcessVariable, QStringLiteral("1"));
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    // On a display the GPU driver is loaded, and unloaded again as the process ends: what it
    // keeps then shows from an unknown module, which no leak suppression can name. The run on
    // a display checks for crashes, not leaks.
    if (!wrapper.isEmpty()) {
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan.isEmpty()
                                                       ? QStringLiteral("detect_leaks=0")
                                                       : asan + QStringLiteral(":detect_leaks=0"));
    }
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QStringList command = wrapper;
    command << QCoreApplication::applicationFilePath()
            << QStringLiteral("--gtest_filter=%1.%2")
                   .arg(QString::fromLatin1(test->test_suite_name()),
                        QString::fromLatin1(test->name()));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(command.takeFirst(), command);
    ASSERT_TRUE(child.waitForFinished(240000)) << "the fresh process hangs";
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output; // a crash ends it with 128 + the signal
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// Runs the current test again in a fresh process on a virtual X server (xvfb-run, package xvfb),
// with the xcb platform: for what only a real window system does (activate a window, make
// native windows, draw with OpenGL).
inline void runOnVirtualDisplay()
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run (package xvfb) runs this test";
    runInFreshProcess({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}},
                      {xvfbRun, QStringLiteral("-a"), QStringLiteral("-s"),
                       QStringLiteral("-screen 0 1400x900x24")});
}

} // namespace webtest
