/*
 * Covers a content screen with a white panel holding a centred message and, when given an action,
 * a retry button. It starts hidden. showMessage fills it and brings it to the front.
 */
#include "LoadFailedView.h"

#include <core/AppSetting.h>
#include <core/Helper.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LoadFailedView::LoadFailedView(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
    , m_retry(new QPushButton(RetryTitle, this))
{
    setObjectName(QStringLiteral("loadFailed"));
    // Opaque: it covers whatever did not arrive.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setLayoutDirection(Qt::RightToLeft);
    m_text->setObjectName(QStringLiteral("loadFailedText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_retry->setObjectName(QStringLiteral("btnRetry"));
    m_retry->setMinimumSize(140, 40);
    m_retry->setFocusPolicy(Qt::NoFocus);

    const AppSetting apps;
    apps.setAllFonts(m_text, 14);
    apps.setAllFonts(m_retry, 13);
    m_retry->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                       " border-radius: 5px; padding: 0 16px; }")
            .arg(Helper::cssColor(apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG"))),
                 Helper::cssColor(apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_TXT")))));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    // Stretches of 1 above and 2 below put the message and button a third of the way down the free
    // space.
    layout->addStretch(1);
    layout->addWidget(m_text);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch(2);

    connect(m_retry, &QPushButton::clicked, this, [this] {
        // Hidden before the action runs, so a retry that fails again and calls showMessage shows
        // the panel anew.
        hide();
        if (m_onRetry)
            m_onRetry();
    });
    hide();
}

void LoadFailedView::showMessage(const QString &text, std::function<void()> retry)
{
    m_text->setText(text);
    m_onRetry = std::move(retry);
    // The button shows only when an action was given; a later call without one hides it and drops
    // the earlier action.
    m_retry->setVisible(bool(m_onRetry));
    show();
    raise();
}

QString LoadFailedView::message() const
{
    return m_text->text();
}
