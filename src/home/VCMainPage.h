#pragma once

#include "MainPageReadiness.h"
#include "ShopActions.h"

#include <core/ObjProduct.h>

#include <platform/SideMenuController.h>

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AppSetting;
class LoadStateView;
class QElapsedTimer;
class QPushButton;
namespace platform {
class BarButtonItem;
class CollectionView;
class LinearLayout;
} // namespace platform

// The main screen and the hub of the app's navigation. It builds its content from the shop
// settings document (slide show, category-list button, one view per main-page block), installs
// the two side menus, styles the bar and places its buttons, rebuilds itself on every new
// settings document and follows a notification deep link as soon as it is stored. Block views,
// the slide show, the side menus and the deep link open the other screens through the shop
// actions; the page's own navigation operations forward to them.
//
// Its jobs live in files of their own: VCMainPage.cpp (life cycle and build),
// VCMainPageBlocks.cpp (content: slide show, category button, blocks in slices),
// VCMainPageMenus.cpp (side menus and their close button), VCMainPageBar.cpp (colours and bar
// buttons), VCMainPageLinks.cpp (deep link and navigation operations).
class VCMainPage final : public platform::SideMenuController
{
    Q_OBJECT
public:
    explicit VCMainPage(QWidget *parent = nullptr);
    ~VCMainPage() override;

    // ---- Navigation operations ----
    void goByProductID(const QString &productId);
    void goByProduct(const ObjProduct &product);
    void goByCat(const QString &slug, const QString &title, const QString &sort);
    void goBySubCatByID(int parentId, const QString &title);
    void goByLink(const QString &address);
    void goBlogByCatID(int categoryId);
    void goBlogByPostID(int postId);
    void goSearch();
    void goBasket();
    void goCats();
    void goFav();
    void goLogin();
    void goRegister();
    // The account dialog (or, without a login, the screen toast "لطفا وارد شوید").
    void goUserInfo();
    void goWallet();
    void goInvate(const QString &text);
    void goCustomerOrders(const QString &title);
    void goOrderByID();
    void goBlog(const QString &title);

    // ---- Building ----
    // Content, both menus, colours and bar buttons, in this order; with the shop-times module
    // on, the basket is emptied afterwards.
    void prepare();
    void prepareMainPageElements();
    // A new menu screen for position "1" (right) or "2" (left) when that menu has items. The
    // menus follow a login change by themselves; invokable for callers that still ask.
    Q_INVOKABLE void prepareRightMenu();
    Q_INVOKABLE void prepareLeftMenu();
    void prepareColors();
    void prepareNavigationButtons();
    // Reloads the product collections of the current build.
    void reloadList();
    // Follows the notification deep link stored in "next_view" / "next_view_value" on the main
    // navigation, over the screen shown there, and clears both; a page that is not shown leaves
    // the link stored.
    void checkNextView();
    // The basket badge: the number of basket lines, the empty text for none.
    void updateBasketCountIcon();

    // ---- Side menus and bar actions ----
    void CloseMenu();
    void CloseMenuLeft();
    void CloseMenuRight();
    void click_leftmenu();
    void click_rightmenu();
    void clickCloseMenu();
    void click_search();
    void click_basket();
    void click_cats();

    // ---- What the page shows and keeps ----
    [[nodiscard]] platform::LinearLayout *linearLayoutView() const { return m_linearLayoutView; }
    [[nodiscard]] QList<platform::CollectionView *> arrColV() const;
    [[nodiscard]] platform::BarButtonItem *btn_search() const;
    [[nodiscard]] platform::BarButtonItem *btn_basket() const;
    [[nodiscard]] platform::BarButtonItem *btn_basket_count() const;
    // The category-list button of the current build (nullptr when the build has none).
    [[nodiscard]] QPushButton *btn_cat() const;
    [[nodiscard]] QPushButton *btnCloseMenu() const { return m_btnCloseMenu; }
    [[nodiscard]] QColor nav_text_color() const { return m_navTextColor; }
    // True while the blocks below the first screen of the current build are still being made.
    [[nodiscard]] bool isBuildingBlocks() const { return m_buildingBlocks; }

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static inline const QString RightMenu = QStringLiteral("1");
    static inline const QString LeftMenu = QStringLiteral("2");

    void updateSetting();
    // checkNextView once the event that asks for it has been handled.
    void checkNextViewSoon();
    // Follows one of the page's actions; the side menus close as the action has it.
    void follow(const shopaction::Action &action);
    // A block kind: its log line and what builds its view from the block.
    using BlockBuild = std::function<void(VCMainPage *, const QJsonValue &)>;
    struct BlockKind
    {
        QString logLine;
        BlockBuild build;
    };
    // The block kinds by "type".
    static const QHash<int, BlockKind> &blockKinds();
    // What builds the blocks of each family from a maker of the view.
    template <typename Make> static BlockBuild bannerBlock(Make make);
    template <typename Make> static BlockBuild carriedProductsBlock(Make make);
    static BlockBuild categoryListBlock(int layout);
    static BlockBuild postListBlock(int layout);
    void addSlideShow();
    void addAllProductsList();
    // Builds the view of one main-page block (or skips it, with a log line when it is
    // badly shaped).
    void addBlock(const QJsonValue &block);
    // The blocks of a build are made in slices: those on the first screen at once (as many as
    // a slice's time allows), the rest a slice (a few milliseconds of work) per turn of the
    // event loop, in list order, so that the page never keeps the window from answering for
    // long.
    void buildBlocksInView(const QElapsedTimer &clock);
    void scheduleBlockSlice();
    void buildBlockSlice(quint64 build);
    void finishBlocks();
    void addItem(QWidget *view, int top, int left, int bottom, int right);
    // A block whose collection the page reloads when it appears and waits for to be ready.
    void keepProductBlock(platform::CollectionView *list, const LoadStateView *state = nullptr);
    void prepareMenu(const QString &position);
    void showCatButton();
    void styleCatButton();
    void placeCloseMenuButton();
    [[nodiscard]] bool isTabMode() const;
    [[nodiscard]] bool menuHasItems(const QString &position) const;

    std::unique_ptr<AppSetting> apps;
    platform::LinearLayout *m_linearLayoutView = nullptr;
    int m_layoutOffset = 0; // height the items of the current build use so far
    QPointer<platform::BarButtonItem> m_btnSearch;
    QPointer<platform::BarButtonItem> m_btnBasket;
    QPointer<platform::BarButtonItem> m_btnBasketCount;
    QPointer<QPushButton> m_btnCat;
    QPushButton *m_btnCloseMenu = nullptr;
    QColor m_navTextColor;
    bool m_buildingBlocks = false;
    quint64 m_build = 0;                      // the current build, counted from the first
    QJsonArray m_pendingBlocks;               // the blocks of the current build
    qsizetype m_nextBlock = 0;                // the first of them not made yet
    MainPageReadiness *m_readiness = nullptr; // raises "main_page_ready" for each build
    // The product blocks of the current build: reloaded when the page appears, waited for to be
    // ready.
    QList<MainPageReadiness::Block> m_productBlocks;
};
