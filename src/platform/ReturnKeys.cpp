#include "ReturnKeys.h"

#include <QLineEdit>
#include <QPointer>

namespace platform {

namespace {

bool takesInput(const QLineEdit *field)
{
    return field && field->isVisible() && field->isEnabled() && !field->isReadOnly();
}

} // namespace

void chainReturnKeys(const QList<QLineEdit *> &fields, std::function<void()> submit)
{
    auto chain = std::make_shared<QList<QPointer<QLineEdit>>>();
    for (QLineEdit *field : fields)
        chain->append(field);
    auto onSubmit = std::make_shared<std::function<void()>>(std::move(submit));
    for (QLineEdit *field : fields) {
        QObject::connect(field, &QLineEdit::returnPressed, field, [field, chain, onSubmit] {
            const qsizetype at = chain->indexOf(field);
            for (qsizetype next = at + 1; next < chain->size(); ++next) {
                QLineEdit *candidate = chain->at(next);
                if (takesInput(candidate)) {
                    candidate->setFocus(Qt::TabFocusReason);
                    candidate->selectAll();
                    return;
                }
            }
            if (*onSubmit)
                (*onSubmit)();
        });
    }
}

} // namespace platform
