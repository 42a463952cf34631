#pragma once

// Form element views as a form shows them: in a window of the phone's size, filled by typing
// and tapping, their refusals read from the shared toast.

#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <views/forms/FormElementView.h>
#include <views/forms/ServerForm.h>

#include <platform/Toast.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace formtest {

class FormElementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        column = new QVBoxLayout(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        testsupport::pump(5);
    }

    // The view of the element, set up and shown in the window.
    template <typename View = FormElementView> View *show(const QJsonObject &element)
    {
        FormElementView *view = ServerForm::createView(element, window.get());
        if (!view)
            return nullptr;
        column->addWidget(view);
        view->show();
        return qobject_cast<View *>(view);
    }
    // What isReqValid answered, and the toast it showed ("" for none).
    static std::pair<bool, QString> check(const FormElementView *view)
    {
        platform::ToastRecorder toasts;
        const bool valid = view->isReqValid();
        return {valid, toasts.entries().empty() ? QString() : toasts.entries().back().text};
    }
    // Gives the widget the focus with a tap and types the text.
    static void typeInto(QWidget *field, const QString &text)
    {
        realinput::click(field, field->rect().center());
        realinput::type(field, text);
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout *column = nullptr;
};

inline QJsonObject element(const QString &type, QJsonObject more = {})
{
    more.insert(QStringLiteral("type"), type);
    if (!more.contains(QStringLiteral("name")))
        more.insert(QStringLiteral("name"), QStringLiteral("field"));
    if (!more.contains(QStringLiteral("title")))
        more.insert(QStringLiteral("title"), QStringLiteral("عنوان"));
    if (!more.contains(QStringLiteral("active")))
        more.insert(QStringLiteral("active"), QStringLiteral("1"));
    return more;
}

} // namespace formtest
