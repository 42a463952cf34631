#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The text of a file in tests/core/fixtures (a failed test when it cannot be read).
inline QString fixtureText(const char *name)
{
    QFile file(QStringLiteral(STOREFRONT_SOURCE_DIR "/tests/core/fixtures/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}
