#pragma once

#include "FormElementView.h"

#include <QJsonArray>
#include <QList>

#include <functional>
#include <optional>

namespace platform {
class LinearLayout;
}

// A form that the shop defines, laid out in a vertical linear layout: one form element view
// per element of a known type, in document order, each shown one followed by a thin line, and
// at the end the form's hide-keyboard area. Elements may be left out, or kept but not shown
// (their value is still sent).
class ServerForm final
{
public:
    enum class Place { LeftOut, Hidden, Shown };
    using Placement = std::function<Place(const QJsonObject &element)>;

    // The view of the element's "type", set up with the element; nullptr for any other type.
    [[nodiscard]] static FormElementView *createView(const QJsonObject &element,
                                                     QWidget *parent = nullptr);

    // Builds the views into the layout (hidden views are kept, invisible, as its children).
    void build(platform::LinearLayout *layout, const QJsonArray &elements,
               const Placement &placement, QWidget *hideKeyboardArea);

    // The answers of every kept view in form order, or none when a shown view refuses its
    // value (it has said why).
    [[nodiscard]] std::optional<QJsonArray> answers() const;

    [[nodiscard]] const QList<FormElementView *> &views() const { return m_views; }
    [[nodiscard]] bool isShown(qsizetype index) const { return m_shown.value(index); }
    // The first kept view of the element with that name, or nullptr.
    [[nodiscard]] FormElementView *viewNamed(const QString &name) const;
    // The return key of the form: from one field to the next shown one (a picker's field opens
    // its wheel, and the key there chooses and goes on), and from the last it submits.
    void chainReturnKeys(std::function<void()> submit) const;

private:
    QList<FormElementView *> m_views;
    QList<bool> m_shown;
};
