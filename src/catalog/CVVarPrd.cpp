/*
 * One row of the variation chooser: the attribute's name beside a text field that a DownPicker
 * turns into an option picker. setupEditText records the attribute's index, sizes the row, fills
 * the name and slug lists together through getProperties, and builds a fresh picker over the
 * names. Each picker change runs selectPicker, which maps the chosen position to its slug and
 * emits it with the index.
 */
#include "CVVarPrd.h"

#include <core/AppSetting.h>
#include <platform/DownPicker.h>
#include <core/Json.h>

#include <platform/Log.h>
#include <platform/Window.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int RowHeight = 90;

} // namespace

CVVarPrd::CVVarPrd(QWidget *parent)
    : QWidget(parent)
    , m_lblTitle(new QLabel(this))
    , m_txtVariable(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CVVarPrd"));
    setLayoutDirection(Qt::RightToLeft);
    // 90 high by default; setupEditText can make it taller.
    setFixedSize(platform::Screen::width(), RowHeight);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_txtVariable->setObjectName(QStringLiteral("txtVariable"));
    m_lblTitle->setWordWrap(true);
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_txtVariable->setMinimumHeight(40);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    // Title and field share the row's width 2 to 3.
    row->addWidget(m_lblTitle, 2);
    row->addWidget(m_txtVariable, 3);
    AppSetting().setAllFonts(this, 14);
}

QStringList CVVarPrd::getProperties(const QJsonValue &attribute)
{
    // Both lists are refilled together from the same options, so a name and its slug share a
    // position.
    m_arrNames.clear();
    m_arrSlugs.clear();
    for (const QJsonValue &option :
         json::array(json::member(attribute, QStringLiteral("options")))) {
        m_arrNames.append(json::text(option, QStringLiteral("name")));
        m_arrSlugs.append(json::text(option, QStringLiteral("slug")));
    }
    return m_arrNames;
}

void CVVarPrd::setupEditText(const QJsonValue &attribute, int pIndex)
{
    m_parentIndex = pIndex;
    m_lblTitle->setText(json::text(attribute, QStringLiteral("name")));
    // A name longer than the usual row makes the row taller, so that all of it is read.
    setFixedHeight(std::max(RowHeight, layout()->heightForWidth(width())));
    const QStringList names = getProperties(attribute);
    // The previous picker goes first, so repeated setup leaves one picker and one connection.
    delete m_picker;
    m_picker = new DownPicker(m_txtVariable, names, this);
    connect(m_picker, &DownPicker::valueChanged, this, [this] { selectPicker(); });
}

void CVVarPrd::selectPicker()
{
    platform::Log::write(QStringLiteral("Changed!!!"));
    if (!m_picker)
        return;
    // A position outside the slugs, as -1 for no choice, sends the empty slug.
    const int chosen = m_picker->selectedIndex();
    emit propertySelected(m_parentIndex, chosen >= 0 && chosen < m_arrSlugs.size()
                                             ? m_arrSlugs.at(chosen)
                                             : QString());
}
