#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QWidget;
namespace platform {
class CollectionView;
} // namespace platform

// Tells when a built main page is ready for the customer: every product block shows its first
// products and the window has been painted with them. Raised once per build, as the signal
// ready(), the notification "main_page_ready" (object: the page) and the log line
// "Main page ready". The run command's screenshot and the start-up benchmark wait for it.
// A block whose first page brings no products (an empty category, a failed request) keeps the
// page from being ready until the next build.
class MainPageReadiness final : public QObject
{
    Q_OBJECT
public:
    static inline const QString ReadyNotification = QStringLiteral("main_page_ready");

    explicit MainPageReadiness(QWidget *page);
    ~MainPageReadiness() override;

    // Starts watching a new build whose product blocks show these collections; a build without
    // product blocks is ready at its first paint.
    void watch(const QList<platform::CollectionView *> &lists);
    [[nodiscard]] bool isReady() const { return m_ready; }

signals:
    void ready();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool everyListShowsProducts() const;
    [[nodiscard]] bool everySeenListPainted() const;
    void notePaint(QObject *watched);
    void stopWatching();
    void finish(quint64 build);

    QWidget *m_page;
    QList<QPointer<platform::CollectionView>> m_lists;
    // The lists of this build with a cell (or a part of one) painted since the build began.
    QSet<const platform::CollectionView *> m_painted;
    quint64 m_build = 0;
    bool m_watching = false;
    bool m_ready = false;
};
