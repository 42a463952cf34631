#pragma once

#include <views/DSProduct.h>

#include <core/ObjProduct.h>
#include <core/ShopRequest.h>

#include <platform/ViewController.h>

#include <QList>
#include <QString>

#include <optional>

class LoadStateView;
class QPushButton;
namespace platform {
class CollectionView;
class FloatingTextField;
} // namespace platform

// Searches the shop's products by a typed phrase (three characters or more, Arabic yeh and kaf
// sent as their Persian letters) and shows the results in a two-column grid; a tapped result
// opens the product page. One request per search, no paging; the results of the newest search
// stay, whatever order the replies come back in. A search without results says
// NothingFoundText; a failed one says why and offers to search again.
class VCSearch final : public platform::ViewController, public DSProductDelegate
{
    Q_OBJECT
public:
    static inline const QString Placeholder = QStringLiteral("عبارت جست و جو");
    static inline const QString TooShortText = QStringLiteral("عبارت کوتاه است");
    static inline const QString NothingFoundText = QStringLiteral("چیزی پیدا نشد!");
    static inline const QString SearchTitle = QStringLiteral("جستجو");

    explicit VCSearch(QWidget *parent = nullptr);
    ~VCSearch() override;

    // Arabic yeh becomes Persian yeh, then Arabic kaf Persian kaf.
    [[nodiscard]] static QString folded(const QString &text);

    // ---- Actions ----
    // The search button; the return key of the field does the same.
    void click_search();
    // Takes the keyboard away.
    void hideKB();

    // DSProductDelegate
    void didSelectItem(platform::CollectionView *view, int index) override;

    // ---- What the screen shows and keeps ----
    [[nodiscard]] const QList<ObjProduct> &arr() const { return m_arr; }
    [[nodiscard]] const std::optional<ObjProduct> &selected() const { return m_selected; }
    [[nodiscard]] DSProduct *ds() const { return m_ds; }
    [[nodiscard]] platform::CollectionView *collection_v() const { return m_collectionV; }
    [[nodiscard]] platform::FloatingTextField *txt_search() const { return m_txtSearch; }
    [[nodiscard]] QPushButton *btn_search() const { return m_btnSearch; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildViews();
    void prepareFontsColors();
    void search();
    // Sends the search of that address; a later search replaces it.
    void send(const QString &address);

    QList<ObjProduct> m_arr;
    std::optional<ObjProduct> m_selected;
    RequestLane m_searchLane;

    DSProduct *m_ds = nullptr;
    platform::CollectionView *m_collectionV = nullptr;
    platform::FloatingTextField *m_txtSearch = nullptr;
    QPushButton *m_btnSearch = nullptr;
    LoadStateView *m_state = nullptr;
};
