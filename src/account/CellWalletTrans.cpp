/*
 * Shows one wallet transaction in a list row. The constructor builds seven plain-text labels on a
 * right-to-left grid and gives them the app font at size 12. setValues then fills them from one
 * transaction object and colours all of them by its type, so a reused row takes on the look of its
 * new transaction.
 */
#include "CellWalletTrans.h"

#include <core/AppSetting.h>
#include <core/Helper.h>
#include <core/Json.h>

#include <views/ViewStyle.h>

#include <QGridLayout>
#include <QLabel>

CellWalletTrans::CellWalletTrans(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_type(new QLabel(this))
    , m_amountTitle(new QLabel(QStringLiteral("مبلغ:"), this))
    , m_amount(new QLabel(this))
    , m_balanceTitle(new QLabel(QStringLiteral("موجودی پس از آن:"), this))
    , m_balance(new QLabel(this))
    , m_time(new QLabel(this))
    , m_desc(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_type->setObjectName(QStringLiteral("lbl_type"));
    m_amount->setObjectName(QStringLiteral("lbl_amount_amount"));
    m_balance->setObjectName(QStringLiteral("lbl_mojodi_amount"));
    m_time->setObjectName(QStringLiteral("lbl_time"));
    m_desc->setObjectName(QStringLiteral("lbl_desc"));
    // Only the description wraps; the other labels keep to one line.
    m_desc->setWordWrap(true);
    // The type and the details are the shop's words.
    for (QLabel *label : labels())
        label->setTextFormat(Qt::PlainText);
    m_time->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(14, 8, 14, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Grid: row 0 holds the type over columns 0–1 and the time in column 2. Rows 1 and 2 hold a
    // caption in column 0 and its value over columns 1–2. Row 3 holds the description across all
    // three. Column 1 takes the spare width.
    grid->addWidget(m_type, 0, 0, 1, 2);
    grid->addWidget(m_time, 0, 2);
    grid->addWidget(m_amountTitle, 1, 0);
    grid->addWidget(m_amount, 1, 1, 1, 2);
    grid->addWidget(m_balanceTitle, 2, 0);
    grid->addWidget(m_balance, 2, 1, 1, 2);
    grid->addWidget(m_desc, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    AppSetting().setAllFonts(this, 12);
}

QList<QLabel *> CellWalletTrans::labels() const
{
    return {m_type, m_amountTitle, m_amount, m_balanceTitle, m_balance, m_time, m_desc};
}

void CellWalletTrans::setValues(const QJsonValue &transaction)
{
    const QString type = json::text(transaction, QStringLiteral("type"));
    // Any type other than "debit" or "credit" is shown as it came, in OtherColor; an empty type
    // leaves the kind empty.
    QString kind = type;
    QString colour = OtherColor;
    if (type == QLatin1String("debit")) {
        kind = QStringLiteral("برداشت");
        colour = DebitColor;
    } else if (type == QLatin1String("credit")) {
        kind = QStringLiteral("واریز");
        colour = CreditColor;
    }
    // The captions are coloured too, and every call sets the colour again, so no colour is left
    // over from an earlier transaction.
    for (QLabel *label : labels())
        ViewStyle::setTextColor(label, Helper::getColor(colour));

    m_balance->setText(
        AppSetting::priceFormator(json::text(transaction, QStringLiteral("balance"))));
    m_amount->setText(
        AppSetting::priceFormator(json::text(transaction, QStringLiteral("amount"))));
    m_time->setText(Helper::FullTimeToShamsi(json::text(transaction, QStringLiteral("date"))));
    m_type->setText(QStringLiteral("نوع تراکنش : %1").arg(kind));
    const QString details = json::text(transaction, QStringLiteral("details"));
    // An empty or missing "details" shows "---" rather than a blank line.
    m_desc->setText(details.isEmpty() ? QStringLiteral("---") : details);
}
