#pragma once

#include <platform/TabStrip.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QPointer>

class LoadStateView;
class QVBoxLayout;

// The shop's blog: a tab for all posts and one per blog category, each a post list. The
// categories are asked for once, when the screen loads; until they arrive the spinner turns, and
// when they cannot be had the screen says why and offers to ask again.
class VCBlog final : public platform::ViewController, public platform::TabStripDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString str_title READ str_title WRITE setStr_title)
public:
    static inline const QString AllPostsTitle = QStringLiteral("همه مطالب");

    explicit VCBlog(QWidget *parent = nullptr);
    ~VCBlog() override;

    [[nodiscard]] QString str_title() const { return m_strTitle; }
    void setStr_title(const QString &title) { m_strTitle = title; }

    // Builds the tabs from the categories that arrived.
    void reloadCats();

    [[nodiscard]] const QJsonArray &arr_all_cats() const { return m_arrAllCats; }
    [[nodiscard]] const QJsonArray &arr_filtered_cats() const { return m_arrFilteredCats; }

    // TabStripDelegate
    platform::ViewController *viewControllerForTab(platform::TabStrip *strip, int index) override;

protected:
    void viewDidLoad() override;
    [[nodiscard]] QList<platform::ViewController *> visibleChildViewControllers() const override;

private:
    void requestCats();

    QString m_strTitle;
    QJsonArray m_arrAllCats;
    QJsonArray m_arrFilteredCats;
    QVBoxLayout *m_layout = nullptr;
    LoadStateView *m_state = nullptr;
    QPointer<platform::TabStrip> m_tabs;
};
