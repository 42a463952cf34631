/*
 * Shows a product's attributes as a full-screen white panel with a close button over a table, or a
 * centred notice when there are none. The panel is its own table data source: setup stores the
 * array and reloads, and numberOfRows, cellForRow and heightForRow read their rows from it through
 * nameText and optionsText. Taps on the table are caught by an event filter; they, the close
 * button and the back key all end in closeRequested, and the holder does the hiding.
 */
#include "CVShowPProperties.h"

#include "CellProperties.h"

#include <core/AppSetting.h>
#include <core/Json.h>

#include <platform/BackKeys.h>
#include <platform/IconFont.h>
#include <platform/Window.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

CVShowPProperties::CVShowPProperties(QWidget *parent)
    : QWidget(parent)
    , m_tableV(new platform::TableView(this))
    , m_lblNull(new QLabel(this))
    , m_btnHide(new QPushButton(this))
{
    setObjectName(QStringLiteral("CVShowPProperties"));
    setLayoutDirection(Qt::RightToLeft);
    // Covers the whole screen.
    resize(platform::Screen::width(), platform::Screen::height());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_tableV->setObjectName(QStringLiteral("tableV"));
    m_lblNull->setObjectName(QStringLiteral("lbl_null"));
    m_lblNull->setAlignment(Qt::AlignCenter);
    m_lblNull->setWordWrap(true);
    m_lblNull->hide();
    m_btnHide->setObjectName(QStringLiteral("btnHide"));
    m_btnHide->setFont(platform::IconFont::font(18));
    m_btnHide->setText(platform::IconFont::glyph(QStringLiteral("fa-times")));
    m_btnHide->setFlat(true);
    m_btnHide->setFixedSize(40, 40);
    m_btnHide->setFocusPolicy(Qt::NoFocus);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The close button sits at the leading corner, the right one in this right-to-left panel.
    column->addWidget(m_btnHide, 0, Qt::AlignLeading);
    column->addWidget(m_tableV, 1);
    // Table and notice share the same stretch; setup shows one and hides the other.
    column->addWidget(m_lblNull, 1);

    AppSetting().setAllFonts(m_lblNull, 27);
    m_tableV->registerCell(QStringLiteral("CellProperties"), [] { return new CellProperties; });
    m_tableV->setDataSource(this);
    // Any tap on the list hides the panel: the list's own view hears the taps of its rows.
    for (QWidget *w : m_tableV->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->installEventFilter(this);
    connect(m_btnHide, &QPushButton::clicked, this, [this] { click_hide(); });
    platform::BackKeys::overlayWhileShown(this, [this] { click_hide(); });
}

CVShowPProperties::~CVShowPProperties()
{
    // Cleared before the child table goes with the panel, so it makes no more calls into this
    // object.
    m_tableV->setDataSource(nullptr);
}

void CVShowPProperties::setup(const QJsonArray &properties)
{
    // An empty array shows the notice and leaves m_arrProperties as it was.
    if (!properties.isEmpty()) {
        m_arrProperties = properties;
        m_tableV->show();
        m_lblNull->hide();
        m_tableV->reloadData();
    } else {
        m_lblNull->setText(NoPropertiesText);
        m_lblNull->show();
        m_tableV->hide();
    }
}

QString CVShowPProperties::nameText(const QJsonValue &attribute)
{
    // An attribute named "Colour" gives "Colour : ".
    return QStringLiteral("%1 : ").arg(json::text(attribute, QStringLiteral("name")));
}

QString CVShowPProperties::optionsText(const QJsonValue &attribute)
{
    QStringList names;
    for (const QJsonValue &option :
         json::array(json::member(attribute, QStringLiteral("options"))))
        names.append(json::text(option, QStringLiteral("name")));
    // Options named "Red" and "Blue" give "Red - Blue"; no options give an empty string.
    return names.join(QStringLiteral(" - "));
}

int CVShowPProperties::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_arrProperties.size());
}

platform::CollectionViewCell *CVShowPProperties::cellForRow(platform::TableView *view, int row)
{
    auto *cell = view->dequeue<CellProperties>(QStringLiteral("CellProperties"), row);
    // A failed dequeue is passed on as a null cell.
    if (!cell)
        return nullptr;
    const QJsonValue attribute = json::at(m_arrProperties, row);
    cell->lbl_name()->setText(nameText(attribute));
    cell->lbl_properties()->setText(optionsText(attribute));
    return cell;
}

int CVShowPProperties::heightForRow(platform::TableView *view, int row)
{
    const QJsonValue attribute = json::at(m_arrProperties, row);
    // Measured from the same two texts the cell shows, at the table's width, so wrapped rows fit.
    return CellProperties::heightFor(nameText(attribute), optionsText(attribute), view->width());
}

void CVShowPProperties::didTapOnTableView()
{
    emit closeRequested();
}

void CVShowPProperties::click_hide()
{
    emit closeRequested();
}

bool CVShowPProperties::eventFilter(QObject *watched, QEvent *event)
{
    // A press and release without movement is a tap; a drag scrolls the list.
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = true;
        m_pressAt = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
        m_pressed = false;
        const QPoint moved =
            static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_pressAt;
        // Movement under the platform's drag distance counts as a tap: 3 pixels down and 2 across
        // is 5, which closes the panel when that distance is 10.
        if (moved.manhattanLength() < QApplication::startDragDistance())
            didTapOnTableView();
    }
    // The event is never swallowed, so the table still handles it.
    return QWidget::eventFilter(watched, event);
}
