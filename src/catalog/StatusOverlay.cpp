/*
 * Places a spinner, an empty notice and a RetryPanel as siblings over a list. The overlay object
 * is a QObject child of the list, while the views belong to the list's parent. An event filter on
 * the list re-places them whenever the list moves, resizes or shows. startLoading, finished and
 * failed switch which view is visible, and each then calls place so the views follow the list's
 * geometry and stay above it.
 */
#include "StatusOverlay.h"

#include "RetryPanel.h"

#include <core/AppSetting.h>

#include <platform/Spinner.h>

#include <QEvent>
#include <QLabel>
#include <QWidget>

StatusOverlay::StatusOverlay(QWidget *list, const QString &emptyText)
    : QObject(list)
    , m_list(list)
    , m_loading(new platform::Spinner(list->parentWidget()))
    , m_lblEmpty(new QLabel(emptyText, list->parentWidget()))
    , m_retry(new RetryPanel(list->parentWidget()))
{
    m_loading->setObjectName(QStringLiteral("loading"));
    m_lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    m_lblEmpty->setAlignment(Qt::AlignCenter);
    m_lblEmpty->setWordWrap(true);
    m_lblEmpty->hide();
    const AppSetting apps;
    apps.setAllFonts(m_lblEmpty, 16);
    m_loading->setColor(apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
    m_loading->setCircleSize(25);
    list->installEventFilter(this);
    // The list's geometry is in its parent's coordinates, which are the same as the views', so
    // place can use it directly.
    place();
}

void StatusOverlay::startLoading()
{
    m_retry->hide();
    m_lblEmpty->hide();
    m_loading->startAnimating();
    place();
}

void StatusOverlay::stopLoading()
{
    // Only the spinner stops; the notice and the retry panel stay as they are.
    m_loading->stopAnimating();
}

void StatusOverlay::finished(bool empty)
{
    m_loading->stopAnimating();
    // Passing false also hides a notice left over from an earlier empty result.
    m_lblEmpty->setVisible(empty);
    place();
}

void StatusOverlay::failed(const QString &message, std::function<void()> retry)
{
    m_loading->stopAnimating();
    m_lblEmpty->hide();
    m_retry->showMessage(message, std::move(retry));
    place();
}

bool StatusOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                              event->type() == QEvent::Show))
        place();
    return QObject::eventFilter(watched, event);
}

void StatusOverlay::place()
{
    // Once the list is gone, the views keep their last place.
    if (!m_list)
        return;
    const QRect area = m_list->geometry();
    const QSize spinner = m_loading->sizeHint();
    // Centres the spinner on the list. For example, a list at (0,50) sized 400×600 has its centre
    // at (199,349), so a 40×40 spinner gets its top-left corner at (179,329).
    m_loading->setGeometry(
        QRect(area.center() - QPoint(spinner.width() / 2, spinner.height() / 2), spinner));
    m_loading->raise();
    // The notice wraps inside 20-pixel margins on each side.
    m_lblEmpty->setGeometry(area.adjusted(20, 0, -20, 0));
    m_lblEmpty->raise();
    m_retry->setGeometry(area);
    m_retry->raise();
}
