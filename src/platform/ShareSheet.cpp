#include "ShareSheet.h"

#include "AlertView.h"
#include "Fonts.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

namespace {

void copy(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace

void ShareSheet::present(QWidget *host, const QVariantList &items)
{
    ShareEntry entry;
    QStringList lines;
    for (const QVariant &item : items) {
        if (item.typeId() == QMetaType::QUrl) {
            const QUrl address = item.toUrl();
            entry.addresses.append(address);
            lines.append(address.toString());
        } else if (item.typeId() == QMetaType::QString) {
            entry.texts.append(item.toString());
            lines.append(item.toString());
        }
    }
    ShareRecorder::record(entry);

    auto *sheet = new AlertView(host);
    // The app's face at a size that reads well.
    sheet->setTextFont(Fonts::appFont(TextSize));
    sheet->setMessage(lines.join(u'\n'));
    const QString all = lines.join(u'\n');
    sheet->addButton(CopyAllTitle, [all] { copy(all); });
    if (!entry.addresses.isEmpty()) {
        const QString address = entry.addresses.constFirst().toString();
        sheet->addButton(CopyAddressTitle, [address] { copy(address); });
    }
    // The close button is the sheet's cancel: Escape and the other back keys tap it.
    sheet->addButton(CloseTitle, {}, AlertView::ButtonStyle::Cancel);
    sheet->show();
}

} // namespace platform
