/*
 * Builds and queries a form that the shop defines. createView picks a view class from "type" and
 * sets it up. build asks placement about each element, then keeps its view in m_views with a
 * matching flag in m_shown; answers passes both lists to collectAnswers, and isShown reads the
 * flags. viewNamed and chainReturnKeys walk the same kept views in document order.
 */
#include "ServerForm.h"

#include "FeMap.h"
#include "FeParag.h"
#include "FeSingleSelect.h"
#include "FeText.h"

#include <core/Json.h>

#include <platform/LinearLayout.h>
#include <platform/ReturnKeys.h>

FormElementView *ServerForm::createView(const QJsonObject &element, QWidget *parent)
{
    const QString type = json::text(element, QStringLiteral("type"));
    FormElementView *view = nullptr;
    if (type == QLatin1String("text"))
        view = new FeText(parent);
    else if (type == QLatin1String("paragraph"))
        view = new FeParag(parent);
    else if (type == QLatin1String("list") || type == QLatin1String("radio_button"))
        view = new FeSingleSelect(parent);
    else if (type == QLatin1String("map"))
        view = new FeMap(parent);
    // An unknown type yields nullptr and setup is never called.
    if (view)
        view->setup(element);
    return view;
}

void ServerForm::build(platform::LinearLayout *layout, const QJsonArray &elements,
                       const Placement &placement, QWidget *hideKeyboardArea)
{
    for (const QJsonValue &value : elements) {
        const QJsonObject element = json::object(value);
        const Place place = placement(element);
        if (place == Place::LeftOut)
            continue;
        // The layout is the parent, so a hidden view stays its child even though it is never added
        // as a view.
        FormElementView *view = createView(element, layout);
        if (!view)
            continue; // a kind of element this app does not know
        m_views.append(view);
        // Both lists grow together, so an index into one matches the other, which collectAnswers
        // and isShown rely on.
        m_shown.append(place == Place::Shown);
        if (place == Place::Shown) {
            layout->addView(view);
            layout->addView(FormElementView::separator());
        } else {
            view->hide();
        }
    }
    // Added after the loop, so the hide-keyboard area comes after every element.
    if (hideKeyboardArea)
        layout->addView(hideKeyboardArea);
}

std::optional<QJsonArray> ServerForm::answers() const
{
    return FormElementView::collectAnswers(m_views, m_shown);
}

FormElementView *ServerForm::viewNamed(const QString &name) const
{
    // The first match wins; a later view with the same name is never returned.
    for (FormElementView *view : m_views) {
        if (json::text(view->getFE(), QStringLiteral("name")) == name)
            return view;
    }
    return nullptr;
}

void ServerForm::chainReturnKeys(std::function<void()> submit) const
{
    QList<QLineEdit *> fields;
    for (FormElementView *view : m_views) {
        // Views whose returnKeyLine is nullptr are skipped; the rest keep form order.
        if (QLineEdit *field = view->returnKeyLine())
            fields.append(field);
    }
    platform::chainReturnKeys(fields, std::move(submit));
}
