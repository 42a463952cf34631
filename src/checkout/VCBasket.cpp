/*
 * Shows the stored basket lines, priced by the products the shop returns for them, with a running
 * total and a submit button. Each appearance calls prepareBasketItems. It parses the lines, shows
 * them at once when every product is already known, then asks the shop for the products on
 * m_productsLane. The reply is paired with the lines of that same load and handed to showRows.
 * showRows recomputes m_total and either refills the visible cells or reloads the table. Row
 * buttons and typed counts change the basket through BasketRules and then load again. click_submit
 * runs its purchase checks in a fixed order before opening the order form.
 */
#include "VCBasket.h"

#include "CellBasket.h"
#include <views/ViewStyle.h>

#include <core/Amounts.h>
#include <core/BasketRules.h>
#include <core/Json.h>
#include <core/Navigator.h>
#include <core/LInkMaker.h>
#include <core/ModulesManager.h>
#include <core/ParseData.h>
#include <core/SettingShopTime.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <views/LoadStateView.h>

#include <platform/FitLabel.h>
#include <platform/FloatingTextField.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

using platform::Log;

namespace {

// The identifier under which the cell factory is registered, and under which cellForRow dequeues.
const QString kBasketCellId = QStringLiteral("CellBasket");
// Fixed height of the bar that holds the total caption and amount.
constexpr int TotalBarHeight = 44;

} // namespace

// Gives 0 for a row with no product, so a missing line adds nothing to the total.
qint64 VCBasket::Row::unitPrice() const
{
    return product ? product->getVariationPrice(line.variation_id) : 0;
}

// Only the direction and title are set here; the widgets are built in viewDidLoad.
VCBasket::VCBasket(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(ScreenTitle);
}

// Detaches this controller as the table's data source before the controller goes away.
VCBasket::~VCBasket()
{
    if (m_tableV)
        m_tableV->setDataSource(nullptr);
}

void VCBasket::viewDidLoad()
{
    // apps must exist before the styling and the empty check at the end of this method, which both
    // read from it.
    apps = std::make_unique<AppSetting>();

    m_tableV = new platform::TableView(this);
    m_tableV->setObjectName(QStringLiteral("tableV"));
    m_tableV->setEstimatedRowHeight(150);
    // Each new cell is wired once. Because cells are reused, the handlers receive the cell itself
    // and read its current line when they fire, instead of a row index fixed at creation.
    m_tableV->registerCell(kBasketCellId, [this] {
        auto *cell = new CellBasket;
        const struct
        {
            QPushButton *button;
            Action action;
        } buttons[] = {{cell->btn_ezaf(), Action::Add},
                       {cell->btn_kam(), Action::Sub},
                       {cell->btn_del(), Action::Remove}};
        for (const auto &entry : buttons) {
            connect(entry.button, &QPushButton::clicked, this,
                    [this, cell, action = entry.action] { buttonTapped(cell, action); });
        }
        // The cell reports the product and variation ids it carries along with the typed text.
        connect(cell, &CellBasket::countEntered, this,
                [this](int productId, int variationId, const QString &text) {
                    countEntered(productId, variationId, text);
                });
        return cell;
    });
    m_tableV->setDataSource(this);

    m_vTotal = new QWidget(this);
    m_vTotal->setObjectName(QStringLiteral("vTotal"));
    m_vTotal->setFixedHeight(TotalBarHeight);
    m_lblTotalT = new QLabel(TotalCaption, m_vTotal);
    m_lblTotalT->setObjectName(QStringLiteral("lbl_total_t"));
    m_lblTotal = new QLabel(m_vTotal);
    m_lblTotal->setObjectName(QStringLiteral("lbl_total"));
    m_lblTotal->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    auto *totalRow = new QHBoxLayout(m_vTotal);
    totalRow->setContentsMargins(14, 0, 14, 0);
    totalRow->addWidget(m_lblTotalT);
    totalRow->addWidget(m_lblTotal, 1);

    m_btnSubmit = new QPushButton(SubmitTitle, this);
    m_btnSubmit->setObjectName(QStringLiteral("btn_submit"));
    m_btnSubmit->setFixedHeight(ViewStyle::SubmitHeight);
    connect(m_btnSubmit, &QPushButton::clicked, this, [this] { click_submit(); });

    m_lblEmpbasket = new QLabel(EmptyText, this);
    m_lblEmpbasket->setObjectName(QStringLiteral("lbl_empbasket"));
    m_lblEmpbasket->setAlignment(Qt::AlignCenter);
    m_lblEmpbasket->setWordWrap(true);

    // The table and the empty label both stretch. showEmpty keeps exactly one of them visible.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_tableV, 1);
    column->addWidget(m_lblEmpbasket, 1);
    column->addWidget(m_vTotal);
    column->addWidget(m_btnSubmit);

    // The load state sits over the table and shows the spinner, the empty state or the failure
    // with its retry.
    m_state = new LoadStateView(m_tableV);
    m_state->setObjectName(QStringLiteral("basketState"));

    prepareFontsColors();
    // First visibility comes from the stored basket alone. The rows themselves are loaded when the
    // screen appears.
    showEmpty(apps->getBasket().isEmpty());
}

