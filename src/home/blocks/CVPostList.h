#pragma once

#include <core/GetData.h>

#include <platform/CollectionView.h>

#include <QJsonArray>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class VCMainPage;
namespace platform {
class Spinner;
} // namespace platform

// The latest posts of the shop's blog on the main page, of one blog category or of the whole
// blog (category 0), as a two-column grid or a one-row strip, under a title and a more button.
// A tap opens the post; the more button opens the post list of the block's category.
//
// A request that fails, or a reply that is not a post list, stops the spinner and leaves the
// block as it is; an empty block asks again at the next activation of the application.
class CVPostList final : public QWidget,
                         public GetDataDelegate,
                         public platform::CollectionViewDataSource
{
    Q_OBJECT
public:
    enum Layout { GridLayout = 1, RowLayout = 2 };
    static constexpr int PostCount = 10;
    static inline const QString MoreTitle = QStringLiteral("بیشتر");

    // layout 1: grid (W by 925); 2: row (W by 225).
    CVPostList(int layout, VCMainPage *mainvc, QWidget *parent = nullptr);
    ~CVPostList() override;

    // Shows the title and asks for the category's latest posts.
    void setupList(int catId, const QString &title);
    void click_more();

    [[nodiscard]] int layout() const { return m_layout; }
    [[nodiscard]] int cat_id() const { return m_catId; }
    [[nodiscard]] const QJsonArray &arr() const { return m_arr; }
    [[nodiscard]] platform::CollectionView *collectionV() const { return m_collectionV; }
    [[nodiscard]] QLabel *lbl_title() const { return m_lblTitle; }
    [[nodiscard]] QPushButton *btn_more() const { return m_btnMore; }
    [[nodiscard]] QWidget *view_bg() const { return m_viewBg; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }

    // GetDataDelegate
    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

    // CollectionViewDataSource
    int numberOfItems(platform::CollectionView *view) override;
    platform::CollectionViewCell *cellForItem(platform::CollectionView *view, int index) override;
    void didSelectItem(platform::CollectionView *view, int index) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void request();
    void retryIfEmpty();

    int m_layout;
    QPointer<VCMainPage> m_myVC;
    int m_catId = 0;
    QJsonArray m_arr;
    bool m_setUp = false;
    bool m_inFlight = false;

    platform::CollectionView *m_collectionV = nullptr;
    QLabel *m_lblTitle = nullptr;
    QPushButton *m_btnMore = nullptr;
    QWidget *m_viewBg = nullptr;
    platform::Spinner *m_loading = nullptr;
};
