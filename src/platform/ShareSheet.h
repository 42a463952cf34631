#pragma once

#include "Recorder.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

class QWidget;

namespace platform {

struct ShareEntry
{
    QStringList texts;
    QList<QUrl> addresses;
};
using ShareRecorder = Recorder<ShareEntry>;

// Offers things to share: texts and web addresses, in the order given. On the desktop the
// sheet shows them over the window with buttons that copy them to the clipboard, and a close
// button (the sheet's cancel), in the app's face (Fonts::appFont). What is offered is recorded.
class ShareSheet final
{
public:
    static inline const QString CopyAllTitle = QStringLiteral("کپی متن و نشانی");
    static inline const QString CopyAddressTitle = QStringLiteral("کپی نشانی");
    static inline const QString CloseTitle = QStringLiteral("بستن");
    // The point size of the sheet's texts and buttons, in the app's face.
    static constexpr int TextSize = 14;

    // items: texts (QString) and addresses (QUrl); anything else is left out. host: the window
    // to cover (the main window when null).
    static void present(QWidget *host, const QVariantList &items);
};

} // namespace platform
