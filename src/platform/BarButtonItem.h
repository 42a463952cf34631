#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

namespace platform {

// One button of a navigation bar: a text, a picture, or a glyph drawn in an icon font, with
// an optional badge. The bar shows it and calls tap() when the customer presses it.
class BarButtonItem final : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Text, Icon, Glyph };

    explicit BarButtonItem(const QString &text, std::function<void()> onTap = {},
                           QObject *parent = nullptr);
    explicit BarButtonItem(const QIcon &icon, std::function<void()> onTap = {},
                           QObject *parent = nullptr);
    // A glyph of an icon font (the font carries family and size).
    BarButtonItem(const QString &glyph, const QFont &font, std::function<void()> onTap = {},
                  QObject *parent = nullptr);

    [[nodiscard]] Kind kind() const { return m_kind; }

    // The title of a text item, or the glyph of a glyph item.
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);

    [[nodiscard]] QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon);

    // The font of a glyph item, or the font a text item wants (unset: the bar's item font).
    [[nodiscard]] QFont font() const { return m_font; }
    [[nodiscard]] bool hasFont() const { return m_hasFont; }
    void setFont(const QFont &font);
    // Turns the item into a glyph item (or changes its glyph and font).
    void setGlyph(const QString &glyph, const QFont &font);

    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Invalid colour: the bar's item colour.
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);

    // A short text (a count) in a small bubble on the item's top corner; empty: no bubble.
    [[nodiscard]] QString badge() const { return m_badge; }
    void setBadge(const QString &badge);

    // A hidden item stays in its screen's list of items but takes no room in the bar.
    [[nodiscard]] bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);

    // Runs onTap when the item is enabled.
    void tap();

    std::function<void()> onTap;

signals:
    void changed();

private:
    Kind m_kind = Kind::Text;
    QString m_text;
    QIcon m_icon;
    QFont m_font;
    bool m_hasFont = false;
    bool m_enabled = true;
    QColor m_tint;
    QString m_badge;
    bool m_hidden = false;
};

} // namespace platform
