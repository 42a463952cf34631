/*
 * Lists a product's comments in a table and opens a form to send one. viewDidLoad builds the
 * table, a LoadStateView over it, the send bar button and the drop-down panel, then fetch asks the
 * shop for the comments of m_pid. m_pid is read at that point, so it must be set before the screen
 * loads. The reply rebuilds m_arr, reloads the table and tells the state view whether the list is
 * empty. A failure shows the reason with a retry that calls fetch again. The table reads its rows
 * through the data source methods.
 */
#include "VCComments.h"

#include "CVSendComment.h"
#include "CellComment.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ShopRequest.h>

#include <views/LoadStateView.h>

#include <platform/BarButtonItem.h>
#include <platform/DropDownPanel.h>
#include <platform/NavigationController.h>

#include <QLabel>
#include <QVBoxLayout>

namespace {
// The count sent with the single request; the screen never asks for a further page.
constexpr int CommentCount = 100;
} // namespace

VCComments::VCComments(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(CommentsTitle);
}

VCComments::~VCComments()
{
    // Child widgets are destroyed only after this destructor body, so the table is detached first.
    // Otherwise it could call back into an object that is already partly destroyed.
    if (m_tableV)
        m_tableV->setDataSource(nullptr);
}

void VCComments::viewDidLoad()
{
    m_dropdown = new platform::DropDownPanel(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_tableV = new platform::TableView(this);
    m_tableV->setObjectName(QStringLiteral("table_v"));
    column->addWidget(m_tableV);
    // The state view covers the table and shows NoCommentsText when the list comes back empty.
    m_state = new LoadStateView(m_tableV, NoCommentsText);

    m_btnSend = new platform::BarButtonItem(
        SendTitle, [this] { clickSend(); }, this);
    m_btnSend->setObjectName(QStringLiteral("btn_send"));
    setRightBarButtonItems({m_btnSend});

    m_tableV->setBackgroundColor(AppSetting().getColor(ColorKey::GeneralMainBg));
    m_tableV->registerCell(QStringLiteral("CellComment"), [] { return new CellComment; });
    m_tableV->setDataSource(this);
    fetch();
}

void VCComments::viewWillAppear()
{
    AppSetting().setNavigationStyle(this);
}

void VCComments::viewWillDisappear()
{
    // The panel hangs on the navigation controller: it goes with the screen.
    m_dropdown->hide();
}

void VCComments::fetch()
{
    // The same key names the member the reply must carry and the array that is read from it.
    const QString comments = QStringLiteral("comments");
    m_state->loading();
    ShopRequest::get(this, LInkMaker().getComments(CommentCount, 0, m_pid))
        .expect(ReplyKind::object({}, {comments}))
        .send(
            [this, comments](const ShopReply &reply) {
                // The array is rebuilt from scratch, so a retry never duplicates rows. Entries
                // that are not objects are dropped, so cellForRow only sees objects.
                m_arr = QJsonArray();
                for (const QJsonValue &comment : json::array(json::member(reply.json, comments))) {
                    if (comment.isObject())
                        m_arr.append(comment);
                }
                // The table is reloaded before the state view is told, so the empty notice matches
                // the rows that are shown.
                m_tableV->reloadData();
                m_state->loaded(m_arr.isEmpty());
            },
            [this](const ShopFailure &failure) { m_state->failed(failure, [this] { fetch(); }); });
}

int VCComments::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_arr.size());
}

platform::CollectionViewCell *VCComments::cellForRow(platform::TableView *view, int row)
{
    auto *cell = view->dequeue<CellComment>(QStringLiteral("CellComment"), row);
    if (!cell)
        return nullptr;
    const QJsonValue comment = json::at(m_arr, row);
    cell->lbl_name()->setText(json::text(comment, QStringLiteral("Comment_author")));
    cell->lbl_time()->setText(json::text(comment, QStringLiteral("Comment_date")));
    cell->lbl_content()->setText(json::text(comment, QStringLiteral("Comment_content")));
    return cell;
}

int VCComments::heightForRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    Q_UNUSED(row)
    return platform::TableView::AutomaticHeight;
}

void VCComments::clickSend()
{
    // Each tap builds a new form, which receives the product id as text and the panel it is shown
    // in.
    auto *form = new CVSendComment;
    form->setPid(QString::number(m_pid));
    form->setDropdownView_send(m_dropdown);
    // The panel is shown from the navigation controller rather than this screen, which is why
    // viewWillDisappear hides it.
    m_dropdown->showFrom(navigationController(), form);
}

platform::BarButtonItem *VCComments::btn_send() const
{
    return m_btnSend;
}
