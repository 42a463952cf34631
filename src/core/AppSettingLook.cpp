#include "AppSetting.h"

#include "PriceText.h"

#include <platform/Toast.h>

#include <QFont>

void AppSetting::showToast(const QString &text)
{
    const AppSetting apps;
    QFont font; // the app font at 12 once fonts are applied across the app
    font.setPointSize(12);
    platform::Toast::show(text, apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_TXT")), font,
                          apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")),
                          platform::Toast::ShortMs);
}

QString AppSetting::priceFormator(const QString &price)
{
    QString text = price;
    text.remove(QStringLiteral(".00"));
    text.remove(u'"');
    return QStringLiteral("%1 %2").arg(groupThousands(text),
                                       AppSetting().getValueText(QStringLiteral("DEFAULT_UNIT_APP")));
}

QString AppSetting::priceSeperatorInt(qint64 value) const
{
    return groupThousands(QString::number(value));
}

QJsonValue AppSetting::getDefaultPrdPic() const
{
    return getValue(QStringLiteral("default_product_images"));
}

QJsonValue AppSetting::getCall2Price() const
{
    return getValue(QStringLiteral("calltoprice_price"));
}

QJsonValue AppSetting::getCall2PriceTell() const
{
    return getValue(QStringLiteral("calltoprice_tell"));
}
