/*
 * A product cell whose controls change the basket: the add button and plus add one unit through
 * the basket rules, the minus removes one, and each change re-reads the stored count to show or
 * hide the stepper. Variable products go to the variation chooser or the basket screen through the
 * current Navigator, opened from the list's screen when one is set. The owner sets product, screen
 * and handler each time the cell is filled; with no product every button does nothing. The base
 * class's price state decides the button's text and whether it shows.
 */
#include "CellPrd12.h"

#include "ViewStyle.h"

#include <core/AppSetting.h>
#include <core/BasketRules.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/Navigator.h>

#include <platform/FlatLook.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/SystemOpener.h>
#include <platform/ViewController.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// NoFocus means a tap on a button does not take keyboard focus.
QPushButton *newButton(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The header declares m_viewAdd before the stepper's parts, so it already exists when they are
// given it as parent; reordering those members would hand them a parent not yet built.
CellPrd12::CellPrd12(QWidget *parent)
    : ProductCell(parent)
    , m_btnNew2Basket(newButton(QStringLiteral("btnNew2Basket"), this))
    , m_viewAdd(new QWidget(this))
    , m_lblCount(new QLabel(m_viewAdd))
    , m_btnADD(newButton(QStringLiteral("btnADD"), m_viewAdd))
    , m_btnSUB(newButton(QStringLiteral("btnSUB"), m_viewAdd))
{
    m_viewAdd->setObjectName(QStringLiteral("viewAdd"));
    m_lblCount->setObjectName(QStringLiteral("lblCount"));
    m_lblCount->setAlignment(Qt::AlignCenter);
    m_btnADD->setText(QStringLiteral("+"));
    m_btnSUB->setText(QStringLiteral("-"));
    m_btnNew2Basket->setText(AddToBasketText);
    m_btnNew2Basket->setFixedHeight(26);
    // A hidden button keeps its room, so the picture has the same size in every cell.
    QSizePolicy buttonPolicy = m_btnNew2Basket->sizePolicy();
    buttonPolicy.setHorizontalPolicy(QSizePolicy::Ignored);
    buttonPolicy.setRetainSizeWhenHidden(true);
    m_btnNew2Basket->setSizePolicy(buttonPolicy);
    m_viewAdd->setFixedHeight(26);
    // Hidden until refreshCount finds units of the product in the basket.
    m_viewAdd->hide();

    auto *stepper = new QHBoxLayout(m_viewAdd);
    stepper->setContentsMargins(0, 0, 0, 0);
    stepper->setSpacing(0);
    // Stretch 1 on all three gives each part an equal third of the stepper.
    stepper->addWidget(m_btnADD, 1);
    stepper->addWidget(m_lblCount, 1);
    stepper->addWidget(m_btnSUB, 1);

    QVBoxLayout *column = addPictureAndPriceColumn();
    // The stepper covers the button while the product is in the basket.
    auto *controls = new QGridLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(m_btnNew2Basket, 0, 0);
    controls->addWidget(m_viewAdd, 0, 0);
    column->addLayout(controls);

    awakeFromNib(12);
    const AppSetting apps;
    apps.setAllFonts(m_btnNew2Basket, 12);
    ViewStyle::setFlatButton(m_btnNew2Basket, ColorKey::CellBasketButtonBg,
                             ColorKey::CellBasketButtonText, 1);
    apps.setAllFonts(m_viewAdd, 14);
    // The stepper gets the shop's increase-background colour with a radius of 1.
    platform::FlatLook stepperLook;
    stepperLook.background = apps.getColor(ColorKey::CellIncreaseBg);
    stepperLook.radius = 1;
    stepperLook.applyTo(m_viewAdd);
    const QColor stepperText = apps.getColor(ColorKey::CellIncreaseText);
    ViewStyle::setTextButton(m_btnADD, stepperText);
    ViewStyle::setTextButton(m_btnSUB, stepperText);
    ViewStyle::setTextColor(m_lblCount, stepperText);

    connect(m_btnNew2Basket, &QPushButton::clicked, this, [this] { clickNew2Basket(); });
    connect(m_btnADD, &QPushButton::clicked, this, [this] { clickADD(); });
    connect(m_btnSUB, &QPushButton::clicked, this, [this] { clickSUB(); });
}

void CellPrd12::setPrd(const ObjProduct &product)
{
    m_prd = product;
}

void CellPrd12::setVcParent(platform::ViewController *vc)
{
    m_vcParent = vc;
}

void CellPrd12::setBasketChangedHandler(std::function<void()> handler)
{
    m_basketChanged = std::move(handler);
}

void CellPrd12::refreshCount()
{
    // With no product the count is 0 and the stepper hides; any non-zero count shows it, e.g. 3
    // units of the product's id in the basket shows the stepper with 3.
    const qint64 count = m_prd ? AppSetting().ProductQBasket(m_prd->id) : 0;
    m_viewAdd->setVisible(count != 0);
    m_lblCount->setText(QString::number(count));
}

// Only the add button changes here; the stepper is left to refreshCount, so an out-of-stock
// product that already has units in the basket still shows them.
void CellPrd12::priceStateChanged(PriceState state)
{
    switch (state) {
    case PriceState::CallForPrice:
        m_btnNew2Basket->setText(CallForPriceText);
        m_btnNew2Basket->show();
        break;
    case PriceState::InStock:
        m_btnNew2Basket->setText(AddToBasketText);
        m_btnNew2Basket->show();
        break;
    case PriceState::OutOfStock:
        m_btnNew2Basket->setText(AddToBasketText);
        m_btnNew2Basket->hide();
        break;
    }
}

void CellPrd12::prepareForReuse()
{
    ProductCell::prepareForReuse();
    // Back to the in-stock look; the product, screen and handler are kept until the next fill
    // replaces them.
    m_btnNew2Basket->setText(AddToBasketText);
    m_btnNew2Basket->show();
    m_viewAdd->hide();
    m_lblCount->clear();
}

void CellPrd12::clickNew2Basket()
{
    if (!m_prd)
        return;
    // Call-for-price is checked first, so such a product dials even when it is variable; the
    // handler still fires although the basket is unchanged.
    if (m_prd->Call2PriceEnabled()) {
        dialForPrice();
        basketChanged();
    } else if (m_prd->isVariable()) {
        openVariationChooser();
    } else {
        addOne();
    }
}

void CellPrd12::clickADD()
{
    if (!m_prd)
        return;
    // Plus on a variable product opens the chooser rather than picking a variation to add.
    if (m_prd->isVariable())
        openVariationChooser();
    else
        addOne();
}

void CellPrd12::clickSUB()
{
    if (!m_prd)
        return;
    if (m_prd->isVariable()) {
        // The units of a variable product are told apart on the basket screen.
        if (Navigator *navigator = Navigator::current())
            navigator->openBasket(opener());
        return;
    }
    // The count is re-read after the rule runs, whether or not it removed a unit.
    BasketRules::basketSub(*m_prd, 0);
    refreshCount();
    basketChanged();
}

void CellPrd12::addOne()
{
    // A refusal has shown its toast; the count is redrawn from the basket either way.
    BasketRules::basketAdd(*m_prd, 0);
    refreshCount();
    basketChanged();
}

void CellPrd12::openVariationChooser()
{
    if (Navigator *navigator = Navigator::current())
        navigator->openVariationChooser(opener(), *m_prd);
}

// m_vcParent is a QPointer, so once the set screen is destroyed it reads null and the cell itself
// is used.
QWidget *CellPrd12::opener()
{
    // The screen set by the list, else the screen that shows the cell.
    if (m_vcParent)
        return m_vcParent;
    return this;
}

void CellPrd12::dialForPrice()
{
    const QString tell = json::toText(AppSetting().getCall2PriceTell());
    // The shop's call number, as text, is prefixed with the telprompt scheme and escaped before
    // the system opens it.
    platform::SystemOpener::open(LInkMaker::escape(QStringLiteral("telprompt:") + tell));
}

void CellPrd12::basketChanged()
{
    // With no handler set, nothing is called.
    if (m_basketChanged)
        m_basketChanged();
}