void VCBasket::prepareFontsColors()
{
    apps->setAllFonts(m_btnSubmit, 17);
    ViewStyle::setButtonColors(m_btnSubmit, ViewStyle::color(ColorKey::CompleteOrderBg),
                               ViewStyle::color(ColorKey::CompleteOrderText));
    for (QLabel *label : {m_lblTotal, m_lblTotalT}) {
        apps->setAllFonts(label, 15);
        ViewStyle::setTextColor(label, ViewStyle::color(ColorKey::BasketTotalText));
    }
    ViewStyle::setBackground(m_vTotal, ViewStyle::color(ColorKey::BasketTotalBg));
    apps->setAllFonts(m_lblEmpbasket, 25);
    m_tableV->setBackgroundColor(ViewStyle::color(ColorKey::BasketListBg));
    // Navigation and tab bar styles apply only when NAVIGATION_BUTTON reads as 1.
    if (json::toInt(apps->getValue(QStringLiteral("NAVIGATION_BUTTON"))) == 1) {
        apps->setNavigationStyle(this);
        apps->setTabBarStyle(this);
    }
}

void VCBasket::viewDidAppear()
{
    // Runs on every appearance, so the rows follow the stored basket each time the screen shows.
    prepareBasketItems();
}

void VCBasket::showEmpty(bool empty)
{
    // The total bar, its labels, the table and the submit button share one visibility; the empty
    // label takes the opposite.
    for (QWidget *view :
         {static_cast<QWidget *>(m_lblTotalT), static_cast<QWidget *>(m_lblTotal), m_vTotal,
          static_cast<QWidget *>(m_tableV), static_cast<QWidget *>(m_btnSubmit)}) {
        view->setVisible(!empty);
    }
    m_lblEmpbasket->setVisible(empty);
}

// ---- Loading ----

void VCBasket::prepareBasketItems()
{
    // Unreadable lines are skipped. ids gets one entry per line, so two variations of product 5
    // give the id list [5,5].
    QList<BasketStore::BasketLine> lines;
    QStringList ids;
    for (const QJsonValue &text : apps->getBasket()) {
        const BasketStore::BasketLine line = BasketStore::readBasketLine(text);
        if (!line.valid)
            continue;
        lines.append(line);
        ids.append(QString::number(line.product_id));
    }
    // Each load starts without failure; basketFailed sets the flag again if this load fails.
    m_loadFailed = false;
    showEmpty(lines.isEmpty());
    if (lines.isEmpty()) {
        // Cancelling the lane keeps a reply of an earlier load from bringing rows back into an
        // empty basket.
        m_productsLane.cancel();
        m_state->loaded();
        // An empty list also sets the total to 0 and empties the table.
        showRows({});
        return;
    }

    // The new quantities show at once with the products already known; the reply brings the
    // products as the shop describes them now.
    QList<ObjProduct> known;
    for (const Row &row : std::as_const(m_rows)) {
        if (row.product)
            known.append(*row.product);
    }
    const QList<Row> now = paired(lines, known);
    // Shown early only when every line is paired. A line just added whose product is not yet known
    // would otherwise show briefly as a product the shop no longer has.
    if (std::all_of(now.begin(), now.end(), [](const Row &row) { return row.product; }))
        showRows(now);

    m_state->loading();
    // The reply must be an object with a "products" member. With newestOnly, a later load
    // supersedes this one. The captured lines are paired with this reply even if the stored basket
    // changed meanwhile.
    ShopRequest::get(this, LInkMaker().getProductsByID(QStringLiteral("[%1]").arg(ids.join(u','))))
        .expect(ReplyKind::object({}, {QStringLiteral("products")}))
        .newestOnly(m_productsLane)
        .send(
            [this, lines](const ShopReply &reply) {
                m_state->loaded();
                showRows(paired(lines, ParseData().toProduct(reply.json)));
            },
            [this](const ShopFailure &failure) { basketFailed(failure); });
}

