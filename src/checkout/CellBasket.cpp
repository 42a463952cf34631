/*
 * Builds one basket row: a picture and remove button beside a column of title, attributes, price
 * grid and quantity counter, styled by awakeFromNib. The local quantity field passes taps outside
 * its text on to the row. Editing sets m_typed, and editingEnded calls commitTypedCount, which
 * reports the raw text once. setCount keeps the number in a focused field the customer has typed
 * into. The owner sets each row's line and missing state, and prepareForReuse resets the text, the
 * flag and what is visible.
 */
#include "CellBasket.h"

#include <views/ViewStyle.h>

#include <core/AppSetting.h>

#include <platform/FitLabel.h>
#include <platform/FlatLook.h>
#include <platform/FloatingTextField.h>
#include <platform/ImageView.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int PictureSize = 84;
constexpr int StepButtonSize = 34;
// Room under the text, for the line drawn there, that still counts as a tap on the text.
constexpr int LineSlack = 6;

// The quantity field. The field keeps room above and below its text (for a floating caption
// and an error line that a quantity has not); a tap there is the row's, not the field's.
class QuantityField final : public platform::FloatingTextField
{
public:
    explicit QuantityField(QWidget *parent)
        : platform::FloatingTextField(parent)
    {
        // Taps give the focus only on the text (below); Tab still reaches the field.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Records whether this press fell outside the text, so that the matching move and release
        // are ignored too and reach the row instead of the field.
        m_passedOn = !onText(event->position().toPoint());
        if (m_passedOn) {
            event->ignore();
            return;
        }
        // With only Tab focus, a press would not focus the field by itself, so focus is given here
        // before the base class handles the press.
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        platform::FloatingTextField::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_passedOn)
            event->ignore();
        else
            platform::FloatingTextField::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // std::exchange reads the flag and clears it at once, so each press starts undecided again
        // after its release.
        if (std::exchange(m_passedOn, false))
            event->ignore();
        else
            platform::FloatingTextField::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // A double click is judged by its own position, like a press, so a double click in the
        // margins never selects the text.
        if (onText(event->position().toPoint()))
            platform::FloatingTextField::mouseDoubleClickEvent(event);
        else
            event->ignore();
    }

private:
    [[nodiscard]] bool onText(QPoint pos) const
    {
        const QMargins margins = textMargins();
        // The band runs from the top margin down to LineSlack past the bottom margin. With height
        // 60, top margin 18 and bottom margin 14, rows 18 through 51 count as text.
        return rect().adjusted(0, margins.top(), 0, LineSlack - margins.bottom()).contains(pos);
    }

    bool m_passedOn = false;
};

} // namespace

