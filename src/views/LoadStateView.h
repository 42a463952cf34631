#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QColor;
class QLabel;
class QPushButton;
struct ShopFailure;
namespace platform {
class Spinner;
} // namespace platform

// The one view of anything that loads: a list, a page, a block, a section of a form. Besides
// the content itself it shows three states:
//   loading: the spinner;
//   empty:   the screen's own text (when there is nothing to show);
//   failed:  a plain reason and «تلاش دوباره», which hides the view and asks again.
// Made over a content widget, it sits on the content in the content's parent and follows its
// place and size. While more of a list is on its way (the next page) and when that fails, it
// takes only a band at the content's bottom edge, so what is shown stays usable. Made without
// content, it is a plain widget for a layout, visible only while it has something to say.
class LoadStateView final : public QWidget
{
    Q_OBJECT
public:
    enum class State { Content, Loading, Empty, Failed };
    static inline const QString RetryTitle = QStringLiteral("تلاش دوباره");

    // Over the content (a child of the content's parent).
    explicit LoadStateView(QWidget *content, const QString &emptyText = QString());
    // For a layout: a child of the parent, placed by the parent's layout.
    static LoadStateView *inLayout(QWidget *parent, const QString &emptyText = QString());
    // The load state of one section of a page (payment methods, shipping rates, an order's
    // items), for the page's column: a band as wide as the page, the reason and «تلاش دوباره»
    // side by side.
    [[nodiscard]] static LoadStateView *forSection(QWidget *parent, const char *name,
                                                   const QString &emptyText = {});

    void setEmptyText(const QString &text);
    // The spinner's and the retry button's colours (default: the shop's bar colours), for a
    // screen shown before the shop's settings exist.
    void setColors(const QColor &accent, const QColor &accentText);

    // Nothing is shown yet: the spinner in the middle. Taps go through to the content.
    void loading();
    // More is on its way: the spinner in a band at the bottom edge.
    void loadingMore();
    // It arrived: the content, or the empty text when there is nothing.
    void loaded(bool empty = false);
    // It could not be had: the failure's reason (or the text given) and the retry button.
    void failed(const ShopFailure &failure, std::function<void()> retry);
    void failed(const QString &reason, std::function<void()> retry);
    // More could not be had: the same in the band at the bottom edge.
    void failedMore(const ShopFailure &failure, std::function<void()> retry);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    LoadStateView(QWidget *parent, QWidget *content, const QString &emptyText);
    void show(State state, bool band);
    void place();
    void arrange();

    QPointer<QWidget> m_content;
    State m_state = State::Content;
    bool m_band = false;
    QString m_emptyText;
    std::function<void()> m_retry;
    platform::Spinner *m_spinner;
    QLabel *m_text;
    QPushButton *m_retryButton;
    QBoxLayout *m_layout;
};
