#include "MainPageReadiness.h"

#include <views/LoadStateView.h>

#include <platform/CollectionView.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/Timer.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

MainPageReadiness::MainPageReadiness(QWidget *page)
    : QObject(page)
    , m_page(page)
    , m_picturesCap(new platform::Timer(this))
{
    m_picturesCap->onTimeout = [this] { finishPictures(true); };
}

MainPageReadiness::~MainPageReadiness()
{
    stopWatching();
}

void MainPageReadiness::watch(const QList<Block> &blocks, bool more)
{
    m_blocks.clear();
    m_allAdded = !more;
    add(blocks);
    m_painted.clear();
    ++m_build;
    m_ready = false;
    m_watchingPictures = false;
    m_picturesCap->stop();
    if (!m_watching) {
        m_watching = true;
        qApp->installEventFilter(this);
    }
}

void MainPageReadiness::add(const QList<Block> &blocks)
{
    for (const Block &block : blocks) {
        m_blocks.append(block);
        // A list far below the fold may not make the window paint when its products come:
        // the last one to come asks for a (one-pixel) paint, so that readiness is seen.
        connect(block.list, &platform::CollectionView::contentSizeChanged, this,
                [this] { askForPaintWhenSettled(); });
    }
}

void MainPageReadiness::allAdded()
{
    m_allAdded = true;
    askForPaintWhenSettled();
}

void MainPageReadiness::askForPaintWhenSettled()
{
    if (m_watching && everyBlockSettled())
        m_page->update(QRect(0, 0, 1, 1));
}

bool MainPageReadiness::everyBlockSettled() const
{
    if (!m_allAdded)
        return false;
    for (const Block &block : m_blocks) {
        const platform::CollectionView *list = block.list;
        if (!list || (block.state && block.state->state() == LoadStateView::State::Failed))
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

bool MainPageReadiness::everySeenListPainted() const
{
    // A list whose cells the customer can see (part of one is enough) must have painted one.
    for (const Block &block : m_blocks) {
        const platform::CollectionView *list = block.list;
        if (!list || m_painted.contains(list))
            continue;
        const QList<platform::CollectionViewCell *> cells = list->visibleCells();
        if (std::any_of(cells.cbegin(), cells.cend(), [](const platform::CollectionViewCell *c) {
                return !c->visibleRegion().isEmpty();
            }))
            return false;
    }
    return true;
}

void MainPageReadiness::notePaint(QObject *watched)
{
    // The cell painted, or a part of it: the list it belongs to shows its products drawn.
    for (auto *widget = qobject_cast<QWidget *>(watched); widget && widget != m_page;
         widget = widget->parentWidget()) {
        if (!qobject_cast<platform::CollectionViewCell *>(widget))
            continue;
        for (const Block &block : m_blocks) {
            if (block.list && block.list->isAncestorOf(widget)) {
                m_painted.insert(block.list.data());
                return;
            }
        }
        return;
    }
}

bool MainPageReadiness::eventFilter(QObject *watched, QEvent *event)
{
    if (m_watchingPictures) {
        // A picture that arrives is painted.
        if (event->type() == QEvent::Paint && qobject_cast<platform::ImageView *>(watched))
            schedulePictureCheck();
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Paint) {
        notePaint(watched);
    } else if (event->type() == QEvent::UpdateRequest && watched == m_page->window() &&
               m_page->isVisible() && everyBlockSettled()) {
        // The window paints on an update request: when every block has settled as it comes,
        // this paint draws it, and the page is ready once the paint is done and the
        // cells the customer sees were drawn by it (or before it). A cell not drawn yet is
        // dirty, so another update request comes for it.
        QMetaObject::invokeMethod(
            this, [this, build = m_build] { finish(build); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void MainPageReadiness::finish(quint64 build)
{
    if (build != m_build || m_ready || !everyBlockSettled() || !everySeenListPainted())
        return;
    m_ready = true;
    platform::Log::write(QStringLiteral("Main page ready"));
    emit ready();
    platform::NotificationCenter::defaultCenter().post(ReadyNotification, m_page);
    // Now the pictures in view, with a cap.
    if (build != m_build)
        return; // a new build began meanwhile
    m_watchingPictures = true;
    m_picturesCap->start(PicturesCapMs, false);
    schedulePictureCheck();
}

int MainPageReadiness::picturesMissing() const
{
    int missing = 0;
    const QList<platform::ImageView *> pictures = m_page->findChildren<platform::ImageView *>();
    for (const platform::ImageView *picture : pictures) {
        if (!picture->isShowingPlaceholder() || !picture->isVisible() ||
            picture->visibleRegion().isEmpty()) {
            continue;
        }
        const QString scheme = picture->address().scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            ++missing; // a picture to come (others are never fetched)
    }
    return missing;
}

void MainPageReadiness::schedulePictureCheck()
{
    if (m_pictureCheckScheduled)
        return;
    m_pictureCheckScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pictureCheckScheduled = false;
            if (m_watchingPictures && picturesMissing() == 0)
                finishPictures(false);
        },
        Qt::QueuedConnection);
}

void MainPageReadiness::finishPictures(bool capped)
{
    if (!m_watchingPictures)
        return;
    m_watchingPictures = false;
    m_picturesCap->stop();
    stopWatching();
    const int missing = capped ? picturesMissing() : 0;
    platform::Log::write(missing == 0
                             ? QStringLiteral("Main page pictures shown")
                             : QStringLiteral("Main page pictures: %1 not shown after %2 s")
                                   .arg(missing)
                                   .arg(PicturesCapMs / 1000));
    emit picturesShown(missing);
    platform::NotificationCenter::defaultCenter().post(PicturesShownNotification, m_page,
                                                       {{QStringLiteral("missing"), missing}});
}

void MainPageReadiness::stopWatching()
{
    if (m_watching) {
        m_watching = false;
        qApp->removeEventFilter(this);
    }
}
