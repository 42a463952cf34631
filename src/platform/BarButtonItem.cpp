/*
 * Holds the state of one navigation-bar button and reports each visible change through the changed
 * signal, which the bar listens to. Each constructor fixes the kind (text, icon or glyph) from the
 * arguments it takes. setText, setEnabled, setTintColor, setBadge and setHidden emit only when the
 * value really differs, while setIcon, setFont and setGlyph always emit. tap runs the stored
 * handler only for an enabled item that has one.
 */
#include "BarButtonItem.h"

namespace platform {

BarButtonItem::BarButtonItem(const QString &text, std::function<void()> tap, QObject *parent)
    : QObject(parent)
    , onTap(std::move(tap))
    , m_kind(Kind::Text)
    , m_text(text)
{
}

BarButtonItem::BarButtonItem(const QIcon &icon, std::function<void()> tap, QObject *parent)
    : QObject(parent)
    , onTap(std::move(tap))
    , m_kind(Kind::Icon)
    , m_icon(icon)
{
}

BarButtonItem::BarButtonItem(const QString &glyph, const QFont &font, std::function<void()> tap,
                             QObject *parent)
    : QObject(parent)
    , onTap(std::move(tap))
    , m_kind(Kind::Glyph)
    , m_text(glyph)
    , m_font(font)
    , m_hasFont(true)
{
}

void BarButtonItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit changed();
}

void BarButtonItem::setIcon(const QIcon &icon)
{
    // The kind switches to Icon even on a text or glyph item, and the old text and font are kept.
    m_icon = icon;
    m_kind = Kind::Icon;
    emit changed();
}

void BarButtonItem::setFont(const QFont &font)
{
    m_font = font;
    m_hasFont = true;
    emit changed();
}

void BarButtonItem::setGlyph(const QString &glyph, const QFont &font)
{
    // m_text serves as both title and glyph, so a text item's title is replaced by the glyph here.
    m_kind = Kind::Glyph;
    m_text = glyph;
    m_font = font;
    m_hasFont = true;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

void BarButtonItem::setTintColor(const QColor &color)
{
    if (m_tint == color)
        return;
    m_tint = color;
    emit changed();
}

void BarButtonItem::setBadge(const QString &badge)
{
    if (m_badge == badge)
        return;
    m_badge = badge;
    emit changed();
}

void BarButtonItem::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    m_hidden = hidden;
    emit changed();
}

void BarButtonItem::tap()
{
    // A disabled item, or one with an empty handler, ignores the tap.
    if (!m_enabled || !onTap)
        return;
    // The handler may replace the items (and so delete this one): run a copy.
    const auto handler = onTap;
    handler();
}

} // namespace platform
