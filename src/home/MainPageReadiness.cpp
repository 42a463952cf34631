#include "MainPageReadiness.h"

#include <platform/CollectionView.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

MainPageReadiness::MainPageReadiness(QWidget *page)
    : QObject(page)
    , m_page(page)
{
}

MainPageReadiness::~MainPageReadiness()
{
    stopWatching();
}

void MainPageReadiness::watch(const QList<platform::CollectionView *> &lists)
{
    m_lists.clear();
    for (platform::CollectionView *list : lists) {
        m_lists.append(list);
        // A list far below the fold may not make the window paint when its products come:
        // the last one to come asks for a (one-pixel) paint, so that readiness is seen.
        connect(list, &platform::CollectionView::contentSizeChanged, this, [this] {
            if (m_watching && everyListShowsProducts())
                m_page->update(QRect(0, 0, 1, 1));
        });
    }
    ++m_build;
    m_ready = false;
    if (!m_watching) {
        m_watching = true;
        qApp->installEventFilter(this);
    }
}

bool MainPageReadiness::everyListShowsProducts() const
{
    for (const QPointer<platform::CollectionView> &list : m_lists) {
        if (!list)
            continue;
        if (list->numberOfItems() == 0)
            return false;
        // A list the customer can see shows its cells (they are made a turn of the event
        // loop after the list's products come).
        if (!list->visibleRegion().isEmpty() && list->visibleCells().isEmpty())
            return false;
    }
    return true;
}

bool MainPageReadiness::eventFilter(QObject *watched, QEvent *event)
{
    // The window paints on an update request: when every list shows its products as it comes,
    // this paint draws them, and the page is ready once the paint is done.
    if (event->type() == QEvent::UpdateRequest && watched == m_page->window() &&
        m_page->isVisible() && everyListShowsProducts()) {
        QMetaObject::invokeMethod(
            this, [this, build = m_build] { finish(build); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void MainPageReadiness::finish(quint64 build)
{
    if (build != m_build || m_ready)
        return;
    m_ready = true;
    stopWatching();
    platform::Log::write(QStringLiteral("Main page ready"));
    emit ready();
    platform::NotificationCenter::defaultCenter().post(ReadyNotification, m_page);
}

void MainPageReadiness::stopWatching()
{
    if (m_watching) {
        m_watching = false;
        qApp->removeEventFilter(this);
    }
}
