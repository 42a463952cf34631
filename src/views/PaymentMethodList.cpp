/*
 * PaymentMethodList is both the table and its own data source: the constructor registers the row
 * cell and sets itself as data source, and the destructor unsets it. setChoices and setChosenRow
 * store the rows and the checked index and reload; cellForRow fills each row from those, and taps
 * go to onTap. The static helpers turn the shop's method records into choices and descriptions.
 */
#include "PaymentMethodList.h"

#include "CellPeymentMethods.h"

#include <core/Json.h>
#include <core/LInkMaker.h>

#include <platform/FitLabel.h>
#include <platform/ImageView.h>
#include <platform/ReadingOrder.h>

namespace {

const QString kCellId = QStringLiteral("CellPeymentMethods");

} // namespace

QList<PaymentMethodList::Choice> PaymentMethodList::paymentMethods(const QJsonArray &methods)
{
    QList<Choice> choices;
    for (const QJsonValue &method : methods) {
        const QJsonValue icon = json::member(method, QStringLiteral("icon"));
        // An icon that is missing or not a text becomes empty, so that row shows no picture.
        choices.append({json::text(method, QStringLiteral("title")),
                        icon.isString() ? icon.toString() : QString()});
    }
    return choices;
}

QString PaymentMethodList::description(const QJsonValue &method)
{
    const QJsonValue description = json::member(method, QStringLiteral("description"));
    return description.isString() ? platform::ReadingOrder::isolateNumbers(description.toString())
                                  : QString();
}

PaymentMethodList::PaymentMethodList(QWidget *parent)
    : platform::TableView(parent)
{
    registerCell(kCellId, [] { return new CellPeymentMethods; });
    setScrollEnabled(false);
    setDataSource(this);
}

PaymentMethodList::~PaymentMethodList()
{
    // Unset before the table base is destroyed, so the table no longer calls the data source part
    // of this object while it is torn down.
    setDataSource(nullptr);
}

void PaymentMethodList::setChoices(const QList<Choice> &choices)
{
    m_choices = choices;
    // A new set of choices clears the chosen row, since an old index could point at a different
    // choice or none.
    m_chosen = -1;
    reloadData();
}

void PaymentMethodList::setChosenRow(int row)
{
    m_chosen = row;
    reloadData();
}

int PaymentMethodList::numberOfRows(platform::TableView * /*view*/)
{
    return int(m_choices.size());
}

platform::CollectionViewCell *PaymentMethodList::cellForRow(platform::TableView *view, int row)
{
    auto *cell = view->dequeue<CellPeymentMethods>(kCellId, row);
    // A row outside the choices gets the cell back unfilled, as does a failed dequeue.
    if (!cell || row < 0 || row >= m_choices.size())
        return cell;
    const Choice &choice = m_choices.at(row);
    cell->lbl()->setTextFormat(Qt::PlainText);
    cell->lbl()->setText(platform::ReadingOrder::isolateNumbers(choice.title));
    cell->img()->setVisible(!choice.icon.isEmpty());
    if (!choice.icon.isEmpty())
        cell->img()->setImage(LInkMaker::pictureUrl(choice.icon));
    // Exactly one row is checked when the chosen index is in range; -1 or any index past the end
    // checks none.
    cell->setChecked(row == m_chosen);
    return cell;
}

int PaymentMethodList::heightForRow(platform::TableView * /*view*/, int /*row*/)
{
    return RowHeight;
}

void PaymentMethodList::didSelectRow(platform::TableView * /*view*/, int row)
{
    if (onTap)
        onTap(row);
}
