#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

namespace platform {

// A one-line label that fits its text to its width. A text too wide for the label is drawn
// in a smaller font, down to a readable smallest size (minimumScale of the label's own size,
// never below minimumPointSize); a text that still does not fit is elided at its end.
//
// The label's font() stays its full font and text() the whole text; fittedFont() and
// shownText() are what is drawn. The label asks for the height of its full font whatever the
// text, so a layout keeps the same room for it for every text. Measurements are shared by all
// labels and kept per font, text and width, so filling reused cells measures a text once.
class FitLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr qreal DefaultMinimumScale = 0.7;
    static constexpr qreal DefaultMinimumPointSize = 9;

    explicit FitLabel(QWidget *parent = nullptr);
    explicit FitLabel(const QString &text, QWidget *parent = nullptr);

    void setMinimumScale(qreal scale);
    [[nodiscard]] qreal minimumScale() const { return m_minimumScale; }
    void setMinimumPointSize(qreal pointSize);
    [[nodiscard]] qreal minimumPointSize() const { return m_minimumPointSize; }

    // The font and the text drawn at the label's current width.
    [[nodiscard]] QFont fittedFont() const;
    [[nodiscard]] QString shownText() const;
    // True when the text had to be elided.
    [[nodiscard]] bool isElided() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Fit
    {
        QFont font;
        QString text;
    };

    [[nodiscard]] const Fit &fit() const;
    [[nodiscard]] int lineHeight() const;

    qreal m_minimumScale = DefaultMinimumScale;
    qreal m_minimumPointSize = DefaultMinimumPointSize;

    // The last fit and what it was made for.
    mutable Fit m_fit;
    mutable QString m_fitText;
    mutable QString m_fitFontKey;
    mutable int m_fitWidth = -1;
};

} // namespace platform