void VCBasket::basketFailed(const ShopFailure &failure)
{
    // No total is shown that the shop has not confirmed; the submit button asks again too.
    m_loadFailed = true;
    // The total stays hidden until a later load succeeds; showEmpty shows it again on the next
    // load.
    m_vTotal->hide();
    m_state->failed(failure, [this] { prepareBasketItems(); });
}

// For each line, the first product with the line's id is taken. For example, line (7, variation
// 12) with product 7 listing variations 10 and 11 gets no product. Line (7, 0), or a product with
// an empty variation list, gets the product.
QList<VCBasket::Row> VCBasket::paired(const QList<BasketStore::BasketLine> &lines,
                                      const QList<ObjProduct> &products)
{
    QList<Row> rows;
    for (const BasketStore::BasketLine &line : lines) {
        Row row{line, std::nullopt};
        for (const ObjProduct &product : products) {
            if (product.id == line.product_id) {
                // A variation the product no longer lists is gone from the shop: it is not
                // priced as its product.
                const bool variationGone = line.variation_id != 0 &&
                                           !product.variations.isEmpty() &&
                                           !product.getVariation(line.variation_id);
                if (!variationGone)
                    row.product = product;
                break;
            }
        }
        rows.append(row);
    }
    return rows;
}

QString VCBasket::Row::propertyText() const
{
    // Empty for a line without a variation and for a row with no product.
    return product && line.variation_id != 0 ? product->getStringProperty(line.variation_id)
                                             : QString();
}

bool VCBasket::Row::sameShape(const Row &other) const
{
    // The property text is compared because a row with different text, or with none, can take a
    // different height.
    return line.product_id == other.line.product_id &&
           line.variation_id == other.line.variation_id &&
           product.has_value() == other.product.has_value() &&
           propertyText() == other.propertyText();
}

void VCBasket::showRows(const QList<Row> &rows)
{
    // The table must also hold as many rows as the new list, since a list it never loaded cannot
    // be refilled in place.
    const bool sameShape = rows.size() == m_rows.size() &&
                           m_tableV->numberOfRows() == rows.size() &&
                           std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                                      [](const Row &a, const Row &b) { return a.sameShape(b); });
    m_rows = rows;
    // For example, 25000 × 3 plus 10000 × 1 gives 85000. A row with no product adds 0.
    m_total = 0;
    for (const Row &row : std::as_const(m_rows))
        m_total = amounts::add(m_total, amounts::multiply(row.unitPrice(), row.line.quantity));
    m_lblTotal->setText(QStringLiteral("%1 %2").arg(
        apps->priceSeperatorInt(m_total), apps->getValueText(QStringLiteral("DEFAULT_UNIT_APP"))));

    // The same lines with new numbers: the rows in view are filled again where they are, so
    // that they keep their heights and a quantity field keeps the focus.
    if (sameShape) {
        // Only visible cells are refilled; others are filled by cellForRow when they scroll into
        // view.
        for (platform::CollectionViewCell *view : m_tableV->visibleCells()) {
            auto *cell = qobject_cast<CellBasket *>(view);
            // Guards against a cell whose index lies outside the new rows.
            if (cell && cell->index() >= 0 && cell->index() < m_rows.size())
                fill(cell, m_rows.at(cell->index()));
        }
        return;
    }
    // Lines came or went: the rows are laid out anew, which hides their cells. A quantity
    // field that has the focus gives it up first (its typing is taken, after this), so that
    // the caret does not wander to another row.
    const QScopedValueRollback<bool> showing(m_showingRows, true);
    if (QWidget *focused = QApplication::focusWidget(); focused && m_tableV->isAncestorOf(focused))
        focused->clearFocus();
    // The table asks numberOfRows and cellForRow again, now from the new m_rows.
    m_tableV->reloadData();
}

