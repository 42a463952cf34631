/*
 * Base widget of the main-page banners. It builds tiles (a picture with a caption laid over its
 * bottom edge), reads banner entries from a block's JSON text, shows them, and turns taps into
 * shop actions. A subclass makes its tiles in its constructor and then calls setEntries from
 * setData. clickTile reads m_entries by tile number, so a tap before any entry is stored runs the
 * action of an empty object.
 */
#include "CVBanner.h"

#include "ShopNames.h"
#include "ShopActions.h"

#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>

#include <platform/FlatLook.h>
#include <platform/ImageView.h>
#include <platform/Log.h>

#include <QEvent>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace {

// Reports a click (press and release inside) on the widget it watches.
class TapFilter final : public QObject
{
public:
    TapFilter(QWidget *watched, std::function<void()> onTap)
        : QObject(watched)
        , m_onTap(std::move(onTap))
    {
        watched->installEventFilter(this);
    }

    // The press is swallowed and only remembered. A release counts as a tap only after such a
    // press and only inside the widget, so pressing, dragging out and releasing does nothing. All
    // other events pass through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (widget->rect().contains(mouse->position().toPoint()) && m_onTap)
                m_onTap();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace

CVBanner::CVBanner(QWidget *parent)
    : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
}

CVBanner::Tile CVBanner::makeTile(int number, std::function<void()> onTap)
{
    Tile tile;
    tile.container = new QWidget(this);
    tile.container->setObjectName(QStringLiteral("view_container_%1").arg(number));
    tile.img = new platform::ImageView(tile.container);
    tile.img->setObjectName(QStringLiteral("img%1").arg(number));
    // The picture and the caption let mouse events through, so the presses land on the container
    // that the filter watches.
    tile.img->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile.img->setImage(QUrl()); // the placeholder until an entry names a picture
    tile.lbl = new QLabel(tile.container);
    tile.lbl->setObjectName(QStringLiteral("lbl%1").arg(number));
    tile.lbl->setTextFormat(Qt::PlainText);
    // A long caption takes more lines up over its picture, and never widens its tile.
    tile.lbl->setWordWrap(true);
    QSizePolicy captionPolicy = tile.lbl->sizePolicy();
    // The Ignored horizontal policy keeps a long caption from widening its tile; it wraps instead.
    captionPolicy.setHorizontalPolicy(QSizePolicy::Ignored);
    tile.lbl->setSizePolicy(captionPolicy);
    shopnames::readFromTheRight(tile.lbl);
    tile.lbl->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile.lbl->hide();
    // Inset 3 around, and the text half an "x" more from its side.
    tile.lbl->setMargin(3);
    tile.lbl->setIndent(4);
    platform::FlatLook shade;
    shade.background = QColor(0, 0, 0, 110);
    shade.title = Qt::white;
    shade.applyTo(tile.lbl);
    auto *grid = new QGridLayout(tile.container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(tile.img, 0, 0);
    // Both share cell (0,0), so the caption sits over the bottom of the picture.
    grid->addWidget(tile.lbl, 0, 0, Qt::AlignBottom);
    // The filter is parented to the container and is deleted with it.
    new TapFilter(tile.container, std::move(onTap));
    return tile;
}

bool CVBanner::readEntries(const QJsonObject &block, const QString &listKey, int count,
                           const QString &blockName, QList<QJsonObject> *entries)
{
    entries->clear();
    const QJsonValue value = block.value(QStringLiteral("value"));
    // A missing or null value is not an error: the result is true with no entries, and the tiles
    // keep their placeholders.
    if (value.isUndefined() || value.isNull())
        return true; // no JSON text at all: placeholders only
    if (!value.isString()) {
        platform::Log::write(
            QStringLiteral("%1 skipped: \"value\" is not a JSON text").arg(blockName));
        return false;
    }
    const QJsonValue list = json::member(ParseData().toDic(value), listKey);
    if (list.isUndefined() || list.isNull())
        return true; // placeholders only
    if (!list.isArray()) {
        platform::Log::write(
            QStringLiteral("%1 skipped: \"%2\" is not a list").arg(blockName, listKey));
        return false;
    }
    const QJsonArray array = list.toArray();
    // For example, with count 4 and a three-entry list the log reads "holds 3 entries, 4 needed"
    // and the block is rejected; entries beyond count are ignored.
    if (array.size() < count) {
        platform::Log::write(QStringLiteral("%1 skipped: \"%2\" holds %3 entries, %4 needed")
                                 .arg(blockName, listKey)
                                 .arg(array.size())
                                 .arg(count));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!array.at(i).isObject()) {
            platform::Log::write(
                QStringLiteral("%1 skipped: entry %2 is not an object").arg(blockName).arg(i));
            // Clearing here makes the read all or nothing, so no partial list is left behind.
            entries->clear();
            return false;
        }
        entries->append(array.at(i).toObject());
    }
    return true;
}

