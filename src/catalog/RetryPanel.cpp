/*
 * A centred message with an optional retry button, hidden until showMessage is called. The button
 * hides the panel before calling the stored callback. That way, a retry that fails again can show
 * the panel anew with its own message.
 */
#include "RetryPanel.h"

#include <core/AppSetting.h>
#include <core/Helper.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RetryPanel::RetryPanel(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_retry(new QPushButton(RetryTitle, this))
{
    setObjectName(QStringLiteral("retryPanel"));
    m_label->setObjectName(QStringLiteral("retryMessage"));
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    // Equal stretches above and below keep the message and button centred vertically.
    column->addStretch(1);
    column->addWidget(m_label);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);

    const AppSetting apps;
    apps.setAllFonts(m_label, 16);
    apps.setAllFonts(m_retry, 14);
    m_retry->setMinimumHeight(36);
    m_retry->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                       " border-radius: 6px; padding: 0 18px; }")
            .arg(Helper::cssColor(apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG"))),
                 Helper::cssColor(apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_TXT")))));
    connect(m_retry, &QPushButton::clicked, this, [this] {
        hide();
        if (m_onRetry)
            m_onRetry();
    });
    // The panel starts hidden; only showMessage brings it up.
    hide();
}

void RetryPanel::showMessage(const QString &message, std::function<void()> retry)
{
    m_label->setText(message);
    m_onRetry = std::move(retry);
    // With no callback the button is hidden, which leaves only the message.
    m_retry->setVisible(bool(m_onRetry));
    show();
    // Raising keeps the panel above siblings such as the list it covers.
    raise();
}
