#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace bench {

// The demo shop's settings document, its pictures at the given shop address.
inline QString demoSettingsDocument(const QString &base)
{
    QFile file(QStringLiteral(DEMO_SHOP_DATA_DIR "/settings.json"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("{{BASE}}"), base);
}

// The demo document with its main-page blocks repeated up to the given number (0: as it is).
inline QString demoSettingsDocumentWithBlocks(const QString &base, int blocks)
{
    const QString text = demoSettingsDocument(base);
    if (blocks == 0)
        return text;
    QJsonObject document = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonArray demoBlocks = document.value(QStringLiteral("main_page")).toArray();
    QJsonArray repeated;
    while (!demoBlocks.isEmpty() && repeated.size() < blocks)
        repeated.append(demoBlocks.at(repeated.size() % demoBlocks.size()));
    document.insert(QStringLiteral("main_page"), repeated);
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
}

// The number of main-page blocks of a document.
inline qsizetype mainPageBlocks(const QString &document)
{
    return QJsonDocument::fromJson(document.toUtf8())
        .object()
        .value(QStringLiteral("main_page"))
        .toArray()
        .size();
}

} // namespace bench