platform::ImageView *CVBanner::img(int number) const
{
    // Tile numbers start at 1; a number out of range gives nullptr, like lbl and view_container
    // below.
    return number >= 1 && number <= m_tiles.size() ? m_tiles.at(number - 1).img : nullptr;
}

QLabel *CVBanner::lbl(int number) const
{
    return number >= 1 && number <= m_tiles.size() ? m_tiles.at(number - 1).lbl : nullptr;
}

QWidget *CVBanner::view_container(int number) const
{
    return number >= 1 && number <= m_tiles.size() ? m_tiles.at(number - 1).container : nullptr;
}

QJsonObject CVBanner::entry(int number) const
{
    // A number with no stored entry gives an empty object.
    return number >= 1 && number <= m_entries.size() ? m_entries.at(number - 1) : QJsonObject();
}

void CVBanner::makeTiles(int count)
{
    // number is captured by value, so each tile reports its own number.
    for (int number = 1; number <= count; ++number)
        m_tiles.append(makeTile(number, [this, number] { clickTile(number); }));
}

bool CVBanner::setEntries(const QJsonObject &block, const QString &listKey,
                          const QString &blockName)
{
    // readEntries empties m_entries first, so after a rejected block no entries remain for
    // clickTile.
    if (!readEntries(block, listKey, int(m_tiles.size()), blockName, &m_entries))
        return false;
    // After a true result with no entries this loop does nothing and the placeholders stay.
    for (int i = 0; i < m_entries.size(); ++i) {
        const QJsonObject &entry = m_entries.at(i);
        showEntry(m_tiles.at(i), entry, textOf(entry, QStringLiteral("title")));
    }
    return true;
}

void CVBanner::clickTile(int number)
{
    platform::Log::write(QStringLiteral("Banner #%1 clicked !!!").arg(number));
    const QJsonObject picked = entry(number);
    doAction(json::integer(picked, QStringLiteral("type")), picked.value(QStringLiteral("value")),
             textOf(picked, QStringLiteral("title")));
}

QString CVBanner::textOf(const QJsonObject &entry, const QString &key)
{
    return json::text(entry, key);
}

void CVBanner::showEntry(const Tile &tile, const QJsonObject &entry, const QString &captionText)
{
    const QString pic = textOf(entry, QStringLiteral("pic"));
    tile.img->setImage(LInkMaker::pictureUrl(pic));
    // Visibility depends on "title" itself, not on captionText, which may carry extra text such as
    // CV1Banner's leading spaces.
    if (textOf(entry, QStringLiteral("title")).isEmpty()) {
        tile.lbl->hide();
        return;
    }
    tile.lbl->setText(captionText);
    tile.lbl->show();
}

void CVBanner::doAction(int code, const QJsonValue &value, const QString &title)
{
    // The code, value and title are turned into an action by bannerAction and run with this widget
    // as the origin.
    shopaction::run(this, shopaction::bannerAction(code, value, title));
}