// ---- Rows ----

int VCBasket::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_rows.size());
}

platform::CollectionViewCell *VCBasket::cellForRow(platform::TableView *view, int row)
{
    // The bounds check leaves a cell unfilled if the table asks for a row beyond m_rows.
    auto *cell = view->dequeue<CellBasket>(kBasketCellId, row);
    if (cell && row >= 0 && row < m_rows.size())
        fill(cell, m_rows.at(row));
    return cell;
}

void VCBasket::fill(CellBasket *cell, const Row &r)
{
    // The line ids are set first, including for a missing product, so the buttons and typed counts
    // of this cell act on this line.
    cell->setLine(r.line.product_id, r.line.variation_id);
    const QString unit = apps->getValueText(QStringLiteral("DEFAULT_UNIT_APP"));
    // A row with no product shows only the notice and the placeholder picture, and returns before
    // any price or count is set.
    if (!r.product) {
        cell->setMissing(true);
        cell->lbl_title()->setText(MissingProductText);
        cell->img_pic()->setImage(QUrl(), QStringLiteral("placeholder.png"));
        return;
    }
    cell->setMissing(false);
    cell->lblProperty()->setText(r.propertyText());
    // The property label is hidden when the row has no property text.
    cell->lblProperty()->setVisible(!cell->lblProperty()->text().isEmpty());
    cell->lbl_unit_price()->setText(
        QStringLiteral("%1 %2").arg(apps->priceSeperatorInt(r.unitPrice()), unit));
    cell->lbl_total_price()->setText(QStringLiteral("%1 %2").arg(
        apps->priceSeperatorInt(amounts::multiply(r.unitPrice(), r.line.quantity)), unit));
    cell->lbl_title()->setText(r.product->title);
    // A row filled again keeps the picture it shows.
    const QUrl picture = LInkMaker::pictureUrl(r.product->getFeaturedPic());
    // Setting the picture again only when the address changes keeps a refilled row from reloading
    // its image. An empty address always resets to the placeholder.
    if (cell->img_pic()->address() != picture || picture.isEmpty())
        cell->img_pic()->setImage(picture, QStringLiteral("placeholder.png"));
    cell->setCount(r.line.quantity);
}

int VCBasket::heightForRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    Q_UNUSED(row)
    return platform::TableView::AutomaticHeight;
}

void VCBasket::didSelectRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).product)
        return;
    m_selectedPrd = QString::number(m_rows.at(row).product->id);
    if (Navigator *navigator = Navigator::current())
        navigator->openProductById(this, m_selectedPrd);
}

CellBasket *VCBasket::basketCell(int row) const
{
    // Gives nullptr before viewDidLoad, or when the table gives no basket cell for that row.
    return m_tableV ? qobject_cast<CellBasket *>(m_tableV->cellForRow(row)) : nullptr;
}

const VCBasket::Row *VCBasket::rowOf(int productId, int variationId) const
{
    // The returned pointer points into m_rows and holds only until showRows replaces the list.
    for (const Row &row : m_rows) {
        if (row.line.product_id == productId && row.line.variation_id == variationId)
            return &row;
    }
    return nullptr;
}

void VCBasket::buttonTapped(CellBasket *cell, Action action)
{
    // The line is the one the row shows now; a quantity typed in it is taken first, so that
    // the button acts on what the customer sees.
    const int productId = cell->productId();
    const int variationId = cell->variationId();
    cell->commitTypedCount();
    rowAction(productId, variationId, action);
}

