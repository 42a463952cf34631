#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// One field of a form that the shop defines (its registration form and its order form): the
// form element, a JSON object with "type", "name", "title", "required", "default", "values",
// "active", "validate" and the forms' display flags. Each kind of element has its view:
// "text" FeText, "paragraph" FeParag, "list" and "radio_button" FeSingleSelect, "map" FeMap;
// other kinds get none. A view shows the element's caption (its "title") with the required
// mark when "required" is "1", reads its value (getValue) and checks it (isReqValid, which
// explains a refusal with the shared toast).
//
// A form builder makes a view with ServerForm::createView(), gives it the element with setup(),
// lays it out, and on submit collects the answers {"key": the element's "name", "val": the value}
// in form order with collectAnswers().
class FormElementView : public QWidget
{
    Q_OBJECT
public:
    // Binds the element and fills the view from it. Sent once.
    virtual void setup(const QJsonObject &element);
    [[nodiscard]] const QJsonObject &getFE() const { return m_element; }
    [[nodiscard]] virtual QString getValue() const = 0;
    // True when the value may be sent; false after the shared toast has said why.
    [[nodiscard]] virtual bool isReqValid() const = 0;
    // Puts the customer at the element's input (a refused element is brought into view this
    // way); elements whose input opens a picker do nothing.
    virtual void focusInput() {}
    // The one-line field the form's return key goes through: the one the customer types the
    // value into, or the one that opens the element's picker; nullptr for none (a paragraph).
    [[nodiscard]] virtual QLineEdit *returnKeyLine() const { return nullptr; }

    // Whether the element's member is the text "1" (as the shop writes its flags).
    [[nodiscard]] bool flag(const QString &key) const;
    [[nodiscard]] bool isRequired() const { return flag(QStringLiteral("required")); }
    [[nodiscard]] QString title() const;

    [[nodiscard]] QLabel *lblTitle() const { return m_lblTitle; }
    [[nodiscard]] QLabel *lblReq() const { return m_lblReq; }

    // The answers of the views in order, or none when a view refuses its value (it has said
    // why). Views that are not shown to the customer are answered without a check: nobody
    // could correct what they hold.
    [[nodiscard]] static std::optional<QJsonArray>
    collectAnswers(const QList<FormElementView *> &views, const QList<bool> &shown);

    // The thin line a form puts under each of its elements.
    [[nodiscard]] static QWidget *separator(QWidget *parent = nullptr);

protected:
    // height: the view's height in points, or 0 for the height its caption and input need
    // (followed as their fonts change); the view is as wide as the screen.
    FormElementView(int height, QWidget *parent);
    bool event(QEvent *event) override;
    // Shows the message with the shared toast and answers false.
    static bool refuse(const QString &message);
    // "<title> را وارد کنید".
    [[nodiscard]] bool refuseEmpty() const;

    // For views whose input is a form field: the field's floating placeholder is the caption
    // (the title, with " *" when required), in place of the caption row.
    void captionInField(QLineEdit *field);

    QVBoxLayout *m_column = nullptr; // the caption row, then the view's input
    QWidget *m_captionRow = nullptr;

private:
    void fitHeight();

    int m_height = 0;
    QJsonObject m_element;
    QLineEdit *m_fieldCaption = nullptr;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblReq = nullptr;
};