CellBasket::CellBasket(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblTitle(new platform::FitLabel(this))
    , m_imgPic(new platform::ImageView(this))
    , m_lblProperty(new QLabel(this))
    , m_lblUnitPriceT(new QLabel(QStringLiteral("قیمت واحد:"), this))
    , m_lblUnitPrice(new QLabel(this))
    , m_lblTotalPriceT(new QLabel(QStringLiteral("قیمت کل:"), this))
    , m_lblTotalPrice(new QLabel(this))
    , m_lblCountT(new QLabel(QStringLiteral("تعداد:"), this))
    , m_txtCount(new QuantityField(this))
    , m_btnDel(new QPushButton(QStringLiteral("حذف"), this))
    , m_btnKam(new QPushButton(QStringLiteral("−"), this))
    , m_btnEzaf(new QPushButton(QStringLiteral("+"), this))
    , m_prices(new QWidget(this))
    , m_counter(new QWidget(this))
{
    // Right to left, so every layout below puts its first item on the right.
    setLayoutDirection(Qt::RightToLeft);
    m_lblTitle->setObjectName(QStringLiteral("lbl_title"));
    m_imgPic->setObjectName(QStringLiteral("img_pic"));
    m_lblProperty->setObjectName(QStringLiteral("lblProperty"));
    m_lblUnitPrice->setObjectName(QStringLiteral("lbl_unit_price"));
    m_lblTotalPrice->setObjectName(QStringLiteral("lbl_total_price"));
    m_txtCount->setObjectName(QStringLiteral("txt_count"));
    m_btnDel->setObjectName(QStringLiteral("btn_del"));
    m_btnKam->setObjectName(QStringLiteral("btn_kam"));
    m_btnEzaf->setObjectName(QStringLiteral("btn_ezaf"));

    m_imgPic->setFixedSize(PictureSize, PictureSize);
    m_imgPic->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_lblTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_lblProperty->setWordWrap(true);
    m_lblProperty->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QLabel *price : {m_lblUnitPrice, m_lblTotalPrice}) {
        price->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        price->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    m_txtCount->setInputKind(platform::FloatingTextField::InputKind::Number);
    m_txtCount->setHasDoneBar(true);
    m_txtCount->setFixedWidth(56);
    m_txtCount->setAlignment(Qt::AlignCenter);
    for (QPushButton *step : {m_btnKam, m_btnEzaf})
        step->setFixedSize(StepButtonSize, StepButtonSize);
    m_btnDel->setFixedHeight(StepButtonSize);

    auto *prices = new QGridLayout(m_prices);
    prices->setContentsMargins(0, 0, 0, 0);
    prices->setHorizontalSpacing(6);
    prices->setVerticalSpacing(2);
    prices->addWidget(m_lblUnitPriceT, 0, 0);
    prices->addWidget(m_lblUnitPrice, 0, 1);
    prices->addWidget(m_lblTotalPriceT, 1, 0);
    prices->addWidget(m_lblTotalPrice, 1, 1);
    // Only the value column stretches, so the captions keep their width and the prices take the
    // rest.
    prices->setColumnStretch(1, 1);

    auto *counter = new QHBoxLayout(m_counter);
    counter->setContentsMargins(0, 0, 0, 0);
    counter->setSpacing(4);
    counter->addWidget(m_lblCountT);
    // Read right to left, this gives caption, plus, field, minus, and the trailing stretch pushes
    // the group to the right.
    counter->addWidget(m_btnEzaf);
    counter->addWidget(m_txtCount, 0, Qt::AlignVCenter);
    counter->addWidget(m_btnKam);
    counter->addStretch(1);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_lblTitle);
    texts->addWidget(m_lblProperty);
    texts->addWidget(m_prices);
    texts->addWidget(m_counter);

    auto *side = new QVBoxLayout;
    side->setSpacing(8);
    side->addWidget(m_imgPic);
    side->addWidget(m_btnDel);
    side->addStretch(1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addLayout(side);
    row->addLayout(texts, 1);

    // textEdited fires for the customer's edits but not for setText, so a value the screen shows
    // never marks the field as typed.
    connect(m_txtCount, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(m_txtCount, &platform::FloatingTextField::editingEnded, this,
            [this] { commitTypedCount(); });
    awakeFromNib();
}

void CellBasket::awakeFromNib()
{
    const AppSetting apps;
    ViewStyle::setBackground(this, ViewStyle::color(ColorKey::BasketListBg));
    apps.setAllFonts(m_lblTitle, 15);
    ViewStyle::setTextColor(m_lblTitle, ViewStyle::color(ColorKey::BasketProductTitleText));
    apps.setAllFonts(m_lblProperty, 12);
    // Each price row styles its caption and its value alike: the unit price in the Vahed colours,
    // the line total in the Kol colours.
    const struct
    {
        QList<QLabel *> labels;
        ColorKey text;
        ColorKey background;
    } prices[] = {
        {{m_lblUnitPrice, m_lblUnitPriceT},
         ColorKey::BasketPriceVahedText,
         ColorKey::BasketPriceVahedBg},
        {{m_lblTotalPrice, m_lblTotalPriceT},
         ColorKey::BasketPriceKolText,
         ColorKey::BasketPriceKolBg},
    };
    for (const auto &style : prices) {
        for (QLabel *label : style.labels) {
            apps.setAllFonts(label, 12);
            ViewStyle::setTextColor(label, ViewStyle::color(style.text));
            ViewStyle::setBackground(label, ViewStyle::color(style.background));
        }
    }
    const QColor count = ViewStyle::color(ColorKey::BasketCountText);
    apps.setAllFonts(m_lblCountT, 12);
    ViewStyle::setTextColor(m_lblCountT, count);
    apps.setAllFonts(m_btnDel, 12);
    ViewStyle::setButtonColors(m_btnDel, ViewStyle::color(ColorKey::BasketDelBg),
                               ViewStyle::color(ColorKey::BasketDelText));
    apps.setAllFonts(m_txtCount, 15);
    m_txtCount->setTextColor(count);
    m_txtCount->setTintColor(count);
    for (QPushButton *step : {m_btnEzaf, m_btnKam}) {
        apps.setAllFonts(step, 15);
        // A round outline in the count's colour.
        ViewStyle::setButtonColors(step, Qt::transparent, count);
        // Starts from the look the button already has after setButtonColors, and changes only the
        // border, radius and padding.
        platform::FlatLook round = *platform::FlatLook::of(step);
        round.border = count;
        round.borderWidth = 1;
        // Half of the 34-pixel side, so the 34 by 34 button is drawn as a circle.
        round.radius = StepButtonSize / 2;
        round.padding = QMargins();
        round.applyTo(step);
    }
}

void CellBasket::setMissing(bool missing)
{
    m_prices->setVisible(!missing);
    m_counter->setVisible(!missing);
    m_lblProperty->setVisible(!missing);
}

void CellBasket::setLine(int productId, int variationId)
{
    m_productId = productId;
    m_variationId = variationId;
}

void CellBasket::setCount(int count)
{
    // While the focused field holds typed text, a refresh keeps the customer's number, and the
    // flag stays set so that number is still reported when editing ends.
    if (m_typed && m_txtCount->hasFocus())
        return;
    // Otherwise the screen's number wins, and any typing not yet reported is dropped.
    m_typed = false;
    // The same number again leaves the field as it is: a quantity just reached with Tab keeps
    // its selection, so that what is typed replaces it.
    const QString text = QString::number(count);
    if (m_txtCount->text() != text)
        m_txtCount->setText(text);
}

void CellBasket::commitTypedCount()
{
    // The flag is cleared as it is tested, so a second editingEnded or a button tap after it
    // reports nothing.
    if (!std::exchange(m_typed, false))
        return;
    // The text is sent unparsed along with the line from setLine, so parsing it, and any empty or
    // non-numeric text, is left to the receiver.
    emit countEntered(m_productId, m_variationId, m_txtCount->text());
}

void CellBasket::prepareForReuse()
{
    // Cleared first, so typing left over from the previous line is never reported for the next
    // one.
    m_typed = false;
    m_lblTitle->clear();
    m_lblProperty->clear();
    m_lblUnitPrice->clear();
    m_lblTotalPrice->clear();
    m_txtCount->clear();
    setMissing(false);
}
