#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class LoadStateView;
class QWidget;
namespace platform {
class CollectionView;
class Timer;
} // namespace platform

// Tells when a built main page is ready for the customer: every block has been made (the page
// makes those below the first screen in slices after it), every product block has settled (it
// shows its first products, or it failed and says so) and the window has been painted with
// them. Raised once per build, as the signal ready(), the notification "main_page_ready"
// (object: the page) and the log line "Main page ready". The start-up benchmark waits for it.
// A block whose first page brings no products (an empty category) keeps the page from being
// ready until the next build.
//
// After that, it tells when the pictures the customer sees (the slide show's, the products'
// and banners' in view) have arrived, or PicturesCapMs after the page was ready with those
// still missing: the signal picturesShown(missing), the notification
// "main_page_pictures_shown" (object: the page; "missing": how many had not arrived) and a log
// line. The run command's screenshot waits for it.
class MainPageReadiness final : public QObject
{
    Q_OBJECT
public:
    static inline const QString ReadyNotification = QStringLiteral("main_page_ready");
    static inline const QString PicturesShownNotification =
        QStringLiteral("main_page_pictures_shown");
    // How long pictures are waited for once the page is ready.
    static constexpr int PicturesCapMs = 10000;

    // A product block: its collection, and the load state over it (none for a block that
    // carries its products itself). Either goes null when its view is deleted.
    struct Block
    {
        QPointer<platform::CollectionView> list;
        QPointer<const LoadStateView> state;
    };

    explicit MainPageReadiness(QWidget *page);
    ~MainPageReadiness() override;

    // Starts watching a new build with these product blocks; a build without product blocks is
    // ready at its first paint. more: the page is still making blocks, which it hands over by
    // add() and ends with allAdded().
    void watch(const QList<Block> &blocks, bool more = false);
    void add(const QList<Block> &blocks);
    void allAdded();
    [[nodiscard]] bool isReady() const { return m_ready; }

signals:
    void ready();
    // missing: the pictures in view that had not arrived (0: all of them shown).
    void picturesShown(int missing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Every block shows its products or has failed.
    [[nodiscard]] bool everyBlockSettled() const;
    [[nodiscard]] bool everySeenListPainted() const;
    // The page paints (one pixel) once every block has settled, so that readiness is seen.
    void askForPaintWhenSettled();
    void notePaint(QObject *watched);
    void stopWatching();
    void finish(quint64 build);
    // The pictures in view that have not arrived yet.
    [[nodiscard]] int picturesMissing() const;
    void schedulePictureCheck();
    void finishPictures(bool capped);

    QWidget *m_page;
    QList<Block> m_blocks;
    // The lists of this build with a cell (or a part of one) painted since the build began.
    QSet<const platform::CollectionView *> m_painted;
    quint64 m_build = 0;
    bool m_watching = false;
    bool m_allAdded = true;
    bool m_ready = false;
    bool m_watchingPictures = false;
    bool m_pictureCheckScheduled = false;
    platform::Timer *m_picturesCap;
};
