/*
 * Lists the downloadable files of one product and opens a tapped one through the system opener.
 * The product is set before loading, by setPrd or the prd property; a QVariant that holds no
 * ObjProduct clears it. viewDidLoad copies the object entries of the product's downloads into
 * m_arrFiles. That array then backs the table's row count, cells and taps. The controller is the
 * table's data source, and the destructor detaches it before the controller is destroyed.
 */
#include "VCDownload.h"

#include "CellDownload.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/Toasts.h>

#include <views/LoadStateView.h>

#include <platform/Log.h>
#include <platform/SystemOpener.h>

#include <QJsonDocument>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

using platform::Log;

VCDownload::VCDownload(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(DownloadsTitle);
}

VCDownload::~VCDownload()
{
    if (m_tableV)
        m_tableV->setDataSource(nullptr);
}

void VCDownload::setPrdValue(const QVariant &product)
{
    if (product.canConvert<ObjProduct>())
        m_prd = product.value<ObjProduct>();
    else
        m_prd.reset();
}

QVariant VCDownload::prdValue() const
{
    return m_prd ? QVariant::fromValue(*m_prd) : QVariant();
}

void VCDownload::viewDidLoad()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_tableV = new platform::TableView(this);
    m_tableV->setObjectName(QStringLiteral("table_v"));
    column->addWidget(m_tableV, 1);
    m_state = new LoadStateView(m_tableV, NoFilesText);
    m_tableV->registerCell(QStringLiteral("CellDownload"), [] { return new CellDownload; });
    m_tableV->setBackgroundColor(AppSetting().getColor(ColorKey::GeneralMainBg));

    // Without a product the list is empty, and the state view reports that there are no files.
    const QJsonArray downloads = m_prd ? m_prd->downloads : QJsonArray();
    Log::write(QString::fromUtf8(QJsonDocument(downloads).toJson(QJsonDocument::Compact)));
    m_arrFiles = QJsonArray();
    // Only object entries are kept, so row numbers match m_arrFiles. For example, downloads [{…},
    // "x", {…}] gives two rows.
    for (const QJsonValue &file : downloads) {
        if (file.isObject())
            m_arrFiles.append(file);
    }
    m_tableV->setDataSource(this);
    m_tableV->reloadData();
    // loaded(true) is passed only when no file remains, which shows NoFilesText.
    m_state->loaded(m_arrFiles.isEmpty());
}

void VCDownload::viewWillAppear()
{
    AppSetting().setNavigationStyle(this);
}

int VCDownload::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_arrFiles.size());
}

platform::CollectionViewCell *VCDownload::cellForRow(platform::TableView *view, int row)
{
    auto *cell = view->dequeue<CellDownload>(QStringLiteral("CellDownload"), row);
    if (cell)
        cell->lbl_name()->setText(json::text(json::at(m_arrFiles, row), QStringLiteral("name")));
    return cell;
}

int VCDownload::heightForRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    Q_UNUSED(row)
    return platform::TableView::AutomaticHeight;
}

void VCDownload::didSelectRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    openFile(row);
}

void VCDownload::openFile(int row)
{
    // The address is trimmed so that surrounding spaces do not reach the URL.
    const QString file = json::text(json::at(m_arrFiles, row), QStringLiteral("file")).trimmed();
    // Escapes the address already carries stay; letters a browser would escape are escaped.
    const QUrl url = LInkMaker::pictureUrl(file);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Log::write(QStringLiteral("Refused to open the download '%1'").arg(file));
        Toasts::show(CannotOpenText, ToastKind::Screen);
        return;
    }
    // FullyEncoded hands the opener the percent-escaped form of the address.
    platform::SystemOpener::open(url.toString(QUrl::FullyEncoded));
}
