/*
 * Runs the variation chooser for a variable product. viewDidLoad reads the product's variation
 * attributes, adds one CVVarPrd row per attribute and one empty slot per attribute in
 * m_arrSelected. A row's propertySelected signal lands in selectProperty, which stores the slug
 * and calls findProduct. findProduct builds selection(), and once no slot is empty, takes the
 * first variation with attributes that checkProperty accepts, then shows its price or
 * NoSuchProductText on the button. clickNext adds that variation's id to the basket and opens it.
 */
#include "VCSelectVar.h"

#include "CVVarPrd.h"

#include <views/ViewStyle.h>
#include <core/AppSetting.h>
#include <core/BasketRules.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/Navigator.h>

#include <platform/LinearLayout.h>
#include <platform/Log.h>

#include <QJsonObject>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Log;

VCSelectVar::VCSelectVar(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
}

void VCSelectVar::setPrdValue(const QVariant &product)
{
    // A QVariant that does not hold an ObjProduct clears the product instead of keeping an old
    // one.
    if (product.canConvert<ObjProduct>())
        m_prd = product.value<ObjProduct>();
    else
        m_prd.reset();
}

QVariant VCSelectVar::prdValue() const
{
    return m_prd ? QVariant::fromValue(*m_prd) : QVariant();
}

QList<CVVarPrd *> VCSelectVar::rows() const
{
    QList<CVVarPrd *> out;
    // QPointer turns deleted rows into null, so those are skipped.
    for (const QPointer<CVVarPrd> &row : m_rows) {
        if (row)
            out.append(row);
    }
    return out;
}

void VCSelectVar::viewDidLoad()
{
    m_vContainer = new QWidget(this);
    m_vContainer->setObjectName(QStringLiteral("vContainer"));
    m_btnNext = new QPushButton(FirstTitle, this);
    m_btnNext->setObjectName(QStringLiteral("btnNext"));
    m_btnNext->setFixedHeight(50);
    m_btnNext->setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_vContainer, 1);
    column->addWidget(m_btnNext);

    const AppSetting apps;
    ViewStyle::setFlatButton(m_btnNext, ColorKey::AddCardBg, ColorKey::AddCardText);
    setTitle(FirstTitle);

    // The product must be set before the view loads; without one there are no attributes, no rows
    // and an empty selection.
    m_arrVar = m_prd ? m_prd->getVariationsProperty() : QJsonArray();
    // An empty string marks an attribute with no option chosen yet.
    m_arrSelected = QStringList(m_arrVar.size(), QString());

    m_layout = new platform::LinearLayout(m_vContainer);
    auto *containerLayout = new QVBoxLayout(m_vContainer);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->addWidget(m_layout);
    for (qsizetype i = 0; i < m_arrVar.size(); ++i) {
        auto *row = new CVVarPrd;
        m_layout->addView(row, QMargins(10, 5, 10, 5));
        // The row learns its attribute index and reports it back in propertySelected, which
        // selectProperty uses as the slot.
        row->setupEditText(m_arrVar.at(i), int(i));
        connect(row, &CVVarPrd::propertySelected, this, &VCSelectVar::selectProperty);
        m_rows.append(row);
    }
    apps.setAllFonts(m_btnNext, 15);
    connect(m_btnNext, &QPushButton::clicked, this, [this] { clickNext(); });
}

void VCSelectVar::selectProperty(int index, const QString &selectedSlug)
{
    // An index with no slot is ignored, so it never grows the list.
    if (index < 0 || index >= m_arrSelected.size())
        return;
    m_arrSelected[index] = selectedSlug;
    findProduct();
}

QJsonArray VCSelectVar::selection() const
{
    QJsonArray entries;
    for (qsizetype i = 0; i < m_arrVar.size(); ++i) {
        QString slug = json::text(m_arrVar.at(i), QStringLiteral("slug"));
        // Blanks become hyphens before escaping, so "two words" is matched as "two-words".
        slug.replace(u' ', u'-');
        entries.append(QJsonObject{{QStringLiteral("slug"), LInkMaker::escapeKeepingEscapes(slug)},
                                   {QStringLiteral("selected"), m_arrSelected.value(i)}});
    }
    return entries;
}

void VCSelectVar::findProduct()
{
    Log::write(QStringLiteral("SELECTEDDD ======================================"));
    const QJsonArray entries = selection();
    for (const QJsonValue &entry : entries) {
        Log::write(QStringLiteral("SELECTEDDD = %1  %2")
                       .arg(json::text(entry, QStringLiteral("slug")),
                            json::text(entry, QStringLiteral("selected"))));
    }
    // While any slot is still empty, the button asks for all options and no variation is held, so
    // clickNext does nothing.
    if (m_arrSelected.contains(QString())) {
        m_btnNext->setText(ChooseAllText);
        m_selectedPRD.reset();
        return;
    }
    // The previous match is cleared first, so a changed choice with no match cannot leave a stale
    // variation behind.
    m_selectedPRD.reset();
    if (m_prd) {
        for (const ObjProduct &variation : m_prd->getVariations()) {
            // Variations without attributes are skipped; the first one that matches wins.
            if (!variation.attributes.isEmpty() && variation.checkProperty(entries)) {
                m_selectedPRD = variation;
                break;
            }
        }
    }
    if (m_selectedPRD) {
        m_btnNext->setText(AddWithPriceText.arg(m_selectedPRD->getPrice()));
        Log::write(QStringLiteral("Product Found !!!"));
    } else {
        m_btnNext->setText(NoSuchProductText);
    }
}

void VCSelectVar::clickNext()
{
    // Without a product and a matched variation, the button does nothing.
    if (!m_prd || !m_selectedPRD)
        return;
    // When the basket rules refuse the add, the screen stays where it is and the basket is not
    // opened.
    if (!BasketRules::basketAdd(*m_prd, m_selectedPRD->id))
        return;
    if (Navigator *navigator = Navigator::current())
        navigator->openBasket(this);
}
