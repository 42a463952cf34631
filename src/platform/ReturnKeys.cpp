/*
 * Connects each given field's return key to a walk forward through the same list: the first later
 * field that takes input at that moment gets the focus, and when none is left the one shared
 * submit function runs.
 */
#include "ReturnKeys.h"

#include "DownPicker.h"

#include <QLineEdit>
#include <QPointer>

namespace platform {

namespace {

// A field typed into, or one that opens a picker to choose from.
bool takesInput(const QLineEdit *field)
{
    // A null entry (its field already destroyed) or a hidden or disabled field is passed over, and
    // a read-only field counts only when DownPicker marks it as a choice field.
    return field && field->isVisible() && field->isEnabled() &&
           (!field->isReadOnly() || DownPicker::isChoiceField(field));
}

} // namespace

void chainReturnKeys(const QList<QLineEdit *> &fields, std::function<void()> submit)
{
    // Guarded pointers shared by every handler, so a field destroyed after chaining reads as null
    // and is skipped.
    auto chain = std::make_shared<QList<QPointer<QLineEdit>>>();
    for (QLineEdit *field : fields)
        chain->append(field);
    auto onSubmit = std::make_shared<std::function<void()>>(std::move(submit));
    for (QLineEdit *field : fields) {
        QObject::connect(field, &QLineEdit::returnPressed, field, [field, chain, onSubmit] {
            // The walk starts after the first place of this field in the list.
            const qsizetype at = chain->indexOf(field);
            for (qsizetype next = at + 1; next < chain->size(); ++next) {
                QLineEdit *candidate = chain->at(next);
                if (takesInput(candidate)) {
                    // A choice is not selected as text: its picker opens.
                    if (candidate->isReadOnly()) {
                        candidate->setFocus(Qt::OtherFocusReason);
                    } else {
                        candidate->setFocus(Qt::TabFocusReason);
                        // Selecting all means typing replaces the field's content.
                        candidate->selectAll();
                    }
                    return;
                }
            }
            // An empty submit makes the last field's return key do nothing.
            if (*onSubmit)
                (*onSubmit)();
        });
    }
}

} // namespace platform