void VCBasket::rowAction(int productId, int variationId, Action action)
{
    // A line that is no longer among the rows is ignored.
    const Row *row = rowOf(productId, variationId);
    if (!row)
        return;
    // BasketRules needs a product, so a missing line can only be deleted straight from the stored
    // basket; Add and Sub do nothing to it.
    if (!row->product) {
        // A line whose product the shop no longer knows can only be removed.
        if (action == Action::Remove)
            apps->delfromBasket(productId, variationId);
    } else if (action == Action::Add) {
        BasketRules::basketAdd(*row->product, variationId);
    } else if (action == Action::Sub) {
        BasketRules::basketSub(*row->product, variationId);
    } else {
        BasketRules::basketRemove(*row->product, variationId);
    }
    // Loads again after every action, including one that changed nothing.
    prepareBasketItems();
}

void VCBasket::countEntered(int productId, int variationId, const QString &text)
{
    // A queued call runs the same input again after showRows has returned and the flag is cleared.
    if (m_showingRows) {
        // Typing given up while the rows are laid out anew: taken once that is done.
        QMetaObject::invokeMethod(
            this,
            [this, productId, variationId, text] { countEntered(productId, variationId, text); },
            Qt::QueuedConnection);
        return;
    }
    const Row *row = rowOf(productId, variationId);
    // Lines with no product take no typed count.
    if (!row || !row->product)
        return;
    Log::write(QStringLiteral("text changed: %1").arg(text));
    const int count = json::textToInt(text);
    // An unchanged count is dropped. A blank field is always passed on, whatever number it reads
    // as.
    if (count == row->line.quantity && !text.trimmed().isEmpty())
        return;
    BasketRules::basketChange(*row->product, variationId, count);
    // Loads the rows again, so the field shows the count the rules kept.
    prepareBasketItems();
}

// ---- Submit ----

void VCBasket::click_submit()
{
    // The button takes no focus, so a quantity typed in a row is still in its field: it is taken
    // first, and the basket that loads again for it is the one the checks below wait for.
    for (platform::CollectionViewCell *view : m_tableV->visibleCells()) {
        if (auto *cell = qobject_cast<CellBasket *>(view))
            cell->commitTypedCount();
    }
    // After a failed load the tap only reports it and tries again; it never submits.
    if (m_loadFailed) {
        Toasts::show(LoadFailedText, ToastKind::Screen);
        prepareBasketItems();
        return;
    }
    // A tap during a load does nothing, so the checks below never read rows the shop has not yet
    // confirmed.
    if (isLoading())
        return;
    // Every line must have a product, so the total below covers the whole basket.
    if (std::any_of(m_rows.begin(), m_rows.end(), [](const Row &row) { return !row.product; })) {
        Toasts::show(RemoveMissingText, ToastKind::Screen);
        return;
    }
    // Only with the shop-time module on; the first product outside its time stops the submit.
    if (ModulesManager::proShopTimeEnabled()) {
        const SettingShopTime times;
        for (const Row &row : std::as_const(m_rows)) {
            if (!times.isValidTime(*row.product)) {
                Toasts::show(OutOfTimeText);
                return;
            }
        }
    }
    // When login is required and nobody is logged in, the login screen is opened for the order
    // instead.
    if (json::toBool(apps->getValue(QStringLiteral("BUY_WITH_LOGIN")))) {
        Log::write(QStringLiteral("Login req!!"));
        if (!UserSetting().hasLogin()) {
            Toasts::show(LoginFirstText);
            if (Navigator *navigator = Navigator::current())
                navigator->openLoginForOrder(this);
            return;
        }
    }
    const qint64 minimum =
        json::toInt64(apps->getValue(QStringLiteral("minimum_purchase_amount")));
    // For example, with a minimum of 50000, a total of 45000 shows the notice with 50000 and
    // stops.
    if (m_total < minimum) {
        Toasts::show(MinimumText.arg(minimum), ToastKind::Screen, Toasts::LongMs);
        return;
    }
    if (m_rows.isEmpty())
        return;
    // The order form is pushed when there is a navigation controller. Otherwise the created form
    // is deleted so it is not left without an owner.
    if (ModulesManager::proOrderEnabled()) {
        platform::ViewController *form = platform::Storyboard::named(QStringLiteral("Main"))
                                             .instantiate(QStringLiteral("VCProfOrder"));
        if (form && navigationController())
            navigationController()->pushViewController(form);
        else
            delete form;
        return;
    }
    // Without the pro order module, the storyboard segue opens the order form.
    performSegue(QStringLiteral("goSubmitOrder"));
}
